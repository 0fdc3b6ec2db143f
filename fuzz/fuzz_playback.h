#pragma once

#include <cstdint>

#include "reader/wave_playback.h"

namespace qv::fuzz {

// Reads an in-memory image as far as its RIFF size says, as the system's playback does, so an image that is
// let through although it runs past its block shows up under the address sanitizer.
class ReadingPlayback : public WavePlayback {
  public:
    bool PlaySound(const char* sound, std::uint32_t flags) override {
        if (sound == nullptr || (flags & kMemory) == 0) {
            return false;
        }
        const auto* image = reinterpret_cast<const std::uint8_t*>(sound);
        const std::uint64_t riffSize = static_cast<std::uint32_t>(image[4] | image[5] << 8 | image[6] << 16) |
                                       static_cast<std::uint32_t>(image[7]) << 24;
        std::uint8_t sum = 0;
        for (std::uint64_t i = 0; i < riffSize + 8; ++i) {
            sum = static_cast<std::uint8_t>(sum + image[i]);
        }
        checksum = sum;
        return true;
    }

    volatile std::uint8_t checksum = 0;
};

}  // namespace qv::fuzz

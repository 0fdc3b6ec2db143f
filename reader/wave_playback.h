#pragma once

#include <cstdint>

namespace qv {

// The system's wave playback: one sound at a time for the whole program.
class WavePlayback {
  public:
    // Flag values of the platform call.
    static constexpr std::uint32_t kAsync = 0x01;
    static constexpr std::uint32_t kNoDefault = 0x02;
    static constexpr std::uint32_t kMemory = 0x04;
    static constexpr std::uint32_t kLoop = 0x08;
    static constexpr std::uint32_t kNoStop = 0x10;

    virtual ~WavePlayback() = default;
    // sound: a file path, or with kMemory a WAVE image in memory; nullptr with flags 0 stops the sound playing.
    // Returns whether the playback took the sound.
    virtual bool PlaySound(const char* sound, std::uint32_t flags) = 0;
};

}  // namespace qv

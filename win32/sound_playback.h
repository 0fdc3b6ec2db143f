#pragma once

#include "reader/wave_playback.h"

namespace qv::win32 {

// The system's wave playback (winmm).
class SoundPlayback final : public WavePlayback {
  public:
    bool PlaySound(const char* sound, std::uint32_t flags) override;
};

}  // namespace qv::win32

#include "win32/sound_playback.h"

#include <windows.h>

#include <mmsystem.h>  // after windows.h, which it needs
#undef PlaySound       // mmsystem's macro would rename our method

namespace qv::win32 {

static_assert(WavePlayback::kAsync == SND_ASYNC && WavePlayback::kNoDefault == SND_NODEFAULT &&
              WavePlayback::kMemory == SND_MEMORY && WavePlayback::kLoop == SND_LOOP &&
              WavePlayback::kNoStop == SND_NOSTOP);

bool SoundPlayback::PlaySound(const char* sound, std::uint32_t flags) {
    return sndPlaySoundA(sound, flags) != FALSE;
}

}  // namespace qv::win32

#include "reader/clip_slot.h"

#include "reader/wave_image.h"

namespace qv {

namespace {

// The WAVE image starts right after the block's length word, which the playback never sees.
constexpr std::size_t kLengthWordSize = 4;

}  // namespace

ClipSlot::~ClipSlot() {
    // The playback may still be reading this slot's block.
    playback_.PlaySound(nullptr, 0);
}

std::int16_t ClipSlot::Play() {
    const bool fromBlock = HoldsClipBlock();
    const char* sound = SoundName.c_str();
    if (fromBlock) {
        const std::span<const std::uint8_t> block(ClipBlock);
        if (block.size() < kLengthWordSize || !IsWholeWaveImage(block.subspan(kLengthWordSize))) {
            return 1;
        }
        sound = reinterpret_cast<const char*>(block.data() + kLengthWordSize);
    }
    std::uint32_t flags = WavePlayback::kNoDefault;
    if (Async != 0) {
        flags |= WavePlayback::kAsync;
        if (Loop != 0) {
            flags |= WavePlayback::kLoop;
        }
    }
    if (fromBlock) {
        flags |= WavePlayback::kMemory;
    }
    if (NoStop != 0) {
        flags |= WavePlayback::kNoStop;
    }
    return playback_.PlaySound(sound, flags) ? 0 : 1;
}

std::optional<std::int32_t> ClipSlot::Invoke(int dispId) {
    if (dispId == kPlayDispId) {
        return Play();
    }
    return std::nullopt;
}

}  // namespace qv

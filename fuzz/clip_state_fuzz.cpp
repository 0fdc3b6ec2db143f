// Any bytes as a slot's clip stream. Reading must stay inside them; whatever a slot ends up holding must write
// a stream that reads back whole and writes the same again; a whole stream of the current layout must write
// back exactly; and playing must hand over only images that lie inside their block.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "fuzz/fuzz_playback.h"
#include "reader/clip_slot.h"
#include "reader/clip_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> stream(data, size);
    qv::fuzz::ReadingPlayback playback;
    qv::ClipSlot slot(playback);
    const bool whole = qv::ReadClipState(slot, stream);

    if (slot.HoldsClipBlock() && slot.ClipBlock.size() < 4) {
        std::abort();
    }
    const std::vector<std::uint8_t> written = qv::WriteClipState(slot);
    if (written.empty()) {
        std::abort();
    }
    if (whole && slot.FormatVersion == 0x00010000 && slot.StockMask == 0 &&
        !std::equal(written.begin(), written.end(), stream.begin(), stream.end())) {
        std::abort();
    }
    qv::ClipSlot again(playback);
    if (!qv::ReadClipState(again, written) || qv::WriteClipState(again) != written ||
        again.ClipBlock != slot.ClipBlock) {
        std::abort();
    }

    slot.Play();
    return 0;
}

#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "reader/clip_slot.h"
#include "reader/view.h"

namespace qv {

// The stored values of one of the reader window's clip slots, as the book was put together.
struct ClipSlotRecord {
    ClipSlotId id;
    std::string_view controlName;
    // The file in the book's clips whose bytes the slot carries; empty when the slot only names its file.
    std::string_view clipFile;
    // A path on the machine the book was put together on; played only by a slot without a clip block.
    std::string_view soundName;
    std::uint8_t async;
    std::uint8_t loop;
    std::uint8_t noStop;
    std::uint8_t embed;
    // Where the slot sits on the design surface, in twips; it is never drawn, so this only travels with it.
    std::int32_t left;
    std::int32_t top;
};

inline constexpr std::array<ClipSlotRecord, kClipSlotCount> kClipSlots = [] {
    using enum ClipSlotId;
    // clang-format off
    // slot, control, clip carried, SoundName, Async, Loop, NoStop, Embed, design place left and top
    return std::array<ClipSlotRecord, kClipSlotCount>{{
        {mkSound1, "mkSound1", "Steps.wav",    "C:\\BOOKS\\SOUNDS\\Steps.wav",    0x01, 0x00, 0xFF, 0xFF,  120, 3300},
        {mkSound2, "mkSound2", "tada.wav",     "C:\\BOOKS\\SOUNDS\\tada.wav",     0x01, 0x00, 0x00, 0xFF,  540, 3300},
        {mkSound3, "mkSound3", "Applchmp.wav", "C:\\BOOKS\\SOUNDS\\Applchmp.wav", 0x01, 0x00, 0x00, 0xFF,  960, 3300},
        {mkSound4, "mkSound4", "",             "C:\\BOOKS\\SOUNDS\\Call.wav",     0x01, 0x00, 0x00, 0x00, 1380, 3300},
        {mkSound5, "mkSound5", "Raspb.wav",    "C:\\BOOKS\\SOUNDS\\Raspb.wav",    0x01, 0x00, 0x00, 0xFF, 1800, 3300},
        {mkSound6, "mkSound6", "Heart.wav",    "C:\\BOOKS\\SOUNDS\\Heart.wav",    0x01, 0x00, 0x00, 0xFF, 2220, 3300},
        {mkSound7, "mkSound7", "Crack.wav",    "C:\\BOOKS\\SOUNDS\\Crack.wav",    0x01, 0x00, 0x00, 0xFF, 2640, 3300},
    }};
    // clang-format on
}();

static_assert(kClipSlots.size() == 7);
static_assert([] {
    for (std::size_t i = 0; i < kClipSlots.size(); ++i) {
        const ClipSlotRecord& slot = kClipSlots[i];
        // In id order; a slot carries its clip exactly when it embeds one, and that clip is the one it names.
        if (slot.id != static_cast<ClipSlotId>(i) || slot.clipFile.empty() != (slot.embed == 0) ||
            !slot.soundName.ends_with(slot.clipFile) || slot.soundName.size() > 254) {
            return false;
        }
    }
    return true;
}());

const ClipSlotRecord& ClipSlotRecordOf(ClipSlotId id);

// Gives a slot the record's flags and SoundName; its clip block is the packer's to make.
void SetStoredValues(ClipSlot& slot, const ClipSlotRecord& record);

}  // namespace qv

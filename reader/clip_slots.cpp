/*
 * Finds a slot's stored record and copies its playback values into a slot.
 */
#include "reader/clip_slots.h"

#include <string>

namespace qv {

const ClipSlotRecord& ClipSlotRecordOf(ClipSlotId id) {
    // The id can serve as index because the header asserts id order.
    return kClipSlots[static_cast<std::size_t>(id)];
}

void SetStoredValues(ClipSlot& slot, const ClipSlotRecord& record) {
    slot.Async = record.async;
    slot.Loop = record.loop;
    slot.NoStop = record.noStop;
    slot.Embed = record.embed;
    slot.SoundName = std::string(record.soundName);
}

}  // namespace qv

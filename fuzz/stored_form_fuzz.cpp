// Any bytes as the reader window's stored data. Reading must stay inside them and either give a form that
// writes back exactly or say what is damaged; every slot's stream is then restored and played as at start-up.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_playback.h"
#include "reader/clip_slot.h"
#include "reader/clip_state.h"
#include "reader/stored_form.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::string error;
    const auto form = qv::ReadStoredForm(bytes, &error);
    if (!form) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    const std::vector<std::uint8_t> written = qv::WriteStoredForm(*form);
    if (!std::equal(written.begin(), written.end(), bytes.begin(), bytes.end())) {
        std::abort();
    }
    qv::fuzz::ReadingPlayback playback;
    for (const qv::StoredControl& control : form->controls) {
        if (const auto stream = form->ClipStream(control.name)) {
            qv::ClipSlot slot(playback);
            qv::ReadClipState(slot, *stream);
            slot.Play();
        } else if (!form->PictureFile(control.name)) {
            std::abort();
        }
    }
    return 0;
}

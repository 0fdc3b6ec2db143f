#pragma once

#include <string>
#include <vector>

#include "help/help_switch.h"
#include "reader/reader_form.h"
#include "recording_view.h"

namespace qv::testing {

using Calls = std::vector<std::string>;

// The reader window's logic as it stands after its load, on a recording view.
struct LoadedReader {
    RecordingView view;
    ReaderForm form{view};
    HelpForm help{view};

    LoadedReader() { form.InitReaderState(); }

    // Presses buttons by their captions: '>' '<' 'R' (Reset).
    void Press(const std::string& buttons) {
        for (char b : buttons) {
            if (b == '>') {
                form.ShowNextPage();
            } else if (b == '<') {
                form.ShowPreviousPage();
            } else if (b == 'R') {
                form.ResetBook();
            }
        }
    }
    void Forward(int times) { Press(std::string(times, '>')); }
};

}  // namespace qv::testing

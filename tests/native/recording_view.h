#pragma once

#include <string>
#include <utility>
#include <vector>

#include "reader/view.h"

namespace qv::testing {

// Records every view operation as one line, in order, so tests can check what happened and when.
class RecordingView : public View {
  public:
    void SetLabelText(TextLabel label, std::string_view text) override {
        (label == TextLabel::Label1 ? label1 : label3) = std::string(text);
        calls.push_back(std::string(Name(label)) + " text " + Preview(text));
    }
    void SetLabelColour(TextLabel label, Colour colour) override {
        calls.push_back(std::string(Name(label)) + " colour " + std::to_string(colour));
    }
    void SetPictureVisible(Picture picture, bool visible) override {
        calls.push_back("Image" + std::to_string(static_cast<int>(picture) + 1) + (visible ? " show" : " hide"));
    }
    void Play(ClipSlotId slot) override {
        calls.push_back("mkSound" + std::to_string(static_cast<int>(slot) + 1) + " play");
    }
    void Show(FormId form) override { calls.push_back(std::string(Name(form)) + " show"); }
    void Hide(FormId form) override { calls.push_back(std::string(Name(form)) + " hide"); }
    void EndProgram() override { calls.push_back("end"); }

    // The calls since the last Take, and forget them.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    // A label's text as the log shows it: "" or #length, so logs stay short and content-independent.
    static std::string Preview(std::string_view text) {
        if (text.empty()) {
            return "\"\"";
        }
        return "#" + std::to_string(text.size());
    }

    std::vector<std::string> calls;
    std::string label1;
    std::string label3;

  private:
    static const char* Name(TextLabel label) { return label == TextLabel::Label1 ? "Label1" : "Label3"; }
    static const char* Name(FormId form) { return form == FormId::Form1 ? "Form1" : "Form2"; }
};

}  // namespace qv::testing

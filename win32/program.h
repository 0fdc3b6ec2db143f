#pragma once

#include <windows.h>

#include <array>
#include <memory>

#include "help/help_switch.h"
#include "reader/clip_slot.h"
#include "reader/reader_form.h"
#include "reader/stored_form.h"
#include "reader/view.h"
#include "win32/help_window.h"
#include "win32/reader_window.h"
#include "win32/sound_playback.h"

namespace qv::win32 {

// The whole running program: the two windows, the clip slots and the book's logic, wired together. It carries
// out the view operations on the real windows.
class Program final : public View {
  public:
    Program();
    ~Program() override;

    // Start-up: the reader window and its controls, the clip slots restored from the stored form, the reader's
    // load handler, then the window on screen with the focus on ">". False if the window cannot be made.
    bool Start();
    // The event loop, until the program ends.
    int Run();

    void SetLabelText(TextLabel label, std::string_view text) override;
    void SetLabelColour(TextLabel label, Colour colour) override;
    void SetPictureVisible(qv::Picture picture, bool visible) override;
    void Play(ClipSlotId slot) override;
    void Show(FormId form) override;
    void Hide(FormId form) override;
    void EndProgram() override;

    ReaderWindow& Form1() { return form1_; }

  private:
    void RestoreClipSlots();
    HelpWindow& EnsureForm2();
    bool PreTranslate(MSG& msg);

    std::optional<StoredForm> stored_;  // the pictures are read from it as they are scaled
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    SoundPlayback playback_;
    std::array<std::unique_ptr<ClipSlot>, kClipSlotCount> slots_;
    ReaderForm reader_{*this};
    HelpForm help_{*this};
    ReaderWindow form1_;
    std::unique_ptr<HelpWindow> form2_;
};

}  // namespace qv::win32

#pragma once

// The reader window as its designer laid it out, written down here on its own (not taken from the program), and a
// driver that starts Quorvel and works its window by those places.

#include <array>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "sound_capture.h"

namespace qv::e2e {

inline constexpr char kReaderCaption[] = "Tessalane    1.11   Quillarine";
inline constexpr TwipsBox kReaderPlace{1272, 1272, 5592, 4524};  // on the screen

enum class Button { Next, Reset, Help, Quit, Previous, Scenery, Colour };

struct ButtonPlace {
    Button button;
    const char* name;
    const char* caption;
    TwipsBox box;
};

// In tab order.
// clang-format off
inline constexpr ButtonPlace kButtons[] = {
    {Button::Next,     "Command1", ">",     { 120, 3960, 492, 372}},
    {Button::Reset,    "Command2", "Reset", {1320, 3960, 852, 372}},
    {Button::Help,     "Command3", "Help",  {2280, 3960, 852, 372}},
    {Button::Quit,     "Command4", "Quit",  {4560, 3960, 852, 372}},
    {Button::Previous, "Command5", "<",     { 720, 3960, 492, 372}},
    {Button::Scenery,  "Command7", "",      {5040, 3660, 132, 192}},
    {Button::Colour,   "Command8", "",      {5280, 3660, 132, 192}},
};
// clang-format on
inline constexpr std::size_t kButtonCount = std::size(kButtons);

const ButtonPlace& PlaceOf(Button button);

inline constexpr TwipsBox kLabel1Box{120, 600, 5172, 2652};
inline constexpr TwipsBox kLabel3Box{120, 600, 5292, 2292};
inline constexpr TwipsBox kTitleBox{70, 0, 5532, 612};

std::string QuorvelExe();  // a Wine path

// Quorvel started, its window shown and painted and holding the keyboard. Ended when the driver goes.
class Reader {
  public:
    // Sound goes nowhere, or into the capture if there is one.
    explicit Reader(const SoundCapture* capture = nullptr);

    // False, with the reason, if the window did not come up.
    bool Up() const { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }

    RunningProgram& Process() { return program_; }
    HWND Window() const { return window_; }
    // The button window found at the button's place when the window came up.
    HWND ButtonWindow(Button button) const { return buttons_[static_cast<std::size_t>(button)]; }

    RECT OnScreen(const TwipsBox& box) const;
    RECT ClientOnScreen() const;
    // Where page text can stand: the union of the two text labels' boxes.
    RECT TextBoxesOnScreen() const;

    // A real click in the middle of the button's box.
    void Click(Button button) const;
    void Press(WORD key, std::initializer_list<WORD> modifiers = {}) const { PressKey(key, modifiers); }

    // Returns once the program has handled all input sent before, the screen repainted; false if it did not in
    // the time. It presses "Help" down and lets go beside it, which clicks nothing but leaves the focus on "Help":
    // the press takes the mouse capture, and only this press can, since nothing else here presses "Help".
    bool Sync(int timeoutMs = 5000) const;

    // The button that has the keyboard focus, if one has; its designer's name for messages.
    std::optional<Button> Focus() const;
    std::string FocusName() const;
    bool WaitForFocus(Button button, int timeoutMs = 1000) const;

    Image Capture(const TwipsBox& box) const { return CaptureScreen(OnScreen(box)); }
    Image CaptureClient() const { return CaptureScreen(ClientOnScreen()); }
    // The client area once it has held still.
    Image Still(int timeoutMs = 2000) const { return WaitForStill(ClientOnScreen(), timeoutMs); }

    // Milliseconds from the start of the process until the window was up.
    double UpAfterMs() const { return upAfterMs_; }

  private:
    RunningProgram program_;
    HWND window_ = nullptr;
    std::array<HWND, kButtonCount> buttons_{};
    std::string problem_;
    double upAfterMs_ = 0;
};

}  // namespace qv::e2e

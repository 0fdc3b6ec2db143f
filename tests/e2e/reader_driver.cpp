/*
 * Starts the program, waits until its window can take input, then turns designer boxes in twips
 * into screen places for clicks, captures and focus checks. The constructor must succeed first: it
 * fills the window and button handles that the other methods read, and on failure it leaves a
 * reason in problem_, which makes Up() false. Clicks go by place alone, while focus and capture
 * checks compare the stored handles.
 */
#include "reader_driver.h"

#ifndef QV_E2E_QUORVEL_EXE
#error "QV_E2E_QUORVEL_EXE must name Quorvel.exe (a Unix path)"
#endif

namespace qv::e2e {

const ButtonPlace& PlaceOf(Button button) {
    // The enum value is the index, so kButtons must keep the order of Button.
    return kButtons[static_cast<std::size_t>(button)];
}

std::string QuorvelExe() {
    return WinePath(QV_E2E_QUORVEL_EXE);
}

namespace {

RunningProgram LaunchQuorvel(const SoundCapture* capture) {
    if (capture == nullptr) {
        SilenceSound();
    }
    return RunningProgram::Launch(QuorvelExe());
}

}  // namespace

Reader::Reader(const SoundCapture* capture) : program_(LaunchQuorvel(capture)) {
    if (!program_.Started()) {
        problem_ = "Quorvel.exe did not start";
        return;
    }
    window_ = program_.WaitForWindow(kReaderCaption, 15000);
    if (window_ == nullptr) {
        problem_ = program_.IsAlive() ? "no visible window with the caption" : "Quorvel.exe ended before its window";
        return;
    }
    if (!Responds(window_, 5000)) {
        problem_ = "the window does not answer";
        return;
    }
    // Keys go to the foreground window; the window must have the keyboard before a test types.
    if (!WaitUntil([this] { return GetForegroundWindow() == window_; }, 2000)) {
        problem_ = "the window never became the foreground window";
        return;
    }
    // The wait for a still picture comes before the clock is read, so upAfterMs_ includes the
    // settling time.
    Still();
    upAfterMs_ = NowMs() - program_.StartedAtMs();
    for (const ButtonPlace& place : kButtons) {
        POINT at = Centre(ToPixels(place.box));
        // The point stays in client coordinates, as this call expects. It returns the parent
        // itself where no child lies, which is stored as null.
        HWND child = ChildWindowFromPointEx(window_, at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        buttons_[static_cast<std::size_t>(place.button)] = child != window_ ? child : nullptr;
    }
}

RECT Reader::OnScreen(const TwipsBox& box) const {
    const RECT client = ClientOnScreen();
    return Offset(ToPixels(box), POINT{client.left, client.top});
}

RECT Reader::ClientOnScreen() const {
    return qv::e2e::ClientRectOnScreen(window_);
}

RECT Reader::TextBoxesOnScreen() const {
    RECT both;
    const RECT a = OnScreen(kLabel1Box);
    const RECT b = OnScreen(kLabel3Box);
    // Label 1 is taller and label 3 wider: together they span 120 to 5412 across and 600 to 3252
    // down, in twips.
    UnionRect(&both, &a, &b);
    return both;
}

void Reader::Click(Button button) const {
    ClickAt(Centre(OnScreen(PlaceOf(button).box)));
}

bool Reader::Sync(int timeoutMs) const {
    HWND help = ButtonWindow(Button::Help);
    const RECT box = OnScreen(PlaceOf(Button::Help).box);
    const auto capture = [this] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(window_, nullptr), &info);
        return info.hwndCapture;
    };
    PressMouseAt(Centre(box));
    // Input is handled in order, so once the button holds the capture, everything sent earlier has
    // been taken. Each wait has the full timeout to itself.
    const bool pressed = WaitUntil([&] { return capture() == help; }, timeoutMs, 1);
    // Let go above the button, over the picture: outside it, so no click.
    ReleaseMouseAt(POINT{Centre(box).x, box.top - 20});
    const bool released = WaitUntil([&] { return capture() == nullptr; }, timeoutMs, 1);
    Still();
    return pressed && released;
}

std::optional<Button> Reader::Focus() const {
    HWND focus = FocusOf(window_);
    for (const ButtonPlace& place : kButtons) {
        // Without the null check, a button that was not found would match when nothing has the
        // focus.
        if (focus != nullptr && ButtonWindow(place.button) == focus) {
            return place.button;
        }
    }
    return std::nullopt;
}

std::string Reader::FocusName() const {
    const auto focus = Focus();
    if (focus) {
        return PlaceOf(*focus).name;
    }
    HWND window = FocusOf(window_);
    return window == nullptr ? "nothing" : "a window that is no button (\"" + WindowText(window) + "\")";
}

bool Reader::WaitForFocus(Button button, int timeoutMs) const {
    // An empty Focus() equals no button, so the polling goes on while the focus is elsewhere.
    return WaitUntil([&] { return Focus() == button; }, timeoutMs, 1);
}

}  // namespace qv::e2e

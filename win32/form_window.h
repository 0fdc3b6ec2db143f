#pragma once

#include <windows.h>

#include "win32/twips.h"

namespace qv::win32 {

// A top-level window of the book: no frame, no title bar, no control box; its caption is set but not drawn, and
// the user can neither move nor resize it. One C++ object per window; its window procedure hands each message
// to the object.
class FormWindow {
  public:
    FormWindow() = default;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;
    virtual ~FormWindow();

    HWND Handle() const { return hwnd_; }
    int Dpi() const { return dpi_; }

    // Brings the window up at its place, not modal, and gives it the keyboard.
    void Show();
    void Hide();

    // The control to focus when the window next becomes active (the last one the user was on).
    void RememberFocus(HWND control) { focus_ = control; }

  protected:
    // Creates the window, hidden, with its client area at the given place on the screen.
    bool CreateForm(const char* caption, const TwipsRect& place, HICON bigIcon, HICON smallIcon);
    HWND CreateChild(const char* className, const char* text, DWORD style, const TwipsRect& place, int id);

    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void OnActivate(bool active);

    HWND hwnd_ = nullptr;
    HWND focus_ = nullptr;
    int dpi_ = 96;
};

}  // namespace qv::win32

/*
 * Creates frameless top-level windows and ties each one to its C++ object. CreateForm passes the
 * object to CreateWindowExA, WindowProc stores it in the window's user data, and later messages go
 * to the virtual OnMessage. CreateForm has to run before CreateChild, which relies on the handle
 * and dpi it sets.
 */
#include "win32/form_window.h"

namespace qv::win32 {

namespace {

constexpr char kFormClass[] = "QuorvelForm";

ATOM RegisterFormClass(WNDPROC proc) {
    // All forms share one class, so it is registered once; after a failure the atom is still 0 and
    // the next call tries again.
    static ATOM atom = 0;
    if (atom == 0) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        // No CS_HREDRAW/CS_VREDRAW: the windows never change size, and a full redraw would only flicker.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        // No background brush: each window paints all of its client area itself.
        wc.lpszClassName = kFormClass;
        atom = RegisterClassExA(&wc);
    }
    return atom;
}

}  // namespace

FormWindow::~FormWindow() {
    if (hwnd_ != nullptr) {
        // With the pointer cleared, the messages DestroyWindow sends go to DefWindowProcA and not
        // to an object whose derived part is already gone.
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

bool FormWindow::CreateForm(const char* caption, const TwipsRect& place, HICON bigIcon, HICON smallIcon) {
    if (RegisterFormClass(WindowProc) == 0) {
        return false;
    }
    dpi_ = ScreenDpi();
    const RECT r = ToPixels(place, dpi_);
    // WS_POPUP without WS_CAPTION, WS_THICKFRAME or WS_SYSMENU: the outer rectangle is the client area.
    CreateWindowExA(0, kFormClass, caption, WS_POPUP | WS_CLIPCHILDREN, r.left, r.top, r.right - r.left,
                    r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr), this);
    if (hwnd_ == nullptr) {
        return false;
    }
    SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    return true;
}

HWND FormWindow::CreateChild(const char* className, const char* text, DWORD style, const TwipsRect& place, int id) {
    const RECT r = ToPixels(place, dpi_);
    // For a child window the menu argument carries the control id, which WM_COMMAND later brings
    // back.
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleA(nullptr), nullptr);
}

void FormWindow::Show() {
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
}

void FormWindow::Hide() {
    ShowWindow(hwnd_, SW_HIDE);
}

void FormWindow::OnActivate(bool active) {
    if (!active) {
        HWND focus = GetFocus();
        // Only a focused child is noted; otherwise the earlier choice stands, including one set by
        // RememberFocus.
        if (focus != nullptr && IsChild(hwnd_, focus)) {
            focus_ = focus;
        }
    } else if (focus_ != nullptr) {
        SetFocus(focus_);
    }
}

LRESULT FormWindow::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd_, message, wParam, lParam);
}

LRESULT FormWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            OnActivate(LOWORD(wParam) != WA_INACTIVE);
            // Not passed on: DefWindowProcA would put the focus on the window itself, taking it
            // from the control just restored.
            return 0;
        case WM_ERASEBKGND:
            return 1;  // painting is double-buffered and covers the whole client area
        case WM_NCHITTEST:
            return HTCLIENT;  // nothing to drag or size by
        default:
            return Default(message, wParam, lParam);
    }
}

LRESULT CALLBACK FormWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        // Set here because further creation messages reach OnMessage before CreateWindowExA
        // returns, and Default needs the handle.
        form->hwnd_ = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<FormWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, arrive before WM_NCCREATE has attached the object.
    if (form == nullptr) {
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return form->OnMessage(message, wParam, lParam);
}

}  // namespace qv::win32

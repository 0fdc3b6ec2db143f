#include "win32/help_window.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>

#include "win32/fonts.h"
#include "win32/help_layout.h"

namespace qv::win32 {

namespace {

// The newest rich-edit control the system has; loaded once for the whole run.
const char* RichEditClass() {
    static const char* cls = [] {
        if (LoadLibraryA("msftedit.dll") != nullptr) {
            return "RICHEDIT50W";
        }
        if (LoadLibraryA("riched20.dll") != nullptr) {
            return RICHEDIT_CLASSA;
        }
        return static_cast<const char*>(nullptr);
    }();
    return cls;
}

struct StreamSource {
    std::string_view text;
    std::size_t offset = 0;
};

DWORD CALLBACK ReadDocument(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
    auto* source = reinterpret_cast<StreamSource*>(cookie);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(wanted), source->text.size() - source->offset);
    std::memcpy(buffer, source->text.data() + source->offset, n);
    source->offset += n;
    *given = static_cast<LONG>(n);
    return 0;
}

}  // namespace

HelpWindow::~HelpWindow() {
    if (defaultFont_ != nullptr) {
        DeleteObject(defaultFont_);
    }
}

bool HelpWindow::Create(HelpForm& help, std::string_view document, HICON bigIcon, HICON smallIcon) {
    help_ = &help;
    if (!CreateForm(kHelpCaption, kHelpPlace, bigIcon, smallIcon)) {
        return false;
    }
    defaultFont_ = CreateFormFont(kDefaultFont, Dpi());
    CreateBox(document);
    exit_ = CreateChild("BUTTON", kExitCaption, WS_TABSTOP | BS_PUSHBUTTON, kHelpCommand2Place, kHelpCommand2);
    SendMessageA(exit_, WM_SETFONT, reinterpret_cast<WPARAM>(defaultFont_), FALSE);
    // First visit: the document from its top, the focus in the box.
    RememberFocus(box_ != nullptr ? box_ : exit_);
    return true;
}

// Without a rich-edit control the window still comes up with "Exit", so the reader can always get back to the
// book; the box's place then stays empty.
void HelpWindow::CreateBox(std::string_view document) {
    const char* cls = RichEditClass();
    if (cls == nullptr) {
        return;
    }
    // Read-only: the document is the book's, and nothing it shows is to be changed. ES_SAVESEL keeps the
    // selection as it was when the focus comes back, rather than selecting the whole document.
    box_ = CreateChild(cls, "", WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_SAVESEL,
                       kRichTextBox1Place, kRichTextBox1);
    if (box_ == nullptr) {
        return;
    }
    SendMessageA(box_, WM_SETFONT, reinterpret_cast<WPARAM>(defaultFont_), FALSE);
    SendMessageA(box_, EM_SETBKGNDCOLOR, TRUE, 0);  // the system's window colour
    StreamSource source{document};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, ReadDocument};
    SendMessageA(box_, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    SendMessageA(box_, EM_SETSEL, 0, 0);
    SendMessageA(box_, WM_VSCROLL, SB_TOP, 0);
}

void HelpWindow::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
    EndPaint(Handle(), &ps);
}

void HelpWindow::OnCommand(int id, HWND, UINT code) {
    if (id == kHelpCommand2 && code == BN_CLICKED) {
        help_->CloseHelp();
    }
}

// The rich-edit box asks its parent to move the focus on Tab, as it would ask a dialog.
void HelpWindow::OnNextControl(WPARAM wParam, LPARAM lParam) {
    HWND next = LOWORD(lParam) != 0 ? reinterpret_cast<HWND>(wParam)
                                    : GetNextDlgTabItem(Handle(), GetFocus(), wParam != 0 ? TRUE : FALSE);
    if (next != nullptr) {
        SetFocus(next);
    }
}

LRESULT HelpWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam));
            return 0;
        case WM_NEXTDLGCTL:
            OnNextControl(wParam, lParam);
            return 0;
        case WM_SYSCOMMAND:
            // A close request from the window system (Alt+F4, the taskbar) leaves help as "Exit" does.
            if ((wParam & 0xFFF0) == SC_CLOSE) {
                help_->CloseHelp();
                return 0;
            }
            return Default(message, wParam, lParam);
        case WM_CLOSE:
            // The rich-edit box posts this on Escape, as in a dialog; only "Exit" leaves help.
            return 0;
        default:
            return FormWindow::OnMessage(message, wParam, lParam);
    }
}

}  // namespace qv::win32

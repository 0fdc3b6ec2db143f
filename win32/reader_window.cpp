#include "win32/reader_window.h"

#include "win32/reader_layout.h"

namespace qv::win32 {

namespace {

using Handler = void (ReaderForm::*)();

struct ButtonHandler {
    int id;
    Handler handler;
};

constexpr ButtonHandler kButtonHandlers[] = {
    {kCommand1, &ReaderForm::ShowNextPage},     {kCommand5, &ReaderForm::ShowPreviousPage},
    {kCommand2, &ReaderForm::ResetBook},        {kCommand3, &ReaderForm::OpenHelp},
    {kCommand4, &ReaderForm::QuitReader},       {kCommand7, &ReaderForm::NextScenery},
    {kCommand8, &ReaderForm::ToggleTextColour},
};

}  // namespace

ReaderWindow::~ReaderWindow() {
    if (backBuffer_ != nullptr) {
        SelectObject(backBuffer_, backOld_);
        DeleteDC(backBuffer_);
        DeleteObject(backBitmap_);
    }
    for (HFONT font : {defaultFont_, titleFont_, alternateFont_, pageButtonFont_}) {
        if (font != nullptr) {
            DeleteObject(font);
        }
    }
}

bool ReaderWindow::Create(ReaderForm& reader, const PictureFiles& pictures, HICON bigIcon, HICON smallIcon) {
    reader_ = &reader;
    if (!CreateForm(kReaderCaption, kReaderPlace, bigIcon, smallIcon)) {
        return false;
    }
    CreateFonts();
    CreateButtons();
    CreateLabels();
    CreatePictures(pictures);

    RECT client;
    GetClientRect(Handle(), &client);
    HDC screen = GetDC(Handle());
    backBuffer_ = CreateCompatibleDC(screen);
    backBitmap_ = CreateCompatibleBitmap(screen, client.right, client.bottom);
    backOld_ = SelectObject(backBuffer_, backBitmap_);
    ReleaseDC(Handle(), screen);
    return true;
}

void ReaderWindow::CreateFonts() {
    defaultFont_ = CreateFormFont(kDefaultFont, Dpi());
    titleFont_ = CreateFormFont(kTitleFont, Dpi());
    alternateFont_ = CreateFormFont(kAlternateFont, Dpi());
    pageButtonFont_ = CreateFormFont(kPageButtonFont, Dpi());
}

void ReaderWindow::CreateButtons() {
    for (std::size_t i = 0; i < std::size(kReaderButtons); ++i) {
        const ButtonLayout& b = kReaderButtons[i];
        const DWORD kind = b.whiteFace ? BS_OWNERDRAW : BS_PUSHBUTTON;
        HWND button = CreateChild("BUTTON", b.caption, WS_TABSTOP | kind, b.place, b.id);
        HFONT font = b.font == &kPageButtonFont ? pageButtonFont_ : defaultFont_;
        SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        buttons_[i] = button;
    }
}

void ReaderWindow::CreateLabels() {
    const auto make = [this](Label& label, const LabelLayout& layout, HFONT font) {
        label.box = ToPixels(layout.place, Dpi());
        label.font = font;
        label.text = layout.caption;
        // No colour of their own: the system's colour for text on controls, as for any label.
        label.colour = GetSysColor(COLOR_BTNTEXT);
    };
    make(label1_, kLabel1, defaultFont_);
    make(label3_, kLabel3, alternateFont_);
    make(label2_, kLabel2, titleFont_);
}

void ReaderWindow::CreatePictures(const PictureFiles& files) {
    pictureBox_ = ToPixels(kPictureBox, Dpi());
    const SIZE box{pictureBox_.right - pictureBox_.left, pictureBox_.bottom - pictureBox_.top};
    HDC screen = GetDC(Handle());
    for (int i = 0; i < kPictureCount; ++i) {
        pictures_[i].Create(screen, files[i], box);
    }
    ReleaseDC(Handle(), screen);
    pictures_[0].visible = true;
}

HWND ReaderWindow::Button(int id) const {
    for (std::size_t i = 0; i < std::size(kReaderButtons); ++i) {
        if (kReaderButtons[i].id == id) {
            return buttons_[i];
        }
    }
    return nullptr;
}

void ReaderWindow::FocusFirstButton() {
    SetFocus(buttons_[0]);
    RememberFocus(buttons_[0]);
}

void ReaderWindow::SetLabelText(TextLabel which, std::string_view text) {
    Label& label = LabelFor(which);
    if (label.text == text) {
        return;
    }
    label.text = std::string(text);
    InvalidateRect(Handle(), &label.box, FALSE);
}

void ReaderWindow::SetLabelColour(TextLabel which, COLORREF colour) {
    Label& label = LabelFor(which);
    if (label.colour == colour) {
        return;
    }
    label.colour = colour;
    if (!label.text.empty()) {
        InvalidateRect(Handle(), &label.box, FALSE);
    }
}

void ReaderWindow::SetPictureVisible(qv::Picture which, bool visible) {
    const Picture* front = FrontPicture();
    pictures_[static_cast<int>(which)].visible = visible;
    if (FrontPicture() != front) {
        InvalidateRect(Handle(), nullptr, FALSE);
    }
}

const Picture* ReaderWindow::FrontPicture() const {
    for (int index : kPictureStacking) {
        if (pictures_[index].visible) {
            return &pictures_[index];
        }
    }
    return nullptr;
}

void ReaderWindow::Paint(HDC target, const RECT& area) {
    const int saved = SaveDC(backBuffer_);
    IntersectClipRect(backBuffer_, area.left, area.top, area.right, area.bottom);
    const Picture* front = FrontPicture();
    if (front != nullptr && !front->IsEmpty()) {
        front->Draw(backBuffer_, POINT{pictureBox_.left, pictureBox_.top});
    } else {
        // Only if the stored pictures were damaged: a plain face rather than whatever was there before.
        FillRect(backBuffer_, &area, GetSysColorBrush(COLOR_BTNFACE));
    }
    // Back to front: the title, then the alternate text, then the body text.
    DrawLabel(backBuffer_, label2_);
    DrawLabel(backBuffer_, label3_);
    DrawLabel(backBuffer_, label1_);
    RestoreDC(backBuffer_, saved);
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, backBuffer_, area.left,
           area.top, SRCCOPY);
}

void ReaderWindow::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    Paint(dc, ps.rcPaint);
    EndPaint(Handle(), &ps);
}

void ReaderWindow::OnCommand(int id, HWND, UINT code) {
    // A quick second click on the white, owner-drawn button arrives as a double click: it is a click all the same.
    if (code != BN_CLICKED && code != BN_DOUBLECLICKED) {
        return;
    }
    for (const ButtonHandler& b : kButtonHandlers) {
        if (b.id == id) {
            (reader_->*b.handler)();
            return;
        }
    }
}

void ReaderWindow::OnDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlType == ODT_BUTTON) {
        DrawWhiteButton(item);
    }
}

// A close request from the window system (Alt+F4, the taskbar) ends the program as "Quit" does: the window
// offers no other way out, and the reader keeps nothing that would need saving.
void ReaderWindow::OnClose() {
    reader_->QuitReader();
}

LRESULT ReaderWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam));
            return 0;
        case WM_DRAWITEM:
            OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_CLOSE:
            OnClose();
            return 0;
        default:
            return FormWindow::OnMessage(message, wParam, lParam);
    }
}

}  // namespace qv::win32

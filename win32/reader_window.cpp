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
        // No colour of their own: the system's colour for text on controls, as for any label.
        label = Label(ToPixels(layout.place, Dpi()), font, layout.caption, GetSysColor(COLOR_BTNTEXT));
    };
    make(label1_, kLabel1, defaultFont_);
    make(label3_, kLabel3, alternateFont_);
    make(label2_, kLabel2, titleFont_);
}

void ReaderWindow::CreatePictures(const PictureFiles& files) {
    pictureFiles_ = files;
    pictureBox_ = ToPixels(kPictureBox, Dpi());
    visible_[0] = true;
    ScaledPicture(0);
}

// Scaling a picture is the costliest step of start-up, so only the first one is scaled before the window first
// shows; the rest are scaled right after its first paint, before any click can be taken (a posted message comes
// before input), and never again.
const Picture& ReaderWindow::ScaledPicture(int index) {
    if (!pictureMade_[index]) {
        pictureMade_[index] = true;
        HDC screen = GetDC(Handle());
        const SIZE box{pictureBox_.right - pictureBox_.left, pictureBox_.bottom - pictureBox_.top};
        pictures_[index].Create(screen, pictureFiles_[index], box);
        ReleaseDC(Handle(), screen);
    }
    return pictures_[index];
}

void ReaderWindow::ScaleRemainingPictures() {
    for (int i = 0; i < kPictureCount; ++i) {
        ScaledPicture(i);
    }
}

void ReaderWindow::FocusFirstButton() {
    SetFocus(buttons_[0]);
    RememberFocus(buttons_[0]);
}

void ReaderWindow::SetLabelText(TextLabel which, std::string_view text) {
    Label& label = LabelFor(which);
    if (label.Text() == text) {
        return;
    }
    label.SetText(text);
    InvalidateRect(Handle(), &label.Box(), FALSE);
}

void ReaderWindow::SetLabelColour(TextLabel which, COLORREF colour) {
    Label& label = LabelFor(which);
    if (label.Colour() == colour) {
        return;
    }
    label.SetColour(colour);
    if (!label.Text().empty()) {
        InvalidateRect(Handle(), &label.Box(), FALSE);
    }
}

void ReaderWindow::SetPictureVisible(qv::Picture which, bool visible) {
    const int front = FrontPicture();
    visible_[static_cast<int>(which)] = visible;
    if (FrontPicture() != front) {
        InvalidateRect(Handle(), nullptr, FALSE);
    }
}

int ReaderWindow::FrontPicture() const {
    for (int index : kPictureStacking) {
        if (visible_[index]) {
            return index;
        }
    }
    return -1;
}

void ReaderWindow::Paint(HDC target, const RECT& area) {
    const int saved = SaveDC(backBuffer_);
    IntersectClipRect(backBuffer_, area.left, area.top, area.right, area.bottom);
    const int front = FrontPicture();
    if (front >= 0 && !ScaledPicture(front).IsEmpty()) {
        ScaledPicture(front).Draw(backBuffer_, POINT{pictureBox_.left, pictureBox_.top});
    } else {
        // Only if the stored pictures were damaged: a plain face rather than whatever was there before.
        FillRect(backBuffer_, &area, GetSysColorBrush(COLOR_BTNFACE));
    }
    // Back to front: the title, then the alternate text, then the body text.
    label2_.Draw(backBuffer_);
    label3_.Draw(backBuffer_);
    label1_.Draw(backBuffer_);
    RestoreDC(backBuffer_, saved);
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, backBuffer_, area.left,
           area.top, SRCCOPY);
}

void ReaderWindow::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    Paint(dc, ps.rcPaint);
    EndPaint(Handle(), &ps);
    if (!remainingPicturesQueued_) {
        // The buttons paint first, so the whole window is on screen before the rest of the pictures are scaled.
        remainingPicturesQueued_ = true;
        RedrawWindow(Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        PostMessageA(Handle(), kScaleRemainingPictures, 0, 0);
    }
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
        case kScaleRemainingPictures:
            ScaleRemainingPictures();
            return 0;
        default:
            return FormWindow::OnMessage(message, wParam, lParam);
    }
}

}  // namespace qv::win32

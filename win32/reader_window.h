#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "reader/reader_form.h"
#include "reader/view.h"
#include "win32/controls.h"
#include "win32/form_window.h"

namespace qv::win32 {

// The book's window: the page buttons, the two text labels and the title over one of six stretched pictures.
class ReaderWindow final : public FormWindow {
  public:
    using PictureFiles = std::array<std::span<const std::uint8_t>, kPictureCount>;

    ReaderWindow() = default;
    ~ReaderWindow() override;

    // Creates the window and all its controls, hidden. Clicks go to the reader's handlers. The picture files must
    // stay in memory as long as the window.
    bool Create(ReaderForm& reader, const PictureFiles& pictures, HICON bigIcon, HICON smallIcon);

    void SetLabelText(TextLabel label, std::string_view text);
    void SetLabelColour(TextLabel label, COLORREF colour);
    void SetPictureVisible(qv::Picture picture, bool visible);

    // The start-up focus: the first control in the tab order that can take it.
    void FocusFirstButton();

    // Paints the part of the client area inside 'area' onto 'target' through the back buffer.
    void Paint(HDC target, const RECT& area);

  private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    void OnCommand(int id, HWND control, UINT code);
    void OnDrawItem(const DRAWITEMSTRUCT& item);
    void OnClose();

    Label& LabelFor(TextLabel label) { return label == TextLabel::Label1 ? label1_ : label3_; }
    // The visible picture in front, or -1 if none is visible.
    int FrontPicture() const;
    const Picture& ScaledPicture(int index);
    void ScaleRemainingPictures();
    void CreateFonts();
    void CreateButtons();
    void CreateLabels();
    void CreatePictures(const PictureFiles& files);

    ReaderForm* reader_ = nullptr;
    HFONT defaultFont_ = nullptr;
    HFONT titleFont_ = nullptr;
    HFONT alternateFont_ = nullptr;
    HFONT pageButtonFont_ = nullptr;
    std::array<HWND, 7> buttons_{};
    Label label1_;
    Label label3_;
    Label label2_;
    static constexpr UINT kScaleRemainingPictures = WM_APP + 1;

    PictureFiles pictureFiles_{};
    std::array<Picture, kPictureCount> pictures_;
    std::array<bool, kPictureCount> pictureMade_{};
    std::array<bool, kPictureCount> visible_{};
    bool remainingPicturesQueued_ = false;
    RECT pictureBox_{};
    HDC backBuffer_ = nullptr;
    HBITMAP backBitmap_ = nullptr;
    HGDIOBJ backOld_ = nullptr;
};

}  // namespace qv::win32

#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

namespace qv::win32 {

// A windowless text label: painted by its window, transparent, left-aligned and word-wrapped inside its box,
// cut at the box's bottom edge.
struct Label {
    RECT box{};
    HFONT font = nullptr;
    std::string text;
    COLORREF colour = 0;
};

// Draws the label's text with the window's picture showing between the letters. A line feed followed by a
// carriage return is one line break; an ampersand is an ordinary character.
void DrawLabel(HDC dc, const Label& label);

// The text as the system's text drawing takes it: each line feed + carriage return pair becomes one break.
std::string LabelLines(const std::string& text);

// A windowless picture scaled to its box, width and height apart. The bitmap is scaled once, when it is made,
// so a repaint is a plain copy.
class Picture {
  public:
    Picture() = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture();

    // From a whole bitmap file in memory; false (and no picture) if it is not one we can show.
    bool Create(HDC reference, std::span<const std::uint8_t> bitmapFile, SIZE box);
    void Draw(HDC dc, POINT at) const;
    bool IsEmpty() const { return bitmap_ == nullptr; }

    bool visible = false;

  private:
    HBITMAP bitmap_ = nullptr;
    SIZE size_{};
};

// A push button with a white face: drawn by us, with the pressed state and the focus rectangle of any button.
void DrawWhiteButton(const DRAWITEMSTRUCT& item);

}  // namespace qv::win32

#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv::win32 {

// A windowless text label: painted by its window, transparent, left-aligned and word-wrapped inside its box,
// cut at the box's bottom edge. A line feed followed by a carriage return is one line break; an ampersand is an
// ordinary character. The lines are laid out once for each text, not on every paint.
class Label {
  public:
    Label() = default;
    Label(RECT box, HFONT font, std::string text, COLORREF colour)
        : box_(box), font_(font), text_(std::move(text)), colour_(colour) {}

    const RECT& Box() const { return box_; }
    const std::string& Text() const { return text_; }
    COLORREF Colour() const { return colour_; }
    void SetText(std::string_view text);
    void SetColour(COLORREF colour) { colour_ = colour; }

    // Draws the text with whatever lies under the box showing between the letters.
    void Draw(HDC dc);
    // The text's lines as drawn, top to bottom, in the label's font on that device.
    std::vector<std::string_view> Lines(HDC dc);

  private:
    struct Line {
        std::size_t start;
        std::size_t length;
    };
    void LayOut(HDC dc);  // with the label's font selected
    void WrapParagraph(HDC dc, std::size_t begin, std::size_t end);
    int Width(HDC dc, std::size_t begin, std::size_t end) const;

    RECT box_{};
    HFONT font_ = nullptr;
    std::string text_;
    COLORREF colour_ = 0;
    std::vector<Line> lines_;
    int lineHeight_ = 0;
    bool laidOut_ = false;
};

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

  private:
    HBITMAP bitmap_ = nullptr;
    SIZE size_{};
};

// A push button with a white face: drawn by us, with the pressed state and the focus rectangle of any button.
void DrawWhiteButton(const DRAWITEMSTRUCT& item);

}  // namespace qv::win32

/*
 * Draws the reader's text labels, pictures and white push buttons through GDI. A label caches its
 * line breaks as offsets into its own text: setting the text marks them stale, and the next call
 * that draws or lists the lines measures them again with the label's font. A picture pays for
 * scaling once, when it is created, so drawing it is a plain copy. The button painter keeps no
 * state and works only from the draw item it is handed.
 */
#include "win32/controls.h"

#include <algorithm>

#include "reader/bitmap_file.h"

namespace qv::win32 {

void Label::SetText(std::string_view text) {
    text_ = std::string(text);
    laidOut_ = false;
}

// Measures with whatever font the dc holds, so font_ must already be selected.
int Label::Width(HDC dc, std::size_t begin, std::size_t end) const {
    SIZE size{};
    GetTextExtentPoint32A(dc, text_.data() + begin, static_cast<int>(end - begin), &size);
    return size.cx;
}

// Greedy word wrap, as the system's text drawing does it: words stay whole, blanks inside a line are kept, the
// blanks where a line breaks are dropped, and a word wider than the box stands alone on its line.
void Label::WrapParagraph(HDC dc, std::size_t begin, std::size_t end) {
    const int width = box_.right - box_.left;
    std::size_t lineStart = begin;
    // Runs at least once, so an empty paragraph still yields one empty line and blank lines keep
    // their height.
    do {
        std::size_t fits = lineStart;
        while (fits < end) {
            std::size_t wordEnd = fits;
            while (wordEnd < end && text_[wordEnd] == ' ') {
                ++wordEnd;
            }
            while (wordEnd < end && text_[wordEnd] != ' ') {
                ++wordEnd;
            }
            // The first word is taken unmeasured, which guarantees progress even when it is wider
            // than the box. Each later measurement starts at lineStart, so the blanks before the
            // new word count too.
            if (fits > lineStart && Width(dc, lineStart, wordEnd) > width) {
                break;
            }
            fits = wordEnd;
        }
        lines_.push_back(Line{lineStart, fits - lineStart});
        lineStart = fits;
        while (lineStart < end && text_[lineStart] == ' ') {
            ++lineStart;
        }
    } while (lineStart < end);
}

void Label::LayOut(HDC dc) {
    lines_.clear();
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    lineHeight_ = metrics.tmHeight;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(text_.find_first_of("\n\r", start), text_.size());
        WrapParagraph(dc, start, end);
        if (end == text_.size()) {
            break;
        }
        // A line feed and a carriage return together, in either order, are one break.
        std::size_t next = end + 1;
        // For "a\r\n\nb" the first two break characters differ and count as one; the second \n
        // then ends an empty paragraph, giving the lines "a", "" and "b".
        if (next < text_.size() && (text_[next] == '\n' || text_[next] == '\r') && text_[next] != text_[end]) {
            ++next;
        }
        start = next;
    }
    laidOut_ = true;
}

// The returned views point into text_, so they must not be used after the text changes.
std::vector<std::string_view> Label::Lines(HDC dc) {
    HGDIOBJ oldFont = SelectObject(dc, font_);
    if (!laidOut_) {
        LayOut(dc);
    }
    SelectObject(dc, oldFont);
    std::vector<std::string_view> lines;
    for (const Line& line : lines_) {
        lines.push_back(std::string_view(text_).substr(line.start, line.length));
    }
    return lines;
}

void Label::Draw(HDC dc) {
    if (text_.empty()) {
        return;
    }
    HGDIOBJ oldFont = SelectObject(dc, font_);
    if (!laidOut_) {
        LayOut(dc);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour_);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    int y = box_.top;
    for (const Line& line : lines_) {
        // With a box from 0 to 40 and 16-pixel lines, lines start at 0, 16 and 32; the third is
        // clipped at 40 and a fourth is never drawn.
        if (y >= box_.bottom) {
            break;
        }
        ExtTextOutA(dc, box_.left, y, ETO_CLIPPED, &box_, text_.data() + line.start, static_cast<UINT>(line.length),
                    nullptr);
        y += lineHeight_;
    }
    SelectObject(dc, oldFont);
}

Picture::~Picture() {
    if (bitmap_ != nullptr) {
        DeleteObject(bitmap_);
    }
}

bool Picture::Create(HDC reference, std::span<const std::uint8_t> bitmapFile, SIZE box) {
    const std::optional<BitmapLayout> layout = ParseBitmapFile(bitmapFile);
    if (!layout) {
        return false;
    }
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bitmapFile.data() + layout->infoOffset);
    const void* bits = bitmapFile.data() + layout->pixelOffset;

    // Made from the reference dc, because a fresh memory dc holds a monochrome bitmap and would
    // give a monochrome copy.
    HBITMAP scaled = CreateCompatibleBitmap(reference, box.cx, box.cy);
    if (scaled == nullptr) {
        return false;
    }
    HDC dc = CreateCompatibleDC(reference);
    HGDIOBJ old = SelectObject(dc, scaled);
    SetStretchBltMode(dc, HALFTONE);
    // GDI requires the brush origin to be reset after HALFTONE is chosen, or the brush pattern can
    // be misaligned.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, 0, 0, box.cx, box.cy, 0, 0, layout->width, layout->height, bits, info, DIB_RGB_COLORS, SRCCOPY);
    SelectObject(dc, old);
    DeleteDC(dc);

    // Set only at the end, so a false return leaves the picture as it was.
    bitmap_ = scaled;
    size_ = box;
    return true;
}

void Picture::Draw(HDC dc, POINT at) const {
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap_);
    BitBlt(dc, at.x, at.y, size_.cx, size_.cy, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

void DrawWhiteButton(const DRAWITEMSTRUCT& item) {
    RECT r = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawEdge(item.hDC, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
        RECT focus = r;
        InflateRect(&focus, -3, -3);
        // After the 3-pixel inset, a button 6 pixels wide or high has no room left for a focus
        // rectangle.
        if (focus.right > focus.left && focus.bottom > focus.top) {
            DrawFocusRect(item.hDC, &focus);
        }
    }
}

}  // namespace qv::win32

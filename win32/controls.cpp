#include "win32/controls.h"

#include "reader/bitmap_file.h"

namespace qv::win32 {

std::string LabelLines(const std::string& text) {
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && i + 1 < text.size() && text[i + 1] == '\r') {
            lines += "\r\n";
            ++i;
        } else {
            lines += text[i];
        }
    }
    return lines;
}

void DrawLabel(HDC dc, const Label& label) {
    if (label.text.empty()) {
        return;
    }
    const std::string lines = LabelLines(label.text);
    RECT box = label.box;
    HGDIOBJ oldFont = SelectObject(dc, label.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, label.colour);
    DrawTextA(dc, lines.c_str(), static_cast<int>(lines.size()), &box, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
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

    HBITMAP scaled = CreateCompatibleBitmap(reference, box.cx, box.cy);
    if (scaled == nullptr) {
        return false;
    }
    HDC dc = CreateCompatibleDC(reference);
    HGDIOBJ old = SelectObject(dc, scaled);
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, 0, 0, box.cx, box.cy, 0, 0, layout->width, layout->height, bits, info, DIB_RGB_COLORS, SRCCOPY);
    SelectObject(dc, old);
    DeleteDC(dc);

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
        if (focus.right > focus.left && focus.bottom > focus.top) {
            DrawFocusRect(item.hDC, &focus);
        }
    }
}

}  // namespace qv::win32

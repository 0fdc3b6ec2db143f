#pragma once

#include <windows.h>

namespace qv::win32 {

// Places and sizes as the window designer gave them: 1440 twips to the inch.
struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

inline int TwipsToPixels(int twips, int dpi) {
    return MulDiv(twips, dpi, 1440);
}

// Each of the four values is converted on its own, as the designer's values are.
inline RECT ToPixels(const TwipsRect& r, int dpi) {
    const int left = TwipsToPixels(r.left, dpi);
    const int top = TwipsToPixels(r.top, dpi);
    return RECT{left, top, left + TwipsToPixels(r.width, dpi), top + TwipsToPixels(r.height, dpi)};
}

// A font's cell height for LOGFONT: negative, so the size is the character height.
inline int PointsToFontHeight(int tenthsOfPoint, int dpi) {
    return -MulDiv(tenthsOfPoint, dpi, 720);
}

// The display's resolution, the same in x and y on every display this runs on.
int ScreenDpi();

}  // namespace qv::win32

#include "win32/fonts.h"

#include <cstring>

#include "win32/twips.h"

namespace qv::win32 {

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

HFONT CreateFormFont(const FontSpec& spec, int dpi) {
    LOGFONTA font{};
    font.lfHeight = PointsToFontHeight(spec.tenthsOfPoint, dpi);
    font.lfWeight = spec.weight;
    font.lfItalic = spec.italic ? TRUE : FALSE;
    font.lfCharSet = ANSI_CHARSET;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = spec.pitchAndFamily;
    std::strncpy(font.lfFaceName, spec.face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&font);
}

}  // namespace qv::win32

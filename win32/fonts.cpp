/*
 * Turns a FontSpec into a GDI font that the caller owns and must delete. CreateFormFont fills in
 * size and style, and ChooseFace walks the list of faces, asking FaceInstalled about each until
 * one is found.
 */
#include "win32/fonts.h"

#include <cstring>
#include <string>

#include "win32/twips.h"

namespace qv::win32 {

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

namespace {

int CALLBACK NoteFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration: one match is enough.
    return 0;
}

bool FaceInstalled(const std::string& face) {
    LOGFONTA query{};
    query.lfCharSet = DEFAULT_CHARSET;
    // The struct starts zeroed, so stopping one byte short keeps the terminator.
    std::strncpy(query.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExA(screen, &query, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

std::string ChooseFace(const char* faces) {
    std::string last;
    for (const char* at = faces; *at != '\0';) {
        const char* end = std::strchr(at, ';');
        last.assign(at, end != nullptr ? end : at + std::strlen(at));
        // The last name is taken unchecked: "A;B" gives B when A is missing, even if B is missing
        // too.
        if (end == nullptr || FaceInstalled(last)) {
            break;
        }
        at = end + 1;
    }
    return last;
}

}  // namespace

HFONT CreateFormFont(const FontSpec& wanted, int dpi) {
    LOGFONTA font{};
    font.lfHeight = PointsToFontHeight(wanted.tenthsOfPoint, dpi);
    font.lfWeight = wanted.weight;
    font.lfItalic = wanted.italic ? TRUE : FALSE;
    font.lfCharSet = ANSI_CHARSET;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = wanted.pitchAndFamily;
    std::strncpy(font.lfFaceName, ChooseFace(wanted.faces).c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectA(&font);
}

}  // namespace qv::win32

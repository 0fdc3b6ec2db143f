#pragma once

#include "win32/fonts.h"
#include "win32/twips.h"

namespace qv::win32 {

// The reader window as the designer laid it out, in twips from the top-left corner of the client area.

inline constexpr char kReaderCaption[] = "Tessalane    1.11   Quillarine";
inline constexpr TwipsRect kReaderPlace{1272, 1272, 5592, 4524};  // on the screen

enum ReaderControlId : int {
    kCommand1 = 101,  // ">"
    kCommand2,        // "Reset"
    kCommand3,        // "Help"
    kCommand4,        // "Quit"
    kCommand5,        // "<"
    kCommand7 = 107,  // next picture
    kCommand8,        // text colour
};

struct ButtonLayout {
    int id;
    TwipsRect place;
    const char* caption;
    const FontSpec* font;
    bool whiteFace;
    int tabIndex;
};

// In tab order: the buttons are created in this order, which is the order the focus moves in. The labels hold
// tab places 0, 5 and 6 but never take the focus. No two buttons overlap, so their stacking never shows.
// clang-format off
inline constexpr ButtonLayout kReaderButtons[] = {
    {kCommand1, { 120, 3960, 492, 372}, ">",     &kPageButtonFont, false, 1},
    {kCommand2, {1320, 3960, 852, 372}, "Reset", &kDefaultFont,    false, 2},
    {kCommand3, {2280, 3960, 852, 372}, "Help",  &kDefaultFont,    false, 3},
    {kCommand4, {4560, 3960, 852, 372}, "Quit",  &kDefaultFont,    false, 4},
    {kCommand5, { 720, 3960, 492, 372}, "<",     &kPageButtonFont, false, 7},
    {kCommand7, {5040, 3660, 132, 192}, "",      &kDefaultFont,    false, 8},
    {kCommand8, {5280, 3660, 132, 192}, "",      &kDefaultFont,    true,  9},
};
// clang-format on

constexpr bool ButtonsInTabOrder() {
    for (std::size_t i = 1; i < std::size(kReaderButtons); ++i) {
        if (kReaderButtons[i - 1].tabIndex >= kReaderButtons[i].tabIndex) {
            return false;
        }
    }
    return true;
}
static_assert(std::size(kReaderButtons) == 7 && ButtonsInTabOrder());

struct LabelLayout {
    TwipsRect place;
    const FontSpec* font;
    const char* caption;
};

inline constexpr LabelLayout kLabel1{{120, 600, 5172, 2652}, &kDefaultFont, ""};
inline constexpr LabelLayout kLabel3{{120, 600, 5292, 2292}, &kAlternateFont, ""};
inline constexpr LabelLayout kLabel2{{70, 0, 5532, 612}, &kTitleFont, "Umbravine"};

// All six pictures share one box, a little larger than the client area: the window cuts their right and bottom
// strips off, and its own background never shows.
inline constexpr TwipsRect kPictureBox{0, 0, 5652, 4572};

// Front to back among the pictures; they coincide and only one is visible, so this order shows only in the moment
// a step has shown the new picture and not yet hidden the old one.
inline constexpr int kPictureStacking[] = {0, 1, 2, 3, 5, 4};

}  // namespace qv::win32

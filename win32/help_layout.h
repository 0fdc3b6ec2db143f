#pragma once

#include "win32/twips.h"

namespace qv::win32 {

inline constexpr char kHelpCaption[] = "Help:  Sorvelline";
inline constexpr TwipsRect kHelpPlace{1776, 2280, 4368, 2424};  // on the screen

enum HelpControlId : int {
    kRichTextBox1 = 201,
    kHelpCommand2,  // "Exit"
};

// The box first: it takes the focus when the window is first shown.
inline constexpr TwipsRect kRichTextBox1Place{120, 120, 4092, 1692};
inline constexpr TwipsRect kHelpCommand2Place{1200, 1920, 972, 372};
inline constexpr char kExitCaption[] = "Exit";

}  // namespace qv::win32

#pragma once

#include <windows.h>

namespace qv::win32 {

// A control's font as the designer gave it, with the face we use where the designer's is not installed.
struct FontSpec {
    const char* faces;    // first installed of a ';'-separated list; else the mapper's pick for the family
    BYTE pitchAndFamily;  // lets the font mapper pick a close face where ours is missing too
    int tenthsOfPoint;
    int weight;
    bool italic;
};

// The forms' default font, for the controls that have none of their own.
inline constexpr FontSpec kDefaultFont{"MS Sans Serif", VARIABLE_PITCH | FF_SWISS, 80, FW_NORMAL, false};
// "Nuance", the title's face, is not on Windows or Wine systems: a bold italic serif carries the title.
inline constexpr FontSpec kTitleFont{"Palatino Linotype", VARIABLE_PITCH | FF_ROMAN, 300, FW_BOLD, true};
// "Nebraska", the alternate text's face: a narrow sans in bold italic stands in for it, narrow enough that the
// longest alternate page fits its label at 12 points.
inline constexpr FontSpec kAlternateFont{"Arial Narrow;DejaVu Sans Condensed;Arial", VARIABLE_PITCH | FF_SWISS, 120,
                                         FW_BOLD, true};
// "Monospaced", the page buttons' face: Courier New, at the designer's 10.2 points.
inline constexpr FontSpec kPageButtonFont{"Courier New", FIXED_PITCH | FF_MODERN, 102, FW_NORMAL, false};

HFONT CreateFormFont(const FontSpec& wanted, int dpi);

}  // namespace qv::win32

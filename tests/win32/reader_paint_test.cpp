// The cost of one full repaint of the real reader window: picture, title and text through the back buffer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "reader/page_table.h"
#include "win32/program.h"

namespace qv::win32 {
namespace {

// The longest page of the book that goes into the label.
std::string LongestPage(TextLabel label) {
    const LooseValue lineBreak = Chr(10) + Chr(13);
    std::string longest;
    for (const PageEntry& entry : PageTable()) {
        std::string text = JoinPieces(entry, lineBreak);
        if (entry.FillLabel == label && text.size() > longest.size()) {
            longest = std::move(text);
        }
    }
    return longest;
}

struct PaintCase {
    const char* name;
    std::optional<TextLabel> label;  // which label holds a page, if any
};

void PrintTo(const PaintCase& paintCase, std::ostream* out) {
    *out << paintCase.name;
}

class ReaderPaintTest : public ::testing::TestWithParam<PaintCase> {};

TEST_P(ReaderPaintTest, FullClientAreaPaintsInUnderTwoMilliseconds) {
    Program program;
    ASSERT_TRUE(program.Start());
    ReaderWindow& window = program.Form1();
    if (GetParam().label) {
        const std::string text = LongestPage(*GetParam().label);
        ASSERT_FALSE(text.empty());
        window.SetLabelText(*GetParam().label, text);
    }
    RECT client;
    GetClientRect(window.Handle(), &client);
    HDC dc = GetDC(window.Handle());
    window.Paint(dc, client);  // fonts and glyphs are cached from here on, as in a running reader

    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> ms;
    for (int i = 0; i < 100; ++i) {
        LARGE_INTEGER before, after;
        QueryPerformanceCounter(&before);
        window.Paint(dc, client);
        GdiFlush();
        QueryPerformanceCounter(&after);
        ms.push_back(static_cast<double>(after.QuadPart - before.QuadPart) * 1000.0 /
                     static_cast<double>(frequency.QuadPart));
    }
    ReleaseDC(window.Handle(), dc);

    std::sort(ms.begin(), ms.end());
    const double median = (ms[49] + ms[50]) / 2;
    char figures[96];
    std::snprintf(figures, sizeof figures, "median %.3f ms, fastest %.3f ms, slowest %.3f ms", median, ms.front(),
                  ms.back());
    RecordProperty("paint_ms", figures);
    std::printf("full repaint (%s): %s\n", GetParam().name, figures);
    EXPECT_LT(median, 2.0) << figures;
}

INSTANTIATE_TEST_SUITE_P(Pages,
                         ReaderPaintTest,
                         ::testing::Values(PaintCase{"StartPage", std::nullopt},
                                           PaintCase{"LongestBodyPage", TextLabel::Label1},
                                           PaintCase{"LongestAlternatePage", TextLabel::Label3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::win32

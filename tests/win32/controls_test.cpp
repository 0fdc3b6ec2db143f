/*
 * Tests Label and Picture by drawing them with real GDI calls into a bitmap in memory and then
 * examining the pixels. Surface owns that bitmap and turns its pixels into colours, ink rows and
 * ink counts; LabelFixture builds on it to find where lines of text landed. The page test works
 * differently: it compares the strings from Label::Lines with measured text widths and the page
 * table. Pixel checks compare against the paper colour, so a surface must be filled before
 * anything is drawn on it.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "reader/page_table.h"
#include "win32/controls.h"
#include "win32/fonts.h"

namespace qv::win32 {
namespace {

// A 32-bit memory surface to draw on and read back.
class Surface {
  public:
    Surface(int width, int height, COLORREF fill) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height makes the bitmap top-down, so row 0 in memory is the top row and At
        // can index with y * width_ + x. At 32 bits a pixel, rows have no padding.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        // The previous bitmap is kept because the destructor must select it back: GDI does not
        // delete a bitmap that is still selected into a device context.
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, width, height};
        HBRUSH brush = CreateSolidBrush(fill);
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }
    ~Surface() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC Dc() const { return dc_; }
    COLORREF At(int x, int y) const {
        // GDI may batch drawing calls, so they must be flushed before the bitmap memory is read
        // directly.
        GdiFlush();
        const std::uint32_t p = bits_[y * width_ + x];
        // The bitmap stores red in the high byte and COLORREF stores it in the low one. RGB(10,
        // 200, 30) lies in memory as 0x000AC81E, and the shifts give back 10, 200 and 30. The
        // caller keeps x and y inside the surface.
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // Rows (top to bottom) that hold any pixel other than the fill colour.
    std::vector<bool> InkRows(COLORREF fill) const {
        std::vector<bool> rows(height_, false);
        for (int y = 0; y < height_; ++y) {
            // The scan of a row stops at its first ink pixel, since one is enough to mark it.
            for (int x = 0; x < width_ && !rows[y]; ++x) {
                rows[y] = At(x, y) != fill;
            }
        }
        return rows;
    }
    int InkPixels(COLORREF fill) const {
        int n = 0;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                n += At(x, y) != fill ? 1 : 0;
            }
        }
        return n;
    }

  private:
    int width_;
    int height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    std::uint32_t* bits_ = nullptr;
};

// Differs from the black and white text colours, so ink and paper can be told apart.
constexpr COLORREF kPaper = RGB(10, 200, 30);

// GoogleTest builds a new fixture for each test, so the font lives for exactly one test.
struct LabelFixture : ::testing::Test {
    HFONT font = CreateFormFont(kDefaultFont, 96);
    ~LabelFixture() override { DeleteObject(font); }

    // The bands of ink rows, as (first row, last row).
    std::vector<std::pair<int, int>> Lines(const std::string& text, RECT box = {0, 0, 200, 120}) {
        Surface s(200, 160, kPaper);
        Label{box, font, text, RGB(0, 0, 0)}.Draw(s.Dc());
        std::vector<std::pair<int, int>> bands;
        const std::vector<bool> rows = s.InkRows(kPaper);
        for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
            // A band opens where an ink row follows a blank one or the top edge, and its end moves
            // down with each further ink row. Ink in rows 3 to 9 and 15 to 21 gives (3, 9) and
            // (15, 21).
            if (rows[y] && (y == 0 || !rows[y - 1])) {
                bands.emplace_back(y, y);
            }
            if (rows[y]) {
                bands.back().second = y;
            }
        }
        return bands;
    }
};

// Every page of the book, in the font and box of its label: words stay whole and greedy-wrapped (each line is as
// long as fits, and no longer than the box unless it is one word), and the page's breaks are kept.
TEST(LabelLayoutTest, EveryPageWrapsInsideItsLabel) {
    // Line feed comes before carriage return here, the same order as the "\n\r" in the tests
    // below.
    const LooseValue lineBreak = Chr(10) + Chr(13);
    HFONT body = CreateFormFont(kDefaultFont, 96);
    HFONT alternate = CreateFormFont(kAlternateFont, 96);
    Surface s(10, 10, kPaper);
    // Measures with the given font and then restores the old one, so that no font stays selected
    // when it is deleted at the end.
    const auto width = [&](HFONT font, std::string_view text) {
        HGDIOBJ old = SelectObject(s.Dc(), font);
        SIZE size{};
        GetTextExtentPoint32A(s.Dc(), text.data(), static_cast<int>(text.size()), &size);
        SelectObject(s.Dc(), old);
        return static_cast<int>(size.cx);
    };
    for (const PageEntry& entry : PageTable()) {
        SCOPED_TRACE("page " + std::to_string(entry.Page));
        const bool first = entry.FillLabel == TextLabel::Label1;
        const RECT box = first ? RECT{8, 40, 353, 217} : RECT{8, 40, 361, 193};
        HFONT font = first ? body : alternate;
        Label label(box, font, JoinPieces(entry, lineBreak), RGB(0, 0, 0));
        const std::vector<std::string_view> lines = label.Lines(s.Dc());

        // Rejoined, the lines give back every piece's words in order, one paragraph a piece.
        std::size_t piece = 0;
        std::string paragraph;
        std::vector<std::string> paragraphs;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string_view line = lines[i];
            EXPECT_TRUE(width(font, line) <= box.right - box.left || line.find(' ') == std::string_view::npos)
                << "line too wide: " << line;
            // Wrapping drops the blank between two lines, so it is put back here, except at the
            // start of a paragraph or for an empty line.
            paragraph += paragraph.empty() || line.empty() ? "" : " ";
            paragraph += std::string(line);
            const std::string_view pieceText = entry.Pieces[piece];
            // While the rejoined text is shorter than its piece, the paragraph goes on. For "one
            // two three" split after "two", 7 < 13, so "one two three" must measure wider than the
            // box.
            if (paragraph.size() < pieceText.size() && i + 1 < lines.size()) {
                // Greedy: the next line's first word would not have fitted on this one.
                const std::string_view next = lines[i + 1];
                const std::string candidate = std::string(line) + " " + std::string(next.substr(0, next.find(' ')));
                EXPECT_GT(width(font, candidate), box.right - box.left) << "room left on: " << line;
                continue;
            }
            paragraphs.push_back(paragraph);
            paragraph.clear();
            ++piece;
        }
        ASSERT_EQ(paragraphs.size(), entry.Pieces.size());
        for (std::size_t p = 0; p < paragraphs.size(); ++p) {
            std::string expected(entry.Pieces[p]);
            // Trailing blanks go only while the piece is longer than what was rejoined: "end"
            // against "end" plus two blanks loses both.
            while (!expected.empty() && expected.back() == ' ' && paragraphs[p].size() < expected.size()) {
                expected.pop_back();  // blanks at the end of a line are not drawn
            }
            EXPECT_EQ(paragraphs[p].substr(0, expected.size()), expected.substr(0, paragraphs[p].size()));
        }
    }
    DeleteObject(body);
    DeleteObject(alternate);
}

TEST_F(LabelFixture, EachLineBreakStartsOneNewLine) {
    const auto one = Lines("Xy\n\rXy");
    const auto two = Lines("Xy\n\r\n\rXy");
    ASSERT_EQ(one.size(), 2u);
    ASSERT_EQ(two.size(), 2u) << "an empty line between";
    // The distance between the tops of two adjacent lines. Both lines hold the same text, so their
    // ink starts at the same height within the line; a height of 16 would put the second line of
    // the other text 32 rows down.
    const int lineHeight = one[1].first - one[0].first;
    EXPECT_EQ(two[1].first - two[0].first, 2 * lineHeight) << "two breaks leave exactly one empty line";
}

TEST_F(LabelFixture, AnAmpersandIsShownAsItself) {
    Surface s(60, 30, kPaper);
    Label{{0, 0, 60, 30}, font, "&", RGB(0, 0, 0)}.Draw(s.Dc());
    EXPECT_GT(s.InkPixels(kPaper), 10) << "a lone ampersand would vanish as an access-key mark";
}

TEST_F(LabelFixture, WrapsInsideTheBoxAndCutsAtItsBottom) {
    std::string words;
    for (int i = 0; i < 60; ++i) {
        words += "word ";
    }
    Surface s(200, 160, kPaper);
    Label{{10, 10, 110, 50}, font, words, RGB(0, 0, 0)}.Draw(s.Dc());
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 200; ++x) {
            // The right and bottom edges are exclusive, as in a RECT: columns 10 to 109 and rows
            // 10 to 49 may hold ink.
            if (x < 10 || x >= 110 || y < 10 || y >= 50) {
                ASSERT_EQ(s.At(x, y), kPaper) << "ink outside the box at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(Lines(words, {0, 0, 100, 120}).size(), 3u) << "the words wrap onto several lines";
}

TEST_F(LabelFixture, IsTransparentAndUsesItsColour) {
    Surface s(200, 40, kPaper);
    Label{{0, 0, 200, 40}, font, "Transparent", RGB(255, 255, 255)}.Draw(s.Dc());
    int paper = 0, white = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            paper += s.At(x, y) == kPaper ? 1 : 0;
            white += s.At(x, y) == RGB(255, 255, 255) ? 1 : 0;
        }
    }
    // More than 6000 of the 8000 pixels must still be paper; an opaque text background would cover
    // far more. Blended glyph edges count as neither paper nor white.
    EXPECT_GT(paper, 200 * 40 * 3 / 4) << "no box painted behind the text";
    EXPECT_GT(white, 20);
}

// A 2 x 2 picture, bottom-up: its four colours must land in the four quarters of the box it is stretched to.
TEST(PictureTest, StretchesToFillItsBoxInBothDirections) {
    // File header, info header, four palette entries of 4 bytes and two rows of 4 bytes: 78 bytes,
    // with the pixels starting at 70.
    std::vector<std::uint8_t> file(14 + 40 + 4 * 4 + 2 * 4, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<std::uint32_t>(file.size()));
    put32(10, 14 + 40 + 16);
    put32(14, 40);
    put32(18, 2);
    put32(22, 2);
    file[26] = 1;
    file[28] = 8;
    put32(34, 8);
    put32(46, 4);
    // Palette entries are stored blue, green, red, reserved, so {0, 0, 255, 0} is red.
    const std::uint8_t palette[4][4] = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}};
    std::memcpy(file.data() + 54, palette, sizeof palette);
    // Each row holds two one-byte palette indexes, padded to a multiple of 4 bytes.
    const std::uint8_t rows[8] = {0, 1, 0, 0, 2, 3, 0, 0};  // bottom row: red, green; top row: blue, white
    std::memcpy(file.data() + 70, rows, sizeof rows);

    Surface s(120, 90, kPaper);
    Picture picture;
    // The target size goes in here, and Draw gets only a position.
    ASSERT_TRUE(picture.Create(s.Dc(), file, SIZE{100, 80}));
    picture.Draw(s.Dc(), POINT{0, 0});
    // The stretch may blend between the source pixels; the corners keep theirs.
    const auto alike = [](COLORREF a, COLORREF b) {
        // The tolerance is narrow enough that bare paper cannot pass for green: its green value of
        // 200 is 55 away from 255.
        return std::abs(GetRValue(a) - GetRValue(b)) < 40 && std::abs(GetGValue(a) - GetGValue(b)) < 40 &&
               std::abs(GetBValue(a) - GetBValue(b)) < 40;
    };
    EXPECT_PRED2(alike, s.At(0, 0), RGB(0, 0, 255));
    EXPECT_PRED2(alike, s.At(99, 0), RGB(255, 255, 255));
    EXPECT_PRED2(alike, s.At(0, 79), RGB(255, 0, 0));
    EXPECT_PRED2(alike, s.At(99, 79), RGB(0, 255, 0));
    EXPECT_EQ(s.At(100, 40), kPaper) << "nothing drawn right of the box";
    EXPECT_EQ(s.At(50, 80), kPaper) << "nothing drawn below the box";

    // Only the bit depth changes. At 24 bits a row takes 6 bytes padded to 8, so two rows would
    // need 16 bytes where the file has 8. Create must refuse it and leave the picture empty.
    file[28] = 24;
    Picture damaged;
    EXPECT_FALSE(damaged.Create(s.Dc(), file, SIZE{100, 80}));
    EXPECT_TRUE(damaged.IsEmpty());
}

}  // namespace
}  // namespace qv::win32

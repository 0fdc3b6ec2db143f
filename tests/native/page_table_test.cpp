/*
 * Holds the page table to fixed expectations: page order, piece lengths, trailing blanks, label
 * changes, clip slots and the wording patterns of a few pages. The checks read the table directly
 * and build whole texts with JoinPieces, so no reader or view takes part. Page n sits at index n -
 * 1, which the first test proves and the later ones rely on when they index the table. Lengths are
 * compared exactly, so replacement text that is one character longer or shorter fails.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "reader/page_table.h"

// The book's content may be replaced, but every page must keep its shape: these are the rules any text put in
// its place has to follow.
namespace qv {
namespace {

// Line feed comes before carriage return here, and the pair counts as two characters in the joined
// lengths below.
const LooseValue kLineBreak = std::string("\n\r");

// One row describes one page, with a length for each piece in order. A length of 0 is a real,
// empty piece: page 62 has two of them, which become blank lines when joined.
struct PageShape {
    int page;
    std::vector<int> pieceLengths;
    std::vector<int> trailingBlanks;  // per piece; missing entries mean none
};

// clang-format off
const PageShape kShapes[] = {
    {1, {82}, {}}, {2, {441}, {}}, {3, {9}, {}}, {4, {241}, {}}, {5, {13}, {2}}, {6, {159}, {}},
    {7, {21, 22, 33, 33, 46, 41, 37, 54, 53, 10}, {2}}, {8, {17}, {3}}, {9, {458}, {2}}, {10, {424}, {}},
    {11, {582}, {2}}, {12, {234}, {}}, {13, {19}, {3}}, {14, {456}, {2}}, {15, {442}, {}}, {16, {476}, {}},
    {17, {86}, {}}, {18, {369}, {}}, {19, {17}, {}}, {20, {389}, {1}}, {21, {304}, {}}, {22, {13}, {}},
    {23, {379}, {}}, {24, {492}, {}}, {25, {27}, {}}, {26, {524}, {2}}, {27, {348}, {}}, {28, {218}, {}},
    {29, {558}, {}}, {30, {403}, {}}, {31, {25}, {}}, {32, {561}, {2}}, {33, {487}, {}}, {34, {22}, {}},
    {35, {538}, {1}}, {36, {121}, {}}, {37, {190}, {}}, {38, {11}, {}}, {39, {534}, {}}, {40, {581}, {}},
    {41, {15}, {}}, {42, {299, 75, 86, 227}, {1}}, {43, {16}, {}}, {44, {656}, {}}, {45, {21}, {}},
    {46, {356}, {}}, {47, {33}, {}}, {48, {203}, {}}, {49, {11, 19}, {}}, {50, {134}, {}}, {51, {19}, {}},
    {52, {726}, {2}}, {53, {366}, {}}, {54, {20}, {}}, {55, {626}, {}}, {56, {31}, {}}, {57, {654}, {}},
    {58, {12, 27, 43}, {0, 0, 2}}, {59, {214}, {}}, {60, {12}, {}}, {61, {233}, {}},
    {62, {10, 12, 19, 0, 0, 7}, {}},
};
// clang-format on

int TrailingBlanks(std::string_view piece) {
    // Counts from the end of the piece. The size check comes first so that an empty or all-blank
    // piece stops the loop before the index runs off the front.
    int n = 0;
    while (n < static_cast<int>(piece.size()) && piece[piece.size() - 1 - n] == ' ') {
        ++n;
    }
    return n;
}

TEST(PageTableTest, HoldsSixtyTwoPagesInOrder) {
    // Stops the test on a wrong size, since the loop below indexes 62 entries without a check of
    // its own.
    ASSERT_EQ(PageTable().size(), 62u);
    for (int i = 0; i < 62; ++i) {
        EXPECT_EQ(PageTable()[i].Page, i + 1);
    }
}

TEST(PageTableTest, EveryPageHasItsShape) {
    for (const PageShape& shape : kShapes) {
        const PageEntry& entry = PageTable()[shape.page - 1];
        SCOPED_TRACE("page " + std::to_string(shape.page));
        // Has to stop the page's check on a mismatch, because pieceLengths is then indexed by the
        // entry's own piece count.
        ASSERT_EQ(entry.Pieces.size(), shape.pieceLengths.size());
        std::size_t joined = 0;
        for (std::size_t i = 0; i < entry.Pieces.size(); ++i) {
            const std::string_view piece = entry.Pieces[i];
            EXPECT_EQ(piece.size(), static_cast<std::size_t>(shape.pieceLengths[i])) << "piece " << i + 1;
            // Rows list blanks only as far as needed: page 7 gives {2}, so piece 1 ends in two
            // blanks and pieces 2 to 10 in none.
            const int blanks = i < shape.trailingBlanks.size() ? shape.trailingBlanks[i] : 0;
            if (!piece.empty()) {
                EXPECT_EQ(TrailingBlanks(piece), blanks) << "piece " << i + 1;
            }
            // Printable ASCII only, so one byte is one character and the sizes above are also
            // character counts.
            for (char c : piece) {
                EXPECT_TRUE(c >= 32 && c <= 126) << "piece " << i + 1 << " holds code " << int(c);
            }
            joined += piece.size();
        }
        // Breaks stand between pieces only, so n pieces add n - 1 of them. Page 7 has 350
        // characters in 10 pieces: 350 + 2 * 9 = 368.
        joined += 2 * (entry.Pieces.size() - 1);
        EXPECT_EQ(JoinPieces(entry, kLineBreak).size(), joined);
    }
}

TEST(PageTableTest, JoinedTextsOfCompositePages) {
    // These totals are written out by hand as a second check on the sums. Page 62 gives 10 + 12 +
    // 19 + 0 + 0 + 7 = 48, plus five breaks of two characters, 58.
    const struct {
        int page;
        std::size_t length;
    } kJoined[] = {{7, 368}, {42, 693}, {49, 32}, {58, 86}, {62, 58}};
    for (const auto& c : kJoined) {
        const std::string text = JoinPieces(PageTable()[c.page - 1], kLineBreak);
        EXPECT_EQ(text.size(), c.length) << "page " << c.page;
        EXPECT_NE(text.substr(0, 2), "\n\r") << "no line break before the first piece";
        EXPECT_NE(text.substr(text.size() - 2), "\n\r") << "no line break after the last piece";
    }
    const std::string closing = JoinPieces(PageTable()[61], kLineBreak);
    // The two empty pieces before the last line leave three breaks in a row, so dropping either
    // one would break this.
    EXPECT_NE(closing.find("\n\r\n\r\n\rThe End"), std::string::npos) << "three line breaks before the last line";
    EXPECT_TRUE(closing.ends_with("The End"));
}

TEST(PageTableTest, ClearLabelExactlyWhereTheTextMovesToTheOtherLabel) {
    // Stays empty until page 1 has been seen, so page 1 may not name a label to clear.
    std::optional<TextLabel> before;
    std::vector<int> label3Pages;
    for (const PageEntry& entry : PageTable()) {
        // Page 17 fills Label3 after page 16 filled Label1, so it must clear Label1; page 18 goes
        // back and must clear Label3. Pages that stay in the same label must clear nothing.
        const bool moves = before.has_value() && *before != entry.FillLabel;
        EXPECT_EQ(entry.ClearLabel.has_value(), moves) << "page " << entry.Page;
        if (moves) {
            EXPECT_EQ(*entry.ClearLabel, *before) << "page " << entry.Page;
        }
        if (entry.FillLabel == TextLabel::Label3) {
            label3Pages.push_back(entry.Page);
        }
        before = entry.FillLabel;
    }
    EXPECT_EQ(label3Pages, (std::vector<int>{17, 21, 37, 49, 58, 62}));
}

// The comparison covers page order, slot and whether the clip starts before the text; page 9 alone
// has that flag set.
TEST(PageTableTest, EachClipSlotBelongsToExactlyOnePage) {
    const std::vector<std::tuple<int, ClipSlotId, bool>> kClips = {
        {2, ClipSlotId::mkSound6, false},  {9, ClipSlotId::mkSound1, true},   {16, ClipSlotId::mkSound7, false},
        {19, ClipSlotId::mkSound2, false}, {28, ClipSlotId::mkSound3, false}, {42, ClipSlotId::mkSound4, false},
        {53, ClipSlotId::mkSound5, false},
    };
    std::vector<std::tuple<int, ClipSlotId, bool>> found;
    std::set<ClipSlotId> slots;
    for (const PageEntry& entry : PageTable()) {
        if (entry.Clip) {
            found.emplace_back(entry.Page, *entry.Clip, entry.ClipBeforeText);
            slots.insert(*entry.Clip);
        }
    }
    EXPECT_EQ(found, kClips);
    EXPECT_EQ(slots.size(), 7u);
}

// XV stands on both page 51 and page 54, so the 18 headings end with XVII.
TEST(PageTableTest, ChapterHeadingsAreNumeralTwoBlanksAndTitle) {
    const struct {
        int page;
        const char* numeral;
    } kHeadings[] = {{3, "I"},     {5, "II"},    {8, "III"}, {13, "IV"}, {19, "V"},   {22, "VI"},
                     {25, "VII"},  {31, "VIII"}, {34, "IX"}, {38, "X"},  {41, "XI"},  {43, "XII"},
                     {45, "XIII"}, {47, "XIV"},  {51, "XV"}, {54, "XV"}, {56, "XVI"}, {60, "XVII"}};
    for (const auto& h : kHeadings) {
        const std::string_view text = PageTable()[h.page - 1].Pieces[0];
        const std::string prefix = std::string(h.numeral) + "  ";
        ASSERT_TRUE(text.starts_with(prefix)) << "page " << h.page << ": " << text;
        const std::string_view title = text.substr(prefix.size());
        // Together with the prefix this demands exactly two blanks, as a third would become the
        // title's first character.
        EXPECT_NE(title.front(), ' ') << "page " << h.page;
        bool hasLower = false;
        for (char c : title) {
            hasLower = hasLower || (c >= 'a' && c <= 'z');
        }
        EXPECT_EQ(hasLower, h.page == 60) << "page " << h.page << ": only the last title is in mixed case";
    }
}

TEST(PageTableTest, ContentsListAndItemPages) {
    const PageEntry& contents = PageTable()[6];
    // Pieces 2 to 9 each hold two numbered entries side by side: i = 1 holds 1 and 2, i = 8 holds
    // 15 and 16. Entry 17 stands alone in the last piece.
    for (std::size_t i = 1; i < 9; ++i) {
        const std::string_view line = contents.Pieces[i];
        // Columns are five blanks apart, but six on the line with entries 9 and 10. The search for
        // one blank more rejects a wider gap.
        const std::string_view gap = i == 5 ? "      " : "     ";
        const std::size_t at = line.find(gap);
        ASSERT_NE(at, std::string_view::npos) << "contents line " << i + 1;
        EXPECT_EQ(line.find(std::string(gap) + " "), std::string_view::npos) << "contents line " << i + 1;
        EXPECT_EQ(std::to_string(2 * i - 1) + " ", line.substr(0, std::to_string(2 * i - 1).size() + 1));
        EXPECT_TRUE(line.substr(at + gap.size()).starts_with(std::to_string(2 * i) + " ")) << line;
    }
    EXPECT_TRUE(contents.Pieces[9].starts_with("17 "));

    const PageEntry& items = PageTable()[41];
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(items.Pieces[i].front(), '*') << "page 42 item " << i;
    }
    EXPECT_EQ(PageTable()[36].Pieces[0].front(), '"') << "page 37 opens with a quotation mark";
    EXPECT_TRUE(PageTable()[60].Pieces[0].ends_with(":")) << "page 61 leads into page 62";
    EXPECT_EQ(PageTable()[61].Pieces[5], "The End");
}

TEST(PageTableTest, FindsNoEntryOutsideTheBook) {
    // Covers both edges, 0 and 63, as well as far values. A lookup outside 1 to 62 must give a
    // null pointer, which callers have to check before use.
    for (int n : {-2, -1, 0, 63, 64, 1000, 32767}) {
        EXPECT_EQ(FindPageEntry(n), nullptr) << n;
    }
    EXPECT_EQ(FindPageEntry(LooseValue()), nullptr) << "empty counts as 0";
    EXPECT_EQ(FindPageEntry(1)->Page, 1);
    EXPECT_EQ(FindPageEntry(62)->Page, 62);
}

}  // namespace
}  // namespace qv

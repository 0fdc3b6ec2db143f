/*
 * Joins the hand-written table of page actions with the generated page texts into one constant
 * table, and carries out a page's entry on the view. The joining happens at compile time, where
 * assertions also check that both sources have one row per page and that the actions are in page
 * order. At run time a caller finds an entry by number and passes it to ApplyPageEntry, which
 * builds the text with JoinPieces and sets labels and plays the clip through the view.
 */
#include "reader/page_table.h"

#include <array>

#include "page_texts.inc"  // generated from content/pages

namespace qv {

namespace {

// What a page does besides its text; the pieces come from the book's content, by page number.
struct PageActions {
    // Repeats the row's position plus one, so that PagesInOrder can catch a missing, doubled or
    // misplaced row.
    int page;
    // Without a value the other label keeps its text. Page 17 empties Label1 and fills Label3, and
    // page 18 does the reverse, so the two labels are not left filled together.
    std::optional<TextLabel> clear;
    TextLabel fill;
    std::optional<ClipSlotId> clip;
    // Has no effect unless clip is set.
    bool clipBeforeText;
};

constexpr auto L1 = TextLabel::Label1;
constexpr auto L3 = TextLabel::Label3;
constexpr std::nullopt_t kNone = std::nullopt;
constexpr bool kBefore = true;
constexpr bool kAfter = false;

// clang-format off
constexpr PageActions kActions[] = {
    { 1, kNone, L1, kNone,                kAfter},
    { 2, kNone, L1, ClipSlotId::mkSound6, kAfter},
    { 3, kNone, L1, kNone,                kAfter},
    { 4, kNone, L1, kNone,                kAfter},
    { 5, kNone, L1, kNone,                kAfter},
    { 6, kNone, L1, kNone,                kAfter},
    { 7, kNone, L1, kNone,                kAfter},
    { 8, kNone, L1, kNone,                kAfter},
    { 9, kNone, L1, ClipSlotId::mkSound1, kBefore},
    {10, kNone, L1, kNone,                kAfter},
    {11, kNone, L1, kNone,                kAfter},
    {12, kNone, L1, kNone,                kAfter},
    {13, kNone, L1, kNone,                kAfter},
    {14, kNone, L1, kNone,                kAfter},
    {15, kNone, L1, kNone,                kAfter},
    {16, kNone, L1, ClipSlotId::mkSound7, kAfter},
    {17, L1,    L3, kNone,                kAfter},
    {18, L3,    L1, kNone,                kAfter},
    {19, kNone, L1, ClipSlotId::mkSound2, kAfter},
    {20, kNone, L1, kNone,                kAfter},
    {21, L1,    L3, kNone,                kAfter},
    {22, L3,    L1, kNone,                kAfter},
    {23, kNone, L1, kNone,                kAfter},
    {24, kNone, L1, kNone,                kAfter},
    {25, kNone, L1, kNone,                kAfter},
    {26, kNone, L1, kNone,                kAfter},
    {27, kNone, L1, kNone,                kAfter},
    {28, kNone, L1, ClipSlotId::mkSound3, kAfter},
    {29, kNone, L1, kNone,                kAfter},
    {30, kNone, L1, kNone,                kAfter},
    {31, kNone, L1, kNone,                kAfter},
    {32, kNone, L1, kNone,                kAfter},
    {33, kNone, L1, kNone,                kAfter},
    {34, kNone, L1, kNone,                kAfter},
    {35, kNone, L1, kNone,                kAfter},
    {36, kNone, L1, kNone,                kAfter},
    {37, L1,    L3, kNone,                kAfter},
    {38, L3,    L1, kNone,                kAfter},
    {39, kNone, L1, kNone,                kAfter},
    {40, kNone, L1, kNone,                kAfter},
    {41, kNone, L1, kNone,                kAfter},
    {42, kNone, L1, ClipSlotId::mkSound4, kAfter},
    {43, kNone, L1, kNone,                kAfter},
    {44, kNone, L1, kNone,                kAfter},
    {45, kNone, L1, kNone,                kAfter},
    {46, kNone, L1, kNone,                kAfter},
    {47, kNone, L1, kNone,                kAfter},
    {48, kNone, L1, kNone,                kAfter},
    {49, L1,    L3, kNone,                kAfter},
    {50, L3,    L1, kNone,                kAfter},
    {51, kNone, L1, kNone,                kAfter},
    {52, kNone, L1, kNone,                kAfter},
    {53, kNone, L1, ClipSlotId::mkSound5, kAfter},
    {54, kNone, L1, kNone,                kAfter},
    {55, kNone, L1, kNone,                kAfter},
    {56, kNone, L1, kNone,                kAfter},
    {57, kNone, L1, kNone,                kAfter},
    {58, L1,    L3, kNone,                kAfter},
    {59, L3,    L1, kNone,                kAfter},
    {60, kNone, L1, kNone,                kAfter},
    {61, kNone, L1, kNone,                kAfter},
    {62, L1,    L3, kNone,                kAfter},
};
// clang-format on

static_assert(std::size(kActions) == kPageCount);
// Texts carry no page number here and are paired with actions purely by position, so the counts
// must agree.
static_assert(std::size(content::kPageTexts) == kPageCount);

// FindPageEntry turns a page number straight into an index, so row i must describe page i + 1; a
// row out of place stops the build.
constexpr bool PagesInOrder() {
    for (int i = 0; i < kPageCount; ++i) {
        if (kActions[i].page != i + 1) {
            return false;
        }
    }
    return true;
}
static_assert(PagesInOrder());

// The entry's pieces are a view of the generated texts, not a copy, so those texts must live as
// long as the table.
constexpr std::array<PageEntry, kPageCount> BuildTable() {
    std::array<PageEntry, kPageCount> table{};
    for (int i = 0; i < kPageCount; ++i) {
        const PageActions& a = kActions[i];
        table[i] = PageEntry{a.page, a.clear, a.fill, content::kPageTexts[i], a.clip, a.clipBeforeText};
    }
    return table;
}

constexpr std::array<PageEntry, kPageCount> kPageTable = BuildTable();

}  // namespace

std::span<const PageEntry> PageTable() {
    return kPageTable;
}

const PageEntry* FindPageEntry(const LooseValue& number) {
    // Number asserts that the value is not a string. An empty value reads as 0 and so finds no
    // entry.
    const std::int32_t page = number.Number();
    if (page < 1 || page > kPageCount) {
        return nullptr;
    }
    // Page 1 is at index 0 and page 62 at index 61. The table is static, so the pointer stays
    // valid for the whole run.
    return &kPageTable[page - 1];
}

std::string JoinPieces(const PageEntry& entry, const LooseValue& lineBreak) {
    // The first piece goes in without a break before it, and front needs at least one piece to
    // exist.
    LooseValue text = std::string(entry.Pieces.front());
    for (std::size_t i = 1; i < entry.Pieces.size(); ++i) {
        // Breaks go only between pieces: A, B and C joined with / give A/B/C. An empty piece still
        // gets its break, so A, an empty piece and B give A//B. The line break must be a string or
        // empty, since Text asserts on a number.
        text = text + lineBreak + LooseValue(std::string(entry.Pieces[i]));
    }
    return text.Text();
}

// The order matters when a clip is set: page 9 starts mkSound1 and then changes Label1, while page
// 2 fills Label1 and then starts mkSound6. Clearing comes before filling, so page 17 empties
// Label1 before Label3 gets its text. The result of Play is not looked at here.
void ApplyPageEntry(const PageEntry& entry, const LooseValue& lineBreak, View& view) {
    if (entry.Clip && entry.ClipBeforeText) {
        view.Play(*entry.Clip);
    }
    if (entry.ClearLabel) {
        view.SetLabelText(*entry.ClearLabel, "");
    }
    view.SetLabelText(entry.FillLabel, JoinPieces(entry, lineBreak));
    if (entry.Clip && !entry.ClipBeforeText) {
        view.Play(*entry.Clip);
    }
}

}  // namespace qv

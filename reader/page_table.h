#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "reader/loose_value.h"
#include "reader/view.h"

namespace qv {

inline constexpr int kPageCount = 62;

// One page of the book: which label is emptied, which receives the text, and which clip slot plays, and when.
struct PageEntry {
    int Page;
    std::optional<TextLabel> ClearLabel;
    TextLabel FillLabel;
    std::span<const std::string_view> Pieces;
    std::optional<ClipSlotId> Clip;
    bool ClipBeforeText;
};

// The whole book, pages 1 to 62 in order.
std::span<const PageEntry> PageTable();

// The entry of a page number, or none outside 1 to 62.
const PageEntry* FindPageEntry(const LooseValue& number);

// The page's text: its pieces joined by the reader's line break.
std::string JoinPieces(const PageEntry& entry, const LooseValue& lineBreak);

// Runs the entry's actions: clip before the text, clear, fill, clip after the text.
void ApplyPageEntry(const PageEntry& entry, const LooseValue& lineBreak, View& view);

}  // namespace qv

#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "reader/clip_slot.h"

namespace qv {

// Restores a slot's stored fields from its clip stream (layout in clip_state.cpp). Returns whether the stream
// was whole: every field there, none cut short, nothing left over. The slot never holds part of a clip:
// it ends with the stream's whole clip block or with none.
bool ReadClipState(ClipSlot& slot, std::span<const std::uint8_t> stream);

// The slot's clip stream, always as version 1.0 with no stock properties. Empty when the slot cannot be stored:
// a SoundName of more than 254 bytes, which the one-byte length cannot carry (no book has one).
std::vector<std::uint8_t> WriteClipState(const ClipSlot& slot);

// A clip block made from a whole WAVE file: its length S + 4 as a u32, then the file unchanged. Empty for a
// file too long to be counted in 32 bits. Only the book's packer makes blocks; the reader reads them whole.
std::vector<std::uint8_t> MakeClipBlock(std::span<const std::uint8_t> waveFile);

}  // namespace qv

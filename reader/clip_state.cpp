#include "reader/clip_state.h"

#include <limits>

#include "reader/byte_io.h"

namespace qv {

namespace {

constexpr std::uint32_t kVersion1_0 = 0x00010000;
constexpr std::size_t kMaxNameLength = 254;
constexpr std::size_t kLengthWordSize = 4;

}  // namespace

// A slot's clip stream, little-endian, no padding; its length comes from whoever frames it:
//   u32       FormatVersion: major in the high 16 bits, minor in the low; read and ignored, written as 1.0
//   i32, i32  ExtentWidth, ExtentHeight (HIMETRIC): held and written back as read
//   u32       StockMask: held, never acted on, written as 0 (the control keeps no stock property)
//   u8 x 4    Async, Loop, NoStop, Embed: 0 false, any other byte true; each written back as its byte
//   i32       SoundSize: the clip block's length; held as read, compared with nothing
//   u8 n      SoundName's length, 0 to 254 (255 is not a length: no longer form is defined)
//   n bytes   SoundName, no terminator
//   only when Embed is nonzero:
//   u32 L     MemSound: 0 for no clip block, else at least 4
//   L bytes   the clip block: its own length word, then the WAVE file (the last L - 4 bytes)
//
// Damage: fields are read front to back straight into the slot and reading stops at the first one that is cut
// short or not valid, so the fields read before it stay and the later ones keep the slot's values. The clip
// block is taken only when all its L bytes lie inside the stream, so a cut stream leaves no part of a clip.
// L of 1 to 3 cannot hold the length word: those bytes are passed over and the slot holds no block. Bytes left
// over after the last field are passed over too, but make the stream not whole; they are never written back.
bool ReadClipState(ClipSlot& slot, std::span<const std::uint8_t> stream) {
    slot.ClipBlock.clear();
    ByteReader reader(stream);
    std::uint8_t nameLength = 0;
    std::span<const std::uint8_t> name;
    if (!reader.U32(slot.FormatVersion) || !reader.I32(slot.ExtentWidth) || !reader.I32(slot.ExtentHeight) ||
        !reader.U32(slot.StockMask) || !reader.U8(slot.Async) || !reader.U8(slot.Loop) || !reader.U8(slot.NoStop) ||
        !reader.U8(slot.Embed) || !reader.I32(slot.SoundSize) || !reader.U8(nameLength) ||
        nameLength > kMaxNameLength || !reader.Bytes(nameLength, name)) {
        return false;
    }
    slot.SoundName.assign(name.begin(), name.end());
    if (slot.Embed != 0) {
        std::uint32_t length = 0;
        std::span<const std::uint8_t> block;
        if (!reader.U32(length) || !reader.Bytes(length, block)) {
            return false;
        }
        if (length != 0 && length < kLengthWordSize) {
            return false;
        }
        slot.ClipBlock.assign(block.begin(), block.end());
    }
    return reader.AtEnd();
}

std::vector<std::uint8_t> WriteClipState(const ClipSlot& slot) {
    const std::uint64_t blockSize = slot.ClipBlock.size();
    if (slot.SoundName.size() > kMaxNameLength || blockSize > std::numeric_limits<std::uint32_t>::max()) {
        return {};
    }
    ByteWriter writer;
    writer.U32(kVersion1_0);
    writer.I32(slot.ExtentWidth);
    writer.I32(slot.ExtentHeight);
    writer.U32(0);
    writer.U8(slot.Async);
    writer.U8(slot.Loop);
    writer.U8(slot.NoStop);
    writer.U8(slot.Embed);
    writer.I32(slot.SoundSize);
    writer.U8(static_cast<std::uint8_t>(slot.SoundName.size()));
    writer.Bytes({reinterpret_cast<const std::uint8_t*>(slot.SoundName.data()), slot.SoundName.size()});
    if (slot.Embed != 0) {
        writer.U32(static_cast<std::uint32_t>(slot.ClipBlock.size()));
        writer.Bytes(slot.ClipBlock);
    }
    return writer.Take();
}

std::vector<std::uint8_t> MakeClipBlock(std::span<const std::uint8_t> waveFile) {
    const std::uint64_t fileSize = waveFile.size();
    if (fileSize > std::numeric_limits<std::uint32_t>::max() - kLengthWordSize) {
        return {};
    }
    ByteWriter writer;
    writer.U32(static_cast<std::uint32_t>(waveFile.size() + kLengthWordSize));
    writer.Bytes(waveFile);
    return writer.Take();
}

}  // namespace qv

#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace qv {

// Where the parts of an uncompressed Windows bitmap file lie, once its headers are checked against its length.
struct BitmapLayout {
    std::size_t infoOffset;   // the information header, then the palette
    std::size_t pixelOffset;  // bottom-up rows, each padded to 4 bytes
    std::int32_t width;
    std::int32_t height;
    std::uint16_t bitsPerPixel;
    std::uint32_t coloursUsed;
    std::size_t rowStride;
};

// Layout of the files the book carries (little-endian):
//   0  "BM", u32 file size, u16 0, u16 0, u32 offset of the pixels
//   14 information header: u32 40, i32 width, i32 height (> 0: rows bottom-up), u16 planes 1, u16 bits per pixel,
//      u32 compression 0, u32 image size, i32 x and y pixels per metre, u32 colours used, u32 important colours
//   54 palette: colours used x (blue, green, red, 0)
//   pixel offset: height rows of stride bytes
// Only uncompressed 8-bit files with a palette are taken; nothing outside the span is read.
std::optional<BitmapLayout> ParseBitmapFile(std::span<const std::uint8_t> file);

}  // namespace qv

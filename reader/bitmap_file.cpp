/*
 * Checks a bitmap file's headers against its real length and reports where palette and pixels lie,
 * or nothing when a field falls outside the accepted form. Fields are read in file order through
 * one ByteReader, then range-checked, and only then used in the size sums.
 */
#include "reader/bitmap_file.h"

#include "reader/byte_io.h"

namespace qv {

namespace {
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::int32_t kLargestSide = 16384;  // far beyond any picture of the book; keeps the sums below small
}  // namespace

std::optional<BitmapLayout> ParseBitmapFile(std::span<const std::uint8_t> file) {
    ByteReader in(file);
    std::uint8_t b = 0, m = 0;
    std::uint16_t reserved1 = 0, reserved2 = 0, planes = 0, bits = 0;
    std::uint32_t fileSize = 0, pixelOffset = 0, infoSize = 0, compression = 0, imageSize = 0, used = 0, important = 0;
    std::int32_t width = 0, height = 0, xPerMetre = 0, yPerMetre = 0;
    const bool read = in.U8(b) && in.U8(m) && in.U32(fileSize) && in.U16(reserved1) && in.U16(reserved2) &&
                      in.U32(pixelOffset) && in.U32(infoSize) && in.I32(width) && in.I32(height) && in.U16(planes) &&
                      in.U16(bits) && in.U32(compression) && in.U32(imageSize) && in.I32(xPerMetre) &&
                      in.I32(yPerMetre) && in.U32(used) && in.U32(important);
    if (!read || b != 'B' || m != 'M' || fileSize != file.size() || infoSize != kInfoHeaderSize) {
        return std::nullopt;
    }
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide || planes != 1 || bits != 8 ||
        compression != 0 || used > 256) {
        return std::nullopt;
    }
    // A stored count of 0 means the full palette for 8-bit pixels, so its end falls at 14 + 40 + 4
    // * 256 = 1078.
    const std::uint32_t colours = used == 0 ? 256 : used;
    // Rounds up to a multiple of 4: width 5 gives 8 / 4 * 4 = 8, and width 8 stays 8.
    const std::size_t stride = (static_cast<std::size_t>(width) + 3) / 4 * 4;
    const std::size_t pixels = stride * static_cast<std::size_t>(height);
    const std::size_t paletteEnd = kFileHeaderSize + kInfoHeaderSize + 4 * static_cast<std::size_t>(colours);
    // The offset is compared with the file size before the subtraction, which would otherwise
    // wrap. A gap after the palette is accepted.
    if (pixelOffset < paletteEnd || pixelOffset > file.size() || file.size() - pixelOffset < pixels) {
        return std::nullopt;
    }
    return BitmapLayout{kFileHeaderSize, pixelOffset, width, height, bits, colours, stride};
}

}  // namespace qv

/*
 * Holds the six pictures of the content folder to a table of expected sizes, and checks that
 * ParseBitmapFile refuses damaged copies. Both tests load their bytes through Picture, so neither
 * depends on the other. The first compares the parsed layout and some raw header fields with the
 * table, then looks at the palette and the pixels; the second makes its bad input from picture 0.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "clip_test_support.h"
#include "reader/bitmap_file.h"

namespace qv {
namespace {

// Lowest byte first. The top byte is widened before its shift because a value of 0x80 or more
// shifted by 24 does not fit an int. Nothing checks the position, so b must hold at least at + 4
// bytes.
std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

struct PictureShape {
    const char* file;
    int width;
    int height;
    // Bytes per row: the width rounded up to a multiple of 4, so 386 gives 388 and 440 stays 440.
    std::size_t stride;
    // Headers and palette, then the rows: 998 + 388 * 227 = 89074 for Image1.bmp.
    std::size_t fileSize;
};

const PictureShape kPictures[] = {
    {"Image1.bmp", 386, 227, 388, 89074},  {"Image2.bmp", 253, 275, 256, 71398},  {"Image3.bmp", 440, 282, 440, 125078},
    {"Image4.bmp", 460, 304, 460, 140838}, {"Image5.bmp", 456, 424, 456, 194342}, {"Image6.bmp", 239, 310, 240, 75398},
};

std::vector<std::uint8_t> Picture(int index) {
    return testing::ReadFileBytes(std::string(QV_CONTENT_DIR) + "/pictures/" + kPictures[index].file);
}

TEST(PictureFilesTest, HaveTheBookFormatAndShareOnePalette) {
    const std::vector<std::uint8_t> first = Picture(0);
    for (int i = 0; i < 6; ++i) {
        const PictureShape& shape = kPictures[i];
        SCOPED_TRACE(shape.file);
        const std::vector<std::uint8_t> file = Picture(i);
        ASSERT_EQ(file.size(), shape.fileSize);
        const std::optional<BitmapLayout> layout = ParseBitmapFile(file);
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(layout->width, shape.width);
        EXPECT_EQ(layout->height, shape.height);
        EXPECT_EQ(layout->rowStride, shape.stride);
        // 54 bytes of headers and 236 palette entries of 4 bytes each: 54 + 944 = 998.
        EXPECT_EQ(layout->pixelOffset, 998u);
        EXPECT_EQ(layout->coloursUsed, 236u);
        EXPECT_EQ(U32At(file, 34), shape.stride * shape.height) << "image size";
        EXPECT_EQ(U32At(file, 38), 11811u);
        EXPECT_EQ(U32At(file, 42), 11811u);
        EXPECT_EQ(U32At(file, 50), 0u) << "important colours";
        EXPECT_TRUE(std::equal(file.begin() + 54, file.begin() + 998, first.begin() + 54)) << "one palette";
        for (int y = 0; y < shape.height; ++y) {
            for (int x = 0; x < shape.width; ++x) {
                // An index of 236 or more would have no palette entry. The padding at the end of a
                // row is not looked at.
                ASSERT_LT(file[998 + y * shape.stride + x], 236) << "pixel " << x << "," << y;
            }
        }
    }
}

// Damage the first picture one way at a time; none of it may pass.
TEST(BitmapFileTest, RejectsWhatItCannotShowWithoutReadingPastTheEnd) {
    const std::vector<std::uint8_t> good = Picture(0);
    // Without this, a parser that refused everything would pass the checks below.
    ASSERT_TRUE(ParseBitmapFile(good).has_value());
    const std::vector<std::pair<const char*, std::function<void(std::vector<std::uint8_t>&)>>> kDamage = {
        {"not BM", [](auto& b) { b[0] = 'X'; }},
        {"file size unlike the bytes", [](auto& b) { b[2] ^= 1; }},
        {"cut short", [](auto& b) { b.resize(b.size() - 1); }},
        {"pixels past the end",
         [](auto& b) {
             // Offset 65535 is still inside the file, but the 88076 bytes of pixels no longer fit
             // behind it.
             b[10] = 0xFF;
             b[11] = 0xFF;
         }},
        {"pixels inside the palette",
         [](auto& b) {
             b[10] = 100;
             b[11] = 0;
         }},
        {"other header size", [](auto& b) { b[14] = 12; }},
        {"zero width", [](auto& b) { b[18] = b[19] = b[20] = b[21] = 0; }},
        {"top-down rows", [](auto& b) { b[25] = 0xFF; }},
        {"24 bits", [](auto& b) { b[28] = 24; }},
        {"compressed", [](auto& b) { b[30] = 1; }},
        {"too many colours",
         [](auto& b) {
             // 512 colours, when an 8-bit pixel can tell only 256 apart.
             b[46] = 0;
             b[47] = 2;
         }},
    };
    for (const auto& [name, damage] : kDamage) {
        // A fresh copy each time, so that one damage cannot hide behind another.
        std::vector<std::uint8_t> bad = good;
        damage(bad);
        EXPECT_FALSE(ParseBitmapFile(bad).has_value()) << name;
    }
    // Lengths from 0 to 1099 in steps of 7 end in the headers, in the palette and among the first
    // pixels.
    for (std::size_t cut = 0; cut < 1100; cut += 7) {
        const std::vector<std::uint8_t> head(good.begin(), good.begin() + cut);
        EXPECT_FALSE(ParseBitmapFile(head).has_value()) << cut;
    }
}

}  // namespace
}  // namespace qv

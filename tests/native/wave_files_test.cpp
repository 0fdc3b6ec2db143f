/*
 * Holds six WAVE clips to a table of rates, sample counts and sizes. The test loads each clip,
 * reads its header fields at fixed offsets, then has IsWholeWaveImage accept the same bytes, so
 * the table and the reader's own check must agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clip_test_support.h"
#include "reader/wave_image.h"

namespace qv {
namespace {

using testing::Bytes;
using testing::Get16;
using testing::Get32;

struct WaveFileCase {
    const char* file;
    std::uint32_t rate;
    std::uint32_t samples;
    // Always samples + 56, at one byte a sample: 21840 + 56 = 21896. The counts are even, so the
    // data chunk needs no pad byte.
    std::size_t size;
};

// clang-format off
const WaveFileCase kClips[] = {
    {"Steps.wav",    11025, 21840, 21896},
    {"tada.wav",     11025, 33072, 33128},
    {"Applchmp.wav", 22050, 24500, 24556},
    {"Raspb.wav",    11025, 15522, 15578},
    {"Heart.wav",    11025, 43250, 43306},
    {"Crack.wav",    11025, 77824, 77880},
};
// clang-format on

std::string Tag(const Bytes& bytes, std::size_t at) {
    // There is no bounds check here; at + 4 must not pass the end of bytes.
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4);
}

// Exactly "fmt ", "fact" and "data" in that order, no other chunk, no pad: 56 bytes of headers, then samples.
TEST(WaveFilesTest, BookClipsHaveExactlyTheirChunksRatesAndSizes) {
    for (const WaveFileCase& c : kClips) {
        const Bytes wave = testing::ContentFile(std::string("clips/") + c.file);
        // This is an ASSERT because the reads below reach byte 55; a wrong size ends the whole
        // test, later clips included.
        ASSERT_EQ(wave.size(), c.size) << c.file;
        EXPECT_EQ(Tag(wave, 0), "RIFF") << c.file;
        // The RIFF length leaves out its own tag and length field: 21896 - 8 = 21888.
        EXPECT_EQ(Get32(wave, 4), c.size - 8) << c.file;
        EXPECT_EQ(Tag(wave, 8), "WAVE") << c.file;

        EXPECT_EQ(Tag(wave, 12), "fmt ") << c.file;
        EXPECT_EQ(Get32(wave, 16), 16u) << c.file;
        EXPECT_EQ(Get16(wave, 20), 1) << c.file << ": PCM";
        EXPECT_EQ(Get16(wave, 22), 1) << c.file << ": channels";
        EXPECT_EQ(Get32(wave, 24), c.rate) << c.file;
        EXPECT_EQ(Get32(wave, 28), c.rate) << c.file << ": byte rate";
        EXPECT_EQ(Get16(wave, 32), 1) << c.file << ": block align";
        EXPECT_EQ(Get16(wave, 34), 8) << c.file << ": bits";

        EXPECT_EQ(Tag(wave, 36), "fact") << c.file;
        EXPECT_EQ(Get32(wave, 40), 4u) << c.file;
        EXPECT_EQ(Get32(wave, 44), c.samples) << c.file;

        EXPECT_EQ(Tag(wave, 48), "data") << c.file;
        EXPECT_EQ(Get32(wave, 52), c.samples) << c.file;
        EXPECT_EQ(56 + c.samples, c.size) << c.file << ": data ends the file";

        EXPECT_TRUE(IsWholeWaveImage(wave)) << c.file;
    }
}

}  // namespace
}  // namespace qv

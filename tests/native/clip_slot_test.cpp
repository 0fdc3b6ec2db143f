/*
 * Checks what a ClipSlot hands to its playback, using a RecordingPlayback that notes each call
 * instead of sounding. A slot plays either the WAVE image in its ClipBlock or, when it has no
 * block, the file its SoundName gives; the tests look at the pointer, the flags and the result of
 * that choice. Broken images and blocks must end in result 1 with no call at all. The last test
 * fills slots from the packed book through ReadClipState and plays them through Invoke. In each
 * test the playback is declared before the slot, because the slot's destructor still calls it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "clip_test_support.h"
#include "reader/clip_slot.h"
#include "reader/clip_slots.h"
#include "reader/clip_state.h"
#include "reader/wave_image.h"

namespace qv {
namespace {

using testing::Bytes;
using testing::Put32;
using testing::PutText;
using testing::RecordingPlayback;
using testing::SmallWave;

constexpr const char* kPath = "C:\\SOUNDS\\x.wav";

// Play's flags from the slot's bytes and whether it holds a block; any nonzero byte is on.
struct FlagCase {
    const char* name;
    std::uint8_t async;
    std::uint8_t loop;
    std::uint8_t noStop;
    // Has no effect on the expected flags: whether the slot holds a block decides between image
    // and file, as EmbedWithoutBlockIsFile and BlockWithEmbedOff show.
    std::uint8_t embed;
    bool withBlock;
    // The sum of 0x02 in every case, 0x01 for async, 0x04 for a block, 0x08 for loop and 0x10 for
    // noStop. Loop counts only together with async, so FileLoopWithoutAsync stays at 0x02, while
    // BlockEverything gives 0x01 + 0x02 + 0x04 + 0x08 + 0x10 = 0x1F.
    std::uint32_t flags;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const FlagCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayFlagsTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(PlayFlagsTest, OneCallWithTheSoundAndFlags) {
    const FlagCase& c = GetParam();
    RecordingPlayback playback;
    ClipSlot slot(playback);
    slot.Async = c.async;
    slot.Loop = c.loop;
    slot.NoStop = c.noStop;
    slot.Embed = c.embed;
    // Set even when a block follows, so the block has to win over a usable path.
    slot.SoundName = kPath;
    if (c.withBlock) {
        slot.ClipBlock = MakeClipBlock(SmallWave());
    }

    EXPECT_EQ(slot.Play(), 0);

    ASSERT_EQ(playback.calls.size(), 1u);
    EXPECT_EQ(playback.calls[0].flags, c.flags);
    if (c.withBlock) {
        EXPECT_EQ(playback.calls[0].sound, reinterpret_cast<const char*>(slot.ClipBlock.data() + 4))
            << "the WAVE image right after the length word, in the slot's own block";
    } else {
        // Compares pointers, not text: the slot must pass its own string. The text is checked
        // separately on the next line.
        EXPECT_EQ(playback.calls[0].sound, slot.SoundName.c_str());
        EXPECT_EQ(playback.calls[0].path, kPath);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Flags, PlayFlagsTest, ::testing::Values(
    FlagCase{"FileSync",                0x00, 0x00, 0x00, 0x00, false, 0x02},
    FlagCase{"FileAsync",               0x01, 0x00, 0x00, 0x00, false, 0x03},
    FlagCase{"FileAsyncLoop",           0x01, 0xFF, 0x00, 0x00, false, 0x0B},
    FlagCase{"FileLoopWithoutAsync",    0x00, 0x01, 0x00, 0x00, false, 0x02},
    FlagCase{"FileNoStopSync",          0x00, 0x00, 0xFF, 0x00, false, 0x12},
    FlagCase{"EmbedWithoutBlockIsFile", 0x01, 0x00, 0x00, 0xFF, false, 0x03},
    FlagCase{"BlockSync",               0x00, 0x00, 0x00, 0xFF, true,  0x06},
    FlagCase{"BlockAsync",              0xFF, 0x00, 0x00, 0xFF, true,  0x07},
    FlagCase{"BlockAsyncLoop",          0x01, 0x01, 0x00, 0xFF, true,  0x0F},
    FlagCase{"BlockLoopWithoutAsync",   0x00, 0xFF, 0x00, 0xFF, true,  0x06},
    FlagCase{"BlockAsyncNoStop",        0x01, 0x00, 0xFF, 0xFF, true,  0x17},
    FlagCase{"BlockEverything",         0x80, 0x02, 0x01, 0x01, true,  0x1F},
    FlagCase{"BlockWithEmbedOff",       0x01, 0x00, 0x00, 0x00, true,  0x07}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ClipSlotTest, ResultIsZeroOnlyWhenThePlaybackTookTheSound) {
    for (const bool withBlock : {false, true}) {
        for (const bool took : {true, false}) {
            RecordingPlayback playback;
            playback.result = took;
            ClipSlot slot(playback);
            slot.SoundName = kPath;
            // With both a block and a path present, a refused block must not lead to a second try
            // with the file; the count of one call below would show it.
            if (withBlock) {
                slot.ClipBlock = MakeClipBlock(SmallWave());
            }
            EXPECT_EQ(slot.Play(), took ? 0 : 1) << "block " << withBlock;
            EXPECT_EQ(playback.calls.size(), 1u);
        }
    }
}

TEST(ClipSlotTest, InvokePlaysOnlyForPlaysMemberId) {
    RecordingPlayback playback;
    ClipSlot slot(playback);
    slot.SoundName = kPath;
    // The neighbours of 7, its negative and the largest int: none may be taken for Play, and no
    // result comes back, which differs from Play's 0 and 1.
    for (const int id : {0, 1, 6, 8, -7, 0x7FFFFFFF}) {
        EXPECT_EQ(slot.Invoke(id), std::nullopt) << id;
    }
    EXPECT_TRUE(playback.calls.empty());

    // A refusing playback first, to show that Invoke passes on Play's own result and not a fixed
    // 0.
    playback.result = false;
    EXPECT_EQ(slot.Invoke(ClipSlot::kPlayDispId), 1);
    playback.result = true;
    // The bare number on purpose: it ties kPlayDispId to 7, which a test through the constant
    // alone would not notice changing.
    EXPECT_EQ(slot.Invoke(7), 0);
    ASSERT_EQ(playback.calls.size(), 2u);
    EXPECT_EQ(playback.calls[1].path, kPath);
}

TEST(ClipSlotTest, DestructionStopsTheSoundAndNothingElse) {
    RecordingPlayback playback;
    { ClipSlot idle(playback); }
    ASSERT_EQ(playback.calls.size(), 1u) << "a slot that never played still stops whatever sounds";
    // A null sound with flags 0 is the request to stop.
    EXPECT_EQ(playback.calls[0].sound, nullptr);
    EXPECT_EQ(playback.calls[0].flags, 0u);

    playback.calls.clear();
    {
        ClipSlot slot(playback);
        slot.ClipBlock = MakeClipBlock(SmallWave());
        slot.Play();
    }
    // Call 0 is the Play and call 1 the destructor's stop. The block goes away with the slot, so a
    // sound still reading from it must not outlive it.
    ASSERT_EQ(playback.calls.size(), 2u);
    EXPECT_EQ(playback.calls[1].sound, nullptr);
    EXPECT_EQ(playback.calls[1].flags, 0u);
}

// WAVE images that the playback could misread; none of them may reach it.
Bytes Cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// Writes the value lowest byte first over four bytes that must already exist. The image comes in
// by value, so the caller's copy stays as it was.
Bytes Patched32(Bytes bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return bytes;
}

// With growRiff the tail becomes part of the RIFF body: the size at 4 leaves out the 8 bytes
// before the body, so 66 bytes plus a tail of 10 give 68. Without it the old size stands and the
// tail lies outside the body.
Bytes WithTail(Bytes bytes, const Bytes& tail, bool growRiff) {
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return growRiff ? Patched32(bytes, 4, static_cast<std::uint32_t>(bytes.size() - 8)) : bytes;
}

// The small wave's chunks: "fmt " at 12, "fact" at 36, "data" at 48, samples from 56.
struct ImageCase {
    const char* name;
    Bytes image;
    // Both what IsWholeWaveImage must answer and whether Play may reach the playback.
    bool whole;
};

std::vector<ImageCase> ImageCases() {
    const Bytes wave = SmallWave(10);
    Bytes garbageAfterRiff = wave;
    // Only the "RIFF" tag survives, so a check of that tag alone would let this image through.
    std::fill(garbageAfterRiff.begin() + 4, garbageAfterRiff.end(), 0xA5);
    Bytes oddChunkFirst;
    PutText(oddChunkFirst, "RIFF");
    // A placeholder, since the size is known only once all the chunks are in; the patch below
    // fills it in.
    Put32(oddChunkFirst, 0);
    PutText(oddChunkFirst, "WAVEJUNK");
    Put32(oddChunkFirst, 3);
    // Three bytes of content and one pad byte. The chunk's size says 3, so a reader that does not
    // round up to an even position would look for "fmt " one byte too early.
    oddChunkFirst.insert(oddChunkFirst.end(), {1, 2, 3, 0});
    oddChunkFirst.insert(oddChunkFirst.end(), wave.begin() + 12, wave.end());
    oddChunkFirst = Patched32(oddChunkFirst, 4, static_cast<std::uint32_t>(oddChunkFirst.size() - 8));
    Bytes dataBeforeFmt = wave;
    // Moves the 8-byte data header to 12, its 10 samples to 20 and the 36 bytes of "fmt " and
    // "fact" to 30. That ends at 66 again, so the RIFF size still holds and only the order is
    // wrong. The source is the untouched wave, so no copy reads what another has overwritten.
    std::copy(wave.begin() + 48, wave.begin() + 56, dataBeforeFmt.begin() + 12);
    std::copy(wave.begin() + 56, wave.end(), dataBeforeFmt.begin() + 20);
    std::copy(wave.begin() + 12, wave.begin() + 48, dataBeforeFmt.begin() + 30);
    Bytes noData = Cut(wave, 48);
    // 48 bytes less the first 8, so that the missing chunk is the only fault.
    noData = Patched32(noData, 4, 40);
    Bytes renamedFmt = wave;
    // Chunk names are case-sensitive, so this is an unknown chunk and the image has no format.
    renamedFmt[12] = 'F';
    const Bytes oddData = SmallWave(11);
    // A 14-byte "fmt " (no bits per sample) whose chunks still line up.
    Bytes shortFmt = wave;
    // Drops the last two bytes of the format's 16, which lie at 20 to 35, then corrects both
    // sizes.
    shortFmt.erase(shortFmt.begin() + 34, shortFmt.begin() + 36);
    shortFmt = Patched32(Patched32(shortFmt, 4, static_cast<std::uint32_t>(shortFmt.size() - 8)), 16, 14);

    // The huge sizes also catch sums that wrap in 32 bits: samples at 56 plus 0xFFFFFFF0 come to
    // 40, which would seem to fit. Three stray bytes fail inside the RIFF body, where a chunk
    // header needs 8, yet pass behind it.
    return {
        {"BookShaped", wave, true},
        {"OddChunkWithPadBeforeFmt", oddChunkFirst, true},
        {"OddLastChunkWithoutPad", oddData, true},
        {"BytesAfterTheRiffBody", WithTail(wave, {9, 9, 9}, false), true},
        {"ChunkAfterData", WithTail(wave, {'L', 'I', 'S', 'T', 2, 0, 0, 0, 'a', 'b'}, true), true},
        {"Empty", {}, false},
        {"OnlyRiff", Cut(wave, 4), false},
        {"DataChunkTruncated", Cut(wave, wave.size() - 1), false},
        {"DataChunkTruncatedRiffShrunk", Patched32(Cut(wave, wave.size() - 1), 4, 57), false},
        {"DataSizePastTheBlock", Patched32(wave, 52, 0xFFFFFFF0), false},
        {"FactSizePastTheBlock", Patched32(wave, 40, 0x7FFFFFFF), false},
        {"FmtSizePastTheBlock", Patched32(wave, 16, 0x00010000), false},
        {"GarbageAfterRiff", garbageAfterRiff, false},
        {"NotRiff", Patched32(wave, 0, 0x58464952), false},
        {"NotWave", Patched32(wave, 8, 0x49564141), false},
        {"RiffSizeOnePastTheEnd", Patched32(wave, 4, static_cast<std::uint32_t>(wave.size() - 7)), false},
        {"RiffSizeHuge", Patched32(wave, 4, 0xFFFFFFFF), false},
        {"RiffSizeTooSmallForWave", Patched32(wave, 4, 3), false},
        {"FmtTooShort", shortFmt, false},
        {"NoFmt", renamedFmt, false},
        {"DataBeforeFmt", dataBeforeFmt, false},
        {"NoData", noData, false},
        {"StrayBytesAfterLastChunk", WithTail(wave, {1, 2, 3}, true), false},
        {"ChunkHeaderCutShort", WithTail(wave, {'L', 'I', 'S', 'T', 2, 0}, true), false},
    };
}

void PrintTo(const ImageCase& c, std::ostream* os) {
    *os << c.name;
}

class WaveImageTest : public ::testing::TestWithParam<ImageCase> {};

TEST_P(WaveImageTest, OnlyAWholeImageReachesThePlayback) {
    const ImageCase& c = GetParam();
    // The check is tested alone and then through Play, since a correct check would not help if
    // Play left it out.
    EXPECT_EQ(IsWholeWaveImage(c.image), c.whole);

    RecordingPlayback playback;
    ClipSlot slot(playback);
    slot.ClipBlock = MakeClipBlock(c.image);
    EXPECT_EQ(slot.Play(), c.whole ? 0 : 1);
    EXPECT_EQ(playback.calls.size(), c.whole ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Images, WaveImageTest, ::testing::ValuesIn(ImageCases()), [](const auto& info) {
    return std::string(info.param.name);
});

TEST(ClipSlotTest, BlockTooShortForItsLengthWordIsNotPlayed) {
    // Size 0 is left out because an empty block means the slot plays its file. Size 4 holds the
    // length word but no image.
    for (std::size_t size = 1; size <= 4; ++size) {
        RecordingPlayback playback;
        ClipSlot slot(playback);
        slot.SoundName = kPath;
        slot.ClipBlock.assign(size, 0x04);
        EXPECT_EQ(slot.Play(), 1) << size;
        EXPECT_TRUE(playback.calls.empty()) << "neither the block nor, instead, the file";
    }
}

TEST(ClipSlotTest, EveryCutOfABookClipBlockStaysSilent) {
    const Bytes steps = testing::ContentFile("clips/Steps.wav");
    const Bytes block = MakeClipBlock(steps);
    // Every length below 100, which covers the headers byte by byte, then steps of 997 to keep the
    // test short: 99, 100, 1097 and so on. The full block is never reached, as that one would
    // play.
    for (std::size_t size = 4; size < block.size(); size += (size < 100 ? 1 : 997)) {
        RecordingPlayback playback;
        ClipSlot slot(playback);
        slot.ClipBlock.assign(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(slot.Play(), 1) << size;
        EXPECT_TRUE(playback.calls.empty()) << size;
    }
}

// What each of the book's slots hands over, read from the packed book as the program reads it.
struct BookSlotCase {
    ClipSlotId id;
    const char* clipFile;  // nullptr: the slot plays its path
    std::uint32_t flags;
};

TEST(ClipSlotTest, TheBooksSlotsHandOverTheirClipsWithTheirFlags) {
    // clang-format off
    const BookSlotCase cases[] = {
        {ClipSlotId::mkSound1, "Steps.wav",    0x17},
        {ClipSlotId::mkSound2, "tada.wav",     0x07},
        {ClipSlotId::mkSound3, "Applchmp.wav", 0x07},
        {ClipSlotId::mkSound4, nullptr,        0x03},
        {ClipSlotId::mkSound5, "Raspb.wav",    0x07},
        {ClipSlotId::mkSound6, "Heart.wav",    0x07},
        {ClipSlotId::mkSound7, "Crack.wav",    0x07},
    };
    // clang-format on
    for (const BookSlotCase& c : cases) {
        // The ids count from 0 and the stream names from 1, so value 0 gives "mkSound1".
        const std::string name = "mkSound" + std::to_string(static_cast<int>(c.id) + 1);
        const auto stream = testing::Book().ClipStream(name);
        ASSERT_TRUE(stream) << name;
        RecordingPlayback playback;
        ClipSlot slot(playback);
        // Nothing is set by hand here, so the flags, block and path checked below come from the
        // stream.
        ASSERT_TRUE(ReadClipState(slot, *stream)) << name;

        EXPECT_EQ(slot.Invoke(ClipSlot::kPlayDispId), 0) << name;

        ASSERT_EQ(playback.calls.size(), 1u) << name;
        const testing::PlayCall& call = playback.calls[0];
        EXPECT_EQ(call.flags, c.flags) << name;
        if (c.clipFile == nullptr) {
            EXPECT_EQ(call.path, "C:\\BOOKS\\SOUNDS\\Call.wav") << name;
            continue;
        }
        ASSERT_EQ(call.sound, reinterpret_cast<const char*>(slot.ClipBlock.data() + 4)) << name;
        const Bytes file = testing::ContentFile(std::string("clips/") + c.clipFile);
        // Must hold before the comparison below, which reads file.size() bytes from 4 bytes into
        // the block.
        ASSERT_EQ(slot.ClipBlock.size(), file.size() + 4) << name;
        EXPECT_TRUE(std::equal(file.begin(), file.end(), reinterpret_cast<const std::uint8_t*>(call.sound)))
            << name << ": the image handed over is the clip file unchanged";
    }
}

}  // namespace
}  // namespace qv

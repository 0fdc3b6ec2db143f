/*
 * Checks how a clip slot's fields are read from a stored stream by ReadClipState and written back
 * by WriteClipState. The cases share one layout: 24 bytes of little-endian numbers and flags, a
 * name behind a length byte and, when the Embed byte at offset 19 is nonzero, a four-byte length
 * and the clip block. Streams from the book, from kNewSlotStream or built by hand are patched, cut
 * or extended, then read into a Slot whose fields, rewritten stream or recorded playback calls are
 * compared. A false result does not mean an untouched slot: fields read before the damage stay.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clip_test_support.h"
#include "reader/clip_slot.h"
#include "reader/clip_slots.h"
#include "reader/clip_state.h"

namespace qv {
namespace {

using testing::Bytes;
using testing::Get32;
using testing::Put32;
using testing::PutText;
using testing::RecordingPlayback;
using testing::SmallWave;

// A new slot's stream: version 1.0, extent 699 x 656, no stock values, Async only, no clip, no name.
const Bytes kNewSlotStream = {0x00, 0x00, 0x01, 0x00, 0xBB, 0x02, 0x00, 0x00, 0x90, 0x02, 0x00, 0x00, 0x00,
                              0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// A slot with a playback that outlives it.
struct Slot {
    // Must stay declared before slot: members are built in this order and destroyed in reverse, so
    // the slot has its playback for its whole life.
    RecordingPlayback playback;
    ClipSlot slot{playback};
};

Bytes WithEmbed(Bytes stream, std::uint8_t embed) {
    // Offset 19 is the Embed byte. The stream comes in by value, so the caller's copy is
    // unchanged. With a nonzero embed the caller must still append a MemSound length, or the
    // stream ends too early.
    stream[19] = embed;
    return stream;
}

Bytes Appended(Bytes bytes, const Bytes& tail) {
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

Bytes Patched32(Bytes bytes, std::size_t at, std::uint32_t value) {
    // Overwrites four bytes in place, lowest first: 21900 is 0x558C and becomes 8C 55 00 00. The
    // index is not checked, so at + 4 must not exceed the size.
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return bytes;
}

Bytes BookStream(const std::string& name) {
    const auto stream = testing::Book().ClipStream(name);
    // A missing record ends the test with its name in the message, instead of dereferencing an
    // empty result below.
    if (!stream) {
        throw std::runtime_error("no stream for " + name);
    }
    return Bytes(stream->begin(), stream->end());
}

// Each stored record, its stream's length and what it restores.
struct RecordCase {
    const char* name;
    // The 25 fixed bytes plus the name, and with a clip also MemSound's length, the block's length
    // word and the file. For mkSound1 that is 25 + 25 + 4 + 4 + 21896 = 21954; for mkSound4,
    // without a clip, 25 + 24 = 49.
    std::size_t streamSize;
    const char* clipFile;  // nullptr: no clip block
    std::uint8_t noStop;
    std::uint8_t embed;
};

// clang-format off
const RecordCase kRecords[] = {
    {"mkSound1", 21954, "Steps.wav",    0xFF, 0xFF},
    {"mkSound2", 33185, "tada.wav",     0x00, 0xFF},
    {"mkSound3", 24617, "Applchmp.wav", 0x00, 0xFF},
    {"mkSound4",    49, nullptr,        0x00, 0x00},
    {"mkSound5", 15636, "Raspb.wav",    0x00, 0xFF},
    {"mkSound6", 43364, "Heart.wav",    0x00, 0xFF},
    {"mkSound7", 77938, "Crack.wav",    0x00, 0xFF},
};
// clang-format on

TEST(ClipStateTest, EveryStoredRecordReadsWholeAndWritesBackByteForByte) {
    for (const RecordCase& c : kRecords) {
        const Bytes stream = BookStream(c.name);
        EXPECT_EQ(stream.size(), c.streamSize) << c.name;
        Slot s;
        ASSERT_TRUE(ReadClipState(s.slot, stream)) << c.name;
        EXPECT_EQ(WriteClipState(s.slot), stream) << c.name;

        EXPECT_EQ(s.slot.FormatVersion, 0x00010000u) << c.name;
        EXPECT_EQ(s.slot.ExtentWidth, 699) << c.name;
        EXPECT_EQ(s.slot.ExtentHeight, 656) << c.name;
        EXPECT_EQ(s.slot.Async, 0x01) << c.name;
        EXPECT_EQ(s.slot.Loop, 0x00) << c.name;
        EXPECT_EQ(s.slot.NoStop, c.noStop) << c.name;
        EXPECT_EQ(s.slot.Embed, c.embed) << c.name;
        // A record without a clip still carries a file name. The continue is needed because
        // clipFile is null here and the lines below build strings from it.
        if (c.clipFile == nullptr) {
            EXPECT_FALSE(s.slot.HoldsClipBlock()) << c.name;
            EXPECT_EQ(s.slot.SoundSize, 0) << c.name;
            EXPECT_EQ(s.slot.SoundName, "C:\\BOOKS\\SOUNDS\\Call.wav") << c.name;
            continue;
        }
        const Bytes file = testing::ContentFile(std::string("clips/") + c.clipFile);
        EXPECT_EQ(s.slot.SoundName, std::string("C:\\BOOKS\\SOUNDS\\") + c.clipFile) << c.name;
        // SoundSize counts the block, which is the file and the four bytes of its length word.
        EXPECT_EQ(s.slot.SoundSize, static_cast<std::int32_t>(file.size() + 4)) << c.name;
        EXPECT_EQ(s.slot.ClipBlock, MakeClipBlock(file)) << c.name;
    }
}

TEST(ClipStateTest, FirstSlotsStreamFieldByField) {
    const Bytes stream = BookStream("mkSound1");
    // The fixed part runs up to and including the name's length byte at offset 24. Its value 0x19
    // is 25, so the name fills offsets 25 to 49 and MemSound begins at 50.
    const Bytes head(stream.begin(), stream.begin() + 25);
    const Bytes expectedHead = {0x00, 0x00, 0x01, 0x00, 0xBB, 0x02, 0x00, 0x00, 0x90, 0x02, 0x00, 0x00, 0x00,
                                0x00, 0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0x8C, 0x55, 0x00, 0x00, 0x19};
    EXPECT_EQ(head, expectedHead);
    EXPECT_EQ(std::string(stream.begin() + 25, stream.begin() + 50), "C:\\BOOKS\\SOUNDS\\Steps.wav");
    // Three lengths nest here. The file has 21896 bytes; the block adds its own four-byte word,
    // giving 21900, which is stored both as MemSound's length and inside the block; the RIFF size
    // leaves out the file's first eight bytes, giving 21888.
    EXPECT_EQ(Get32(stream, 50), 21900u) << "MemSound's L";
    EXPECT_EQ(Get32(stream, 54), 21900u) << "the block's length word";
    EXPECT_EQ(std::string(stream.begin() + 58, stream.begin() + 62), "RIFF");
    EXPECT_EQ(Get32(stream, 62), 21888u);
    const Bytes file = testing::ContentFile("clips/Steps.wav");
    EXPECT_EQ(Bytes(stream.begin() + 58, stream.end()), file);
}

TEST(ClipStateTest, NewSlotWritesItsTwentyFiveBytes) {
    RecordingPlayback playback;
    const ClipSlot slot(playback);
    EXPECT_EQ(WriteClipState(slot), kNewSlotStream);

    Slot s;
    // A name set beforehand shows that reading an empty name assigns it, rather than leaving the
    // old one in place.
    s.slot.SoundName = "stale";
    EXPECT_TRUE(ReadClipState(s.slot, kNewSlotStream));
    EXPECT_EQ(s.slot.SoundName, "") << "an empty name is the one byte 00";
    EXPECT_FALSE(s.slot.HoldsClipBlock());
}

TEST(ClipStateTest, FlagBytesAreKeptAsTheirBytes) {
    for (std::size_t flag = 16; flag < 20; ++flag) {
        for (const std::uint8_t value : {0x00, 0x01, 0xFF, 0x80}) {
            Bytes stream = kNewSlotStream;
            stream[flag] = value;
            // Whenever the Embed byte is nonzero, whatever its value, the reader expects a
            // MemSound length after the name. A length of zero satisfies it without giving the
            // slot a block.
            if (stream[19] != 0) {
                Put32(stream, 0);  // MemSound without a clip
            }
            Slot s;
            ASSERT_TRUE(ReadClipState(s.slot, stream)) << flag << " " << int{value};
            const std::uint8_t held[] = {s.slot.Async, s.slot.Loop, s.slot.NoStop, s.slot.Embed};
            EXPECT_EQ(held[flag - 16], value);
            EXPECT_EQ(WriteClipState(s.slot), stream) << flag << " " << int{value};
        }
    }
}

TEST(ClipStateTest, EmbedWithoutABlockWritesAnEmptyMemSoundAndPlaysTheFile) {
    Slot writer;
    writer.slot.Embed = 0xFF;
    writer.slot.SoundName = "C:\\A.WAV";
    const Bytes stream = WriteClipState(writer.slot);
    // The fixed bytes, the eight characters of the name and a MemSound length of zero: 37 bytes.
    // Embed alone decides that the length is written, even though there is no block to follow it.
    ASSERT_EQ(stream.size(), 25u + 8 + 4);
    EXPECT_EQ(Bytes(stream.end() - 4, stream.end()), Bytes({0, 0, 0, 0}));

    Slot reader;
    EXPECT_TRUE(ReadClipState(reader.slot, stream));
    EXPECT_FALSE(reader.slot.HoldsClipBlock());
    EXPECT_EQ(WriteClipState(reader.slot), stream);
    reader.slot.Play();
    ASSERT_EQ(reader.playback.calls.size(), 1u);
    // The recorder fills path only for calls without the memory flag, so this also proves that the
    // slot fell back to the named file.
    EXPECT_EQ(reader.playback.calls[0].path, "C:\\A.WAV");
    EXPECT_EQ(reader.playback.calls[0].flags, 0x03u);
}

// A stream whose every field differs from a new slot's, so a field taken from beyond a cut would show.
Bytes UnlikeANewSlot() {
    Bytes stream;
    Put32(stream, 0x00020003);
    Put32(stream, 1000);
    Put32(stream, 2000);
    Put32(stream, 7);
    stream.insert(stream.end(), {0xFF, 0x01, 0x01, 0xFF});
    // SoundSize is 99 while the block is 70 bytes long, so the two cannot be mistaken for each
    // other. The name then ends at offset 30 and the block starts at 34, making 104 bytes in
    // total.
    Put32(stream, 99);
    stream.push_back(5);
    PutText(stream, "A:\\xy");
    const Bytes block = MakeClipBlock(SmallWave());
    Put32(stream, static_cast<std::uint32_t>(block.size()));
    return Appended(stream, block);
}

TEST(ClipStateTest, StreamCutAnywhereKeepsWhatWasReadAndNeverMakesABlock) {
    const Bytes full = UnlikeANewSlot();
    {
        Slot s;
        ASSERT_TRUE(ReadClipState(s.slot, full)) << "the fixture itself is whole";
        ASSERT_TRUE(s.slot.HoldsClipBlock());
    }
    // Each cut hands the reader a view of the first bytes of the whole stream: a read past the view's end would
    // find the real next field and show up as a field or block that should not be there.
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        Slot s;
        EXPECT_FALSE(ReadClipState(s.slot, std::span(full).first(cut))) << cut;
        EXPECT_FALSE(s.slot.HoldsClipBlock()) << cut;
        // Each threshold below is the offset just past the field, because a field is taken only
        // when whole. A cut at 10 keeps the version and the width of 1000, but the height is two
        // bytes short and stays at 656.
        EXPECT_EQ(s.slot.FormatVersion, cut >= 4 ? 0x00020003u : 0x00010000u) << cut;
        EXPECT_EQ(s.slot.ExtentWidth, cut >= 8 ? 1000 : 699) << cut;
        EXPECT_EQ(s.slot.ExtentHeight, cut >= 12 ? 2000 : 656) << cut;
        EXPECT_EQ(s.slot.StockMask, cut >= 16 ? 7u : 0u) << cut;
        EXPECT_EQ(s.slot.Async, cut >= 17 ? 0xFF : 0x01) << cut;
        EXPECT_EQ(s.slot.Loop, cut >= 18 ? 0x01 : 0x00) << cut;
        EXPECT_EQ(s.slot.NoStop, cut >= 19 ? 0x01 : 0x00) << cut;
        EXPECT_EQ(s.slot.Embed, cut >= 20 ? 0xFF : 0x00) << cut;
        EXPECT_EQ(s.slot.SoundSize, cut >= 24 ? 99 : 0) << cut;
        // From a cut of 25 the length byte is there, yet the name stays empty until its five
        // characters are complete at 30; no partial name is kept.
        EXPECT_EQ(s.slot.SoundName, cut >= 30 ? "A:\\xy" : "") << cut;
    }
}

TEST(ClipStateTest, BookStreamCutAnywhereGivesNoBlock) {
    const Bytes full = BookStream("mkSound1");
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        Slot s;
        EXPECT_FALSE(ReadClipState(s.slot, std::span(full).first(cut))) << cut;
        // An assertion, unlike the check above, ends the test at the first cut that yields a
        // block, which keeps a failure from repeating over thousands of cuts.
        ASSERT_FALSE(s.slot.HoldsClipBlock()) << cut;
    }
}

TEST(ClipStateTest, MemSoundOfOneToThreeBytesIsDamageAndGivesNoBlock) {
    const Bytes head = WithEmbed(kNewSlotStream, 0x01);
    for (std::uint32_t length = 1; length <= 3; ++length) {
        Bytes stream = head;
        Put32(stream, length);
        stream.insert(stream.end(), length, 0x04);
        Slot s;
        // The slot starts with a block so that the test can tell clearing from merely not filling:
        // a MemSound too short for the block's four-byte length word must also drop what was held
        // before.
        s.slot.ClipBlock = {1, 2, 3, 4};
        EXPECT_FALSE(ReadClipState(s.slot, stream)) << length;
        EXPECT_FALSE(s.slot.HoldsClipBlock()) << length;
        EXPECT_EQ(s.slot.Embed, 0x01) << "the fields before it stay";
    }
}

TEST(ClipStateTest, SoundSizeUnlikeMemSoundsLengthIsCarriedUnchanged) {
    // With Embed zero too: a slot that once held a clip.
    for (const std::uint8_t embed : {0x00, 0xFF}) {
        // SoundSize sits at offset 20. The value 21900 disagrees with the 70-byte block, and with
        // the absent one when Embed is zero, yet the reader must neither reject nor correct it.
        Bytes stream = Patched32(WithEmbed(kNewSlotStream, embed), 20, 21900);
        const Bytes block = MakeClipBlock(SmallWave());
        if (embed != 0) {
            Put32(stream, static_cast<std::uint32_t>(block.size()));
            stream = Appended(stream, block);
        }
        Slot s;
        ASSERT_TRUE(ReadClipState(s.slot, stream));
        EXPECT_EQ(s.slot.SoundSize, 21900);
        EXPECT_EQ(s.slot.ClipBlock, embed != 0 ? block : Bytes());
        EXPECT_EQ(WriteClipState(s.slot), stream);
    }
}

TEST(ClipStateTest, OtherVersionsAndStockMasksAreHeldAndWrittenAsTheNewLayout) {
    for (const char* name : {"mkSound1", "mkSound4"}) {
        const Bytes stored = BookStream(name);
        Slot original;
        ASSERT_TRUE(ReadClipState(original.slot, stored));
        for (const std::uint32_t version : {0x00000000u, 0x00010001u, 0x00020000u, 0xFFFFFFFFu}) {
            Slot s;
            // The version does not change how the rest is parsed: the clip and name must match
            // those of the unpatched record. The slot keeps the version it read, but the writer
            // puts 1.0 in its place.
            ASSERT_TRUE(ReadClipState(s.slot, Patched32(stored, 0, version))) << name << " " << version;
            EXPECT_EQ(s.slot.FormatVersion, version);
            EXPECT_EQ(s.slot.ClipBlock, original.slot.ClipBlock);
            EXPECT_EQ(s.slot.SoundName, original.slot.SoundName);
            EXPECT_EQ(WriteClipState(s.slot), stored) << "written back as 1.0";
        }
        Slot masked;
        ASSERT_TRUE(ReadClipState(masked.slot, Patched32(stored, 12, 0x80000001u)));
        EXPECT_EQ(masked.slot.StockMask, 0x80000001u);
        EXPECT_EQ(WriteClipState(masked.slot), stored) << "no stock value follows, so the mask is written as 0";
    }
}

TEST(ClipStateTest, LeftoverBytesMakeTheStreamNotWholeAndAreNotWrittenBack) {
    for (const char* name : {"mkSound1", "mkSound4"}) {
        const Bytes stored = BookStream(name);
        for (const Bytes& tail : {Bytes{0}, Bytes{1, 2, 3, 4, 5}}) {
            Slot s;
            // The result is false although nothing is missing, so callers cannot take false to
            // mean that the slot is unusable. The tail is dropped, and writing gives the stored
            // bytes again.
            EXPECT_FALSE(ReadClipState(s.slot, Appended(stored, tail))) << name;
            EXPECT_EQ(WriteClipState(s.slot), stored) << name << ": every field was read, the clip too";
        }
    }
}

TEST(ClipStateTest, SoundNameUpTo254BytesOnly) {
    Slot s;
    s.slot.SoundName.assign(254, 'n');
    const Bytes stream = WriteClipState(s.slot);
    ASSERT_EQ(stream.size(), 25u + 254);
    EXPECT_EQ(stream[24], 254);
    Slot back;
    EXPECT_TRUE(ReadClipState(back.slot, stream));
    EXPECT_EQ(back.slot.SoundName, s.slot.SoundName);

    // One character more makes 255, which the writer refuses by returning an empty stream rather
    // than a shortened name.
    s.slot.SoundName.push_back('n');
    EXPECT_TRUE(WriteClipState(s.slot).empty()) << "no stored form for a longer name";

    // A length byte of 255 is no length: the stream is damaged there, even with 255 bytes after it.
    Bytes longName = kNewSlotStream;
    longName[24] = 255;
    longName.insert(longName.end(), 255, 'n');
    Slot damaged;
    EXPECT_FALSE(ReadClipState(damaged.slot, longName));
    EXPECT_EQ(damaged.slot.SoundName, "");
}

TEST(ClipStateTest, ABlockThatIsNoWaveFileIsHeldAsStoredButNeverPlayed) {
    Bytes stream = WithEmbed(kNewSlotStream, 0xFF);
    // The length word is right, 4 + 5 = 9, but the five bytes after it only begin like a WAVE
    // file. Reading and writing do not look inside the block; Play does, and returns 1 without
    // calling the playback.
    const Bytes block = {9, 0, 0, 0, 'R', 'I', 'F', 'F', 0xFF};
    Put32(stream, static_cast<std::uint32_t>(block.size()));
    stream = Appended(stream, block);
    Slot s;
    ASSERT_TRUE(ReadClipState(s.slot, stream));
    EXPECT_EQ(s.slot.ClipBlock, block);
    EXPECT_EQ(WriteClipState(s.slot), stream);
    EXPECT_EQ(s.slot.Play(), 1);
    EXPECT_TRUE(s.playback.calls.empty());
}

TEST(ClipStateTest, ReadingReplacesABlockTheSlotHeld) {
    Slot s;
    s.slot.ClipBlock = MakeClipBlock(SmallWave());
    // This record has Embed zero and so no MemSound at all; the old block has to go even though
    // the stream says nothing about one.
    ASSERT_TRUE(ReadClipState(s.slot, BookStream("mkSound4")));
    EXPECT_FALSE(s.slot.HoldsClipBlock());
}

TEST(ClipStateTest, ClipBlockIsTheFileAfterItsLengthPlusFour) {
    EXPECT_EQ(MakeClipBlock({}), Bytes({4, 0, 0, 0}));
    // With 300 samples the file is 356 bytes and the length word 360, or 0x168, so more than the
    // lowest byte of the word is tested.
    const Bytes wave = SmallWave(300);
    const Bytes block = MakeClipBlock(wave);
    EXPECT_EQ(Get32(block, 0), wave.size() + 4);
    EXPECT_EQ(Bytes(block.begin() + 4, block.end()), wave);
}

}  // namespace
}  // namespace qv

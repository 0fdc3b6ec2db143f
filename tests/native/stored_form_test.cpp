/*
 * Checks the stored form's byte format from both sides: ReadStoredForm against the real book and
 * small hand-built forms, and WriteStoredForm by requiring the same bytes back. A form is a magic
 * text, a record count and then the records, each with a name, a class name and a body that
 * depends on the class. The tests build the expected bytes themselves with the Put helpers and
 * search for them, so an error shared by reader and writer would still show. SmallForm gives the
 * damage tests a valid start in which each case changes a few bytes at a known offset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "clip_test_support.h"
#include "reader/clip_slots.h"
#include "reader/stored_form.h"

namespace qv {
namespace {

using testing::Bytes;
using testing::Get32;
using testing::Put32;
using testing::PutText;

// These 16 bytes stand in front of each clip stream and are counted in the record's N.
const Bytes kClassId = {0x8A, 0x47, 0xFD, 0x9F, 0xF0, 0xCF, 0xCE, 0x11, 0x82, 0xAB, 0x00, 0xAA, 0x00, 0xA7, 0x57, 0xFC};

// A name is one length byte followed by its characters, with no terminator, so 255 is the longest
// that fits.
void PutName(Bytes& bytes, std::string_view name) {
    bytes.push_back(static_cast<std::uint8_t>(name.size()));
    PutText(bytes, name);
}

// Where needle starts in haystack, and whether it occurs once only.
std::vector<std::size_t> FindAll(const Bytes& haystack, const Bytes& needle) {
    std::vector<std::size_t> found;
    auto at = haystack.begin();
    while ((at = std::search(at, haystack.end(), needle.begin(), needle.end())) != haystack.end()) {
        found.push_back(static_cast<std::size_t>(at - haystack.begin()));
        // Moves on by one byte, not by the needle's length, so overlapping matches are found too.
        ++at;
    }
    return found;
}

TEST(StoredFormTest, BookReadsAndWritesBackByteForByte) {
    const Bytes& bytes = testing::BookBytes();
    std::string error;
    const auto form = ReadStoredForm(bytes, &error);
    ASSERT_TRUE(form) << error;
    // Comparing whole byte vectors means that anything the reader dropped or altered would show
    // here.
    EXPECT_EQ(WriteStoredForm(*form), bytes);

    std::vector<std::string> names;
    for (const StoredControl& control : form->controls) {
        names.push_back(control.name);
    }
    // The order counts as well: records are kept as they are stored, clips before pictures.
    const std::vector<std::string> expected = {"mkSound1", "mkSound2", "mkSound3", "mkSound4", "mkSound5",
                                               "mkSound6", "mkSound7", "Image1",   "Image2",   "Image3",
                                               "Image4",   "Image5",   "Image6"};
    EXPECT_EQ(names, expected);
}

TEST(StoredFormTest, EachClipSlotsRecordFramesItsStream) {
    const Bytes& bytes = testing::BookBytes();
    for (const ClipSlotRecord& slot : kClipSlots) {
        const auto stream = testing::Book().ClipStream(slot.controlName);
        ASSERT_TRUE(stream) << slot.controlName;
        Bytes head;
        PutName(head, slot.controlName);
        PutName(head, "MktoolsLib.mkSound");
        // N covers the class id and the stream but not the position that follows them.
        Put32(head, static_cast<std::uint32_t>(16 + stream->size()));
        head.insert(head.end(), kClassId.begin(), kClassId.end());
        const auto found = FindAll(bytes, head);
        // One match only, otherwise the offset taken from it could belong to another record.
        ASSERT_EQ(found.size(), 1u) << slot.controlName;
        const std::size_t streamAt = found[0] + head.size();
        EXPECT_TRUE(std::equal(stream->begin(), stream->end(), bytes.begin() + streamAt)) << slot.controlName;
        // Left and top come right after the stream as two 32-bit values, read as signed because a
        // position can be negative.
        const std::size_t placeAt = streamAt + stream->size();
        EXPECT_EQ(static_cast<std::int32_t>(Get32(bytes, placeAt)), slot.left) << slot.controlName;
        EXPECT_EQ(static_cast<std::int32_t>(Get32(bytes, placeAt + 4)), slot.top) << slot.controlName;
    }
    Bytes first;
    PutName(first, "mkSound1");
    PutName(first, "MktoolsLib.mkSound");
    // A fixed number that does not depend on what ClipStream returns: 21970 - 16 leaves a stream
    // of 21954 bytes.
    Put32(first, 21970);
    EXPECT_EQ(FindAll(bytes, first).size(), 1u) << "the first slot's N";
}

TEST(StoredFormTest, PicturesAreTheContentFilesUnchanged) {
    const Bytes& bytes = testing::BookBytes();
    const std::size_t sizes[] = {89074, 71398, 125078, 140838, 194342, 75398};
    for (int number = 1; number <= 6; ++number) {
        const std::string name = "Image" + std::to_string(number);
        const Bytes file = testing::ContentFile("pictures/" + name + ".bmp");
        EXPECT_EQ(file.size(), sizes[number - 1]) << name;
        const auto stored = testing::Book().PictureFile(name);
        ASSERT_TRUE(stored) << name;
        EXPECT_EQ(Bytes(stored->begin(), stored->end()), file) << name;

        Bytes head;
        PutName(head, name);
        PutName(head, "Image");
        // The outer size counts the 4-byte tag and the 4-byte length as well as the file, so
        // Image1 with 89074 bytes stores 89082.
        Put32(head, static_cast<std::uint32_t>(file.size() + 8));
        head.insert(head.end(), {0x6C, 0x74, 0x00, 0x00});
        Put32(head, static_cast<std::uint32_t>(file.size()));
        const auto found = FindAll(bytes, head);
        ASSERT_EQ(found.size(), 1u) << name;
        EXPECT_TRUE(std::equal(file.begin(), file.end(), bytes.begin() + found[0] + head.size())) << name;
    }
}

TEST(StoredFormTest, AccessorsAnswerOnlyForTheirOwnClass) {
    const StoredForm& book = testing::Book();
    EXPECT_TRUE(book.ClipStream("mkSound7"));
    EXPECT_FALSE(book.ClipStream("mkSound8"));
    // The name exists but belongs to a picture, so a lookup has to compare the class and not just
    // the name.
    EXPECT_FALSE(book.ClipStream("Image1"));
    EXPECT_FALSE(book.ClipStream("mksound1")) << "names match exactly";
    EXPECT_TRUE(book.PictureFile("Image6"));
    EXPECT_FALSE(book.PictureFile("mkSound1"));
    EXPECT_FALSE(book.PictureFile("Image7"));
}

// A small form of one slot and one picture; the offsets of its fields are noted for the damage cases.
Bytes SmallForm() {
    // Offsets follow from the name lengths: "mkSound1" takes 1 + 8 bytes from 8 to 17, and its
    // 18-letter class name takes 19 more, to 36. Changing a name or the stream moves all later
    // offsets, and the damage cases and the copy from 67 must move with them.
    Bytes form;
    PutText(form, "QVFM");
    Put32(form, 2);                                             // 4: count
    PutName(form, "mkSound1");                                  // 8
    PutName(form, "MktoolsLib.mkSound");                        // 17
    Put32(form, 16 + 3);                                        // 36: N
    form.insert(form.end(), kClassId.begin(), kClassId.end());  // 40
    form.insert(form.end(), {7, 8, 9});                         // 56: the stream
    Put32(form, 120);                                           // 59: left
    // Stored as the unsigned bit pattern of -5; the reader has to turn it back into a signed
    // value.
    Put32(form, static_cast<std::uint32_t>(-5));                // 63: top
    PutName(form, "Image1");                                    // 67
    PutName(form, "Image");                                     // 74
    Put32(form, 8 + 2);                                         // 80: size
    form.insert(form.end(), {0x6C, 0x74, 0x00, 0x00});          // 84: tag
    Put32(form, 2);                                             // 88: length
    form.insert(form.end(), {'B', 'M'});                        // 92: the bitmap
    return form;
}

TEST(StoredFormTest, SmallFormReadsItsRecords) {
    const Bytes bytes = SmallForm();
    const auto form = ReadStoredForm(bytes);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->controls.size(), 2u);
    EXPECT_EQ(form->controls[0].left, 120);
    EXPECT_EQ(form->controls[0].top, -5);
    EXPECT_EQ(Bytes(form->ClipStream("mkSound1")->begin(), form->ClipStream("mkSound1")->end()), Bytes({7, 8, 9}));
    EXPECT_EQ(Bytes(form->PictureFile("Image1")->begin(), form->PictureFile("Image1")->end()), Bytes({'B', 'M'}));
    EXPECT_EQ(WriteStoredForm(*form), bytes);
}

TEST(StoredFormTest, FormCutAnywhereIsDamage) {
    const Bytes bytes = SmallForm();
    // A view of the first bytes of the whole form: reading past its end would find a valid rest.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        std::string error;
        EXPECT_FALSE(ReadStoredForm(std::span(bytes).first(cut), &error)) << cut;
        EXPECT_FALSE(error.empty()) << cut;
    }
}

struct DamageCase {
    const char* name;
    std::size_t at;
    Bytes bytes;  // written over the form from at
};

// Each case breaks one rule. N = 15 is less than the class id's 16 bytes; offset 55 is the last
// byte of that id; offset 18 is the first letter of the class name, so case matters. Size 9
// disagrees with length 2, which needs 10. The last case makes size 11 and length 3 agree, but
// only two bitmap bytes are left.
TEST(StoredFormTest, DamageIsReportedNotRead) {
    // clang-format off
    const DamageCase cases[] = {
        {"Magic",               0, {'Q', 'V', 'F', 'X'}},
        {"MoreRecordsThanThere", 4, {3}},
        {"FewerRecordsThanThere", 4, {1}},
        {"NoRoomForClassId",   36, {15}},
        {"StreamPastTheEnd",   36, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"OtherClassId",       55, {0xFD}},
        {"UnknownClass",       18, {'m'}},
        {"SizeUnlikeLength",   80, {9}},
        {"TagWrong",           85, {0x75}},
        {"LengthPastTheEnd",   80, {11, 0, 0, 0, 0x6C, 0x74, 0, 0, 3}},
    };
    // clang-format on
    for (const DamageCase& c : cases) {
        Bytes bytes = SmallForm();
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.at));
        std::string error;
        EXPECT_FALSE(ReadStoredForm(bytes, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    Bytes trailing = SmallForm();
    // One byte after the last record is damage too: the records must use up the whole input.
    trailing.push_back(0);
    EXPECT_FALSE(ReadStoredForm(trailing));

    // The picture record twice: the second would hide behind the first.
    Bytes twice = SmallForm();
    // Raises the count to match the added record, so the repeated name is the only thing wrong.
    // The picture record starts at 67 and runs to the end.
    twice[4] = 3;
    const Bytes picture(twice.begin() + 67, twice.end());
    twice.insert(twice.end(), picture.begin(), picture.end());
    std::string error;
    EXPECT_FALSE(ReadStoredForm(twice, &error));
    EXPECT_NE(error.find("Image1"), std::string::npos) << error;
}

TEST(StoredFormTest, WriterRefusesWhatItCannotStore) {
    const auto Form = [](std::vector<StoredControl> controls) { return StoredForm{std::move(controls)}; };
    // 255 characters just fit the one-byte length and 256 do not. The writer reports a refusal by
    // returning no bytes.
    const std::string longest(255, 'x');
    EXPECT_FALSE(WriteStoredForm(Form({{longest, "Image", {1}, 0, 0}})).empty());
    EXPECT_TRUE(WriteStoredForm(Form({{longest + "x", "Image", {1}, 0, 0}})).empty());
    EXPECT_TRUE(WriteStoredForm(Form({{"a", "Label", {}, 0, 0}})).empty());
    // Names must be unique across the whole form, even between a picture and a clip.
    EXPECT_TRUE(WriteStoredForm(Form({{"a", "Image", {}, 0, 0}, {"a", "MktoolsLib.mkSound", {}, 0, 0}})).empty());

    const Bytes empty = WriteStoredForm(StoredForm{});
    // A form without controls still writes its magic and a zero count, so its 8 bytes cannot be
    // mistaken for a refusal.
    EXPECT_EQ(empty, Bytes({'Q', 'V', 'F', 'M', 0, 0, 0, 0}));
    const auto back = ReadStoredForm(empty);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->controls.empty());
}

}  // namespace
}  // namespace qv

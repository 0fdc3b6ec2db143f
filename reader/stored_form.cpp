#include "reader/stored_form.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <set>

#include "reader/byte_io.h"

namespace qv {

// The reader window's stored data, little-endian, no padding:
//   4 bytes   "QVFM"
//   u32       number of records
//   per record:
//     u8 n, n bytes   control name
//     u8 m, m bytes   class name
//     class "MktoolsLib.mkSound", a clip slot:
//       u32        N: 16 + the stream's length
//       16 bytes   class identifier {9FFD478A-CFF0-11CE-82AB-00AA00A757FC}: u32, u16, u16, then 8 bytes
//       N - 16     the slot's clip stream (clip_state.cpp)
//       i32, i32   the slot's place on the design surface: left, top, twips
//     class "Image", a background picture: its stored picture:
//       u32        size: the bitmap file's length + 8
//       4 bytes    6C 74 00 00
//       u32        the bitmap file's length
//       length     the bitmap file
// Nothing follows the last record, and no two records share a name. Any other class, a size that disagrees
// with its length, a wrong tag or identifier, or a field that runs past the end is damage.

namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'Q', 'V', 'F', 'M'};
// {9FFD478A-CFF0-11CE-82AB-00AA00A757FC} as stored: Data1, Data2 and Data3 little-endian, then Data4 as is.
constexpr std::array<std::uint8_t, 16> kClipSlotClassId = {0x8A, 0x47, 0xFD, 0x9F, 0xF0, 0xCF, 0xCE, 0x11,
                                                           0x82, 0xAB, 0x00, 0xAA, 0x00, 0xA7, 0x57, 0xFC};
constexpr std::array<std::uint8_t, 4> kPictureTag = {0x6C, 0x74, 0x00, 0x00};
constexpr std::uint32_t kClassIdSize = 16;
constexpr std::uint32_t kPictureHeaderSize = 8;

bool Same(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> expected) {
    return std::ranges::equal(bytes, expected);
}

bool ReadName(ByteReader& reader, std::string& name) {
    std::uint8_t length = 0;
    std::span<const std::uint8_t> bytes;
    if (!reader.U8(length) || !reader.Bytes(length, bytes)) {
        return false;
    }
    name.assign(bytes.begin(), bytes.end());
    return true;
}

bool ReadClipSlot(ByteReader& reader, StoredControl& control, std::string& error) {
    std::uint32_t n = 0;
    std::span<const std::uint8_t> classId;
    std::span<const std::uint8_t> stream;
    if (!reader.U32(n) || n < kClassIdSize) {
        error = "no room for the class identifier";
        return false;
    }
    if (!reader.Bytes(kClassIdSize, classId) || !Same(classId, kClipSlotClassId)) {
        error = "not the clip slot's class identifier";
        return false;
    }
    if (!reader.Bytes(n - kClassIdSize, stream) || !reader.I32(control.left) || !reader.I32(control.top)) {
        error = "runs past the end";
        return false;
    }
    control.data.assign(stream.begin(), stream.end());
    return true;
}

bool ReadPicture(ByteReader& reader, StoredControl& control, std::string& error) {
    std::uint32_t size = 0;
    std::uint32_t length = 0;
    std::span<const std::uint8_t> tag;
    std::span<const std::uint8_t> file;
    if (!reader.U32(size) || !reader.Bytes(kPictureTag.size(), tag) || !reader.U32(length)) {
        error = "runs past the end";
        return false;
    }
    if (!Same(tag, kPictureTag) || std::uint64_t{length} + kPictureHeaderSize != size) {
        error = "not a stored picture";
        return false;
    }
    if (!reader.Bytes(length, file)) {
        error = "runs past the end";
        return false;
    }
    control.data.assign(file.begin(), file.end());
    return true;
}

bool FitsName(std::string_view name) {
    return name.size() <= std::numeric_limits<std::uint8_t>::max();
}

void WriteName(ByteWriter& writer, std::string_view name) {
    writer.U8(static_cast<std::uint8_t>(name.size()));
    writer.Bytes({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()});
}

}  // namespace

const StoredControl* StoredForm::Find(std::string_view name) const {
    const auto found = std::ranges::find(controls, name, &StoredControl::name);
    return found == controls.end() ? nullptr : &*found;
}

std::optional<std::span<const std::uint8_t>> StoredForm::ClipStream(std::string_view name) const {
    const StoredControl* control = Find(name);
    if (control == nullptr || control->className != kClipSlotClass) {
        return std::nullopt;
    }
    return control->data;
}

std::optional<std::span<const std::uint8_t>> StoredForm::PictureFile(std::string_view name) const {
    const StoredControl* control = Find(name);
    if (control == nullptr || control->className != kPictureClass) {
        return std::nullopt;
    }
    return control->data;
}

std::optional<StoredForm> ReadStoredForm(std::span<const std::uint8_t> bytes, std::string* error) {
    std::string damage;
    const auto fail = [&](std::size_t offset, const std::string& what) -> std::optional<StoredForm> {
        if (error != nullptr) {
            *error = "stored form damaged at byte " + std::to_string(offset) + ": " + what;
        }
        return std::nullopt;
    };
    ByteReader reader(bytes);
    std::span<const std::uint8_t> magic;
    std::uint32_t count = 0;
    if (!reader.Bytes(kMagic.size(), magic) || !Same(magic, kMagic) || !reader.U32(count)) {
        return fail(0, "not a stored form");
    }
    StoredForm form;
    std::set<std::string, std::less<>> names;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t start = reader.Offset();
        StoredControl control;
        if (!ReadName(reader, control.name) || !ReadName(reader, control.className)) {
            return fail(start, "record " + std::to_string(i) + " runs past the end");
        }
        const std::string what = "record " + std::to_string(i) + " (" + control.name + "): ";
        if (!names.insert(control.name).second) {
            return fail(start, what + "a second record of that name");
        }
        bool read = false;
        if (control.className == kClipSlotClass) {
            read = ReadClipSlot(reader, control, damage);
        } else if (control.className == kPictureClass) {
            read = ReadPicture(reader, control, damage);
        } else {
            damage = "unknown class " + control.className;
        }
        if (!read) {
            return fail(start, what + damage);
        }
        form.controls.push_back(std::move(control));
    }
    if (!reader.AtEnd()) {
        return fail(reader.Offset(), "bytes after the last record");
    }
    return form;
}

std::vector<std::uint8_t> WriteStoredForm(const StoredForm& form) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
    std::set<std::string_view> names;
    ByteWriter writer;
    writer.Bytes(kMagic);
    writer.U32(static_cast<std::uint32_t>(form.controls.size()));
    for (const StoredControl& control : form.controls) {
        if (!FitsName(control.name) || !FitsName(control.className) || !names.insert(control.name).second) {
            return {};
        }
        WriteName(writer, control.name);
        WriteName(writer, control.className);
        const std::uint64_t length = control.data.size();
        if (control.className == kClipSlotClass && length <= kMax - kClassIdSize) {
            writer.U32(static_cast<std::uint32_t>(length + kClassIdSize));
            writer.Bytes(kClipSlotClassId);
            writer.Bytes(control.data);
            writer.I32(control.left);
            writer.I32(control.top);
        } else if (control.className == kPictureClass && length <= kMax - kPictureHeaderSize) {
            writer.U32(static_cast<std::uint32_t>(length + kPictureHeaderSize));
            writer.Bytes(kPictureTag);
            writer.U32(static_cast<std::uint32_t>(length));
            writer.Bytes(control.data);
        } else {
            return {};
        }
    }
    return writer.Take();
}

}  // namespace qv

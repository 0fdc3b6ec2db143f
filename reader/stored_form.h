#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Class names of the records the reader window's stored data holds.
inline constexpr std::string_view kClipSlotClass = "MktoolsLib.mkSound";
inline constexpr std::string_view kPictureClass = "Image";

// One control's stored record.
struct StoredControl {
    std::string name;
    std::string className;
    // A clip slot's clip stream, or a picture's bitmap file.
    std::vector<std::uint8_t> data;
    // A clip slot's place on the design surface, in twips; 0 for a picture.
    std::int32_t left = 0;
    std::int32_t top = 0;
};

// The reader window's stored data: its controls' records in stored order (layout in stored_form.cpp).
struct StoredForm {
    std::vector<StoredControl> controls;

    const StoredControl* Find(std::string_view name) const;
    // The clip stream of the clip slot of that name; none when there is no such slot.
    std::optional<std::span<const std::uint8_t>> ClipStream(std::string_view name) const;
    // The bitmap file of the picture of that name; none when there is no such picture.
    std::optional<std::span<const std::uint8_t>> PictureFile(std::string_view name) const;
};

// Reads the whole of bytes; none, with the damage described in *error when given, unless it is exactly a form.
std::optional<StoredForm> ReadStoredForm(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// The stored bytes of a form; empty when it cannot be stored (a name over 255 bytes, an unknown class, a name
// used twice, data too long to count in 32 bits).
std::vector<std::uint8_t> WriteStoredForm(const StoredForm& form);

}  // namespace qv

/*
 * Converts between integers and little-endian bytes. The reading methods all get their bytes
 * through Take, which alone checks the length, advances the offset and records failure; the writer
 * appends to a vector.
 */
#include "reader/byte_io.h"

namespace qv {

bool ByteReader::Take(std::size_t count, const std::uint8_t*& at) {
    // offset_ never exceeds the size, so this subtraction cannot wrap, while offset_ + count could
    // for a huge count.
    if (failed_ || count > bytes_.size() - offset_) {
        failed_ = true;
        return false;
    }
    at = bytes_.data() + offset_;
    offset_ += count;
    return true;
}

bool ByteReader::U8(std::uint8_t& value) {
    const std::uint8_t* at = nullptr;
    if (!Take(1, at)) {
        return false;
    }
    value = at[0];
    return true;
}

bool ByteReader::U16(std::uint16_t& value) {
    const std::uint8_t* at = nullptr;
    if (!Take(2, at)) {
        return false;
    }
    value = static_cast<std::uint16_t>(at[0] | at[1] << 8);
    return true;
}

bool ByteReader::U32(std::uint32_t& value) {
    const std::uint8_t* at = nullptr;
    if (!Take(4, at)) {
        return false;
    }
    // Each byte is widened to unsigned before shifting, because a promoted int shifted by 24 could
    // reach the sign bit. Bytes 04 03 02 01 give 0x01020304.
    value = static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
            static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
    return true;
}

bool ByteReader::I32(std::int32_t& value) {
    std::uint32_t bits = 0;
    if (!U32(bits)) {
        return false;
    }
    // Keeps the bit pattern, so 0xFFFFFFFF becomes -1.
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool ByteReader::Bytes(std::size_t count, std::span<const std::uint8_t>& bytes) {
    const std::uint8_t* at = nullptr;
    if (!Take(count, at)) {
        return false;
    }
    bytes = {at, count};
    return true;
}

bool ByteReader::Skip(std::size_t count) {
    const std::uint8_t* at = nullptr;
    return Take(count, at);
}

void ByteWriter::U16(std::uint16_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::U32(std::uint32_t value) {
    // Low byte first, the order U32 in ByteReader expects.
    for (int shift = 0; shift < 32; shift += 8) {
        bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void ByteWriter::Bytes(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

}  // namespace qv

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace qv {

// Reads little-endian values front to back from a fixed run of bytes. A read that would pass the end fails and
// takes nothing: its output is left untouched and every later read fails too, so whoever reads a stored format
// through it can never look beyond the bytes it was handed, however the data is damaged.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    [[nodiscard]] bool U8(std::uint8_t& value);
    [[nodiscard]] bool U16(std::uint16_t& value);
    [[nodiscard]] bool U32(std::uint32_t& value);
    [[nodiscard]] bool I32(std::int32_t& value);
    // A view of the next count bytes, inside the reader's own bytes.
    [[nodiscard]] bool Bytes(std::size_t count, std::span<const std::uint8_t>& bytes);
    [[nodiscard]] bool Skip(std::size_t count);

    std::size_t Offset() const { return offset_; }
    std::size_t Remaining() const { return failed_ ? 0 : bytes_.size() - offset_; }
    bool AtEnd() const { return !failed_ && offset_ == bytes_.size(); }
    bool Failed() const { return failed_; }

  private:
    // Points at the next count bytes and moves past them; fails the reader when fewer are left.
    bool Take(std::size_t count, const std::uint8_t*& at);

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    bool failed_ = false;
};

// Appends little-endian values to a growing run of bytes; the counterpart of ByteReader.
class ByteWriter {
  public:
    void U8(std::uint8_t value) { bytes_.push_back(value); }
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void Bytes(std::span<const std::uint8_t> bytes);

    std::size_t Size() const { return bytes_.size(); }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace qv

#pragma once

#include <cstdint>
#include <span>

namespace qv::win32 {

// An RCDATA resource of the program, byte for byte; empty if it is missing.
std::span<const std::uint8_t> EmbeddedData(int id);

}  // namespace qv::win32

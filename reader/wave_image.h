#pragma once

#include <cstdint>
#include <span>

namespace qv {

// Whether image holds a whole RIFF WAVE file that the playback can read without leaving image:
//   "RIFF", u32 size (at least 4, and its size + 8 bytes lie within image), "WAVE",
//   then chunks to the end of the RIFF body: 4-byte id, u32 size, size bytes, a pad byte after an odd size;
//   every chunk lies inside the body, and a "fmt " chunk of at least 16 bytes comes before a "data" chunk.
// Bytes after the RIFF body are never read by the playback and are let be. A clip block is played only when
// its image passes, because the system's playback trusts the sizes inside an in-memory image and reads past
// (or crashes on) a damaged one.
bool IsWholeWaveImage(std::span<const std::uint8_t> image);

}  // namespace qv

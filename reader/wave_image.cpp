/*
 * Checks a RIFF WAVE image with two nested readers: the first takes the outer header and the body
 * it announces, the second walks the chunks of that body. Chunk sizes are thus held against the
 * body, even when the image has more bytes after it.
 */
#include "reader/wave_image.h"

#include <string_view>

#include "reader/byte_io.h"

namespace qv {

namespace {

bool ReadTag(ByteReader& reader, std::string_view& tag) {
    std::span<const std::uint8_t> bytes;
    if (!reader.Bytes(4, bytes)) {
        return false;
    }
    tag = {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    return true;
}

}  // namespace

bool IsWholeWaveImage(std::span<const std::uint8_t> image) {
    ByteReader file(image);
    std::string_view tag;
    std::uint32_t riffSize = 0;
    std::span<const std::uint8_t> riffBody;
    if (!ReadTag(file, tag) || tag != "RIFF" || !file.U32(riffSize) || !file.Bytes(riffSize, riffBody)) {
        return false;
    }
    ByteReader body(riffBody);
    if (!ReadTag(body, tag) || tag != "WAVE") {
        return false;
    }
    bool formatSeen = false;
    bool dataSeen = false;
    // A body of just "WAVE" (riffSize 4) never enters the loop and fails at the end, as no data
    // chunk was seen.
    while (!body.AtEnd()) {
        std::uint32_t size = 0;
        if (!ReadTag(body, tag) || !body.U32(size) || !body.Skip(size)) {
            return false;
        }
        if (tag == "fmt ") {
            if (size < 16) {
                return false;
            }
            formatSeen = true;
        } else if (tag == "data") {
            if (!formatSeen) {
                return false;
            }
            dataSeen = true;
        }
        // An odd-sized chunk is followed by a pad byte, which a last chunk may leave off.
        if (size % 2 == 1 && !body.AtEnd()) {
            (void)body.Skip(1);
        }
    }
    return dataSeen;
}

}  // namespace qv

/*
 * Shared helpers for the native clip tests: a playback that records calls instead of sounding
 * them, loaders for content files and the packed book, and little-endian readers and writers for
 * building streams by hand. The loaders throw when a file cannot be read, so a test stops there
 * instead of comparing empty data. The book is read and parsed once, on first use, and then shared
 * as constant data.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "reader/stored_form.h"
#include "reader/wave_playback.h"

namespace qv::testing {

// One call into the playback: the pointer exactly as handed over, and for a path its text.
struct PlayCall {
    // Only the address is kept, so it may dangle once the caller's buffer is gone; compare it, but
    // read the text from path.
    const char* sound;
    std::uint32_t flags;
    std::string path;
};

// Records every call and answers with result.
class RecordingPlayback : public WavePlayback {
  public:
    bool PlaySound(const char* sound, std::uint32_t flags) override {
        // With kMemory set the pointer leads to sound bytes, not zero-terminated text, and a null
        // pointer has no text either; making a string from them would be undefined.
        const bool isPath = sound != nullptr && (flags & kMemory) == 0;
        calls.push_back({sound, flags, isPath ? std::string(sound) : std::string()});
        return result;
    }

    std::vector<PlayCall> calls;
    bool result = true;
};

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline Bytes ContentFile(const std::string& relative) {
    return ReadFileBytes(std::string(QV_CONTENT_DIR) + "/" + relative);
}

inline const Bytes& BookBytes() {
    static const Bytes bytes = ReadFileBytes(std::string(QV_GEN_DIR) + "/book.dat");
    return bytes;
}

// The packed book as the program reads it.
inline const StoredForm& Book() {
    static const StoredForm form = [] {
        std::string error;
        auto read = ReadStoredForm(BookBytes(), &error);
        if (!read) {
            throw std::runtime_error("book.dat: " + error);
        }
        // Moves the parsed form out of the result instead of copying it.
        return *std::move(read);
    }();
    return form;
}

inline void Put32(Bytes& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

inline void Put16(Bytes& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void PutText(Bytes& bytes, std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
}

inline std::uint32_t Get32(const Bytes& bytes, std::size_t at) {
    // Reads through at(), so an offset too near the end throws instead of reading past the vector.
    return static_cast<std::uint32_t>(bytes.at(at)) | static_cast<std::uint32_t>(bytes.at(at + 1)) << 8 |
           static_cast<std::uint32_t>(bytes.at(at + 2)) << 16 | static_cast<std::uint32_t>(bytes.at(at + 3)) << 24;
}

inline std::uint16_t Get16(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

// A small WAVE file shaped like the book's clips: "fmt " of 16, "fact", then "data" of the given samples.
inline Bytes SmallWave(std::uint32_t samples = 10) {
    Bytes wave;
    PutText(wave, "RIFF");
    // The RIFF size leaves out its own tag and size field: the file is 56 bytes plus the samples,
    // hence 48 plus the samples here.
    Put32(wave, 48 + samples);
    PutText(wave, "WAVEfmt ");
    Put32(wave, 16);
    Put16(wave, 1);
    Put16(wave, 1);
    // Sample rate and byte rate are equal because the format is one channel of 8 bits, one byte
    // per sample.
    Put32(wave, 11025);
    Put32(wave, 11025);
    Put16(wave, 1);
    Put16(wave, 8);
    PutText(wave, "fact");
    Put32(wave, 4);
    Put32(wave, samples);
    PutText(wave, "data");
    Put32(wave, samples);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // Counts up from 0x80 and wraps to 0 at the 129th sample.
        wave.push_back(static_cast<std::uint8_t>(0x80 + i));
    }
    return wave;
}

}  // namespace qv::testing

/*
 * Points ALSA at a folder of WAVE files by rewriting the configuration file that ALSA_CONFIG_PATH
 * names, then finds and parses what lands there. Creating a SoundCapture and calling SilenceSound
 * overwrite the same file, so whichever ran last before a program starts decides where its sound
 * goes. A capture keeps only its folder: counting, waiting and reading list that folder afresh, so
 * results follow the program as it plays. Wait for the sounds to settle before reading them, or a
 * clip may be parsed half written.
 */
#include "sound_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace qv::e2e {

namespace {

constexpr char kBaseName[] = "sound.wav";

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The top byte is widened before its shift because a byte of 128 or more, promoted to int,
    // would reach the sign bit. Little-endian: 44 AC 00 00 gives 0xAC44, 44100. Callers check the
    // bounds.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

bool Tag(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
    return at + 4 <= b.size() && std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

// "sound.wav" first, then "sound.wav.0001", "sound.wav.0002", ... by number; anything else is not ours.
long OrderOf(const std::string& name) {
    const std::string base = kBaseName;
    if (name == base) {
        return 0;
    }
    // A bare "sound.wav." is refused here: its empty suffix would pass the digit test below and
    // count as 0, tying with "sound.wav".
    if (name.size() <= base.size() + 1 || name.compare(0, base.size() + 1, base + ".") != 0) {
        return -1;
    }
    const std::string suffix = name.substr(base.size() + 1);
    if (!std::all_of(suffix.begin(), suffix.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    // Base 10 is explicit so that leading zeros do not mean octal: "0010" is 10, not 8.
    return std::strtol(suffix.c_str(), nullptr, 10);
}

}  // namespace

CapturedSound ReadCapturedSound(const std::string& unixPath) {
    CapturedSound sound;
    sound.file = unixPath;
    const auto bytes = ReadWholeFile(unixPath);
    if (!bytes) {
        return sound;
    }
    const std::vector<std::uint8_t>& b = *bytes;
    sound.fileSize = b.size();
    if (b.size() < 12 || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) {
        return sound;
    }
    // RIFF chunks: a four-byte tag, a u32 length, the body padded to an even length.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t length = U32(b, at + 4);
        const std::size_t body = at + 8;
        // The last field read, the bits per sample, ends at offset 16 of the body.
        if (Tag(b, at, "fmt ") && body + 16 <= b.size()) {
            sound.channels = U16(b, body + 2);
            sound.samplesPerSecond = static_cast<int>(U32(b, body + 4));
            sound.bitsPerSample = U16(b, body + 14);
        } else if (Tag(b, at, "data")) {
            const std::size_t end = length == 0 || body + length > b.size() ? b.size() : body + length;
            sound.samples.assign(b.begin() + static_cast<std::ptrdiff_t>(body),
                                 b.begin() + static_cast<std::ptrdiff_t>(end));
            // The search ends here, so the format is known only if its chunk came before the data.
            break;
        }
        // A chunk at 12 with length 16 has its body at 20 and the next chunk at 36; length 17
        // would add a pad byte and give 38.
        at = body + length + (length & 1);
    }
    return sound;
}

std::string AlsaConfigPath() {
    char path[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA("ALSA_CONFIG_PATH", path, sizeof path);
    // The call returns 0 for an unset variable and the needed size when the buffer is too small,
    // so both end here.
    if (length == 0 || length >= sizeof path) {
        ADD_FAILURE() << "ALSA_CONFIG_PATH is not set where the tests start: the programs they start would play to "
                         "the machine's sound device";
        return {};
    }
    const std::string config = path;
    MakeFolder(config.substr(0, config.rfind('/')));
    return config;
}

SoundCapture::SoundCapture(std::string_view what) : folder_(TestFolder(what)) {
    // The null device paces nothing: the file fills faster than real time. "truncate false" keeps each sound's
    // file instead of emptying one file at every new sound.
    std::string text = "pcm.nul { type null }\n";
    text += "pcm.!default {\n";
    text += "    type file\n";
    text += "    slave.pcm \"nul\"\n";
    text += "    file \"" + folder_ + "/" + kBaseName + "\"\n";
    text += "    format \"wav\"\n";
    text += "    truncate false\n";
    text += "}\n";
    const std::string config = AlsaConfigPath();
    if (!config.empty() && !WriteWholeFile(config, text)) {
        ADD_FAILURE() << "could not write " << config;
    }
}

std::vector<std::string> SoundCapture::FilesInOrder() const {
    std::vector<std::pair<long, std::string>> ordered;
    for (const std::string& name : FilesIn(folder_)) {
        const long order = OrderOf(name);
        if (order >= 0) {
            ordered.emplace_back(order, name);
        }
    }
    // Sorting by number keeps 10000 after 9999, which sorting by name would not.
    std::sort(ordered.begin(), ordered.end());
    std::vector<std::string> files;
    for (const auto& [order, name] : ordered) {
        files.push_back(folder_ + "/" + name);
    }
    return files;
}

std::size_t SoundCapture::Count() const {
    return FilesInOrder().size();
}

std::vector<CapturedSound> SoundCapture::Sounds() const {
    std::vector<CapturedSound> sounds;
    for (const std::string& file : FilesInOrder()) {
        sounds.push_back(ReadCapturedSound(file));
    }
    return sounds;
}

// Polls the list of file sizes; a new file or a changed size restarts the still period. If the
// last growth is seen at 300 ms, the default 100 ms of stillness gives true at about 400 ms. A
// timeout shorter than stillMs can only give false.
bool SoundCapture::WaitForSounds(std::size_t count, int timeoutMs, int stillMs) const {
    const double deadline = NowMs() + timeoutMs;
    std::vector<std::uint64_t> sizes;
    double stillSince = NowMs();
    while (NowMs() < deadline) {
        std::vector<std::uint64_t> now;
        for (const std::string& file : FilesInOrder()) {
            // Zeroed first, so a file whose query fails counts as size 0.
            WIN32_FILE_ATTRIBUTE_DATA data{};
            GetFileAttributesExA(WinePath(file).c_str(), GetFileExInfoStandard, &data);
            now.push_back((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
        }
        if (now != sizes) {
            sizes = std::move(now);
            stillSince = NowMs();
        } else if (sizes.size() >= count && NowMs() - stillSince >= stillMs) {
            return true;
        }
        Sleep(10);
    }
    return false;
}

void SilenceSound() {
    const std::string config = AlsaConfigPath();
    if (!config.empty() && !WriteWholeFile(config, "pcm.!default { type null }\n")) {
        ADD_FAILURE() << "could not write " << config;
    }
}

}  // namespace qv::e2e

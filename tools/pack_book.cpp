// Packs the reader window's stored data: the seven clip slots' streams, each carrying its clip from
// content/clips, and the six background pictures from content/pictures, into one file the program embeds.
// Usage: pack_book CONTENT_DIR OUT.dat
// The build fails here, not at run time, on a missing or damaged content file.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "reader/clip_slot.h"
#include "reader/clip_slots.h"
#include "reader/clip_state.h"
#include "reader/stored_form.h"
#include "reader/view.h"
#include "reader/wave_image.h"

namespace {

namespace fs = std::filesystem;

// Nothing plays while the book is packed, but a slot needs a playback to exist.
class SilentPlayback : public qv::WavePlayback {
  public:
    bool PlaySound(const char*, std::uint32_t) override { return false; }
};

std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

bool PackClipSlot(const fs::path& clipsDir,
                  const qv::ClipSlotRecord& record,
                  qv::StoredForm& form,
                  std::string& error) {
    SilentPlayback playback;
    qv::ClipSlot slot(playback);
    qv::SetStoredValues(slot, record);
    if (!record.clipFile.empty()) {
        const fs::path path = clipsDir / record.clipFile;
        const auto file = ReadFile(path);
        if (!file) {
            error = "cannot read " + path.string();
            return false;
        }
        // A damaged clip would only make its page silent at run time; better to hear of it now.
        if (!qv::IsWholeWaveImage(*file)) {
            error = path.string() + " is not a whole RIFF WAVE file";
            return false;
        }
        slot.ClipBlock = qv::MakeClipBlock(*file);
        slot.SoundSize = static_cast<std::int32_t>(slot.ClipBlock.size());
        if (slot.ClipBlock.empty() || slot.SoundSize < 0) {
            error = path.string() + " is too long for a clip block";
            return false;
        }
    }
    std::vector<std::uint8_t> stream = qv::WriteClipState(slot);
    if (stream.empty()) {
        error = std::string(record.controlName) + " cannot be stored";
        return false;
    }
    form.controls.push_back(
        {std::string(record.controlName), std::string(qv::kClipSlotClass), std::move(stream), record.left, record.top});
    return true;
}

bool PackPicture(const fs::path& picturesDir, int number, qv::StoredForm& form, std::string& error) {
    const std::string name = "Image" + std::to_string(number);
    const fs::path path = picturesDir / (name + ".bmp");
    auto file = ReadFile(path);
    if (!file) {
        error = "cannot read " + path.string();
        return false;
    }
    form.controls.push_back({name, std::string(qv::kPictureClass), std::move(*file), 0, 0});
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pack_book CONTENT_DIR OUT.dat\n";
        return 2;
    }
    const fs::path contentDir = argv[1];
    const fs::path outPath = argv[2];

    qv::StoredForm form;
    std::string error;
    for (const qv::ClipSlotRecord& record : qv::kClipSlots) {
        if (!PackClipSlot(contentDir / "clips", record, form, error)) {
            std::cerr << "pack_book: " << error << "\n";
            return 1;
        }
    }
    for (int number = 1; number <= qv::kPictureCount; ++number) {
        if (!PackPicture(contentDir / "pictures", number, form, error)) {
            std::cerr << "pack_book: " << error << "\n";
            return 1;
        }
    }
    const std::vector<std::uint8_t> bytes = qv::WriteStoredForm(form);
    if (bytes.empty()) {
        std::cerr << "pack_book: the stored form cannot be written\n";
        return 1;
    }

    // Written aside and renamed, so a failed run never leaves a half file that looks up to date.
    const fs::path partPath = outPath.string() + ".part";
    {
        std::ofstream out(partPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::cerr << "pack_book: cannot write " << partPath.string() << "\n";
            return 1;
        }
    }
    std::error_code renameError;
    fs::rename(partPath, outPath, renameError);
    if (renameError) {
        std::cerr << "pack_book: cannot write " << outPath.string() << ": " << renameError.message() << "\n";
        fs::remove(partPath, renameError);
        return 1;
    }
    return 0;
}

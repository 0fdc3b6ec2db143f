#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "reader/wave_playback.h"

namespace qv {

// One clip of the book and the flags that say how it plays: our own stand-in for the sound control the book
// was made with. Flags are held as their stored bytes; any nonzero byte means on.
class ClipSlot {
  public:
    // Member id of Play in the control's dispatch interface.
    static constexpr int kPlayDispId = 7;

    explicit ClipSlot(WavePlayback& playback) : playback_(playback) {}
    // Stops the sound playing, whichever slot started it, before the clip block is released.
    ~ClipSlot();
    ClipSlot(const ClipSlot&) = delete;
    ClipSlot& operator=(const ClipSlot&) = delete;

    // Plays the clip block, or else the file SoundName names. 0 when the playback took the sound, else 1.
    // A block whose WAVE image is not whole is handed to nobody and gives 1.
    std::int16_t Play();
    // A late-bound call by member id with no arguments; nothing for an unknown member.
    std::optional<std::int32_t> Invoke(int dispId);

    // Stored state, with the values of a new slot.
    std::uint32_t FormatVersion = 0x00010000;
    std::int32_t ExtentWidth = 699;
    std::int32_t ExtentHeight = 656;
    std::uint32_t StockMask = 0;
    std::uint8_t Async = 0x01;
    std::uint8_t Loop = 0x00;
    std::uint8_t NoStop = 0x00;
    std::uint8_t Embed = 0x00;
    std::int32_t SoundSize = 0;
    std::string SoundName;
    // Length word (its own length) and then the whole WAVE file; empty when the slot holds none.
    std::vector<std::uint8_t> ClipBlock;

    bool HoldsClipBlock() const { return !ClipBlock.empty(); }

  private:
    WavePlayback& playback_;
};

}  // namespace qv

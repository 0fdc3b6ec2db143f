#pragma once

// What the program plays, caught on the Unix side: ALSA's file plugin behind Wine's default device writes every
// sound that starts to a file of its own (sound.wav, sound.wav.0001, ...), in the clip's own format.
//
// ALSA reads the file that ALSA_CONFIG_PATH names in the Unix environment of the program's process. A Wine child
// takes its Unix environment from its Wine parent, not from the Windows environment block that CreateProcess hands
// it, so the variable is set where this test process starts (CTest does it) and the file it names is rewritten
// before each start of a program: by a SoundCapture, or else by SilenceSound().

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "e2e_support.h"

namespace qv::e2e {

struct CapturedSound {
    std::string file;  // Unix path
    std::uint64_t fileSize = 0;
    int channels = 0;
    int samplesPerSecond = 0;
    int bitsPerSample = 0;
    // The data chunk. A sound cut off early leaves a header whose data length is 0: then all bytes to the end of
    // the file. Up to a few blocks of silence (0x80 for 8 bits) may trail the clip's own samples.
    std::vector<std::uint8_t> samples;
};

class SoundCapture {
  public:
    // A fresh folder of the running test for the files; the next program started writes its sounds there.
    explicit SoundCapture(std::string_view what = "sound");

    const std::string& Folder() const { return folder_; }

    // How many sounds have started so far.
    std::size_t Count() const;
    // Every sound caught so far, in the order they started.
    std::vector<CapturedSound> Sounds() const;
    // True once at least 'count' sounds have started and no file has grown for 'stillMs'.
    bool WaitForSounds(std::size_t count, int timeoutMs, int stillMs = 100) const;

  private:
    std::vector<std::string> FilesInOrder() const;

    std::string folder_;
};

// The ALSA configuration file the programs started from here read (a Unix path); empty, with a test failure, if
// this process was started without ALSA_CONFIG_PATH.
std::string AlsaConfigPath();

// Every sound of the next program started goes nowhere, for tests that do not listen: no test depends on what
// sound device the machine has.
void SilenceSound();

// Parses one captured WAVE file; fields stay 0 and samples empty if it is not one.
CapturedSound ReadCapturedSound(const std::string& unixPath);

}  // namespace qv::e2e

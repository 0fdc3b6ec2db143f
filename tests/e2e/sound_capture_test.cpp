// The sound capture itself: its ALSA settings must reach the Unix side of the program's process, or every later
// sound test would listen to nothing.

#include <gtest/gtest.h>

#include "reader_driver.h"
#include "sound_capture.h"

namespace qv::e2e {
namespace {

TEST(SoundCaptureTest, CatchesTheClipThatPage2Plays) {
    SoundCapture capture;
    Reader reader(&capture);
    ASSERT_TRUE(reader.Up()) << reader.Problem();
    EXPECT_EQ(capture.Count(), 0u) << "a sound before any page";

    // Pages 1 and 2 by Enter on ">": page 1 is silent, page 2 plays a clip.
    reader.Press(VK_RETURN);
    reader.Press(VK_RETURN);
    ASSERT_TRUE(capture.WaitForSounds(1, 5000)) << "nothing reached " << capture.Folder();
    const auto sounds = capture.Sounds();
    ASSERT_EQ(sounds.size(), 1u);
    const CapturedSound& clip = sounds.front();
    EXPECT_EQ(clip.channels, 1);
    EXPECT_EQ(clip.bitsPerSample, 8);
    EXPECT_TRUE(clip.samplesPerSecond == 11025 || clip.samplesPerSecond == 22050) << clip.samplesPerSecond;
    EXPECT_GT(clip.samples.size(), 1000u);
    RecordProperty("clip_bytes", std::to_string(clip.samples.size()));
}

}  // namespace
}  // namespace qv::e2e

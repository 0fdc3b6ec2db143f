// What the reader plays, heard through the capture: which page plays which clip, every clip's own samples, one
// sound at a time, page 9's clip yielding to a clip that still sounds, the stop at "Quit", and silence without any
// message where a clip cannot sound.
//
// Timing. Behind the null device the capture takes the playback's data faster than real time: measured here,
// 443 bytes every 10 ms, four times an 11025 Hz clip's rate, so Heart.wav (3.92 s) is whole after about 1 s and
// Crack.wav (7.06 s) after about 1.8 s; Wine counts a sound as over less than 20 ms after its last bytes arrive.
// Key presses sent back to back are handled within a few milliseconds. So "while a clip still sounds" here means
// "at once, before its capture is whole": the tests act right after a clip starts, and each one checks that the
// clip's capture was still short of the clip at the moment that matters, so a slower machine fails with that
// reason instead of quietly testing something else. "Once a clip has ended" means: no capture has grown for
// kQuietMs.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "reader_driver.h"
#include "sound_capture.h"

namespace qv::e2e {
namespace {

constexpr int kQuietMs = 200;
constexpr int kSoundStartMs = 3000;  // the first sound of a process reaches the capture in under 100 ms
constexpr int kSoundEndMs = 10000;   // the longest clip is whole in the capture in about 2 s
constexpr int kListenMs = 500;       // for a sound that must not come: later sounds start in under 30 ms
constexpr int kTextPixels = 100;     // far fewer than any page's text leaves, far more than noise could
constexpr std::uint8_t kSilence = 0x80;
constexpr std::size_t kTrailingSilenceLimit = 8 * 110;  // a few of the playback's 110-frame blocks

// ---- Clips ----

struct Clip {
    std::string name;
    CapturedSound wave;
};

std::string SourceFolder() {
    // This file is compiled by its absolute path, <source>/tests/e2e/sound_test.cpp.
    const std::string here = __FILE__;
    const auto at = here.rfind("/tests/e2e/");
    return here.empty() || here.front() != '/' || at == std::string::npos ? std::string() : here.substr(0, at);
}

// The clip files that went into the book: what the capture must hear.
const Clip& BookClip(const std::string& name) {
    static std::map<std::string, Clip> clips;
    auto found = clips.find(name);
    if (found == clips.end()) {
        found = clips.emplace(name, Clip{name, ReadCapturedSound(SourceFolder() + "/content/clips/" + name)}).first;
    }
    return found->second;
}

constexpr const char* kStoredClips[] = {"Heart.wav", "Steps.wav", "Crack.wav", "tada.wav", "Applchmp.wav", "Raspb.wav"};

// A clip of the test's own making: 0.4 s of 8-bit mono at 11025 Hz, a sawtooth of the given period, which no
// clip of the book resembles.
Clip MadeClip(const std::string& name, int period) {
    Clip clip{name, {}};
    clip.wave.channels = 1;
    clip.wave.bitsPerSample = 8;
    clip.wave.samplesPerSecond = 11025;
    for (int i = 0; i < 4410; ++i) {
        clip.wave.samples.push_back(static_cast<std::uint8_t>(0x30 + (i % period) * 0xA0 / period));
    }
    return clip;
}

std::string WaveFile(const CapturedSound& wave) {
    std::string file;
    const auto put = [&file](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            file += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    const auto size = static_cast<std::uint32_t>(wave.samples.size());
    const auto rate = static_cast<std::uint32_t>(wave.samplesPerSecond);
    file += "RIFF";
    put(36 + size, 4);
    file += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    put(rate, 4);  // bytes per second
    put(1, 2);     // block align
    put(8, 2);     // bits per sample
    file += "data";
    put(size, 4);
    file.append(wave.samples.begin(), wave.samples.end());
    return file;
}

// ---- Captures against clips ----

std::size_t CommonStart(const std::vector<std::uint8_t>& heard, const std::vector<std::uint8_t>& clip) {
    const std::size_t length = std::min(heard.size(), clip.size());
    return static_cast<std::size_t>(std::mismatch(heard.begin(), heard.begin() + length, clip.begin()).first -
                                    heard.begin());
}

std::string Describe(const CapturedSound& heard, const Clip& clip) {
    return std::to_string(heard.samples.size()) + " bytes at " + std::to_string(heard.samplesPerSecond) +
           " Hz, the first " + std::to_string(CommonStart(heard.samples, clip.wave.samples)) + " as in " + clip.name +
           " (" + std::to_string(clip.wave.samples.size()) + " bytes at " + std::to_string(clip.wave.samplesPerSecond) +
           " Hz), in " + heard.file;
}

::testing::AssertionResult InClipFormat(const CapturedSound& heard, const Clip& clip) {
    if (heard.channels != 1 || heard.bitsPerSample != 8 || heard.samplesPerSecond != clip.wave.samplesPerSecond) {
        return ::testing::AssertionFailure() << "format " << heard.channels << " channel(s), " << heard.bitsPerSample
                                             << " bits: " << Describe(heard, clip);
    }
    return ::testing::AssertionSuccess();
}

// Everything after the first 'from' bytes is silence.
bool SilentAfter(const CapturedSound& heard, std::size_t from) {
    return std::all_of(heard.samples.begin() + static_cast<std::ptrdiff_t>(from), heard.samples.end(),
                       [](std::uint8_t s) { return s == kSilence; });
}

// The clip from its first sample to its last, then at most a little silence.
::testing::AssertionResult PlayedWhole(const CapturedSound& heard, const Clip& clip) {
    if (auto format = InClipFormat(heard, clip); !format) {
        return format;
    }
    const std::size_t common = CommonStart(heard.samples, clip.wave.samples);
    if (common != clip.wave.samples.size() || !SilentAfter(heard, common) ||
        heard.samples.size() - common > kTrailingSilenceLimit) {
        return ::testing::AssertionFailure() << "not the whole clip: " << Describe(heard, clip);
    }
    return ::testing::AssertionSuccess();
}

// The clip from its first sample, through some of its sound, ended before its last.
::testing::AssertionResult CutShort(const CapturedSound& heard, const Clip& clip) {
    if (auto format = InClipFormat(heard, clip); !format) {
        return format;
    }
    const auto& samples = clip.wave.samples;
    const auto sound = std::find_if(samples.begin(), samples.end(), [](std::uint8_t s) { return s != kSilence; });
    const auto leadingSilence = static_cast<std::size_t>(sound - samples.begin());
    const std::size_t common = CommonStart(heard.samples, samples);
    if (heard.samples.size() >= samples.size() || common <= leadingSilence || !SilentAfter(heard, common)) {
        return ::testing::AssertionFailure() << "not the clip's start alone: " << Describe(heard, clip);
    }
    return ::testing::AssertionSuccess();
}

// True once the capture holds sound number 'index' (from 0) with at least 'samples' of its samples.
bool WaitForStart(const SoundCapture& capture, std::size_t index, std::size_t samples = 1) {
    return WaitUntil(
        [&] {
            const auto sounds = capture.Sounds();
            return sounds.size() > index && sounds[index].samples.size() >= samples;
        },
        kSoundStartMs, 5);
}

// A quarter of the clip: past the silence the clips start with, so what is cut off is recognisably the clip, and
// still far from its end.
std::size_t AQuarterOf(const Clip& clip) {
    return clip.wave.samples.size() / 4;
}

// True once at least 'count' sounds have started and every one of them has ended.
bool WaitForQuiet(const SoundCapture& capture, std::size_t count) {
    return capture.WaitForSounds(count, kSoundEndMs, kQuietMs);
}

// ---- The folder the slots' paths name ----

// C:\BOOKS\SOUNDS of the Wine prefix the program runs in: where page 42's slot looks for Call.wav, and where the
// paths stored with the other clips point. What a test places there goes when the test ends.
class BookSoundsFolder {
  public:
    BookSoundsFolder()
        : madeBooks_(CreateDirectoryA("C:\\BOOKS", nullptr) != FALSE),
          madeSounds_(CreateDirectoryA("C:\\BOOKS\\SOUNDS", nullptr) != FALSE) {}
    BookSoundsFolder(const BookSoundsFolder&) = delete;
    BookSoundsFolder& operator=(const BookSoundsFolder&) = delete;
    ~BookSoundsFolder() {
        for (const std::string& name : placed_) {
            Remove(name);
        }
        if (madeSounds_) {
            RemoveDirectoryA("C:\\BOOKS\\SOUNDS");
        }
        if (madeBooks_) {
            RemoveDirectoryA("C:\\BOOKS");
        }
    }

    static std::string PathOf(const std::string& name) { return "C:\\BOOKS\\SOUNDS\\" + name; }
    static bool Holds(const std::string& name) {
        return GetFileAttributesA(PathOf(name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    static void Remove(const std::string& name) { DeleteFileA(PathOf(name).c_str()); }

    bool Place(const std::string& name, const std::string& contents) {
        placed_.push_back(name);
        return WriteWindowsFile(PathOf(name), contents);
    }

  private:
    bool madeBooks_;
    bool madeSounds_;
    std::vector<std::string> placed_;
};

// ---- The reader ----

class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(SourceFolder().empty()) << "no source folder in " << __FILE__;
        for (const char* name : kStoredClips) {
            ASSERT_FALSE(BookClip(name).wave.samples.empty()) << "cannot read " << name << " under " << SourceFolder();
        }
    }

    // Quorvel up with its sound going wherever the capture's settings send it, and ">" holding the keyboard, so
    // that Enter turns the page forward.
    void Start(const SoundCapture& capture) {
        reader_ = std::make_unique<Reader>(&capture);
        ASSERT_TRUE(reader_->Up()) << reader_->Problem();
        ASSERT_TRUE(reader_->WaitForFocus(Button::Next)) << "focus on " << reader_->FocusName();
    }

    Reader& reader() { return *reader_; }

    // Presses of Enter on ">", back to back, until the page.
    void TurnTo(int page) {
        for (; page_ < page; ++page_) {
            reader().Press(VK_RETURN);
        }
    }

    // Input is handled in order: once a Tab sent after the rest has moved the focus on, the rest has been
    // handled too. Shift+Tab puts the focus back.
    ::testing::AssertionResult Settle() {
        const auto focus = reader().Focus();
        if (!focus) {
            return ::testing::AssertionFailure() << "focus on " << reader().FocusName();
        }
        const auto at = std::find_if(std::begin(kButtons), std::end(kButtons),
                                     [&](const ButtonPlace& place) { return place.button == *focus; }) -
                        std::begin(kButtons);
        const Button next = kButtons[(at + 1) % kButtonCount].button;
        reader().Press(VK_TAB);
        if (!reader().WaitForFocus(next)) {
            return ::testing::AssertionFailure() << "Tab left the focus on " << reader().FocusName();
        }
        reader().Press(VK_TAB, {VK_SHIFT});
        if (!reader().WaitForFocus(*focus)) {
            return ::testing::AssertionFailure() << "Shift+Tab left the focus on " << reader().FocusName();
        }
        return ::testing::AssertionSuccess();
    }

    // A real click on "<". The button takes the focus as the mouse goes down; the Tab of Settle, sent after that,
    // is handled only after the button's release, which clicks it.
    ::testing::AssertionResult ClickBack() {
        reader().Click(Button::Previous);
        if (!reader().WaitForFocus(Button::Previous)) {
            return ::testing::AssertionFailure() << "the click on \"<\" left the focus on " << reader().FocusName();
        }
        return Settle();
    }

    RECT Label1OnScreen() const { return reader_->OnScreen(kLabel1Box); }

    std::unique_ptr<Reader> reader_;
    int page_ = 0;
};

// ---- Every clip page ----

struct ClipPage {
    int page;
    const char* clip;
};
constexpr ClipPage kClipPages[] = {{2, "Heart.wav"},     {9, "Steps.wav"}, {16, "Crack.wav"}, {19, "tada.wav"},
                                   {28, "Applchmp.wav"}, {42, "Call.wav"}, {53, "Raspb.wav"}};

struct WalkCase {
    const char* name;
    bool filesAtClipPaths;  // Call.wav, and under each stored clip's name a different sound, in C:\BOOKS\SOUNDS
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

class ClipPagesTest : public SoundTest, public ::testing::WithParamInterface<WalkCase> {};

// Page by page, each clip let to end before the next clip page: each page plays its own clip once, whole, in its
// own format; a stored clip plays from the book whatever lies at its path; page 42 plays its file or nothing.
TEST_P(ClipPagesTest, EachClipPagePlaysItsOwnClipWholeAndOnce) {
    BookSoundsFolder folder;
    BookSoundsFolder::Remove("Call.wav");
    ASSERT_FALSE(BookSoundsFolder::Holds("Call.wav"));
    std::map<std::string, Clip> made;
    if (GetParam().filesAtClipPaths) {
        int period = 7;
        for (const char* name :
             {"Call.wav", "Heart.wav", "Steps.wav", "Crack.wav", "tada.wav", "Applchmp.wav", "Raspb.wav"}) {
            made.emplace(name, MadeClip(name, period += 6));
            ASSERT_TRUE(folder.Place(name, WaveFile(made.at(name).wave))) << BookSoundsFolder::PathOf(name);
        }
    }
    SoundCapture capture;
    Start(capture);
    if (HasFatalFailure()) {
        return;
    }

    std::vector<const Clip*> expected;
    for (const ClipPage& clipPage : kClipPages) {
        SCOPED_TRACE("page " + std::to_string(clipPage.page));
        TurnTo(clipPage.page);
        ASSERT_TRUE(Settle());
        const bool stored = std::string(clipPage.clip) != "Call.wav";
        if (stored) {
            expected.push_back(&BookClip(clipPage.clip));
        } else if (GetParam().filesAtClipPaths) {
            expected.push_back(&made.at(clipPage.clip));
        }
        ASSERT_TRUE(WaitForQuiet(capture, expected.size())) << capture.Count() << " sounds in " << capture.Folder();
    }

    const auto sounds = capture.Sounds();
    ASSERT_EQ(sounds.size(), expected.size()) << "sounds in " << capture.Folder();
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        EXPECT_TRUE(PlayedWhole(sounds[i], *expected[i])) << "sound " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(,
                         ClipPagesTest,
                         ::testing::Values(WalkCase{"NoFilesAtClipPaths", false},
                                           WalkCase{"OtherSoundsAtClipPathsAndCallWav", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Page 9 yields ----

struct YieldCase {
    const char* name;
    bool heartEndsFirst;  // page 2's clip is let to end before the seven presses to page 9
    bool backToPage9;     // then ">" and "<" at once, while page 9's clip sounds
    std::vector<const char*> heard;
};

void PrintTo(const YieldCase& c, std::ostream* os) {
    *os << c.name;
}

class Page9YieldsTest : public SoundTest, public ::testing::WithParamInterface<YieldCase> {};

TEST_P(Page9YieldsTest, Page9PlaysOnlyWhenNoClipSounds) {
    SoundCapture capture;
    Start(capture);
    if (HasFatalFailure()) {
        return;
    }
    TurnTo(2);
    ASSERT_TRUE(WaitForStart(capture, 0)) << "page 2 is silent";
    if (GetParam().heartEndsFirst) {
        ASSERT_TRUE(WaitForQuiet(capture, 1));
    }
    TurnTo(9);
    ASSERT_TRUE(Settle());
    if (!GetParam().heartEndsFirst) {
        const auto sounds = capture.Sounds();
        ASSERT_LT(sounds.front().samples.size(), BookClip("Heart.wav").wave.samples.size())
            << "too slow: Heart.wav had ended before page 9 was reached";
    }
    if (GetParam().backToPage9) {
        ASSERT_TRUE(WaitForStart(capture, 1)) << "page 9 is silent";
        TurnTo(10);
        ASSERT_TRUE(ClickBack());
        const auto sounds = capture.Sounds();
        ASSERT_LT(sounds.at(1).samples.size(), BookClip("Steps.wav").wave.samples.size())
            << "too slow: Steps.wav had ended before page 9 was shown again";
    }

    const auto& heard = GetParam().heard;
    ASSERT_TRUE(WaitForQuiet(capture, heard.size()));
    const auto sounds = capture.Sounds();
    ASSERT_EQ(sounds.size(), heard.size()) << "sounds in " << capture.Folder();
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        EXPECT_TRUE(PlayedWhole(sounds[i], BookClip(heard[i]))) << "sound " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ,
    Page9YieldsTest,
    ::testing::Values(YieldCase{"ReachedWhileHeartSounds", false, false, {"Heart.wav"}},
                      YieldCase{"ReachedAfterHeartEnded", true, false, {"Heart.wav", "Steps.wav"}},
                      YieldCase{"ShownAgainWhileStepsSounds", true, true, {"Heart.wav", "Steps.wav"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A clip cuts off the one that sounds ----

// The page's clip has played a quarter of its length when, at once, presses of ">" and a click on "<" bring a
// page whose clip cuts it off.
struct CutCase {
    const char* name;
    int page;
    const char* first;
    int forwardPresses;
    bool thenBack;
    const char* second;
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

class CutOffTest : public SoundTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutOffTest, TheNextClipCutsOffTheOneThatSounds) {
    const CutCase& c = GetParam();
    SoundCapture capture;
    Start(capture);
    if (HasFatalFailure()) {
        return;
    }
    TurnTo(c.page - 1);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(WaitForQuiet(capture, 0));
    const std::size_t before = capture.Count();

    TurnTo(c.page);
    ASSERT_TRUE(WaitForStart(capture, before, AQuarterOf(BookClip(c.first)))) << "page " << c.page << " is silent";
    TurnTo(c.page + c.forwardPresses);
    ASSERT_TRUE(c.thenBack ? ClickBack() : Settle());

    ASSERT_TRUE(WaitForQuiet(capture, before + 2));
    const auto sounds = capture.Sounds();
    ASSERT_EQ(sounds.size(), before + 2) << "sounds in " << capture.Folder();
    EXPECT_TRUE(CutShort(sounds[before], BookClip(c.first)));
    EXPECT_TRUE(PlayedWhole(sounds[before + 1], BookClip(c.second)));
}

INSTANTIATE_TEST_SUITE_P(,
                         CutOffTest,
                         ::testing::Values(CutCase{"Page19CutsOffCrack", 16, "Crack.wav", 3, false, "tada.wav"},
                                           CutCase{"BackToPage2RestartsHeart", 2, "Heart.wav", 1, true, "Heart.wav"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Quit ----

TEST_F(SoundTest, QuitWhileAClipSoundsStopsItAndEndsWithCode0) {
    SoundCapture capture;
    Start(capture);
    if (HasFatalFailure()) {
        return;
    }
    TurnTo(15);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(WaitForQuiet(capture, 0));
    const std::size_t before = capture.Count();
    TurnTo(16);
    ASSERT_TRUE(WaitForStart(capture, before, AQuarterOf(BookClip("Crack.wav")))) << "page 16 is silent";

    reader().Click(Button::Quit);
    const auto code = reader().Process().WaitForExit(5000);
    ASSERT_TRUE(code) << "still running after Quit";
    EXPECT_EQ(*code, 0u);
    const auto sounds = capture.Sounds();
    ASSERT_EQ(sounds.size(), before + 1) << "sounds in " << capture.Folder();
    EXPECT_TRUE(CutShort(sounds[before], BookClip("Crack.wav")));
}

// ---- Clips that cannot sound ----

TEST_F(SoundTest, Page42WithoutItsFileIsSilentShowsNoMessageAndShowsItsText) {
    BookSoundsFolder::Remove("Call.wav");
    ASSERT_FALSE(BookSoundsFolder::Holds("Call.wav"));
    SoundCapture capture;
    Start(capture);
    if (HasFatalFailure()) {
        return;
    }
    TurnTo(41);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(WaitForQuiet(capture, 0));
    const std::size_t before = capture.Count();
    const auto windows = reader().Process().VisibleTopLevelWindows();
    const Image page41 = WaitForStill(Label1OnScreen(), 2000);

    TurnTo(42);
    const auto page42 = WaitForChange(page41, 2000);
    ASSERT_TRUE(page42) << "Label1 did not change on page 42";
    EXPECT_GE(CountDiffering(page41, *page42), kTextPixels);
    EXPECT_FALSE(WaitUntil([&] { return capture.Count() > before; }, kListenMs, 10)) << "page 42 sounds";
    EXPECT_EQ(reader().Process().VisibleTopLevelWindows(), windows) << "a window came or went";
    EXPECT_TRUE(Responds(reader().Window()));

    // Sound still works, and nothing from page 42 comes before page 53's clip.
    TurnTo(53);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(WaitForQuiet(capture, before + 1));
    const auto sounds = capture.Sounds();
    ASSERT_EQ(sounds.size(), before + 1) << "sounds in " << capture.Folder();
    EXPECT_TRUE(PlayedWhole(sounds[before], BookClip("Raspb.wav")));
}

TEST_F(SoundTest, WithoutASoundDeviceEveryClipPageShowsItsTextWithoutAMessage) {
    // The reader leaves the ALSA settings alone when it is given a capture: these replace the capture's own with
    // a default device that cannot be opened, and no other.
    SoundCapture capture;
    ASSERT_TRUE(WriteWholeFile(AlsaConfigPath(), "pcm.!default { type hw card 99 device 0 }\n"));
    Start(capture);
    if (HasFatalFailure()) {
        return;
    }
    const auto windows = reader().Process().VisibleTopLevelWindows();
    for (const ClipPage& clipPage : kClipPages) {
        SCOPED_TRACE("page " + std::to_string(clipPage.page));
        TurnTo(clipPage.page - 1);
        ASSERT_TRUE(Settle());
        const Image previous = WaitForStill(Label1OnScreen(), 2000);
        const double pressedAt = NowMs();
        TurnTo(clipPage.page);
        const auto shown = WaitForChange(previous, 3000);
        ASSERT_TRUE(shown) << "Label1 did not change";
        // Here about 40 ms, most of it WaitForChange making sure the label holds still.
        EXPECT_LT(NowMs() - pressedAt, 1000) << "the page waited for its clip";
        EXPECT_GE(CountDiffering(previous, *shown), kTextPixels);
        EXPECT_TRUE(Responds(reader().Window()));
        EXPECT_EQ(reader().Process().VisibleTopLevelWindows(), windows) << "a window came or went";
    }
    EXPECT_FALSE(WaitUntil([&] { return reader().Process().VisibleTopLevelWindows() != windows; }, kListenMs, 10))
        << "a window came or went";
}

}  // namespace
}  // namespace qv::e2e

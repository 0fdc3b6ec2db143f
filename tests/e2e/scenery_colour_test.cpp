// The background pictures and the text colour as a reader sees them: which picture fills the window, how the
// scenery button steps through them, and what colour the page text takes over them.

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "reader_driver.h"
#include "scene_checks.h"

namespace qv::e2e {
namespace {

constexpr TwipsBox kPictureBox{0, 0, 5652, 4572};  // a little larger than the client area
constexpr int kPictureCount = 6;
constexpr int kTextPixels = 100;  // far fewer than any page's text leaves, far more than noise could
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// The six pictures as their files hold them, decoded once for all tests.
const std::vector<Bitmap>& Pictures() {
    static const std::vector<Bitmap> pictures = [] {
        std::vector<Bitmap> all;
        for (int k = 1; k <= kPictureCount; ++k) {
            const std::string path = ContentPath("pictures/Image" + std::to_string(k) + ".bmp");
            auto bitmap = ReadPaletteBitmap(path);
            EXPECT_TRUE(bitmap.has_value()) << "cannot read " << path;
            all.push_back(bitmap.value_or(Bitmap{1, 1, {0}}));
        }
        return all;
    }();
    return pictures;
}

RECT Inflated(RECT r, int by) {
    InflateRect(&r, by, by);
    return r;
}

class SceneryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(Pictures().size(), static_cast<std::size_t>(kPictureCount));
        reader_ = std::make_unique<Reader>();
        ASSERT_TRUE(reader_->Up()) << reader_->Problem();
        const RECT client = reader_->ClientOnScreen();
        client_ = SIZE{client.right - client.left, client.bottom - client.top};
        const RECT box = ToPixels(kPictureBox);
        box_ = SIZE{box.right - box.left, box.bottom - box.top};
    }

    Reader& reader() { return *reader_; }

    // In client coordinates: what is drawn over the picture whatever the page, and the text labels.
    std::vector<RECT> Controls(bool withLabels) const {
        std::vector<RECT> rects{ToPixels(kTitleBox)};
        for (const ButtonPlace& place : kButtons) {
            rects.push_back(Inflated(ToPixels(place.box), 2));
        }
        if (withLabels) {
            rects.push_back(ToPixels(kLabel1Box));
            rects.push_back(ToPixels(kLabel3Box));
        }
        return rects;
    }
    std::vector<RECT> ButtonsOnScreen() const {
        std::vector<RECT> rects;
        for (const ButtonPlace& place : kButtons) {
            rects.push_back(Inflated(reader_->OnScreen(place.box), 2));
        }
        return rects;
    }

    const std::vector<SamplePoint>& Points(int picture, bool withLabels) {
        auto& cached = points_[{picture, withLabels}];
        if (cached.empty()) {
            cached = CalmPoints(Pictures()[picture - 1], box_, GridPoints(client_, 6, Controls(withLabels)));
        }
        return cached;
    }

    // Every pixel of the last column and the last row, clear of the controls: where a picture drawn too small, or
    // not from the corner, would leave a strip of the window's own background.
    const std::vector<SamplePoint>& EdgePoints(int picture) {
        auto& cached = edgePoints_[picture];
        if (cached.empty()) {
            std::vector<POINT> edges;
            for (int y = 0; y < client_.cy; ++y) {
                edges.push_back(POINT{client_.cx - 1, y});
            }
            for (int x = 0; x < client_.cx - 1; ++x) {
                edges.push_back(POINT{x, client_.cy - 1});
            }
            const std::vector<RECT> controls = Controls(false);
            std::erase_if(edges, [&](POINT p) {
                return std::any_of(controls.begin(), controls.end(), [&](const RECT& r) { return PtInRect(&r, p); });
            });
            cached = CalmPoints(Pictures()[picture - 1], box_, edges);
        }
        return cached;
    }

    // The capture of the client area shows the picture, stretched to its box (larger than the window), everywhere
    // it is calm, out to the last column and row; the message names the picture it looks most like otherwise.
    ::testing::AssertionResult ShowsPicture(const Image& client, int picture, bool withLabels = false) {
        const auto& points = Points(picture, withLabels);
        const auto& edges = EdgePoints(picture);
        if (points.size() < 200 || edges.size() < 100) {
            return ::testing::AssertionFailure() << "only " << points.size() << " calm points in Image" << picture
                                                 << ", " << edges.size() << " at its edges";
        }
        const Mismatch m = Mismatches(client, points);
        const Mismatch e = Mismatches(client, edges);
        // A handful of points may sit where the stretch's own rounding differs from ours.
        if (m.count * 100 <= static_cast<int>(points.size()) && e.count * 100 <= static_cast<int>(edges.size())) {
            return ::testing::AssertionSuccess();
        }
        if (m.count * 100 <= static_cast<int>(points.size())) {
            return ::testing::AssertionFailure()
                   << "Image" << picture << " shows, but not out to the window's edges: " << e.count << " of "
                   << edges.size() << " points of the last column and row differ, first " << e.first;
        }
        int best = 0;
        double bestShare = 0.9;  // only a picture that nearly fits is worth naming
        for (int k = 1; k <= kPictureCount; ++k) {
            const auto& other = Points(k, withLabels);
            const double share = 1.0 - static_cast<double>(Mismatches(client, other).count) / other.size();
            if (k != picture && share > bestShare) {
                best = k;
                bestShare = share;
            }
        }
        auto failure = ::testing::AssertionFailure() << "Image" << picture << " does not show: " << m.count << " of "
                                                     << points.size() << " points differ, first " << m.first;
        if (best != 0) {
            failure << "; it looks like Image" << best;
        }
        return failure;
    }

    // The points, calm in both pictures, where the capture shows neither.
    Mismatch ShowsNeither(const Image& client, int one, int other) {
        std::map<std::pair<int, int>, const SamplePoint*> inOther;
        for (const SamplePoint& s : Points(other, false)) {
            inOther[{s.at.x, s.at.y}] = &s;
        }
        Mismatch m;
        for (const SamplePoint& s : Points(one, false)) {
            const auto o = inOther.find({s.at.x, s.at.y});
            const std::uint32_t seen = client.At(s.at.x, s.at.y);
            if (o != inOther.end() && !s.Admits(seen, kSampleTolerance) && !o->second->Admits(seen, kSampleTolerance) &&
                m.count++ == 0) {
                m.first = std::to_string(s.at.x) + "," + std::to_string(s.at.y) + " " + DescribeColour(seen);
            }
        }
        return m;
    }

    // A 16 x 16 patch of one flat colour, clear of the controls, that neither picture has under it (as the
    // window's background would be); empty if there is none.
    std::string ForeignFlatPatch(const Image& client, int one, int other) const {
        constexpr int kTile = 16;
        const std::vector<RECT> controls = Controls(false);
        for (int y = 0; y + kTile <= client_.cy; y += kTile) {
            for (int x = 0; x + kTile <= client_.cx; x += kTile) {
                const RECT tile{x, y, x + kTile, y + kTile};
                RECT overlap;
                if (std::any_of(controls.begin(), controls.end(),
                                [&](const RECT& r) { return IntersectRect(&overlap, &r, &tile) != FALSE; })) {
                    continue;
                }
                const std::uint32_t colour = client.At(x, y);
                bool flat = true;
                for (int ty = y; ty < y + kTile && flat; ++ty) {
                    for (int tx = x; tx < x + kTile && flat; ++tx) {
                        flat = client.At(tx, ty) == colour;
                    }
                }
                bool inAPicture = false;
                for (int k : {one, other}) {
                    const Bitmap& picture = Pictures()[k - 1];
                    for (int ty = y; ty < y + kTile && !inAPicture; ty += 4) {
                        for (int tx = x; tx < x + kTile && !inAPicture; tx += 4) {
                            inAPicture = Near(picture.At(tx * picture.width / box_.cx, ty * picture.height / box_.cy),
                                              colour, 24);
                        }
                    }
                }
                if (flat && !inAPicture) {
                    return "a flat patch of " + DescribeColour(colour) + " at " + std::to_string(x) + "," +
                           std::to_string(y);
                }
            }
        }
        return {};
    }

    // Waits for the client area to show the picture and hold still; the last capture.
    Image WaitForPicture(int picture, bool withLabels = false, int timeoutMs = 2000) {
        Image now = reader().CaptureClient();
        WaitUntil(
            [&] {
                now = reader().CaptureClient();
                return static_cast<bool>(ShowsPicture(now, picture, withLabels));
            },
            timeoutMs);
        return reader().Still();
    }

    // Input is handled in order: once a Tab has moved the focus on from the button just clicked, that click has
    // been handled too; then the window only has to repaint.
    void Settle(Button clicked) {
        std::size_t at = 0;
        while (kButtons[at].button != clicked) {
            ++at;
        }
        reader().Press(VK_TAB);
        const Button next = kButtons[(at + 1) % kButtonCount].button;
        ASSERT_TRUE(reader().WaitForFocus(next, 2000)) << "focus on " << reader().FocusName();
        reader().Still();
    }

    // A click on the colour button, each a little apart from the last, so that two in quick succession are two
    // clicks and not one double click (which the white button takes otherwise).
    void PressColour() {
        const POINT middle = Centre(reader().OnScreen(PlaceOf(Button::Colour).box));
        ClickAt(POINT{middle.x, middle.y + (colourPresses_++ % 2 == 0 ? -4 : 4)});
    }

    // One click on ">" and the text it brings, held still.
    Image TurnPage() {
        const Image before = reader().CaptureClient();
        reader().Click(Button::Next);
        const auto after = WaitForChange(Crop(before, TextBoxes()), 2000, 60);
        EXPECT_TRUE(after.has_value()) << "the page did not change";
        return reader().Still();
    }
    void TurnPagesTo(int from, int to) {
        for (int page = from; page < to; ++page) {
            TurnPage();
        }
    }
    RECT TextBoxes() const { return reader_->TextBoxesOnScreen(); }
    RECT TitleWithoutLabels() const {
        RECT title = reader_->OnScreen(kTitleBox);
        title.bottom = reader_->OnScreen(kLabel1Box).top;
        title.right = std::min(title.right, reader_->ClientOnScreen().right);
        return title;
    }

    std::unique_ptr<Reader> reader_;
    SIZE client_{};
    SIZE box_{};
    std::map<std::pair<int, bool>, std::vector<SamplePoint>> points_;
    std::map<int, std::vector<SamplePoint>> edgePoints_;
    int colourPresses_ = 0;
};

std::string Describe(const GlyphColours& g) {
    return std::to_string(g.differing) + " glyph pixels, " + std::to_string(g.nearTarget) + " near the colour, " +
           std::to_string(g.awayFromTarget) + " away from it (first " + g.firstAway + "), " +
           std::to_string(g.unchanged) + " of " + std::to_string(g.pixels) + " pixels the bare picture's";
}

// The page text over the bare picture is drawn in the colour: enough glyph pixels, a good part of them near the
// colour, none pulled the other way, and the picture itself between the letters.
::testing::AssertionResult TextIn(std::uint32_t colour, const Image& bare, const Image& shown) {
    const GlyphColours g = JudgeGlyphs(bare, shown, colour);
    const bool ok = g.differing >= kTextPixels && g.nearTarget * 3 >= g.differing &&
                    g.awayFromTarget * 100 <= g.differing && g.unchanged * 10 >= g.pixels * 6;
    return (ok ? ::testing::AssertionSuccess() : ::testing::AssertionFailure())
           << "text in " << DescribeColour(colour) << ": " << Describe(g);
}

TEST_F(SceneryTest, AtStartImage1FillsTheWholeClientArea) {
    EXPECT_TRUE(ShowsPicture(reader().Still(), 1));
}

// The frames the screen shows from just before a press until it has held still, each one different from the last.
std::vector<Image> FramesAfter(Reader& reader, Button button, const std::function<bool(const Image&)>& done) {
    std::vector<Image> frames{reader.CaptureClient()};
    reader.Click(button);
    const double deadline = NowMs() + 2000;
    double stillSince = NowMs();
    while (NowMs() < deadline) {
        Image now = reader.CaptureClient();
        if (!(now == frames.back())) {
            frames.push_back(std::move(now));
            stillSince = NowMs();
        } else if (NowMs() - stillSince >= 80 && done(frames.back())) {
            break;
        }
    }
    return frames;
}

TEST_F(SceneryTest, Command7StepsThroughTheSixPicturesWithNothingElseBetween) {
    int shown = 1;
    // Seven presses: round the cycle of six and on to the second picture again.
    for (int press = 1; press <= 7; ++press) {
        const int next = press % kPictureCount + 1;
        SCOPED_TRACE("press " + std::to_string(press) + ": Image" + std::to_string(shown) + " to Image" +
                     std::to_string(next));
        const auto frames = FramesAfter(reader(), Button::Scenery, [&](const Image& frame) {
            return static_cast<bool>(ShowsPicture(frame, next));
        });
        ASSERT_GE(frames.size(), 2u) << "the press changed nothing";
        EXPECT_TRUE(ShowsPicture(frames.back(), next));

        // Every frame on the way shows the old picture or the new one: never the window's own background,
        // whatever colour that is.
        for (std::size_t f = 1; f < frames.size(); ++f) {
            const Mismatch neither = ShowsNeither(frames[f], shown, next);
            EXPECT_LE(neither.count, 10) << "frame " << f << " of " << frames.size() - 1 << " shows neither picture at "
                                         << neither.count << " points, first " << neither.first;
            const std::string patch = ForeignFlatPatch(frames[f], shown, next);
            EXPECT_TRUE(patch.empty()) << "frame " << f << " of " << frames.size() - 1 << ": " << patch;
        }
        shown = next;
    }
}

TEST_F(SceneryTest, EveryPictureShowsBetweenTheLettersOfAPage) {
    const std::string folder = TestFolder();
    // The six bare pictures, on the blank start page.
    std::vector<Image> bare;
    for (int k = 1; k <= kPictureCount; ++k) {
        bare.push_back(WaitForPicture(k));
        ASSERT_TRUE(ShowsPicture(bare.back(), k));
        reader().Click(Button::Scenery);
    }
    WaitForPicture(1);

    struct Page {
        int number;
        TwipsBox label;
    };
    const RECT text = TextBoxes();
    std::vector<RECT> unchangedOutside = ButtonsOnScreen();
    unchangedOutside.push_back(text);
    int page = 0;
    for (const Page& p : {Page{2, kLabel1Box}, Page{21, kLabel3Box}}) {
        TurnPagesTo(page, p.number);
        page = p.number;
        const RECT label = reader().OnScreen(p.label);
        for (int k = 1; k <= kPictureCount; ++k) {
            SCOPED_TRACE("page " + std::to_string(p.number) + " over Image" + std::to_string(k));
            const Image shown = WaitForPicture(k, true);
            EXPECT_TRUE(ShowsPicture(shown, k, true));
            const GlyphColours g = JudgeGlyphs(Crop(bare[k - 1], label), Crop(shown, label), kBlack);
            EXPECT_GE(g.differing, kTextPixels) << "no text: " << Describe(g);
            // Transparent: most of the box is the bare picture, pixel for pixel.
            EXPECT_GE(g.unchanged * 10, g.pixels * 6) << Describe(g);
            // And the text changes nothing outside the labels but the pressed buttons.
            EXPECT_EQ(CountDifferingOutside(bare[k - 1], shown, unchangedOutside, 0), 0);
            const std::string name =
                "scenery-image" + std::to_string(k) + (p.number < 10 ? "-page0" : "-page") + std::to_string(p.number);
            RecordProperty("shot_" + name, KeepShot(shown, folder, name));
            reader().Click(Button::Scenery);
        }
        WaitForPicture(1, true);
    }
}

TEST_F(SceneryTest, Command8MakesThePageTextWhiteThenBlackAndNeverTheTitle) {
    const std::string folder = TestFolder();
    const Image bare = reader().Still();
    ASSERT_TRUE(ShowsPicture(bare, 1));
    const RECT label1 = reader().OnScreen(kLabel1Box);
    const RECT label3 = reader().OnScreen(kLabel3Box);
    const RECT title = TitleWithoutLabels();
    const Image bareTitle = Crop(bare, title);

    // Before any press: the system's text colour for a label, black here.
    Image shown = TurnPage();
    EXPECT_TRUE(TextIn(GetSysColor(COLOR_BTNTEXT), Crop(bare, label1), Crop(shown, label1))) << "page 1 at start";

    // A press on the blank page colours the empty labels: the next page comes in white.
    reader().Click(Button::Reset);
    ASSERT_TRUE(WaitForChange(Crop(shown, label1), 2000, 60));
    PressColour();
    Settle(Button::Colour);
    EXPECT_TRUE(Crop(reader().CaptureClient(), TextBoxes()) == Crop(bare, TextBoxes())) << "text on the blank page";
    shown = TurnPage();
    EXPECT_TRUE(TextIn(kWhite, Crop(bare, label1), Crop(shown, label1))) << "page 1 after one press";
    EXPECT_TRUE(Crop(shown, title) == bareTitle) << "the title changed";

    // Then black, white, black... on the page that shows.
    for (int press = 2; press <= 5; ++press) {
        const std::uint32_t colour = press % 2 == 0 ? kBlack : kWhite;
        const Image before = shown;
        PressColour();
        const auto changed = WaitForChange(Crop(before, label1), 2000, 60);
        ASSERT_TRUE(changed) << "press " << press << " changed nothing";
        shown = reader().Still();
        EXPECT_TRUE(TextIn(colour, Crop(bare, label1), Crop(shown, label1))) << "page 1 after " << press << " presses";
        EXPECT_TRUE(Crop(shown, title) == bareTitle) << "the title changed at press " << press;
        EXPECT_TRUE(ShowsPicture(shown, 1, true)) << "the picture changed at press " << press;
        if (press <= 3) {
            const std::string name = press == 2 ? "text-black-page01" : "text-white-page01";
            RecordProperty("shot_" + name, KeepShot(shown, folder, name));
        }
    }

    // White holds as the text goes from Label1 to Label3 and back: 20, 21, 22.
    TurnPagesTo(1, 20);
    for (const auto& [page, box] : {std::pair{20, label1}, std::pair{21, label3}, std::pair{22, label1}}) {
        if (page > 20) {
            shown = TurnPage();
        } else {
            shown = reader().Still();
        }
        EXPECT_TRUE(TextIn(kWhite, Crop(bare, box), Crop(shown, box))) << "page " << page;
        EXPECT_TRUE(Crop(shown, title) == bareTitle) << "the title changed on page " << page;
        if (page == 21) {
            RecordProperty("shot_text-white-page21", KeepShot(shown, folder, "text-white-page21"));
        }
    }
}

TEST_F(SceneryTest, PictureAndColourSurviveResetAndAVisitToHelp) {
    // Image3, white text, page 1.
    reader().Click(Button::Scenery);
    reader().Click(Button::Scenery);
    const Image bare = WaitForPicture(3);
    PressColour();
    Settle(Button::Colour);
    const Image page1 = TurnPage();
    const RECT label1 = reader().OnScreen(kLabel1Box);
    ASSERT_TRUE(TextIn(kWhite, Crop(bare, label1), Crop(page1, label1)));
    const std::vector<RECT> buttons = ButtonsOnScreen();

    // Reset: the blank page over the same picture; ">" brings page 1 back in white.
    reader().Click(Button::Reset);
    ASSERT_TRUE(WaitForChange(Crop(page1, label1), 2000, 60));
    EXPECT_EQ(CountDifferingOutside(bare, reader().Still(), buttons, 0), 0) << "not the bare Image3 after Reset";
    EXPECT_EQ(CountDifferingOutside(page1, TurnPage(), buttons, 0), 0) << "page 1 looks different after Reset";

    // Help and back: the same again.
    reader().Click(Button::Help);
    HWND help = reader().Process().WaitForWindow("Help:  Sorvelline", 5000);
    ASSERT_NE(help, nullptr) << "no help window";
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(reader().Window()); }, 2000)) << "the book stayed";
    ClickAt(Centre(Offset(ToPixels(TwipsBox{1200, 1920, 972, 372}),
                          POINT{WindowRectOnScreen(help).left, WindowRectOnScreen(help).top})));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(reader().Window()) && !IsWindowVisible(help); }, 2000))
        << "Exit did not bring the book back";
    EXPECT_EQ(CountDifferingOutside(page1, reader().Still(), buttons, 0), 0) << "page 1 looks different after help";

    // The state went on where it was: the next colour is black, the next picture Image4.
    PressColour();
    ASSERT_TRUE(WaitForChange(Crop(page1, label1), 2000, 60));
    EXPECT_TRUE(TextIn(kBlack, Crop(bare, label1), Crop(reader().Still(), label1)));
    reader().Click(Button::Scenery);
    EXPECT_TRUE(ShowsPicture(WaitForPicture(4, true), 4, true));
}

}  // namespace
}  // namespace qv::e2e

// Thousands of random clicks and key presses on the reader window: afterwards it still runs, still answers, has
// opened nothing, and shows exactly page 1 after "Reset" and ">".

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

#include "reader_driver.h"

namespace qv::e2e {
namespace {

constexpr int kActions = 3000;
constexpr double kBudgetMs = 40000;
constexpr TwipsBox kTextArea{120, 600, 5292, 2652};  // Label1's and Label3's boxes together

BOOL CALLBACK NoteTopLevel(HWND window, LPARAM param) {
    if (IsWindowVisible(window)) {
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    }
    return TRUE;
}

// Every visible top-level window of this Wine session, whatever its process (a crash dialog has its own).
std::vector<HWND> VisibleTopLevelWindows() {
    std::vector<HWND> windows;
    EnumWindows(NoteTopLevel, reinterpret_cast<LPARAM>(&windows));
    std::sort(windows.begin(), windows.end());
    return windows;
}

std::string DescribeWindows(const std::vector<HWND>& windows) {
    std::string text;
    for (HWND w : windows) {
        char cls[64] = {};
        GetClassNameA(w, cls, sizeof cls);
        text += " [" + std::string(cls) + " \"" + WindowText(w) + "\"]";
    }
    return text;
}

// Clicks that are never two on one spot in a row: two such reach a button as a double click, which the reader's
// own tests cover; here every click is meant as a click of its own.
class Clicker {
  public:
    explicit Clicker(const Reader& reader) : reader_(reader) {}

    void Click(Button button, std::mt19937& random) {
        const RECT box = reader_.OnScreen(PlaceOf(button).box);
        POINT at{};
        do {
            at.x = std::uniform_int_distribution<int>(box.left + 1, box.right - 2)(random);
            at.y = std::uniform_int_distribution<int>(box.top + 1, box.bottom - 2)(random);
        } while (std::abs(at.x - last_.x) < 2 && std::abs(at.y - last_.y) < 2);
        ClickAt(at);
        last_ = at;
    }

    void ClickMiddleOf(Button button) {
        std::mt19937 fixed(1);
        Click(button, fixed);
    }

  private:
    const Reader& reader_;
    POINT last_{-100, -100};
};

Button Neighbour(Button button, int by) {
    const int n = static_cast<int>(kButtonCount);
    for (int i = 0; i < n; ++i) {
        if (kButtons[i].button == button) {
            return kButtons[((i + by) % n + n) % n].button;
        }
    }
    return button;
}

bool OneOf(const Image& image, const std::vector<Image>& images, std::size_t* which = nullptr) {
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (image == images[i]) {
            if (which != nullptr) {
                *which = i;
            }
            return true;
        }
    }
    return false;
}

TEST(SoakTest, ThousandsOfClicksAndKeysLeaveAWorkingWindow) {
    Reader reader;
    ASSERT_TRUE(reader.Up()) << reader.Problem();
    const RECT area = reader.OnScreen(kTextArea);
    Clicker clicker(reader);
    std::mt19937 random(20241221);

    // What the end is judged by: for each of the six pictures the blank page, and page 1 in white and in black.
    const auto step = [&](Button button) {
        const Image was = CaptureScreen(area);
        clicker.Click(button, random);
        return WaitForChange(was, 2000);
    };
    std::vector<Image> blanks;
    std::vector<std::vector<Image>> pages1;
    ASSERT_TRUE(step(Button::Next)) << "no page 1";
    for (int picture = 0; picture < 6; ++picture) {
        if (picture > 0) {
            ASSERT_TRUE(step(Button::Scenery)) << "no picture " << picture + 1;
        }
        const auto white = step(Button::Colour);
        const auto blank = step(Button::Reset);
        ASSERT_TRUE(white && blank && step(Button::Next));
        const auto black = step(Button::Colour);
        ASSERT_TRUE(black);
        blanks.push_back(*blank);
        pages1.push_back({*white, *black});
    }
    const std::vector<HWND> windowsBefore = VisibleTopLevelWindows();

    // The soak. The focus is followed as the input moves it, and checked before every Enter and Space: those
    // press whatever has the focus, and must never press "Help" or "Quit".
    ASSERT_TRUE(reader.WaitForFocus(Button::Colour)) << "focus on " << reader.FocusName();
    Button focus = Button::Colour;
    // Weighted so that the book is walked far, past the pages of the alternate text and its end, between resets.
    const Button clickable[] = {Button::Next, Button::Previous, Button::Reset, Button::Scenery, Button::Colour};
    std::discrete_distribution<int> pick({60, 15, 1, 12, 12});
    // The page the input should have reached, only to tell how much of the book the soak saw.
    int page = 0;
    int highestPage = 0;
    int alternatePages = 0;
    const auto turn = [&](Button button) {
        if (button == Button::Next) {
            ++page;
        } else if (button == Button::Previous) {
            page = std::max(page - 1, 0);
        } else if (button == Button::Reset) {
            page = 0;
        } else {
            return;
        }
        highestPage = std::max(highestPage, page);
        if (page == 17 || page == 21 || page == 37 || page == 49 || page == 58 || page == 62) {
            ++alternatePages;
        }
    };
    std::map<std::string, int> counts;
    const double start = NowMs();
    int done = 0;
    for (; done < kActions && NowMs() - start < kBudgetMs; ++done) {
        const int roll = std::uniform_int_distribution<int>(0, 99)(random);
        if (roll < 50) {
            const Button button = clickable[pick(random)];
            clicker.Click(button, random);
            focus = button;
            turn(button);
            ++counts[std::string("click ") + PlaceOf(button).name];
        } else if (roll < 65) {
            reader.Press(VK_TAB);
            focus = Neighbour(focus, 1);
            ++counts["Tab"];
        } else if (roll < 80) {
            reader.Press(VK_TAB, {VK_SHIFT});
            focus = Neighbour(focus, -1);
            ++counts["Shift+Tab"];
        } else if (roll < 95) {
            const bool enter = roll < 88;
            if (focus == Button::Help || focus == Button::Quit) {
                reader.Press(VK_TAB);
                focus = Neighbour(focus, 1);
                ++counts["Tab"];
                continue;
            }
            ASSERT_TRUE(reader.WaitForFocus(focus, 3000))
                << "step " << done << ": focus on " << reader.FocusName() << ", not " << PlaceOf(focus).name;
            reader.Press(enter ? VK_RETURN : VK_SPACE);
            turn(focus);
            ++counts[enter ? "Enter" : "Space"];
        } else {
            reader.Press(VK_ESCAPE);
            ++counts["Escape"];
        }
        // Now and then the window catches up, so the input queued ahead of it stays short.
        if (done % 250 == 249) {
            ASSERT_TRUE(reader.WaitForFocus(focus, 10000))
                << "step " << done << ": focus on " << reader.FocusName() << ", not " << PlaceOf(focus).name;
            ASSERT_TRUE(reader.Sync(20000)) << "step " << done << ": the window did not catch up with the input";
            focus = Button::Help;
            ASSERT_TRUE(reader.Process().IsAlive()) << "ended at step " << done;
            ASSERT_TRUE(Responds(reader.Window(), 3000)) << "no answer at step " << done;
        }
    }
    ASSERT_TRUE(reader.WaitForFocus(focus, 10000))
        << "focus on " << reader.FocusName() << ", not " << PlaceOf(focus).name;
    ASSERT_TRUE(reader.Sync(20000)) << "the window did not catch up with the input";
    const double soakMs = NowMs() - start;
    ASSERT_TRUE(reader.Process().IsAlive());
    EXPECT_TRUE(Responds(reader.Window(), 3000));
    const std::vector<HWND> windowsAfter = VisibleTopLevelWindows();
    EXPECT_EQ(windowsAfter, windowsBefore)
        << "before:" << DescribeWindows(windowsBefore) << "\nafter:" << DescribeWindows(windowsAfter);

    // "Reset" blanks both text labels, whatever page and label the soak left; then ">" shows page 1 and nothing else.
    clicker.ClickMiddleOf(Button::Reset);
    std::size_t picture = 0;
    const bool blank = WaitUntil([&] { return OneOf(CaptureScreen(area), blanks, &picture); }, 3000);
    const std::string folder = TestFolder();
    if (!blank) {
        SaveBmp(CaptureScreen(area), folder + "/after-reset.bmp");
    }
    ASSERT_TRUE(blank) << "after Reset the text area is not blank (see " << folder << ")";
    clicker.ClickMiddleOf(Button::Next);
    const bool page1 = WaitUntil([&] { return OneOf(CaptureScreen(area), pages1[picture]); }, 3000);
    if (!page1) {
        SaveBmp(CaptureScreen(area), folder + "/after-next.bmp");
        SaveBmp(pages1[picture][0], folder + "/expected-white.bmp");
        SaveBmp(pages1[picture][1], folder + "/expected-black.bmp");
    }
    EXPECT_TRUE(page1) << "after Reset and > the text area does not show page 1 alone (see " << folder << ")";

    std::string summary;
    for (const auto& [what, count] : counts) {
        summary += " " + what + ": " + std::to_string(count) + ";";
    }
    RecordProperty("actions", done);
    RecordProperty("soak_ms", std::to_string(static_cast<int>(soakMs)));
    RecordProperty("highest_page", highestPage);
    RecordProperty("alternate_pages_shown", alternatePages);
    std::printf("soak: %d actions in %.0f ms, up to page %d, %d alternate pages shown;%s\n", done, soakMs, highestPage,
                alternatePages, summary.c_str());
    EXPECT_GE(done, 1000) << "too few actions in the time";
}

}  // namespace
}  // namespace qv::e2e

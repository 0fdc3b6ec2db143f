// The help window as a reader meets it: where it comes up, what it shows, how the keyboard and "Exit" lead back
// to the book, and that the book and the document are found as they were left.

#include <gtest/gtest.h>

#include <richedit.h>

#include <cctype>
#include <memory>

#include "reader_driver.h"
#include "scene_checks.h"

namespace qv::e2e {
namespace {

constexpr char kHelpCaption[] = "Help:  Sorvelline";
constexpr TwipsBox kHelpPlace{1776, 2280, 4368, 2424};  // on the screen
// In the help window.
constexpr TwipsBox kDocumentBox{120, 120, 4092, 1692};
constexpr TwipsBox kExitBox{1200, 1920, 972, 372};
constexpr std::uint32_t kTitleGreen = 0x008000;
constexpr int kTextPixels = 100;

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

bool ContainsNoCase(std::string text, std::string part) {
    for (std::string* s : {&text, &part}) {
        for (char& c : *s) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return text.find(part) != std::string::npos;
}

struct CaptionSearch {
    DWORD processId;
    const char* caption;
    int count;
};

BOOL CALLBACK CountCaption(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<CaptionSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && WindowText(window) == search->caption) {
        ++search->count;
    }
    return TRUE;
}

// Top-level windows of the process with the caption, shown or hidden.
int WindowsCaptioned(DWORD processId, const char* caption) {
    CaptionSearch search{processId, caption, 0};
    EnumWindows(CountCaption, reinterpret_cast<LPARAM>(&search));
    return search.count;
}

void TurnWheel(POINT over, int notches) {
    MoveMouseTo(over);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    input.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA * notches);  // towards the user: down the document
    SendInput(1, &input, sizeof input);
}

// The caret blinks in the document box; two captures of one view may differ by its few pixels.
constexpr int kCaretPixels = 60;

class HelpWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reader_ = std::make_unique<Reader>();
        ASSERT_TRUE(reader_->Up()) << reader_->Problem();
    }

    Reader& reader() { return *reader_; }
    bool BookVisible() const { return IsWindowVisible(reader_->Window()) != FALSE; }

    // A click on "Help": the help window once it is up, painted and holding the keyboard, the book gone.
    HWND OpenHelp() {
        reader().Click(Button::Help);
        HWND help = reader().Process().WaitForWindow(kHelpCaption, 5000);
        EXPECT_NE(help, nullptr) << "no visible window \"" << kHelpCaption << "\"";
        if (help == nullptr) {
            return nullptr;
        }
        EXPECT_TRUE(WaitUntil([&] { return !BookVisible(); }, 2000)) << "the book window is still visible";
        EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == help; }, 2000))
            << "the help window does not hold the keyboard";
        WaitForStill(WindowRectOnScreen(help), 2000);
        return help;
    }

    RECT InHelp(HWND help, const TwipsBox& box) const {
        const RECT window = WindowRectOnScreen(help);
        return Offset(ToPixels(box), POINT{window.left, window.top});
    }

    // Back in the book: the help window hidden, the book shown, painted and holding the keyboard.
    ::testing::AssertionResult BackInTheBook(HWND help) {
        if (!WaitUntil([&] { return BookVisible() && !IsWindowVisible(help); }, 2000)) {
            return ::testing::AssertionFailure()
                   << "book visible " << BookVisible() << ", help visible " << (IsWindowVisible(help) != FALSE);
        }
        if (!WaitUntil([&] { return GetForegroundWindow() == reader().Window(); }, 2000)) {
            return ::testing::AssertionFailure() << "the book does not hold the keyboard";
        }
        reader().Still();
        return ::testing::AssertionSuccess();
    }

    void LeaveByClick(HWND help) {
        ClickAt(Centre(InHelp(help, kExitBox)));
        ASSERT_TRUE(BackInTheBook(help)) << "after a click on Exit";
    }

    // One click on ">" and the page it brings, held still.
    Image TurnPage() {
        const RECT text = TextBoxes();
        const Image before = CaptureScreen(text);
        reader().Click(Button::Next);
        EXPECT_TRUE(WaitForChange(before, 2000, 60).has_value()) << "the page did not change";
        return reader().Still();
    }
    RECT TextBoxes() const { return reader_->TextBoxesOnScreen(); }
    std::vector<RECT> ButtonsOnScreen() const {
        std::vector<RECT> rects;
        for (const ButtonPlace& place : kButtons) {
            RECT r = reader_->OnScreen(place.box);
            InflateRect(&r, 2, 2);
            rects.push_back(r);
        }
        return rects;
    }

    std::unique_ptr<Reader> reader_;
};

TEST_F(HelpWindowTest, FirstVisitShowsTheDocumentFromItsTopInAFramelessWindowInPlaceOfTheBook) {
    HWND help = OpenHelp();
    ASSERT_NE(help, nullptr);

    const RECT expected = ToPixels(kHelpPlace);
    if (ScreenDpi() == 96) {
        EXPECT_TRUE(SameRect(expected, RECT{118, 152, 118 + 291, 152 + 162})) << Describe(expected);
    }
    EXPECT_TRUE(SameRect(WindowRectOnScreen(help), expected)) << Describe(WindowRectOnScreen(help));
    EXPECT_TRUE(SameRect(ClientRectOnScreen(help), expected)) << "frame: client " << Describe(ClientRectOnScreen(help));
    const LONG style = GetWindowLongA(help, GWL_STYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0)
        << std::hex << style;
    EXPECT_FALSE(IsIconic(help));
    EXPECT_FALSE(BookVisible());
    const auto visible = reader().Process().VisibleTopLevelWindows();
    EXPECT_EQ(visible, std::vector<HWND>{help}) << visible.size() << " visible windows";
    EXPECT_EQ(WindowsCaptioned(reader().Process().ProcessId(), kHelpCaption), 1);

    // The focus is in the document box, the box at its place.
    HWND focus = FocusOf(help);
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(ContainsNoCase(ClassOf(focus), "richedit")) << "focus on a " << ClassOf(focus);
    const RECT box = InHelp(help, kDocumentBox);
    EXPECT_TRUE(SameRect(WindowRectOnScreen(focus), box))
        << "focus window at " << Describe(WindowRectOnScreen(focus)) << ", the box's place " << Describe(box);
    // From its top.
    DWORD_PTR firstLine = 99;
    ASSERT_TRUE(SendMessageTimeoutA(focus, EM_GETFIRSTVISIBLELINE, 0, 0, SMTO_ABORTIFHUNG, 1000, &firstLine));
    EXPECT_EQ(firstLine, 0u);

    // "Exit" under it: a plain push button, not the default one.
    const RECT exitPlace = InHelp(help, kExitBox);
    HWND exit = WindowFromPoint(Centre(exitPlace));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(GetParent(exit), help);
    EXPECT_TRUE(ContainsNoCase(ClassOf(exit), "button")) << ClassOf(exit);
    EXPECT_EQ(WindowText(exit), "Exit");
    EXPECT_TRUE(SameRect(WindowRectOnScreen(exit), exitPlace)) << Describe(WindowRectOnScreen(exit));
    EXPECT_NE(GetWindowLongA(exit, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);

    // The green title in the box's top lines.
    const Image shot = CaptureScreen(expected);
    RecordProperty("shot_help", KeepShot(shot, TestFolder(), "help-window"));
    RECT titleLines = box;
    titleLines.bottom = titleLines.top + 32;
    const Image top = Crop(shot, titleLines);
    const int green = static_cast<int>(
        std::count_if(top.pixels.begin(), top.pixels.end(), [](std::uint32_t p) { return Near(p, kTitleGreen, 40); }));
    EXPECT_GE(green, kTextPixels) << "green pixels in the top lines";
}

// Enter and Escape in the box keep the help window; Tab moves to "Exit", and the key leaves.
class HelpKeyboardTest : public HelpWindowTest, public ::testing::WithParamInterface<WORD> {};

TEST_P(HelpKeyboardTest, EnterAndEscapeInTheBoxStayTabThenTheKeyOnExitLeaves) {
    HWND help = OpenHelp();
    ASSERT_NE(help, nullptr);
    HWND box = FocusOf(help);
    ASSERT_TRUE(ContainsNoCase(ClassOf(box), "richedit")) << "focus on a " << ClassOf(box);

    reader().Press(VK_RETURN);
    reader().Press(VK_ESCAPE);
    // Input is handled in order, and what the keys post before it: once Tab has moved the focus, both are done.
    reader().Press(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return WindowText(FocusOf(help)) == "Exit"; }, 2000))
        << "Tab left the focus on a " << ClassOf(FocusOf(help));
    EXPECT_TRUE(IsWindowVisible(help)) << "Enter or Escape in the box left help";
    EXPECT_FALSE(BookVisible()) << "Enter or Escape in the box brought the book back";
    EXPECT_TRUE(reader().Process().IsAlive());

    reader().Press(GetParam());
    EXPECT_TRUE(BackInTheBook(help));
}

INSTANTIATE_TEST_SUITE_P(EnterAndSpace, HelpKeyboardTest, ::testing::Values(VK_RETURN, VK_SPACE), [](const auto& info) {
    return info.param == VK_RETURN ? "Enter" : "Space";
});

TEST_F(HelpWindowTest, ExitBringsTheBookBackAsItWasAndTheNextPageFollows) {
    // Image3, white text, page 3; page 4's look noted on the way.
    const Image start = reader().Still();
    reader().Click(Button::Scenery);
    reader().Click(Button::Scenery);
    reader().Click(Button::Colour);
    ASSERT_TRUE(WaitForChange(start, 2000, 60)) << "the picture did not change";
    for (int page = 1; page <= 4; ++page) {
        TurnPage();
    }
    const Image page4 = CaptureScreen(TextBoxes());
    reader().Click(Button::Previous);
    ASSERT_TRUE(WaitForChange(page4, 2000, 60));
    const Image page3 = reader().Still();

    HWND help = OpenHelp();
    ASSERT_NE(help, nullptr);
    LeaveByClick(help);
    // The same page, picture and colour; only the buttons may show another focus.
    EXPECT_EQ(CountDifferingOutside(page3, reader().CaptureClient(), ButtonsOnScreen(), 0), 0);

    TurnPage();
    EXPECT_TRUE(CaptureScreen(TextBoxes()) == page4) << "\">\" after help did not show page 4";
}

enum class Scroll { PageDown, Wheel };

class HelpScrollTest : public HelpWindowTest, public ::testing::WithParamInterface<Scroll> {};

TEST_P(HelpScrollTest, SecondVisitIsTheSameWindowWithTheDocumentWhereItWasLeft) {
    HWND help = OpenHelp();
    ASSERT_NE(help, nullptr);
    HWND box = FocusOf(help);
    const RECT boxPlace = InHelp(help, kDocumentBox);
    const Image top = CaptureScreen(boxPlace);

    if (GetParam() == Scroll::PageDown) {
        reader().Press(VK_NEXT);
    } else {
        TurnWheel(Centre(boxPlace), 2);
    }
    ASSERT_TRUE(WaitForChange(top, 2000, 60)) << "the document did not scroll";
    const Image scrolled = WaitForStill(boxPlace, 2000, 100);
    ASSERT_GT(CountDiffering(top, scrolled), 10 * kCaretPixels) << "the document hardly moved";
    DWORD_PTR line = 0;
    ASSERT_TRUE(SendMessageTimeoutA(box, EM_GETFIRSTVISIBLELINE, 0, 0, SMTO_ABORTIFHUNG, 1000, &line));
    EXPECT_GT(line, 0u);

    LeaveByClick(help);
    HWND again = OpenHelp();
    ASSERT_EQ(again, help) << "a second help window";
    EXPECT_EQ(WindowsCaptioned(reader().Process().ProcessId(), kHelpCaption), 1);
    const Image back = CaptureScreen(boxPlace);
    EXPECT_LE(CountDiffering(scrolled, back, 0), kCaretPixels) << "the document is not where it was left";
    EXPECT_GT(CountDiffering(top, back), 10 * kCaretPixels) << "the document is back at its top";
    DWORD_PTR lineAgain = 0;
    ASSERT_TRUE(SendMessageTimeoutA(box, EM_GETFIRSTVISIBLELINE, 0, 0, SMTO_ABORTIFHUNG, 1000, &lineAgain));
    EXPECT_EQ(lineAgain, line);
}

INSTANTIATE_TEST_SUITE_P(PageDownAndWheel,
                         HelpScrollTest,
                         ::testing::Values(Scroll::PageDown, Scroll::Wheel),
                         [](const auto& info) { return info.param == Scroll::PageDown ? "PageDown" : "Wheel"; });

// The blank page, at start or after "Reset", stays blank through help, and ">" then shows page 1.
class HelpOnBlankPageTest : public HelpWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HelpOnBlankPageTest, StaysBlankAndTheNextPageIsPage1) {
    const bool afterReset = GetParam();
    const Image start = reader().Still();
    if (afterReset) {
        for (int page = 1; page <= 3; ++page) {
            TurnPage();
        }
        reader().Click(Button::Reset);
        ASSERT_TRUE(WaitUntil([&] { return CaptureScreen(TextBoxes()) == Crop(start, TextBoxes()); }, 2000))
            << "Reset did not give the blank page";
    }
    const Image blank = reader().Still();

    HWND help = OpenHelp();
    ASSERT_NE(help, nullptr);
    LeaveByClick(help);
    EXPECT_EQ(CountDifferingOutside(blank, reader().CaptureClient(), ButtonsOnScreen(), 0), 0)
        << "the page is no longer blank";

    const Image next = Crop(TurnPage(), TextBoxes());
    reader().Click(Button::Reset);
    ASSERT_TRUE(WaitForChange(next, 2000, 60));
    const Image page1 = Crop(TurnPage(), TextBoxes());
    EXPECT_TRUE(next == page1) << "\">\" after help did not show page 1";
}

INSTANTIATE_TEST_SUITE_P(StartAndReset, HelpOnBlankPageTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "AfterReset" : "AtStart";
});

}  // namespace
}  // namespace qv::e2e

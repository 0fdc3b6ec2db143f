// The reader window as a user meets it: where it and its buttons are, what a click and the keyboard do, and how
// the program ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "reader_driver.h"

namespace qv::e2e {
namespace {

constexpr int kTextPixels = 100;  // far fewer than any page's text leaves, far more than noise could

std::vector<Button> TabOrder() {
    std::vector<Button> order;
    for (const ButtonPlace& place : kButtons) {
        order.push_back(place.button);
    }
    return order;
}

class ReaderWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reader_ = std::make_unique<Reader>();
        ASSERT_TRUE(reader_->Up()) << reader_->Problem();
    }

    Reader& reader() { return *reader_; }

    // Waits until Label1's box shows something else than 'before' and has held still.
    std::optional<Image> Label1Changes(const Image& before) { return WaitForChange(before, 2000); }

    // Input is handled in order: once a Tab sent after the rest has moved the focus on from the button the input
    // left it on, everything before it has been handled too. Then the window only has to repaint.
    void Settle(Button focus) {
        const auto order = TabOrder();
        const auto at = std::find(order.begin(), order.end(), focus) - order.begin();
        reader().Press(VK_TAB);
        ASSERT_TRUE(reader().WaitForFocus(order[(at + 1) % order.size()])) << "focus on " << reader().FocusName();
        reader().Still();
    }

    std::unique_ptr<Reader> reader_;
};

TEST_F(ReaderWindowTest, ComesUpAtItsPlaceWithoutFrameOrTitleBar) {
    HWND window = reader().Window();
    const RECT expected = ToPixels(kReaderPlace);
    if (ScreenDpi() == 96) {
        EXPECT_TRUE(SameRect(expected, RECT{85, 85, 458, 387})) << Describe(expected);
    }
    EXPECT_TRUE(SameRect(WindowRectOnScreen(window), expected)) << Describe(WindowRectOnScreen(window));
    EXPECT_TRUE(SameRect(ClientRectOnScreen(window), expected)) << Describe(ClientRectOnScreen(window));
    EXPECT_EQ(WindowText(window), kReaderCaption);

    const LONG style = GetWindowLongA(window, GWL_STYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0)
        << std::hex << style;
    EXPECT_FALSE(IsIconic(window));
    EXPECT_FALSE(IsZoomed(window));

    // The window system itself finds the window right up to its edges, and not one pixel beyond.
    const POINT inside[] = {{expected.left, expected.top}, {expected.right - 1, expected.bottom - 1}};
    for (POINT p : inside) {
        EXPECT_EQ(GetAncestor(WindowFromPoint(p), GA_ROOT), window) << p.x << "," << p.y;
    }
    const POINT outside[] = {{expected.left - 1, expected.top},
                             {expected.left, expected.top - 1},
                             {expected.right, expected.bottom - 1},
                             {expected.right - 1, expected.bottom}};
    for (POINT p : outside) {
        EXPECT_NE(GetAncestor(WindowFromPoint(p), GA_ROOT), window) << p.x << "," << p.y;
    }
}

TEST_F(ReaderWindowTest, EachButtonSitsInItsBoxAndNoneIsTheDefault) {
    HWND window = reader().Window();
    std::vector<HWND> seen;
    for (const ButtonPlace& place : kButtons) {
        SCOPED_TRACE(place.name);
        HWND button = reader().ButtonWindow(place.button);
        ASSERT_NE(button, nullptr) << "no control at the middle of its box";
        EXPECT_EQ(std::count(seen.begin(), seen.end(), button), 0);
        seen.push_back(button);

        const RECT expected = reader().OnScreen(place.box);
        EXPECT_TRUE(SameRect(WindowRectOnScreen(button), expected))
            << Describe(WindowRectOnScreen(button)) << " instead of " << Describe(expected);
        EXPECT_EQ(WindowText(button), place.caption);
        char cls[32] = {};
        GetClassNameA(button, cls, sizeof cls);
        EXPECT_STRCASEEQ(cls, "Button");

        const LONG style = GetWindowLongA(button, GWL_STYLE);
        EXPECT_NE(style & BS_TYPEMASK, BS_DEFPUSHBUTTON) << "a default button";
        EXPECT_NE(style & WS_TABSTOP, 0) << "cannot take the focus by Tab";
        EXPECT_TRUE(IsWindowEnabled(button));
        EXPECT_TRUE(IsWindowVisible(button));
    }
    // Nor does the window name one as a dialog would.
    const LRESULT defId = SendMessageA(window, DM_GETDEFID, 0, 0);
    EXPECT_NE(HIWORD(defId), DC_HASDEFID) << "default id " << LOWORD(defId);
}

TEST_F(ReaderWindowTest, FocusIsOnNextAtStart) {
    EXPECT_EQ(reader().Focus(), Button::Next) << "focus on " << reader().FocusName();
}

TEST_F(ReaderWindowTest, ClickOnNextWritesTextIntoLabel1sBoxOnly) {
    const Image before = reader().CaptureClient();
    reader().Click(Button::Next);
    ASSERT_TRUE(Label1Changes(Crop(before, reader().OnScreen(kLabel1Box)))) << "no text appeared";
    const Image after = reader().Still();

    const RECT label1 = reader().OnScreen(kLabel1Box);
    EXPECT_GT(CountDiffering(Crop(before, label1), Crop(after, label1)), kTextPixels);
    // The picture and everything else stay as they were; only the pressed button may look different.
    EXPECT_EQ(CountDifferingOutside(before, after, {label1, reader().OnScreen(PlaceOf(Button::Next).box)}, 0), 0);
}

// Enter and Space on the focused button act as a click on it; at start that is ">".
class KeyOnFocusedButtonTest : public ReaderWindowTest, public ::testing::WithParamInterface<WORD> {};

TEST_P(KeyOnFocusedButtonTest, AtStartShowsPage1AsAClickOnNextDoes) {
    const RECT label1 = reader().OnScreen(kLabel1Box);
    const Image blank = CaptureScreen(label1);
    reader().Press(GetParam());
    const auto byKey = Label1Changes(blank);
    ASSERT_TRUE(byKey) << "no text appeared";
    EXPECT_GT(CountDiffering(blank, *byKey), kTextPixels);

    // Back to the blank page, and page 1 again by the mouse: the same text.
    reader().Click(Button::Reset);
    const auto reset = Label1Changes(*byKey);
    ASSERT_TRUE(reset) << "Reset left the text";
    EXPECT_TRUE(*reset == blank) << "Reset did not give back the blank page";
    reader().Click(Button::Next);
    const auto byClick = Label1Changes(blank);
    ASSERT_TRUE(byClick);
    EXPECT_TRUE(*byClick == *byKey) << "the key showed something else than page 1";
}

INSTANTIATE_TEST_SUITE_P(EnterAndSpace,
                         KeyOnFocusedButtonTest,
                         ::testing::Values(VK_RETURN, VK_SPACE),
                         [](const auto& info) { return info.param == VK_RETURN ? "Enter" : "Space"; });

TEST_F(ReaderWindowTest, EnterPressesOnlyTheFocusedButtonAndEscapeNone) {
    const RECT label1 = reader().OnScreen(kLabel1Box);
    const Image blank = CaptureScreen(label1);
    // Escape presses no cancel button; Enter on "Reset" presses "Reset", not ">".
    reader().Press(VK_ESCAPE);
    reader().Press(VK_TAB);
    ASSERT_TRUE(reader().WaitForFocus(Button::Reset)) << "focus on " << reader().FocusName();
    reader().Press(VK_RETURN);
    Settle(Button::Reset);
    EXPECT_TRUE(CaptureScreen(label1) == blank) << "text appeared";
    EXPECT_TRUE(reader().Process().IsAlive());
    EXPECT_EQ(reader().Process().VisibleTopLevelWindows().size(), 1u);
}

TEST_F(ReaderWindowTest, TabAndShiftTabCycleThroughTheButtonsAndWrap) {
    const std::vector<Button> order = TabOrder();
    ASSERT_EQ(reader().Focus(), Button::Next) << "focus on " << reader().FocusName();
    for (std::size_t step = 1; step <= order.size(); ++step) {
        reader().Press(VK_TAB);
        const Button expected = order[step % order.size()];
        EXPECT_TRUE(reader().WaitForFocus(expected))
            << "Tab " << step << ": focus on " << reader().FocusName() << ", not " << PlaceOf(expected).name;
    }
    for (std::size_t step = 1; step <= order.size(); ++step) {
        reader().Press(VK_TAB, {VK_SHIFT});
        const Button expected = order[(order.size() - step) % order.size()];
        EXPECT_TRUE(reader().WaitForFocus(expected))
            << "Shift+Tab " << step << ": focus on " << reader().FocusName() << ", not " << PlaceOf(expected).name;
    }
}

TEST_F(ReaderWindowTest, ClickingAButtonGivesItTheFocus) {
    for (Button button : {Button::Previous, Button::Colour, Button::Reset, Button::Scenery, Button::Next}) {
        reader().Click(button);
        EXPECT_TRUE(reader().WaitForFocus(button))
            << "after a click on " << PlaceOf(button).name << " focus on " << reader().FocusName();
    }
    // And Tab goes on from there.
    reader().Press(VK_TAB);
    EXPECT_TRUE(reader().WaitForFocus(Button::Reset)) << "focus on " << reader().FocusName();
}

// Two quick clicks on one spot reach a button as a double click; each must still count as a click.
TEST_F(ReaderWindowTest, TwoQuickClicksOnNextTurnTwoPages) {
    const RECT label1 = reader().OnScreen(kLabel1Box);
    const Image blank = CaptureScreen(label1);
    const POINT middle = Centre(reader().OnScreen(PlaceOf(Button::Next).box));
    ClickAt(middle);
    ClickAt(middle);
    Settle(Button::Next);
    const Image quick = CaptureScreen(label1);

    // Page 2 by two clicks far enough apart not to make a double click.
    reader().Click(Button::Reset);
    ASSERT_TRUE(Label1Changes(quick));
    ClickAt(POINT{middle.x - 6, middle.y});
    ClickAt(POINT{middle.x + 6, middle.y});
    Settle(Button::Next);
    const Image page2 = CaptureScreen(label1);
    EXPECT_FALSE(page2 == blank);
    EXPECT_TRUE(quick == page2) << "two quick clicks did not show page 2";
}

TEST_F(ReaderWindowTest, TwoQuickClicksOnTheColourButtonToggleTwice) {
    const RECT label1 = reader().OnScreen(kLabel1Box);
    const RECT colour = reader().OnScreen(PlaceOf(Button::Colour).box);
    const POINT middle = Centre(colour);
    const Image blank = CaptureScreen(label1);
    reader().Click(Button::Next);
    ASSERT_TRUE(Label1Changes(blank)) << "no text appeared";
    // The two colours the button switches between, each reached by one plain click.
    reader().Click(Button::Colour);
    Settle(Button::Colour);
    const Image first = CaptureScreen(label1);
    ClickAt(POINT{middle.x, middle.y + 4});  // apart from the last click: a click of its own
    Settle(Button::Colour);
    const Image second = CaptureScreen(label1);
    ASSERT_FALSE(first == second) << "the colour button changed nothing";

    ClickAt(middle);
    ClickAt(middle);
    Settle(Button::Colour);
    const Image quick = CaptureScreen(label1);
    EXPECT_TRUE(quick == second) << (quick == first ? "two quick clicks toggled the colour once"
                                                    : "two quick clicks gave neither colour");
}

TEST_F(ReaderWindowTest, TwoQuickClicksOnTheSceneryButtonStepTwice) {
    const RECT label1 = reader().OnScreen(kLabel1Box);
    const Image first = CaptureScreen(label1);
    const RECT scenery = reader().OnScreen(PlaceOf(Button::Scenery).box);
    const POINT middle = Centre(scenery);
    ClickAt(middle);
    ClickAt(middle);
    Settle(Button::Scenery);
    ASSERT_FALSE(CaptureScreen(label1) == first) << "the scenery button changed nothing";
    // Four more single clicks end the cycle of six, back at the first picture, if the quick pair counted twice.
    for (int i = 0; i < 4; ++i) {
        ClickAt(POINT{middle.x, middle.y + (i % 2 == 0 ? 4 : -4)});
        Settle(Button::Scenery);
        if (i < 3) {
            EXPECT_FALSE(CaptureScreen(label1) == first) << "back at the first picture after " << i + 3 << " steps";
        }
    }
    EXPECT_TRUE(CaptureScreen(label1) == first) << "not back at the first picture after six steps";
}

// Every way out ends the process at once with exit code 0.
struct WayOut {
    const char* name;
    void (*act)(Reader&);
};

void PrintTo(const WayOut& way, std::ostream* out) {
    *out << way.name;
}

class WayOutTest : public ReaderWindowTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(WayOutTest, EndsTheProgramWithExitCode0WithinASecond) {
    GetParam().act(reader());
    const double from = NowMs();
    const auto code = reader().Process().WaitForExit(1000);
    ASSERT_TRUE(code.has_value()) << "still running a second later";
    EXPECT_EQ(*code, 0u);
    RecordProperty("exit_ms", std::to_string(NowMs() - from));
}

const WayOut kWaysOut[] = {
    {"QuitClicked", [](Reader& r) { r.Click(Button::Quit); }},
    {"QuitByTabAndEnter",
     [](Reader& r) {
         for (int i = 0; i < 3; ++i) {
             r.Press(VK_TAB);
         }
         ASSERT_TRUE(r.WaitForFocus(Button::Quit)) << "focus on " << r.FocusName();
         r.Press(VK_RETURN);
     }},
    {"CloseRequestPosted", [](Reader& r) { PostMessageA(r.Window(), WM_CLOSE, 0, 0); }},
    {"AltF4", [](Reader& r) { r.Press(VK_F4, {VK_MENU}); }},
};

INSTANTIATE_TEST_SUITE_P(Ways, WayOutTest, ::testing::ValuesIn(kWaysOut), [](const auto& info) {
    return std::string(info.param.name);
});

}  // namespace
}  // namespace qv::e2e

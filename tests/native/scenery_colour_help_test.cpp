/*
 * Checks the scenery, text colour and help buttons through the calls they make on the recording
 * view and the state they leave in the form. Scenery steps through six pictures and colour
 * alternates between two values, and both keep their own state apart from the page number. The
 * help tests use the form and the help form on the same view, so one log shows the order in which
 * the two windows are shown and hidden. Take is called between steps so that each check sees only
 * its own calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loaded_reader.h"
#include "reader/reader_form.h"

namespace qv {
namespace {

using testing::Calls;

using Reader = testing::LoadedReader;

TEST(SceneryTest, SixPressesWalkTheCycleShowingBeforeHiding) {
    Reader r;
    // The new picture is shown before the old one is hidden, so there is no moment with none
    // visible. The sixth press wraps from picture 6 to picture 1.
    const std::vector<Calls> kPresses = {
        {"Image2 show", "Image1 hide"}, {"Image3 show", "Image2 hide"}, {"Image4 show", "Image3 hide"},
        {"Image5 show", "Image4 hide"}, {"Image6 show", "Image5 hide"}, {"Image1 show", "Image6 hide"},
    };
    // The second round proves that the wrap leaves the form ready to repeat the same six steps.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < kPresses.size(); ++i) {
            r.form.NextScenery();
            EXPECT_EQ(r.view.Take(), kPresses[i]) << "press " << i + 1;
            EXPECT_EQ(r.form.SceneryIndex, static_cast<int>((i + 1) % 6 + 1));
        }
    }
}

// Replays the view's picture calls: after n presses exactly one picture is visible, number (n mod 6) + 1.
TEST(SceneryTest, NPressesLeaveOnePictureVisible) {
    Reader r;
    // Matches the state after loading, where SceneryIndex is 1 and nothing has been sent to the
    // view.
    bool visible[6] = {true, false, false, false, false, false};
    for (int n = 1; n <= 40; ++n) {
        r.form.NextScenery();
        for (const std::string& call : r.view.Take()) {
            // Character 5 is the digit right after "Image": "Image3 show" sets index '3' - '1' =
            // 2. This works for single-digit picture numbers only.
            visible[call[5] - '1'] = call.ends_with("show");
        }
        int count = 0;
        for (int i = 0; i < 6; ++i) {
            count += visible[i] ? 1 : 0;
        }
        EXPECT_EQ(count, 1) << n;
        EXPECT_TRUE(visible[n % 6]) << n;
    }
}

TEST(SceneryTest, AValueOutsideTheCycleChangesNoPicture) {
    Reader r;
    // The cycle runs from 1 to 6, so 9 matches no step and must cause no show or hide call.
    r.form.SceneryIndex = 9;
    r.form.NextScenery();
    EXPECT_TRUE(r.view.Take().empty());
}

TEST(TextColourTest, WhiteThenBlackThenWhiteBothLabelsEveryPress) {
    Reader r;
    const std::string white = std::to_string(kWhite), black = std::to_string(kBlack);
    const std::vector<Calls> kPresses = {
        {"Label1 colour " + white, "Label3 colour " + white},
        {"Label1 colour " + black, "Label3 colour " + black},
        {"Label1 colour " + white, "Label3 colour " + white},
        {"Label1 colour " + black, "Label3 colour " + black},
    };
    for (std::size_t i = 0; i < kPresses.size(); ++i) {
        r.form.ToggleTextColour();
        EXPECT_EQ(r.view.Take(), kPresses[i]) << "press " << i + 1;
        // The state is 0 after loading, then 1 for white and 2 for black in turn; toggling does
        // not bring back 0.
        EXPECT_EQ(r.form.TextColourState, i % 2 == 0 ? 1 : 2);
    }
    EXPECT_EQ(kWhite, 16777215u);
}

// Scenery and colour stand apart: page turns, reset and a visit to help leave both alone, and neither button
// touches a page.
TEST(StandApartTest, NothingElseTouchesSceneryOrColour) {
    Reader r;
    r.form.NextScenery();
    r.form.NextScenery();
    r.form.ToggleTextColour();
    // Clears the scenery and colour calls made on purpose above, which would otherwise fail the
    // search below.
    r.view.Take();
    const LooseValue scenery = r.form.SceneryIndex, colour = r.form.TextColourState;

    for (int i = 0; i < 25; ++i) {
        r.form.ShowNextPage();
    }
    r.form.ShowPreviousPage();
    r.form.ResetBook();
    r.form.OpenHelp();
    r.help.CloseHelp();
    // After the reset, 70 presses run through the whole book and past page 62, so each page's
    // calls are covered.
    for (int i = 0; i < 70; ++i) {
        r.form.ShowNextPage();
    }
    for (const std::string& call : r.view.Take()) {
        EXPECT_EQ(call.find("Image"), std::string::npos) << call;
        EXPECT_EQ(call.find("colour"), std::string::npos) << call;
    }
    EXPECT_EQ(r.form.SceneryIndex, scenery);
    EXPECT_EQ(r.form.TextColourState, colour);

    const LooseValue page = r.form.PageNumber;
    r.form.NextScenery();
    r.form.ToggleTextColour();
    for (const std::string& call : r.view.Take()) {
        EXPECT_TRUE(call.starts_with("Image") || call.find("colour") != std::string::npos) << call;
    }
    EXPECT_EQ(r.form.PageNumber, page);
}

TEST(HelpSwitchTest, OpenShowsHelpBeforeHidingTheBookAndCloseHidesItFirst) {
    Reader r;
    r.form.OpenHelp();
    EXPECT_EQ(r.view.Take(), (Calls{"Form2 show", "Form1 hide"}));
    r.help.CloseHelp();
    EXPECT_EQ(r.view.Take(), (Calls{"Form2 hide", "Form1 show"}));
}

TEST(HelpSwitchTest, AVisitToHelpKeepsThePage) {
    // Picks a start with no page yet, a Label1 page, a Label3 page, the last page and a number
    // past the end.
    for (int pagesBefore : {0, 1, 17, 62, 70}) {
        Reader r;
        for (int i = 0; i < pagesBefore; ++i) {
            r.form.ShowNextPage();
        }
        // Copies the texts before the visit, since the view's own strings would change along with
        // any new text.
        const std::string label1 = r.view.label1, label3 = r.view.label3;
        r.form.OpenHelp();
        r.help.CloseHelp();
        EXPECT_EQ(r.form.PageNumber, pagesBefore);
        EXPECT_EQ(r.view.label1, label1);
        EXPECT_EQ(r.view.label3, label3);
        r.view.Take();
        r.form.ShowNextPage();
        const int next = pagesBefore + 1;
        EXPECT_EQ(r.form.PageNumber, next) << "the next page, not page 1";
    }
}

}  // namespace
}  // namespace qv

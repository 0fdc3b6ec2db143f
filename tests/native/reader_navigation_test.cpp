/*
 * Drives the reader's page buttons through LoadedReader and checks the page number together with
 * what the recording view saw. Table-driven steps compare the exact list of view calls for one
 * press, walks cover long runs in one direction, and a seeded random test compares the form with a
 * plain counter. The view keeps both a call log and the current label texts: Take empties the log
 * but leaves the texts, so each test can drop its setup calls and still see what is on screen.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "loaded_reader.h"
#include "reader/page_table.h"
#include "reader/reader_form.h"

namespace qv {
namespace {

using testing::Calls;

using Reader = testing::LoadedReader;

TEST(ReaderStateTest, LoadSetsLineBreakSceneryAndColourAndLeavesPageEmpty) {
    Reader r;
    // The page number starts empty, not 0. It counts as 0 in arithmetic, so the first forward
    // press lands on page 1.
    EXPECT_TRUE(r.form.PageNumber.IsEmpty());
    EXPECT_EQ(r.form.LineBreak.Text(), std::string("\n\r"));
    EXPECT_EQ(r.form.SceneryIndex, 1);
    EXPECT_EQ(r.form.TextColourState, 0);
    EXPECT_TRUE(r.view.Take().empty()) << "loading touches nothing on the screen";
}

// Each case: buttons pressed first (not checked), then the button under test, the calls it makes and the page
// number after it. Label texts show as their length, from the book's page shapes.
struct StepCase {
    // Also becomes the test's name suffix through the lambda at the end of the suite, so it must
    // be unique and made of letters, digits or underscores.
    const char* name;
    std::string before;
    char press;
    Calls calls;
    int pageAfter;
};

// GoogleTest finds this by argument lookup and prints the case name on failure instead of the raw
// bytes of the struct.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class ReaderStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(ReaderStepTest, MakesExactlyTheseViewCalls) {
    const StepCase& c = GetParam();
    Reader r;
    r.Press(c.before);
    // Drops the calls made while getting to the starting page, so only the press under test is
    // compared.
    r.view.Take();
    r.Press(std::string(1, c.press));
    EXPECT_EQ(r.view.Take(), c.calls);
    EXPECT_EQ(r.form.PageNumber, c.pageAfter);
}

// A back press blanks Label3 and then Label1 before it shows a page. Reset uses the opposite
// order, so its case spells out its own list.
const Calls kBlankBoth = {"Label3 text \"\"", "Label1 text \"\""};

// Takes a by value, so appending leaves the shared kBlankBoth unchanged.
Calls Concat(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A back press blanks both labels and then makes the target page's own calls in full. From page 18
// to 17, Label1 is therefore blanked twice: once by the back press, once because page 17 clears
// it. Past the end the number still counts up: 62 presses and one more give 63 with no view calls,
// and a back press from 64 to 63 only blanks.
INSTANTIATE_TEST_SUITE_P(
    Steps,
    ReaderStepTest,
    ::testing::Values(
        StepCase{"ForwardFromStartShowsPage1", "", '>', {"Label1 text #82"}, 1},
        StepCase{"ForwardToPage2PlaysHeartAfterText", ">", '>', {"Label1 text #441", "mkSound6 play"}, 2},
        StepCase{"Page9PlaysBeforeText", std::string(8, '>'), '>', {"mkSound1 play", "Label1 text #458"}, 9},
        StepCase{"Page17MovesToLabel3", std::string(16, '>'), '>', {"Label1 text \"\"", "Label3 text #86"}, 17},
        StepCase{"Page18MovesBack", std::string(17, '>'), '>', {"Label3 text \"\"", "Label1 text #369"}, 18},
        StepCase{"Page62ClosingPage", std::string(61, '>'), '>', {"Label1 text \"\"", "Label3 text #58"}, 62},
        StepCase{"ForwardPastEndChangesNothing", std::string(62, '>'), '>', {}, 63},
        StepCase{"BackAtStartBlanks", "", '<', kBlankBoth, 0},
        StepCase{"BackOnPage1GivesBlankPage", ">", '<', kBlankBoth, 0},
        StepCase{"BackOnBlankPageAgain", "><", '<', kBlankBoth, 0},
        StepCase{"BackOnPage3ReplaysHeart", ">>>", '<', Concat(kBlankBoth, {"Label1 text #441", "mkSound6 play"}), 2},
        StepCase{"BackOnPage10PlaysPage9ClipFirst", std::string(10, '>'), '<',
                 Concat(kBlankBoth, {"mkSound1 play", "Label1 text #458"}), 9},
        StepCase{"BackOnPage18ShowsPrayer", std::string(18, '>'), '<',
                 Concat(kBlankBoth, {"Label1 text \"\"", "Label3 text #86"}), 17},
        StepCase{"BackOnPage19ShowsPage18", std::string(19, '>'), '<',
                 Concat(kBlankBoth, {"Label3 text \"\"", "Label1 text #369"}), 18},
        StepCase{"BackFrom64Blanks", std::string(64, '>'), '<', kBlankBoth, 63},
        StepCase{"BackFrom63ShowsPage62", std::string(64, '>') + "<", '<',
                 Concat(kBlankBoth, {"Label1 text \"\"", "Label3 text #58"}), 62},
        StepCase{"ResetOnPage17", std::string(17, '>'), 'R', {"Label1 text \"\"", "Label3 text \"\""}, 0},
        StepCase{"ForwardAfterResetShowsPage1", std::string(17, '>') + "R", '>', {"Label1 text #82"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReaderWalkTest, HundredForwardThenBackBringsPage62AtThe38thPress) {
    Reader r;
    r.Forward(100);
    EXPECT_EQ(r.form.PageNumber, 100);
    EXPECT_EQ(r.view.label3.size(), 58u) << "page 62 still showing";
    // From 100, 37 back presses reach 63, still outside the book, so each leaves both labels
    // blank. The next one reaches 62 and brings its text back.
    for (int press = 1; press <= 37; ++press) {
        r.Press("<");
        EXPECT_TRUE(r.view.label1.empty() && r.view.label3.empty()) << "press " << press;
    }
    r.Press("<");
    EXPECT_EQ(r.form.PageNumber, 62);
    EXPECT_EQ(r.view.label3.size(), 58u);
}

TEST(ReaderWalkTest, ForwardThroughTheBookShowsEveryPageInOneLabel) {
    Reader r;
    for (const PageEntry& entry : PageTable()) {
        r.Press(">");
        const std::string expected = JoinPieces(entry, r.form.LineBreak);
        const std::string& filled = entry.FillLabel == TextLabel::Label1 ? r.view.label1 : r.view.label3;
        // Checking the other label too shows that text left by the previous page is gone whenever
        // the label changes, as on pages 17 and 18.
        const std::string& other = entry.FillLabel == TextLabel::Label1 ? r.view.label3 : r.view.label1;
        EXPECT_EQ(filled, expected) << "page " << entry.Page;
        EXPECT_TRUE(other.empty()) << "page " << entry.Page;
    }
}

TEST(ReaderQuitTest, QuitEndsTheProgramAndNothingElse) {
    Reader r;
    r.Forward(5);
    r.view.Take();
    r.form.QuitReader();
    EXPECT_EQ(r.view.Take(), Calls{"end"});
}

// Long random runs against a small model of the page number: the page shown is the model's, and at most one
// text label ever holds text.
TEST(ReaderRandomTest, RandomPressesMatchAModelOfThePageNumber) {
    // A fixed seed makes each run repeat the same presses, so a failure can be reproduced.
    std::mt19937 random(20261221);
    for (int run = 0; run < 200; ++run) {
        Reader r;
        int model = 0;
        for (int step = 0; step < 500; ++step) {
            // Digits 0 to 5 go forward, 6 to 8 back and 9 resets: about 60, 30 and 10 percent of
            // the presses.
            const int pick = static_cast<int>(random() % 10);
            if (pick < 6) {
                r.Press(">");
                model += 1;
            } else if (pick < 9) {
                r.Press("<");
                // Going back stops at 0, where the form shows its blank page.
                model = std::max(model - 1, 0);
            } else {
                r.Press("R");
                model = 0;
            }
            ASSERT_EQ(r.form.PageNumber, model);
            ASSERT_TRUE(r.view.label1.empty() || r.view.label3.empty()) << "step " << step;
            // Above 62 there is no entry and the text is not compared, because it depends on the
            // way there: forward from 62 keeps that page's text, while back from 64 leaves both
            // labels blank.
            const PageEntry* entry = FindPageEntry(model);
            if (entry != nullptr) {
                const std::string& filled = entry->FillLabel == TextLabel::Label1 ? r.view.label1 : r.view.label3;
                ASSERT_EQ(filled, JoinPieces(*entry, r.form.LineBreak)) << "page " << model;
            } else if (model == 0) {
                ASSERT_TRUE(r.view.label1.empty() && r.view.label3.empty());
            }
        }
    }
}

}  // namespace
}  // namespace qv

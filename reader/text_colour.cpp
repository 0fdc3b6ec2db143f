#include "reader/reader_form.h"

namespace qv {

// 0 untouched, then 1 white and 2 black in turn; both text labels are recoloured on every press.
void ReaderForm::ToggleTextColour() {
    if (TextColourState == 2) {
        TextColourState = 0;
    }
    TextColourState = TextColourState + 1;
    if (TextColourState == 2) {
        view_.SetLabelColour(TextLabel::Label1, kBlack);
    }
    if (TextColourState == 1) {
        view_.SetLabelColour(TextLabel::Label1, kWhite);
    }
    if (TextColourState == 2) {
        view_.SetLabelColour(TextLabel::Label3, kBlack);
    }
    if (TextColourState == 1) {
        view_.SetLabelColour(TextLabel::Label3, kWhite);
    }
}

}  // namespace qv

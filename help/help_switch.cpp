#include "help/help_switch.h"

#include "reader/reader_form.h"

namespace qv {

// The two windows are only shown and hidden, never re-created, so the book keeps its page, picture, colour and
// sounding clip across a visit to help.
void ReaderForm::OpenHelp() {
    view_.Show(FormId::Form2);
    view_.Hide(FormId::Form1);
}

void HelpForm::CloseHelp() {
    view_.Hide(FormId::Form2);
    view_.Show(FormId::Form1);
}

}  // namespace qv

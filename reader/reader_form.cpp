/*
 * Steps PageNumber through the page table and applies the entry found; both paging handlers end in
 * ShowNextPage, and InitReaderState must run first because pages are applied with LineBreak.
 */
#include "reader/reader_form.h"

#include "reader/page_table.h"

namespace qv {

void ReaderForm::InitReaderState() {
    LineBreak = Chr(10) + Chr(13);
    SceneryIndex = 1;
    TextColourState = 0;
}

void ReaderForm::ShowNextPage() {
    PageNumber = PageNumber + 1;
    if (const PageEntry* entry = FindPageEntry(PageNumber)) {
        ApplyPageEntry(*entry, LineBreak, view_);
    }
}

void ReaderForm::ShowPreviousPage() {
    // Two back, because ShowNextPage adds one: 5 becomes 3, then 4.
    PageNumber = PageNumber - 2;
    if (PageNumber < -1) {
        PageNumber = -1;
    }
    view_.SetLabelText(TextLabel::Label3, "");
    view_.SetLabelText(TextLabel::Label1, "");
    ShowNextPage();
}

void ReaderForm::ResetBook() {
    PageNumber = 0;
    view_.SetLabelText(TextLabel::Label1, "");
    view_.SetLabelText(TextLabel::Label3, "");
}

void ReaderForm::QuitReader() {
    view_.EndProgram();
}

}  // namespace qv

#pragma once

#include "reader/view.h"

namespace qv {

// The help window's handler; the reader's "Help" handler is ReaderForm::OpenHelp.
class HelpForm {
  public:
    explicit HelpForm(View& view) : view_(view) {}

    void CloseHelp();  // "Exit"

  private:
    View& view_;
};

}  // namespace qv

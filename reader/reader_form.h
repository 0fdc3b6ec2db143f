#pragma once

#include "reader/loose_value.h"
#include "reader/view.h"

namespace qv {

// The reader window's state and the handlers of its load event and buttons. The state lives as long as the
// window; the handlers act on the screen only through the view.
class ReaderForm {
  public:
    explicit ReaderForm(View& view) : view_(view) {}

    // Load of the window, once, before it is first shown.
    void InitReaderState();

    void ShowNextPage();      // ">"
    void ShowPreviousPage();  // "<"
    void ResetBook();         // "Reset"
    void QuitReader();        // "Quit"
    void NextScenery();       // the first small button
    void ToggleTextColour();  // the second small button
    void OpenHelp();          // "Help"

    LooseValue PageNumber;
    LooseValue LineBreak;
    LooseValue SceneryIndex;
    LooseValue TextColourState;

  private:
    View& view_;
};

}  // namespace qv

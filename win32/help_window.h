#pragma once

#include <windows.h>

#include <span>
#include <string_view>

#include "help/help_switch.h"
#include "win32/form_window.h"

namespace qv::win32 {

// The help window: the help document in a rich-text box, and "Exit" under it.
class HelpWindow final : public FormWindow {
  public:
    HelpWindow() = default;
    ~HelpWindow() override;

    // Creates the window hidden, with the document (RTF) streamed into its box.
    bool Create(HelpForm& help, std::string_view document, HICON bigIcon, HICON smallIcon);

  private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    void OnCommand(int id, HWND control, UINT code);
    void OnNextControl(WPARAM wParam, LPARAM lParam);
    void CreateBox(std::string_view document);

    HelpForm* help_ = nullptr;
    HFONT defaultFont_ = nullptr;
    HWND box_ = nullptr;
    HWND exit_ = nullptr;
};

}  // namespace qv::win32

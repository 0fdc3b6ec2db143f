#pragma once

#include <cstdint>
#include <string_view>

namespace qv {

// The controls and windows the book's logic acts on, named as the window designer named them.
enum class TextLabel { Label1, Label3 };
enum class Picture { Image1, Image2, Image3, Image4, Image5, Image6 };
enum class ClipSlotId { mkSound1, mkSound2, mkSound3, mkSound4, mkSound5, mkSound6, mkSound7 };
enum class FormId { Form1, Form2 };

inline constexpr int kPictureCount = 6;
inline constexpr int kClipSlotCount = 7;

// red + 256 * green + 65536 * blue, the highest byte 0.
using Colour = std::uint32_t;
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;

// Everything the book's logic does to the screen goes through these operations. Each acts at once and reports
// nothing; the window shows the change when it next repaints.
class View {
  public:
    virtual ~View() = default;
    virtual void SetLabelText(TextLabel label, std::string_view text) = 0;
    virtual void SetLabelColour(TextLabel label, Colour colour) = 0;
    virtual void SetPictureVisible(Picture picture, bool visible) = 0;
    virtual void Play(ClipSlotId slot) = 0;
    virtual void Show(FormId form) = 0;
    virtual void Hide(FormId form) = 0;
    // Ends the program; the real one does not return.
    virtual void EndProgram() = 0;
};

}  // namespace qv

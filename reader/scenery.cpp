#include "reader/reader_form.h"

namespace qv {

namespace {

struct SceneryChange {
    int index;
    Picture picture;
    bool visible;
};

// Each step shows the new picture before it hides the old one, so the window's background never shows.
// clang-format off
constexpr SceneryChange kSceneryChanges[] = {
    {1, Picture::Image1, true}, {1, Picture::Image6, false},
    {2, Picture::Image2, true}, {2, Picture::Image1, false},
    {3, Picture::Image3, true}, {3, Picture::Image2, false},
    {4, Picture::Image4, true}, {4, Picture::Image3, false},
    {5, Picture::Image5, true}, {5, Picture::Image4, false},
    {6, Picture::Image6, true}, {6, Picture::Image5, false},
};
// clang-format on
static_assert(std::size(kSceneryChanges) == 2 * kPictureCount);

}  // namespace

void ReaderForm::NextScenery() {
    if (SceneryIndex == 6) {
        SceneryIndex = 0;
    }
    SceneryIndex = SceneryIndex + 1;
    for (const SceneryChange& change : kSceneryChanges) {
        if (SceneryIndex == change.index) {
            view_.SetPictureVisible(change.picture, change.visible);
        }
    }
}

}  // namespace qv

// ScrollSnapRect's page icons: one image per page under pageSelectionIcons, the current one
// showing selectedPage and the others unselectedPage.
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/graphic.h"
#include "widgets/scroll_snap_rect.h"

void ScrollSnapRect::InitPageSelection() {
  _showPageSelection = unselectedPage != nullptr && selectedPage != nullptr;
  if (!_showPageSelection) return;
  // Equal counts keep child(i) in range in the loop below; a missing icon parent takes the same
  // exit.
  if (!pageSelectionIcons || static_cast<int>(pageSelectionIcons->childCount()) != _pageCount) {
    engine::Log("Different count of pages and selection icons - will not show page selection");
    _showPageSelection = false;
    return;
  }
  // -1 means no icon is lit, so the first SetPageSelection has nothing to unlight and even page 0
  // counts as a change.
  _previousPageSelectionIndex = -1;
  _pageSelectionImages.clear();
  for (int i = 0; i < _pageCount; ++i) {
    auto* image = pageSelectionIcons->child(i)->GetComponent<engine::Image>();
    if (!image)
      engine::Log("Page selection icon at position " + std::to_string(i) +
                  " is missing Image component");
    // A null is stored too, so that index i stays page i; show skips it later.
    _pageSelectionImages.push_back(image);
  }
}

void ScrollSnapRect::SetPageSelection(int aPageIndex) {
  if (aPageIndex == _previousPageSelectionIndex || !_showPageSelection) return;
  // With 4 icons, -1 and 4 stop here and the lit icon stays as it was.
  if (aPageIndex < 0 || aPageIndex >= static_cast<int>(_pageSelectionImages.size())) return;
  auto show = [](engine::Image* icon, const std::shared_ptr<engine::SpriteImage>& sprite) {
    if (!icon) return;
    icon->sprite = sprite;
    icon->SetNativeSize();
  };
  // Going from page 1 to 2, icon 1 gets unselectedPage, icon 2 gets selectedPage, then 2 is
  // remembered.
  if (_previousPageSelectionIndex >= 0)
    show(_pageSelectionImages[_previousPageSelectionIndex], unselectedPage);
  show(_pageSelectionImages[aPageIndex], selectedPage);
  _previousPageSelectionIndex = aPageIndex;
}

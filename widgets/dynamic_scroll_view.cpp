// DynamicScrollView: rebuilding the list, sizing its content and the slide to the bottom.
#include "widgets/dynamic_scroll_view.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

// Fills the grid with numbered copies of the template and keeps the content's height in step with
// their count. A rebuild clears, creates and then measures, in that order, because the height
// comes from counting the grid's children. AddNewElement appends one copy, measures again and
// starts a frame task that slides to the bottom; scrolling_ holds that task's id so that the next
// call can stop it.
void DynamicScrollView::OnEnable() {
  InitializeList();
}

void DynamicScrollView::InitializeList() {
  ClearOldElement();
  for (int k = 1; k <= noOfItems; ++k) InitializeNewItem(std::to_string(k));
  SetContentHeight();
}

void DynamicScrollView::ClearOldElement() {
  if (!gridLayout) return;
  for (engine::SceneObject* child : gridLayout->object().children()) {
    // Hidden at once, so neither the count nor the layout sees it before it is destroyed.
    child->SetActive(false);
    scene().Destroy(child);
  }
}

int DynamicScrollView::ItemCount() const {
  if (!gridLayout) return 0;
  const auto children = gridLayout->object().children();
  // Old children may still be listed while they wait for destruction; rebuilding 5 items over 5
  // old ones must count 5, not 10.
  return static_cast<int>(std::count_if(children.begin(), children.end(),
                                        [](auto* c) { return !c->destroyPending(); }));
}

void DynamicScrollView::InitializeNewItem(const std::string& name) {
  if (!item || !gridLayout) return;
  engine::SceneObject* copy = scene().Instantiate(*item);
  copy->SetName(name);
  copy->SetParent(&gridLayout->object(), true);
  copy->SetLocalScale({1, 1, 1});
  copy->SetActive(true);
}

void DynamicScrollView::SetContentHeight() {
  if (!gridLayout || !scrollContent) return;
  const int n = ItemCount();
  // n cells have n - 1 gaps between them: 3 cells of 100 with a spacing of 10 need 320.
  const float c = gridLayout->cellSize.y, g = gridLayout->spacing.y;
  // No items: no height (rather than minus one spacing).
  scrollContent->SetSizeDelta({400, n > 0 ? c * n + g * (n - 1) : 0});
}

void DynamicScrollView::AddNewElement() {
  InitializeNewItem(std::to_string(ItemCount() + 1));
  SetContentHeight();
  if (!scrollRect) return;
  // Two slides at once would both write the scroll position every frame.
  if (scrolling_) StopTask(scrolling_);
  scrolling_ = StartTask(MoveTowardsTarget(0.2f, scrollRect->verticalNormalizedPosition(), 0));
}

engine::FrameTask DynamicScrollView::MoveTowardsTarget(float time, float from, float target) {
  float i = 0;
  // Progress per second: 0.2 s gives 5, so a frame of 0.02 s adds 0.1 and the slide takes about
  // ten frames.
  const float rate = time > 0 ? 1 / time : 1e9f;
  for (bool first = true; first || i < 1; first = false) {
    i += rate * engine::Time::deltaTime;
    scrollRect->SetVerticalNormalizedPosition(from + (target - from) * std::clamp(i, 0.f, 1.f));
    co_await engine::NextFrame{};
  }
  // The wait after the last step puts this in a later frame, after AddNewElement has stored the id
  // it clears.
  scrolling_ = 0;
}

void DynamicScrollView::Reflect(engine::FieldVisitor& v) {
  v.Field("noOfItems", noOfItems);
  v.Ref("item", item);
  v.Ref("gridLayout", gridLayout);
  v.Ref("scrollContent", scrollContent);
  v.Ref("scrollRect", scrollRect);
}

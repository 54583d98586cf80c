// ScrollSnap2's element operations: add and remove at either end, jump to an index, and the
// wrap that moves the far element over after a snap past an end.
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "widgets/scroll_snap2.h"

void ScrollSnap2::MoveToIndex(int newCellIndex) {
  if (!content) return;
  if (newCellIndex >= 0 && newCellIndex <= CalculateMaxIndex()) {
    actualIndex += newCellIndex - cellIndex;
    cellIndex = newCellIndex;
  }
  // Out of range: the list stays, reports the index it keeps and re-aligns on it.
  onRelease.Invoke(cellIndex);
  content->SetAnchoredPosition(CalculateTargetPoisition(cellIndex));
}

void ScrollSnap2::Adopt(engine::SceneObject* element) {
  if (!element->GetComponent<engine::LayoutElement>())
    element->AddComponent<engine::LayoutElement>();
  element->SetParent(&content->object(), false);
}

void ScrollSnap2::PushLayoutElement(engine::SceneObject* element) {
  if (!content || !element) return;
  Adopt(element);
  SetContentSize(LayoutElementCount());
}

void ScrollSnap2::UnshiftLayoutElement(engine::SceneObject* element) {
  if (!content || !element) return;
  cellIndex += 1;
  Adopt(element);
  element->SetAsFirstSibling();
  SetContentSize(LayoutElementCount());
  content->SetAnchoredPosition(content->anchoredPosition() - engine::Vec2{cellSize.x, 0});
}

void ScrollSnap2::PopLayoutElement() {
  if (!content) return;
  const std::vector<engine::SceneObject*> elements = LayoutElements();
  if (elements.empty()) return;
  const int maxIndex = CalculateMaxIndex();
  scene().Destroy(elements.back());
  SetContentSize(static_cast<int>(elements.size()) - 1);
  if (cellIndex == maxIndex) cellIndex -= 1;
}

void ScrollSnap2::ShiftLayoutElement() {
  if (!content) return;
  const std::vector<engine::SceneObject*> elements = LayoutElements();
  if (elements.empty()) return;
  scene().Destroy(elements.front());
  SetContentSize(static_cast<int>(elements.size()) - 1);
  cellIndex -= 1;
  content->SetAnchoredPosition(content->anchoredPosition() + engine::Vec2{cellSize.x, 0});
}

void ScrollSnap2::WrapElementAround() {
  const int maxIndex = CalculateMaxIndex();
  auto wrapOnce = [&] {
    const std::vector<engine::SceneObject*> elements = LayoutElements();
    if (elements.empty()) return false;
    if (cellIndex <= 0) {
      elements.back()->SetAsFirstSibling();
      cellIndex += 1;
      content->SetAnchoredPosition(content->anchoredPosition() - engine::Vec2{cellSize.x, 0});
    } else if (cellIndex >= maxIndex) {
      elements.front()->SetAsLastSibling();
      cellIndex -= 1;
      content->SetAnchoredPosition(content->anchoredPosition() + engine::Vec2{cellSize.x, 0});
    } else {
      return false;
    }
    return true;
  };
  // One element per cell a snap went past an end, so a flick over several cells still lands on
  // elements rather than on empty space.
  if (!wrapOnce()) return;
  while ((cellIndex < 0 || cellIndex > maxIndex) && wrapOnce()) {
  }
}

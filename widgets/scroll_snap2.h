// ScrollSnap2: a horizontal scroll view paged by whole cells of its content's grid. A drag that
// is fast enough, or displaced far enough, advances by one or more cells in its direction,
// otherwise the list springs back; the move is a linear slide over lerpTimeMilliSeconds of the
// clock. With wrapAround the list is endless: after a snap past either end the far element
// moves over. Elements can be added and removed at either end, and the list can jump or snap
// to an index. Needs on its object a ScrollRect (content with a GridLayoutGroup, each element
// with a LayoutElement) and a CanvasGroup, whose raycasts are off while a snap runs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/vec.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/ui_event.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class ScrollRect;
}  // namespace engine

class ScrollSnap2 : public engine::Cloneable<ScrollSnap2>,
                    public engine::DragHandler,
                    public engine::EndDragHandler {
public:
  int32_t startingIndex = 0;
  bool wrapAround = false;
  float lerpTimeMilliSeconds = 200;
  float triggerPercent = 5;       // percent of a cell a slow drag must move to change the cell
  float triggerAcceleration = 1;  // pixels per millisecond above which a drag changes the cell
  engine::UiEvent<> onLerpComplete;
  engine::UiEvent<int> onRelease;  // the target index, whenever one is chosen
  int32_t actualIndex = 0;         // keeps counting across wraps
  int32_t cellIndex = 0;           // the cell at the left edge, in the current element order

  // actualIndex modulo the element count, never negative.
  int CurrentIndex() const;

  void SnapToIndex(int newCellIndex);
  void SnapToNext() { SnapToIndex(cellIndex + 1); }
  void SnapToPrev() { SnapToIndex(cellIndex - 1); }
  void MoveToIndex(int newCellIndex);

  // The element (given a LayoutElement if it has none) joins the content at the end or front.
  void PushLayoutElement(engine::SceneObject* element);
  void UnshiftLayoutElement(engine::SceneObject* element);
  // Destroy the last or first element (at the end of the frame).
  void PopLayoutElement();
  void ShiftLayoutElement();

  bool isLerping() const { return isLerping_; }
  int LayoutElementCount() const;
  int CalculateMaxIndex() const;

  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

  void Reflect(engine::FieldVisitor& v) override;

protected:
  void Awake() override;
  void LateUpdate() override;

private:
  void SetContentSize(int elementCount);
  engine::Vec2 CalculateTargetPoisition(int index) const;
  void StartLerping();
  void LerpToElement();
  bool ShouldStopLerping() const;
  void WrapElementAround();
  // The content's elements in order: active children of content with a LayoutElement that are
  // not about to be destroyed.
  std::vector<engine::SceneObject*> LayoutElements() const;
  void Adopt(engine::SceneObject* element);

  engine::ScrollRect* scrollRect = nullptr;
  engine::CanvasGroup* canvasGroup = nullptr;
  engine::RectTransform* content = nullptr;
  engine::Vec2 cellSize{};
  bool indexChangeTriggered = false;
  bool isLerping_ = false;
  double lerpStartedAt = 0;
  engine::Vec2 releasedPosition{};
  engine::Vec2 targetPosition{};
  int wrapListener_ = 0;  // WrapElementAround on onLerpComplete, while a wrapping snap runs
};

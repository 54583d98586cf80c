// DynamicScrollView: fills a vertical scroll view with noOfItems numbered copies of an item
// template, laid out by a grid, rebuilt from scratch each time it is enabled; AddNewElement
// appends one more and scrolls smoothly to the bottom to show it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
}  // namespace engine

class DynamicScrollView : public engine::Cloneable<DynamicScrollView> {
public:
  int32_t noOfItems = 0;
  engine::SceneObject* item = nullptr;             // the item template
  engine::GridLayoutGroup* gridLayout = nullptr;   // its object holds the items
  engine::RectTransform* scrollContent = nullptr;  // resized to fit the items
  engine::ScrollRect* scrollRect = nullptr;        // its vertical position is animated

  // Appends item "n + 1" and slides the list to its bottom over 0.2 s of frame time.
  void AddNewElement();

  void Reflect(engine::FieldVisitor& v) override;

protected:
  void OnEnable() override;

private:
  void InitializeList();
  void ClearOldElement();
  void SetContentHeight();
  void InitializeNewItem(const std::string& name);
  engine::FrameTask MoveTowardsTarget(float time, float from, float target);
  // Children of the grid's object, without those already on their way out.
  int ItemCount() const;

  engine::TaskId scrolling_ = 0;  // the running slide, replaced by the next one
};

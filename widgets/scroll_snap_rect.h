// ScrollSnapRect: turns a scroll view into a row of whole pages (one per child of its content).
// A quick flick moves one page, a slow drag settles on the nearest page, optional next and
// previous buttons step a page; every move plays Slash and slides with an overshoot. Optional
// page icons light the current page.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/anim/value_animation.h"
#include "platform/core/component.h"
#include "platform/core/vec.h"
#include "platform/ui/event_handlers.h"

namespace engine {
class Image;
class RectTransform;
class ScrollRect;
struct SpriteImage;
}  // namespace engine

class ScrollSnapRect : public engine::Cloneable<ScrollSnapRect>,
                       public engine::BeginDragHandler,
                       public engine::DragHandler,
                       public engine::EndDragHandler {
public:
  int32_t startingPage = 0;                   // page whose icon is lit at set-up
  float fastSwipeThresholdTime = 0.3f;        // seconds: a shorter drag may count as a flick
  int32_t fastSwipeThresholdDistance = 100;   // a flick moves the row by more than this
  float decelerationRate = 10;                // kept for the scene; nothing reads it
  engine::SceneObject* prevButton = nullptr;  // optional; its button steps a page back
  engine::SceneObject* nextButton = nullptr;  // optional; its button steps a page forward
  std::shared_ptr<engine::SpriteImage> unselectedPage;
  std::shared_ptr<engine::SpriteImage> selectedPage;
  engine::SceneObject* pageSelectionIcons = nullptr;  // one child icon per page

  // Measures the pages and puts the row on its first page; called after the content is filled.
  void Setup();

  // Read-only views of the state, for tests and dumps.
  int currentPage() const { return _currentPage; }
  int pageCount() const { return _pageCount; }
  const std::vector<engine::Vec2>& pagePositions() const { return _pagePositions; }
  int litPage() const { return _previousPageSelectionIndex; }

  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

  void Reflect(engine::FieldVisitor& v) override;

protected:
  void Update() override;
  // Takes its listeners off the buttons, which may outlive it.
  void OnDestroy() override;

private:
  // A button this row listens to, and its listener. A copy of the row starts unwired: the
  // listener belongs to the original.
  struct Wired {
    engine::ObjectHandle button;
    int listener = 0;
    Wired() = default;
    Wired(engine::SceneObject* b, int id) : button(b), listener(id) {}
    Wired(const Wired&) {}
    Wired& operator=(const Wired&) = default;
  };
  void SetPagePositions();
  void SetPage(int aPageIndex);
  void LerpToPage(int aPageIndex);
  void InitPageSelection();
  void SetPageSelection(int aPageIndex);
  void NextScreen();
  void PreviousScreen();
  int GetNearestPage() const;
  // Adds the buttons' listeners once, however often Setup runs.
  void WireButton(engine::SceneObject* button, Wired& wired, void (ScrollSnapRect::*step)());

  int32_t _fastSwipeThresholdMaxLimit = 0;  // a flick moves the row by less than one page
  engine::ScrollRect* _scrollRectComponent = nullptr;
  engine::RectTransform* _scrollRectRect = nullptr;
  engine::RectTransform* _container = nullptr;
  bool _horizontal = true;
  int32_t _pageCount = 0;
  int32_t _currentPage = 0;
  bool _lerp = false;
  engine::Vec2 _lerpTo{};
  std::vector<engine::Vec2> _pagePositions;
  bool _dragging = false;
  float _timeStamp = 0;
  engine::Vec2 _startPosition{};
  bool _showPageSelection = false;
  int32_t _previousPageSelectionIndex = 0;
  std::vector<engine::Image*> _pageSelectionImages;
  engine::ValueAnimation slide_;  // the running page slide, stopped when another move starts
  Wired next_, prev_;
};

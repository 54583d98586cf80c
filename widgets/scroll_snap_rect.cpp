// ScrollSnapRect: page measuring, moves between pages, and the drag gesture.
#include "widgets/scroll_snap_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_physics.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_animations.h"
#include "sound/sound_manager.h"

using engine::Vec2;

// Caches the components first, because measuring, moving and dragging all go through them. Page
// positions must exist before SetPage and LerpToPage index into them. Calling it again after the
// children change measures the row afresh.
void ScrollSnapRect::Setup() {
  _scrollRectComponent = object().GetComponent<engine::ScrollRect>();
  _scrollRectRect = object().GetComponent<engine::RectTransform>();
  _container = _scrollRectComponent ? _scrollRectComponent->content : nullptr;
  if (!_scrollRectRect || !_container) {
    engine::Log("ScrollSnapRect on " + object().name() + " needs a scroll view with a content");
    // With zero pages, SetPage, LerpToPage and OnEndDrag return early, so none of them indexes an
    // empty position list.
    _pageCount = 0;
    return;
  }
  _pageCount = static_cast<int32_t>(_container->object().childCount());

  // Exactly one enabled axis decides the direction; both or neither falls back to horizontal.
  const bool h = _scrollRectComponent->horizontal, v = _scrollRectComponent->vertical;
  if (h != v) {
    _horizontal = h;
  } else {
    engine::Log("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
    _horizontal = true;
  }
  _lerp = false;
  SetPagePositions();
  // The row jumps to its middle page, index 2 of 5, and the LerpToPage(0) below makes the next
  // Update slide it from there to the first.
  SetPage(_pageCount / 2);
  InitPageSelection();
  SetPageSelection(startingPage);
  WireButton(nextButton, next_, &ScrollSnapRect::NextScreen);
  WireButton(prevButton, prev_, &ScrollSnapRect::PreviousScreen);
  LerpToPage(0);
}

namespace {
engine::Button* ButtonOf(engine::SceneObject* o) {
  return o ? o->GetComponent<engine::Button>() : nullptr;
}
}  // namespace

void ScrollSnapRect::WireButton(engine::SceneObject* button, Wired& wired,
                                void (ScrollSnapRect::*step)()) {
  // Once only, however often Setup runs.
  if (engine::Button* old = ButtonOf(wired.button.get()))
    old->onClick.RemoveListener(wired.listener);
  // Cleared before the new button is looked at, so a missing button leaves no stale listener id
  // behind.
  wired = {};
  engine::Button* b = ButtonOf(button);
  if (!b) return;
  // The listener holds a bare pointer to this row, which is why OnDestroy has to remove it.
  // Wired's copy constructor copies nothing, so the pair is stored by assignment, which does copy
  // both fields.
  wired = Wired(button, b->onClick.AddListener([this, step] { (this->*step)(); }));
}

void ScrollSnapRect::OnDestroy() {
  for (Wired* w : {&next_, &prev_})
    if (engine::Button* b = ButtonOf(w->button.get())) b->onClick.RemoveListener(w->listener);
}

// Lays the pages out around the content's centre and records where the content must stand to show
// each one. With 3 pages 300 wide, the content is 900 wide, the pages sit at x -300, 0 and 300,
// and the stops are 300, 0 and -300. A vertical row runs downwards, so its stops rise in y
// instead.
void ScrollSnapRect::SetPagePositions() {
  const engine::Rect r = _scrollRectRect->rect();
  int width = 0, height = 0, offsetX = 0, offsetY = 0, containerWidth = 0, containerHeight = 0;
  if (_horizontal) {
    width = static_cast<int>(r.width);
    containerWidth = width * _pageCount;
    offsetX = width / 2;
    _fastSwipeThresholdMaxLimit = width;
  } else {
    height = static_cast<int>(r.height);
    containerHeight = height * _pageCount;
    offsetY = height / 2;
    _fastSwipeThresholdMaxLimit = height;
  }
  _container->SetSizeDelta(
      {static_cast<float>(containerWidth), static_cast<float>(containerHeight)});
  _container->SetAnchoredPosition(
      {static_cast<float>(containerWidth / 2), _container->anchoredPosition().y});

  _pagePositions.clear();
  for (int i = 0; i < _pageCount; ++i) {
    auto* page = _container->object().child(i)->GetComponent<engine::RectTransform>();
    Vec2 p;
    if (_horizontal)
      p = {static_cast<float>(i * width - containerWidth / 2 + offsetX),
           _container->anchoredPosition().y};
    else
      p = {0, -static_cast<float>(i * height - containerHeight / 2 + offsetY)};
    if (page) page->SetAnchoredPosition(p);
    // Stored even for a child without a RectTransform, so that an index here stays equal to the
    // child index.
    _pagePositions.push_back({-p.x, -p.y});
  }
}

// Moves at once, without a slide or an icon change. The empty check must come before the clamp,
// whose upper bound would otherwise be -1, below its lower one.
void ScrollSnapRect::SetPage(int aPageIndex) {
  if (_pageCount == 0) return;
  aPageIndex = std::clamp(aPageIndex, 0, _pageCount - 1);
  _container->SetAnchoredPosition(_pagePositions[aPageIndex]);
  _currentPage = aPageIndex;
}

// Only records the target; the next Update starts the slide. The current page changes right away,
// so two quick steps from page 0 aim at page 2, and a step past either end stays on the end page.
void ScrollSnapRect::LerpToPage(int aPageIndex) {
  if (_pageCount == 0) return;
  aPageIndex = std::clamp(aPageIndex, 0, _pageCount - 1);
  _lerpTo = _pagePositions[aPageIndex];
  _lerp = true;
  _currentPage = aPageIndex;
  // The icons follow every move, not only drags, so they never show another page than the row.
  SetPageSelection(aPageIndex);
}

void ScrollSnapRect::NextScreen() {
  LerpToPage(_currentPage + 1);
}

void ScrollSnapRect::PreviousScreen() {
  LerpToPage(_currentPage - 1);
}

int ScrollSnapRect::GetNearestPage() const {
  // The row moves along one axis only, so the pages' stops along it decide.
  const Vec2 at = _container->anchoredPosition();
  std::vector<float> stops;
  stops.reserve(_pagePositions.size());
  for (const Vec2& p : _pagePositions) stops.push_back(_horizontal ? p.x : p.y);
  const int nearest = engine::scroll::NearestPage(stops, _horizontal ? at.x : at.y);
  // A negative result means no stop was found, so the current page is kept.
  return nearest < 0 ? _currentPage : nearest;
}

// Acts once per request: clearing _lerp keeps the sound and the slide from restarting every frame.
// Several requests before one Update give a single slide, to the last target.
void ScrollSnapRect::Update() {
  if (!_lerp || !_container) return;
  SoundManager::Play(SoundManager::Sound::Slash);
  // A slide still running would fight the new one.
  slide_.Stop();
  // Along the row's own axis: a vertical row slides in y.
  slide_ = _horizontal
               ? engine::AnimateAnchoredX(_container, _lerpTo.x, 0.6f, engine::Ease::OutBack)
               : engine::AnimateAnchoredY(_container, _lerpTo.y, 0.6f, engine::Ease::OutBack);
  _lerp = false;
  // Leftover scroll velocity would push the content while the slide is moving it.
  if (_scrollRectComponent) _scrollRectComponent->SetVelocity({});
}

void ScrollSnapRect::OnBeginDrag(engine::PointerEventData&) {
  // Drops a move that was requested but not yet started, which Update would otherwise begin under
  // the finger.
  _lerp = false;
  _dragging = false;
  // The finger takes the row: a slide under way would pull it away.
  slide_.Stop();
}

void ScrollSnapRect::OnDrag(engine::PointerEventData&) {
  if (!_container) return;
  // The first drag event sets the start time and position that OnEndDrag measures from; later ones
  // only refresh the icons.
  if (!_dragging) {
    _dragging = true;
    _timeStamp = static_cast<float>(engine::Time::unscaledTime);
    _startPosition = _container->anchoredPosition();
  } else if (_showPageSelection) {
    SetPageSelection(GetNearestPage());
  }
}

void ScrollSnapRect::OnEndDrag(engine::PointerEventData&) {
  if (!_container || _pageCount == 0) {
    _dragging = false;
    return;
  }
  const Vec2 now = _container->anchoredPosition();
  // Positive means towards a higher page on either axis. Going from x 0 to -150 gives 150, and so
  // does going from y 0 to 150, because horizontal stops fall with the index and vertical ones
  // rise.
  const float d = _horizontal ? _startPosition.x - now.x : -(_startPosition.y - now.y);
  engine::scroll::PageDrag drag;
  drag.page = _currentPage;
  drag.direction = d > 0 ? 1 : -1;
  drag.distance = std::abs(d);
  drag.seconds = static_cast<float>(engine::Time::unscaledTime) - _timeStamp;
  // A flick is quick and shorter than a page, and turns exactly one.
  engine::scroll::FlickRule rule;
  rule.pageSize = static_cast<float>(_fastSwipeThresholdMaxLimit);
  rule.maxSeconds = fastSwipeThresholdTime;
  rule.minDistance = static_cast<float>(fastSwipeThresholdDistance);
  rule.maxDistance = static_cast<float>(_fastSwipeThresholdMaxLimit);
  // Without a flick result the row settles on the nearest page, which may be several pages from
  // the one where the drag began.
  LerpToPage(engine::scroll::FlickPage(drag, rule, _pageCount).value_or(GetNearestPage()));
  _dragging = false;
}

void ScrollSnapRect::Reflect(engine::FieldVisitor& v) {
  v.Field("startingPage", startingPage);
  v.Field("fastSwipeThresholdTime", fastSwipeThresholdTime);
  v.Field("fastSwipeThresholdDistance", fastSwipeThresholdDistance);
  v.Field("decelerationRate", decelerationRate);
  v.Ref("prevButton", prevButton);
  v.Ref("nextButton", nextButton);
  v.Ref("pageSelectionIcons", pageSelectionIcons);
  // Setup overwrites the page count, and the current page too when there are pages, so values
  // loaded into them earlier do not last.
  v.Field("_pageCount", _pageCount);
  v.Field("_currentPage", _currentPage);
  v.Field("_previousPageSelectionIndex", _previousPageSelectionIndex);
}

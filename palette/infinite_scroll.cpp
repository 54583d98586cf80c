// The carousel's life cycle, dragging, endless recycling and snapping.
#include "palette/infinite_scroll.h"

#include <cmath>
#include <vector>

#include "palette/color_info.h"
#include "palette/scroll_content.h"
#include "platform/anim/animations.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_physics.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_animations.h"
#include "sound/sound_manager.h"

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

void InfiniteScroll::OnEnable() {
  // The first enabling comes before Start, which shows the first palette itself.
  if (!scrollRect) return;
  const int d = static_cast<int>(effect);
  // Any value outside the four effects leaves the strip as it is.
  if (d < 0 || d > 3) return;
  Spawn(effect);
  DoAnimationTools(effect);
}

void InfiniteScroll::ShowTool(::Mode toolMode, ::DrawMode drawMode) {
  // Both are stored as well as passed on: OnEnable spawns again from `effect`, and Update applies
  // the snapped swatch to it.
  tool = toolMode;
  effect = drawMode;
  Spawn(drawMode);
  DoAnimationTools(drawMode);
}

void InfiniteScroll::Start() {
  scrollRect = object().GetComponent<engine::ScrollRect>();
  // The strip has no ends, so the scroll rect must not hold the content within bounds or spring it
  // back; Recycle supplies the swatches further along.
  if (scrollRect) scrollRect->movementType = engine::ScrollRect::MovementType::Unrestricted;
  // Swatch sizes are layout units and positions screen pixels: the canvas's scale joins them.
  if (auto* rt = object().GetComponent<engine::RectTransform>(); rt && rt->rect().width > 0)
    OffsetY = rt->worldRect().width / rt->rect().width;
  Spawn(::DrawMode::Default);
  DoAnimationTools(::DrawMode::Default);
}

void InfiniteScroll::OnBeginDrag(engine::PointerEventData& data) {
  // Keeps Update from snapping the strip while the finger still holds it.
  _lerp = false;
  // Every animation of the game stops, the snap and the icon tints among them.
  engine::Animations::StopAll();
  // From where the pointer went down: the drag's first move, in this same frame, then already
  // knows its direction and recycles the right way.
  lastDragPosition = data.pressPosition;
}

void InfiniteScroll::OnDrag(engine::PointerEventData& data) {
  if (scrollcontent && scrollcontent->vertical)
    positiveDrag = data.position.y > lastDragPosition.y;
  else if (scrollcontent && scrollcontent->horizontal)
    positiveDrag = data.position.x > lastDragPosition.x;
  lastDragPosition = data.position;
}

void InfiniteScroll::OnEndDrag(engine::PointerEventData&) {
  // This only permits the snap; Update waits until the strip has slowed down enough.
  _lerp = true;
}

void InfiniteScroll::OnViewScroll() {
  if (!scrollcontent) return;
  if (scrollcontent->vertical)
    HandleVerticalScroll();
  else
    HandleHorizontalScroll();
}

void InfiniteScroll::HandleHorizontalScroll() {
  Recycle(0);
}

void InfiniteScroll::HandleVerticalScroll() {
  Recycle(1);
}

// Moves at most one swatch per call, from the end the strip is being dragged towards to the
// opposite end. It relies on the children being ordered along the axis, lowest coordinate first: a
// positive drag takes the last child and puts it before the first, a negative drag does the
// reverse.
void InfiniteScroll::Recycle(int axis) {
  SceneObject& content = scrollcontent->object();
  const size_t c = content.childCount();
  // With one child the candidate and the anchor would be the same object, and with none c - 1
  // would wrap round.
  if (c < 2) return;
  SceneObject* candidate = content.child(positiveDrag ? c - 1 : 0);
  auto* info = candidate->GetComponent<ColorInfo>();
  if (!info || !ReachedThreshold(*candidate)) return;
  SceneObject* anchor = content.child(positiveDrag ? 0 : c - 1);
  // One slot beyond the anchor: a swatch and a gap, both in screen pixels, so the strip stays
  // closed however the canvas is scaled.
  const float pitch = ((axis == 0 ? scrollcontent->childWidth : scrollcontent->childHeight) +
                       scrollcontent->itemSpacing) *
                      OffsetY;
  Vec3 p = anchor->position();
  (axis == 0 ? p.x : p.y) += positiveDrag ? -pitch : pitch;
  candidate->SetPosition(p);
  const auto id = static_cast<size_t>(info->ID);
  // Stops are indexed by the swatch's ID, not by its place among the children, so the moved swatch
  // must update its own entry or a later snap would aim at its old place. A negative ID turns into
  // a huge index and fails this test.
  if (id < scrollcontent->_pagePositions.size())
    if (auto* rt = candidate->GetComponent<engine::RectTransform>())
      scrollcontent->_pagePositions[id] = rt->anchoredPosition();
  // The child order follows the new order on screen, so the next call again finds the two ends at
  // 0 and c - 1.
  candidate->SetSiblingIndex(positiveDrag ? 0 : static_cast<int>(c - 1));
}

// True once the item's trailing edge has passed the far side by more than the threshold. A
// vertical strip is measured against the whole screen, a horizontal one against the view centred
// on this object. With X = 400, W = 600, T = 50 and half = 50, a swatch moving right qualifies
// beyond x = 800 and one moving left below x = 0.
bool InfiniteScroll::ReachedThreshold(const SceneObject& item) const {
  const float T = outOfBoundsThreshold;
  const float half = scrollcontent->childWidth * 0.5f * OffsetY;
  const Vec3 p = item.position();
  if (scrollcontent->vertical) {
    const float H = static_cast<float>(engine::Screen::height);
    return positiveDrag ? p.y - half > T + H : p.y + half < -T;
  }
  const float X = object().position().x;
  const float W = scrollcontent->width * OffsetY;
  return positiveDrag ? p.x - half > X + W * 0.5f + T : p.x + half < X - W * 0.5f - T;
}

void InfiniteScroll::Update() {
  if (!_lerp || !scrollRect || !scrollcontent) return;
  // Only the horizontal speed counts, whatever the orientation.
  if (!(std::fabs(scrollRect->velocity().x) < snap.VelocityThreshold)) return;
  SoundManager::Play(SoundManager::Sound::SelectColor);
  _currentPage = GetNearestPage();
  scrollcontent->currentPage = _currentPage;
  // Any speed left over would go on moving the content against the snap animation started next.
  scrollRect->SetVelocity({0, 0});
  AnimateContentTo(_currentPage);
  // Cleared so that one release gives one snap, one sound and one selection, not one per frame.
  _lerp = false;
  ApplySelection(effect, Variant::Frame);
}

int InfiniteScroll::GetNearestPage() const {
  if (!scrollcontent || !scrollcontent->contentRect) return _currentPage;
  // The strip moves along its own axis only; the swatches' stops along it decide.
  const bool vertical = scrollcontent->vertical;
  // The content moves opposite to the stop it brings into place: content at -290 means position
  // 290 along the stops, which lies nearer to a stop at 240 than to one at 360.
  const Vec2 p = -scrollcontent->contentRect->anchoredPosition();
  std::vector<float> stops;
  stops.reserve(scrollcontent->_pagePositions.size());
  for (const Vec2& page : scrollcontent->_pagePositions)
    stops.push_back(vertical ? page.y : page.x);
  const int nearest = engine::scroll::NearestPage(stops, vertical ? p.y : p.x);
  // A negative result means no stop was found, and the current page stays.
  return nearest < 0 ? _currentPage : nearest;
}

void InfiniteScroll::AnimateContentTo(int page) {
  if (!scrollcontent || !scrollcontent->contentRect) return;
  const auto& pages = scrollcontent->_pagePositions;
  if (page < 0 || static_cast<size_t>(page) >= pages.size()) return;
  // The stop is negated, the reverse of the conversion in GetNearestPage: a stop at 240 is reached
  // with the content at -240.
  engine::AnimateAnchoredPosition(scrollcontent->contentRect, -pages[page], snap.Duration,
                                  snap.Easing);
}

void InfiniteScroll::Reflect(engine::FieldVisitor& f) {
  f.Field("OffsetY", OffsetY);
  f.Field("outOfBoundsThreshold", outOfBoundsThreshold);
  f.Field("lastDragPosition", lastDragPosition);
  f.Field("positiveDrag", positiveDrag);
  f.Field("OldPenColorid", OldPenColorid);
  f.Field("OldBrushColorid", OldBrushColorid);
  f.Field("OldFutreColorid", OldFutreColorid);
  f.Field("OldBucketColorid", OldBucketColorid);
  f.Field("_currentPage", _currentPage);
  f.Field("_lerp", _lerp);
  onPaintChoice.Reflect(f, "onPaintChoice");
  f.Field("snap.VelocityThreshold", snap.VelocityThreshold);
  f.Field("snap.Duration", snap.Duration);
  f.Ref("ColorsScrollContent", ColorsScrollContent);
  f.Ref("PatterneScrollContent", PatterneScrollContent);
  f.Ref("GlitterScrollContent", GlitterScrollContent);
  f.Ref("AnimationGlitterScrollContent", AnimationGlitterScrollContent);
  f.Ref("scrollcontent", scrollcontent);
  f.Ref("scrollRect", scrollRect);
  f.Ref("ColorTemplate", ColorTemplate);
  f.Ref("ColorAnimationTemplate", ColorAnimationTemplate);
  f.Ref("tools.Futre", tools.Futre);
  f.Ref("tools.Brush", tools.Brush);
  f.Ref("tools.Pen", tools.Pen);
  f.Ref("tools.Bucket", tools.Bucket);
  f.Ref("tools.Patterne", tools.Patterne);
  f.Ref("tools.Glitter", tools.Glitter);
  f.Ref("tools.AnimTools", tools.AnimTools);
}

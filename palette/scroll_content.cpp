/*
 * Turns the children of a palette's content into an evenly spaced, numbered strip. Setup gathers
 * and sizes the swatches, measures the content and the first swatch, then picks the axis from the
 * vertical flag; both axis variants only work out a start and a step for Place. Place depends on
 * those measurements and on rtChildren, so it runs last, and it leaves one page position per
 * swatch.
 */
#include "palette/scroll_content.h"

#include <string>

#include "palette/color_info.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

using engine::RectTransform;
using engine::Vec3;

void ScrollContent::Setup() {
  contentRect = object().GetComponent<RectTransform>();
  rtChildren.clear();
  for (size_t i = 0; i < object().childCount(); ++i) {
    auto* rt = object().child(i)->GetComponent<RectTransform>();
    if (!rt) continue;
    // Sizing comes before measuring: childWidth and childHeight are read from the first swatch and
    // stand for all of them.
    rt->SetSizeDelta(Size);
    rtChildren.push_back(rt);
  }
  const engine::Rect own = contentRect ? contentRect->rect() : engine::Rect{};
  width = own.width - horizontalMargin * 2;
  height = own.height - verticalMargin * 2;
  childWidth = rtChildren.empty() ? 0 : rtChildren[0]->rect().width;
  childHeight = rtChildren.empty() ? 0 : rtChildren[0]->rect().height;
  horizontal = !vertical;
  if (vertical)
    InitializeContentVertical();
  else
    InitializeContentHorizontal();
}

void ScrollContent::InitializeContentHorizontal() {
  // The centre of the leftmost slot, with the content's centre at 0: a long palette reaches
  // past both edges of the view.
  Place(0, -width * 0.5f + childWidth * 0.5f, childWidth + itemSpacing);
}

void ScrollContent::InitializeContentVertical() {
  Place(1, -height * 0.5f + childHeight * 0.5f, childHeight + itemSpacing);
}

void ScrollContent::Place(int axis, float first, float step) {
  _pagePositions.assign(rtChildren.size(), {});
  for (size_t i = 0; i < rtChildren.size(); ++i) {
    RectTransform* rt = rtChildren[i];
    engine::SceneObject& swatch = rt->object();
    Vec3 p = swatch.localPosition();
    // With width 500, childWidth 100 and itemSpacing 20, first is -200 and step 120, so the slots
    // lie at -200, -80, 40 and so on.
    const float along = first + step * static_cast<float>(i);
    if (axis == 0)
      p.x = along;
    else
      p.y = along;
    swatch.SetLocalPosition({p.x, p.y, 0});
    swatch.SetName(std::to_string(i));
    if (auto* info = swatch.GetComponent<ColorInfo>()) {
      info->ID = static_cast<int>(i);
      info->drawMode = drawMode;
    }
    // Read back only after the move, so that the stored page position belongs to the new place.
    _pagePositions[i] = rt->anchoredPosition();
  }
}

void ScrollContent::Reflect(engine::FieldVisitor& v) {
  v.Field("drawMode", drawMode);
  v.Field("currentPage", currentPage);
  v.Field("width", width);
  v.Field("height", height);
  v.Field("childWidth", childWidth);
  v.Field("childHeight", childHeight);
  v.Field("itemSpacing", itemSpacing);
  v.Field("horizontalMargin", horizontalMargin);
  v.Field("verticalMargin", verticalMargin);
  v.Field("horizontal", horizontal);
  v.Field("vertical", vertical);
  v.Field("Size", Size);
  v.Ref("contentRect", contentRect);
}

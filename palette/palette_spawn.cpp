// Which palette shows: Spawn hides the others, builds a palette's swatches the first time it is
// shown and selects a swatch (for plain colours the current tool's own). DoAnimationTools marks
// the active tool's icon. A tool button's announcement (ShowTool) runs both, Spawn first.
#include <algorithm>

#include "palette/color_info.h"
#include "palette/infinite_scroll.h"
#include "palette/scroll_content.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/sprite.h"
#include "platform/ui/animator.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "sound/sound_manager.h"

using Sound = SoundManager::Sound;

namespace {
// The first showing selects this swatch (or the last one of a shorter palette).
constexpr int kFirstSwatch = 6;
}  // namespace

// Switches the strip from one palette to another. ContentOf turns a draw mode into a content;
// Spawn activates it, points scrollcontent and the scroll view at it, and LerpTo then selects a
// swatch and announces its paint. A content that already has children counts as built, so later
// changes to the colour or tile lists do not reach it. `tool` has to be current before Spawn runs,
// because it decides which remembered colour is selected and overwritten.
ScrollContent* InfiniteScroll::ContentOf(::DrawMode drawMode) const {
  switch (drawMode) {
    case ::DrawMode::Default:
      return ColorsScrollContent;
    case ::DrawMode::Glitter:
      return GlitterScrollContent;
    case ::DrawMode::AnimationGlitter:
      return AnimationGlitterScrollContent;
    case ::DrawMode::Pattern:
      return PatterneScrollContent;
  }
  return nullptr;
}

void InfiniteScroll::DisableParent() {
  if (!scrollRect || !scrollRect->viewport) return;
  // The viewport's last two children are not palettes and stay as they are.
  engine::SceneObject& viewport = scrollRect->viewport->object();
  // Written as index + 2 because childCount() - 2 would wrap around to a huge unsigned number for
  // a viewport with fewer than two children.
  for (size_t index = 0; index + 2 < viewport.childCount(); ++index)
    viewport.child(index)->SetActive(false);
}

void InfiniteScroll::FillPalette(ScrollContent& content, ::DrawMode drawMode) {
  engine::SceneObject* swatchTemplate =
      drawMode == ::DrawMode::AnimationGlitter ? ColorAnimationTemplate : ColorTemplate;
  // The content stays empty without a template, so Spawn selects nothing and tries to fill it
  // again at the next showing.
  if (!swatchTemplate) return;
  const bool tiles = drawMode == ::DrawMode::Glitter || drawMode == ::DrawMode::Pattern;
  const auto& images = drawMode == ::DrawMode::Glitter ? m_Glitter : m_Patterne;
  const auto& faces = drawMode == ::DrawMode::Glitter ? m_GlitterFaces : m_PatterneFaces;
  const size_t count = tiles ? images.size() : m_Colors.size();
  for (size_t i = 0; i < count; ++i) {
    engine::SceneObject* swatch = scene().Instantiate(*swatchTemplate, &content.object());
    swatch->SetActive(true);
    auto* image = swatch->GetComponent<engine::Image>();
    // A swatch without an Image still takes its place in the strip, so swatch i keeps matching
    // entry i of its list.
    if (!image) continue;
    if (tiles) {
      // The face list may be shorter than the tile list or have gaps. Only the look changes here:
      // ApplySelection takes the full tile from the tile list by the same index.
      image->sprite = i < faces.size() && faces[i] ? faces[i] : images[i];
      image->color = engine::ColorF::White();
    } else {
      image->color = m_Colors[i];
    }
  }
}

void InfiniteScroll::Spawn(::DrawMode drawMode) {
  if (drawMode == ::DrawMode::Glitter) SoundManager::Play(Sound::GlitterMode);
  if (drawMode == ::DrawMode::AnimationGlitter) SoundManager::Play(Sound::AnimationGlitterMode);
  if (drawMode == ::DrawMode::Pattern) SoundManager::Play(Sound::PatternMode);
  // Hiding comes before activating; the other way round, a chosen palette among those children
  // would be hidden again.
  DisableParent();
  if (ScrollContent* content = ContentOf(drawMode)) {
    content->object().SetActive(true);
    // Must be set before any LerpTo below, which looks up its index in scrollcontent's swatches.
    scrollcontent = content;
    if (scrollRect) scrollRect->content = content->object().GetComponent<engine::RectTransform>();
    if (content->object().childCount() > 0) {
      switch (drawMode) {
        case ::DrawMode::Default: {
          const ::Mode mode = tool;
          switch (mode) {
            case ::Mode::Brush:
              LerpTo(OldBrushColorid, drawMode);
              SoundManager::Play(Sound::BrushMode);
              break;
            case ::Mode::Pen:
              LerpTo(OldPenColorid, drawMode);
              SoundManager::Play(Sound::PenMode);
              break;
            case ::Mode::FloodFill:
              LerpTo(OldBucketColorid, drawMode);
              SoundManager::Play(Sound::FillMode);
              break;
            case ::Mode::Futre:
              LerpTo(OldFutreColorid, drawMode);
              SoundManager::Play(Sound::BrushMode);
              break;
            case ::Mode::Eraser:  // no colour: the strip stays where it is
            case ::Mode::Sticker:
              SoundManager::Play(Sound::BrushMode);
              break;
          }
          break;
        }
        case ::DrawMode::Glitter:
        case ::DrawMode::Pattern:
          // Start and target are the same page here, so LerpTo finds no direction and leaves
          // positiveDrag false.
          _currentPage = content->currentPage;
          LerpTo(_currentPage, drawMode);
          break;
        case ::DrawMode::AnimationGlitter:
          LerpTo(content->currentPage, drawMode);
          break;
      }
    } else {
      FillPalette(*content, drawMode);
      // An empty source has no swatches to lay out or select.
      if (content->object().childCount() > 0) {
        // Setup has to run between filling and selecting, since LerpTo accepts only indices within
        // rtChildren.
        content->Setup();
        _currentPage = 0;
        const int last = static_cast<int>(content->rtChildren.size()) - 1;
        // With 39 colours this selects min(6, 38) = 6, with 4 tiles min(6, 3) = 3. Should no child
        // count as a swatch, last is -1 and LerpTo selects nothing. For plain colours the current
        // tool's remembered index is not read here but replaced by the one selected.
        LerpTo(std::min(kFirstSwatch, last), drawMode);
      }
    }
  }
  if (scrollRect && scrollcontent) {
    scrollRect->vertical = scrollcontent->vertical;
    scrollRect->horizontal = scrollcontent->horizontal;
  }
}

void InfiniteScroll::DoAnimationTools(::DrawMode drawMode) {
  MarkActiveTool(tools, tool, drawMode);
}

void InfiniteScroll::DefaultButton() {
  Spawn(::DrawMode::Default);
  DoAnimationTools(::DrawMode::Default);
}

// Changes neither `tool` nor `effect`: with the bucket as the current tool, both the glitter icon
// and the bucket end up marked.
void InfiniteScroll::GlitterButton() {
  Spawn(::DrawMode::Glitter);
  DoAnimationTools(::DrawMode::Glitter);
}

void InfiniteScroll::GlitterAnimButton() {
  Spawn(::DrawMode::AnimationGlitter);
  DoAnimationTools(::DrawMode::AnimationGlitter);
}

void InfiniteScroll::PatterneButton() {
  Spawn(::DrawMode::Pattern);
  DoAnimationTools(::DrawMode::Pattern);
}

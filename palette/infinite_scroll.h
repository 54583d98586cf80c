// InfiniteScroll: the palette and tool picker of the painting screen. It shows one of four
// palettes (plain colours, glitter, animated glitter, patterns) as an endless strip of swatches
// in a scroll view: while the child drags, a swatch leaving one end moves to the other; after
// release the strip coasts and then snaps to the swatch nearest the centre, which becomes the
// paint. A tap on a swatch selects it directly. Selecting announces the paint (onPaintChoice),
// tints or re-textures the current tool's icon and remembers the colour per tool. The palette
// knows the painter's vocabulary (tools, effects, a choice of paint), never the painter.
// Files: infinite_scroll.cpp (life cycle, dragging, recycling, snapping), palette_selection.cpp
// (LerpTo and what a selection writes), palette_spawn.cpp (which palette shows, the tool
// display), palette_generator.cpp (the colours).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "painter/paint_choice.h"
#include "painter/paint_modes.h"
#include "palette/palette_records.h"
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/single_instance.h"
#include "platform/core/vec.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/ui_event.h"

namespace engine {
class ScrollRect;
class SceneObject;
struct SpriteImage;
}  // namespace engine
class ScrollContent;

// InfiniteScroll::instance is the live palette (SingleInstance).
class InfiniteScroll : public engine::SingleInstance<InfiniteScroll>,
                       public engine::BeginDragHandler,
                       public engine::DragHandler,
                       public engine::EndDragHandler {
public:
  // Each selection's paint, announced for the painter (bound where the scene is built).
  engine::UiEvent<const PaintChoice&> onPaintChoice;
  // Screen pixels per layout unit of the strip, measured before the first frame.
  float OffsetY = 1;
  ScrollContent* ColorsScrollContent = nullptr;
  ScrollContent* PatterneScrollContent = nullptr;
  ScrollContent* GlitterScrollContent = nullptr;
  ScrollContent* AnimationGlitterScrollContent = nullptr;
  ScrollContent* scrollcontent = nullptr;  // the palette shown
  float outOfBoundsThreshold = 0;          // pixels beyond the visible edge before recycling
  engine::ScrollRect* scrollRect = nullptr;
  engine::Vec2 lastDragPosition;
  bool positiveDrag = false;
  int OldPenColorid = 1;
  int OldBrushColorid = 0;
  int OldFutreColorid = 8;
  int OldBucketColorid = 10;
  engine::SceneObject* ColorTemplate = nullptr;
  engine::SceneObject* ColorAnimationTemplate = nullptr;
  std::vector<engine::ColorF> m_Colors;
  std::vector<std::shared_ptr<engine::SpriteImage>> m_Patterne;
  std::vector<std::shared_ptr<engine::SpriteImage>> m_Glitter;
  // What the glitter and pattern swatches show, by index: small round faces of the tiles, so
  // that a palette on screen does not hold every full tile on the GPU (the tile itself is only
  // needed once chosen). A missing face shows the tile.
  std::vector<std::shared_ptr<engine::SpriteImage>> m_PatterneFaces;
  std::vector<std::shared_ptr<engine::SpriteImage>> m_GlitterFaces;
  ::Tools tools;
  ::Snap snap;

  // Bound to the scroll view's value-changed notification.
  void OnViewScroll();
  // Selects swatch `index` of the shown palette with an animated move.
  void LerpTo(int index, ::DrawMode drawMode);

  // The painter's tool and effect as the palette last heard them (the painter's tool buttons
  // announce them, bound where the scene is built); the plain palette remembers a colour per
  // tool and marks the tool's icon.
  ::Mode tool = ::Mode::Brush;
  ::DrawMode effect = ::DrawMode::Default;
  // A tool button was pressed: shows its effect's palette and marks its icon.
  void ShowTool(::Mode toolMode, ::DrawMode drawMode);
  // Shows the palette of an effect and selects a swatch (the tool's own for plain colours).
  void Spawn(::DrawMode drawMode);
  // Marks the active tool's icon.
  void DoAnimationTools(::DrawMode drawMode);
  void DefaultButton();
  void GlitterButton();
  void GlitterAnimButton();
  void PatterneButton();

  // The 39 colours of a fresh generator, for the scene to fill m_Colors with once.
  static std::vector<engine::ColorF> GeneratedColors();
  // "#RRGGBB" of a colour's bytes (alpha ignored).
  static std::string ToRGBHex(engine::ColorF c);

  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

  void Reflect(engine::FieldVisitor& v) override;

protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;

private:
  friend class InfiniteScrollAccess;  // tests reach the private steps through it
  enum class Variant { Tap, Frame };

  void HandleVerticalScroll();
  void HandleHorizontalScroll();
  // Moves the swatch at the trailing end to the leading end along an axis (0 x, 1 y).
  void Recycle(int axis);
  bool ReachedThreshold(const engine::SceneObject& item) const;
  int GetNearestPage() const;
  void ApplySelection(::DrawMode drawMode, Variant variant);
  void AnimateContentTo(int page);
  void DisableParent();
  ScrollContent* ContentOf(::DrawMode drawMode) const;
  void FillPalette(ScrollContent& content, ::DrawMode drawMode);

  void MakeColors();
  engine::ColorF GenerateColor(int i);
  static uint8_t ToByte(float f);

  int _currentPage = 0;
  bool _lerp = false;
  // Palette generator state: hue of the next pair, saturation, brightness of the next colour.
  float h = 0;
  float s = 0.7f;
  float v = 0.95f;
};

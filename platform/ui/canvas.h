// Canvas: the top of a user-interface tree. Its rectangle covers the screen, and its units scale
// with the screen so that a layout made for one reference size fits any screen shape:
//   scaleFactor = min(screen width / referenceWidth, screen height / referenceHeight),
//   screen pixels = canvas units * scaleFactor.
// The reference rectangle thus always fits: a screen narrower than the reference matches its
// width (the canvas grows taller), a wider one its height (the canvas grows wider). With no
// reference width (0) the height alone decides.
// A canvas that turns with the screen swaps the reference's width and height on a screen wider
// than tall: a phone held either way then shows the same units per pixel, so a control keeps
// its size in millimetres and the layout, not the scale, follows the shape (OrientedPlace).
// The canvas object sits at the screen's centre with that scale, so world positions of
// user-interface elements are screen pixels (origin bottom-left).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/vec.h"
#include "platform/ui/ui_tree.h"

namespace engine {

class Canvas : public Cloneable<Canvas> {
public:
  float referenceWidth = 0;      // canvas units that always fit across; 0: height only
  float referenceHeight = 1920;  // canvas units that always fit from bottom to top
  int sortingOrder = 0;          // canvases with a higher order draw over and catch input first
  bool turnsWithScreen = false;  // a landscape screen turns the reference rectangle too

  // Whether the screen is wider than tall: the shape turned canvases and OrientedPlace follow.
  static bool ScreenIsLandscape();

  float scaleFactor() const;
  Vec2 size() const;  // the screen in canvas units
  // A canvas inside another canvas is laid out like any element; only the top one scales.
  bool isRootCanvas() const;
  // Places the canvas object on the screen (centre, scale) for the current screen size.
  void Refresh();

  // Enabled top-level canvases, the frontmost first (higher sortingOrder, then later enabled).
  static std::vector<Canvas*> RootCanvases();
  // The canvas's subtree as the refresh and the renderer walk it, up to date with the scene.
  const UiTree& tree();

  void Reflect(FieldVisitor& v) override;

protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;  // layout after the frame's updates and animations

private:
  UiTree tree_;
};

// Brings every enabled canvas tree up to date: canvas placement, layout groups, and the
// transforms of every element. Raycasts and the renderer call it first.
void RefreshUserInterface();

}  // namespace engine

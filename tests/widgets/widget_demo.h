// A small scene that shows the two stand-alone list widgets at work: a snapping row of six
// numbered cells (ScrollSnap2, three cells in view, with previous and next buttons and a label
// of its current index) above a list that builds numbered items (DynamicScrollView, with an
// add button and a rebuild button). The widget tests load it into the harness; the game's own
// screens use neither, so it is built with the tests, not the game.
#pragma once

namespace engine {
class Scene;
}

struct WidgetDemoOptions {
  bool wrapAround = false;  // the snapping row is endless
  int startingIndex = 0;
  int cells = 6;
  int items = 3;  // noOfItems of the dynamic list
};

// Objects: "SnapList" (the row, with "SnapContent" holding "Cell 0" ... and the buttons
// "SnapPrevButton", "SnapNextButton", the label "SnapIndex"), "DynamicList" (600 x 700, with
// "DynamicContent" holding items "1", "2", ...; the buttons "AddItemButton", "RebuildButton").
// Layout: a 1080-unit-wide canvas (1920 high); cells are 300 x 400, items 400 x 100 with a
// spacing of 10.
void BuildWidgetDemoScene(engine::Scene& scene, const WidgetDemoOptions& options = {});

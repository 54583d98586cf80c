// Redo beside the four-step undo: undone steps come back in order, a new press forgets them,
// Clear and Back forget them, and with redo off an undo keeps nothing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/renderer.h"
#include "tests/painter/painter_fixture.h"

using engine::PixelTexture;
using namespace painter_test;

namespace {

// Thin pen strokes one above the other, one per press: the canvas before the first and after
// each, in order.
std::vector<PixelTexture> PenStrokes(PainterScene& s, int presses, float y0 = 70) {
  s.painter->mode = Mode::Pen;
  s.painter->BrushSize = 2;
  std::vector<PixelTexture> states{s.Canvas()};
  for (int i = 0; i < presses; ++i) {
    s.Drag({70, y0 + 8 * i}, {110, y0 + 8 * i}, 4);
    states.push_back(s.Canvas());
  }
  return states;
}

TEST(PainterRedo, FourUndosThenRedosWalkForwardAgainAndUndoStillWorks) {
  PainterScene s;
  const std::vector<PixelTexture> states = PenStrokes(s, 5);
  for (int i = 0; i < 4; ++i) s.painter->Undo();
  ASSERT_TRUE(SamePixels(s.Canvas(), states[1]));
  for (int redo = 1; redo <= 4; ++redo) {
    s.painter->Redo();
    EXPECT_TRUE(SamePixels(s.Canvas(), states[1 + redo])) << "redo " << redo;
  }
  s.painter->Redo();  // nothing left to redo: the canvas stays
  EXPECT_TRUE(SamePixels(s.Canvas(), states[5]));
  EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 4);
  // The redone steps can be undone again, four deep.
  for (int undo = 1; undo <= 4; ++undo) {
    s.painter->Undo();
    EXPECT_TRUE(SamePixels(s.Canvas(), states[5 - undo])) << "undo " << undo;
  }
}

TEST(PainterRedo, APressClearAndBackForgetWhatCanBeRedone) {
  PainterScene s;
  const std::vector<PixelTexture> states = PenStrokes(s, 2);
  s.painter->Undo();
  ASSERT_EQ(s.painter->RedoHistory.size(), 1u);
  // A press on the canvas, even one that paints nothing, starts a new branch.
  s.Tap(90, 100);
  EXPECT_TRUE(s.painter->RedoHistory.empty());
  const PixelTexture afterTap = s.Canvas();
  s.painter->Redo();
  EXPECT_TRUE(SamePixels(s.Canvas(), afterTap));

  s.painter->Undo();
  ASSERT_FALSE(s.painter->RedoHistory.empty());
  s.painter->Clear();
  EXPECT_TRUE(s.painter->RedoHistory.empty());
  s.painter->Redo();
  EXPECT_TRUE(SamePixels(s.Canvas(), s.art));

  PenStrokes(s, 1);
  s.painter->Undo();
  s.painter->Back();
  EXPECT_TRUE(s.painter->RedoHistory.empty());
}

// The canvas draws through its shimmering material only while animated glitter is on it: a
// redone glitter stroke shimmers again, a redone step without glitter does not.
TEST(PainterRedo, ARedoneGlitterStrokeShimmersAgain) {
  PainterScene s;
  auto* renderer = s.painter->object().GetComponent<engine::MeshRenderer>();
  auto shimmers = [&] {
    s.h->Step();
    return renderer->drawMaterial().name() == "painter_canvas";
  };
  s.painter->GlitterAnimButton();
  s.painter->BrushSize = 6;
  s.Drag({90, 80}, {90, 100}, 6);
  const PixelTexture glittered = s.Canvas();
  ASSERT_TRUE(shimmers());
  s.painter->Undo();
  ASSERT_FALSE(shimmers());
  s.painter->Redo();
  EXPECT_TRUE(SamePixels(s.Canvas(), glittered));
  EXPECT_TRUE(shimmers());

  s.painter->Undo();  // back to the bare page, then a plain stroke over it
  s.painter->PenButton();
  PenStrokes(s, 1);
  s.painter->Undo();
  s.painter->Redo();
  EXPECT_FALSE(shimmers());
}

TEST(PainterRedo, WithRedoOffUndoKeepsNothingAndRedoChangesNothing) {
  PainterScene s;
  s.painter->RedoEnabled = false;
  const std::vector<PixelTexture> states = PenStrokes(s, 2);
  s.painter->Undo();
  EXPECT_TRUE(s.painter->RedoHistory.empty());
  s.painter->Redo();
  EXPECT_TRUE(SamePixels(s.Canvas(), states[1]));
  EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 1);
}

}  // namespace

// The palette per effect and the tool display, driven through the painter's tool buttons.
#include <gtest/gtest.h>

#include <functional>

#include "tests/palette/palette_fixture.h"

using engine::ColorF;
using palette_test::PaletteScene;

namespace {
// Taps swatch id of the palette now on show, then lets the scene settle so that checks see the
// finished selection. The index is not checked here, so id must be below that palette's swatch
// count.
void Select(PaletteScene& p, int id) {
  p.shown().rtChildren[id]->object().GetComponent<ColorInfo>()->Set();
  p.Settle();
}

// One tool button under test: name labels failures through SCOPED_TRACE, and press goes through
// the painter as a user's tap would.
struct Button {
  const char* name;
  std::function<void(Painter&)> press;
};
// The order is part of the contract. The first test's expected icons run parallel to this table,
// and the remembered-index cases refer to entries by number, so a new entry goes at the end or
// those must change too.
const Button kButtons[] = {
    {"brush", [](Painter& p) { p.BrushButton(true); }},
    {"marker", [](Painter& p) { p.BrushButton(false); }},
    {"pen", [](Painter& p) { p.PenButton(); }},
    {"bucket", [](Painter& p) { p.BucketButton(); }},
    {"glitter", [](Painter& p) { p.GlitterButton(); }},
    {"animated glitter", [](Painter& p) { p.GlitterAnimButton(); }},
    {"pattern", [](Painter& p) { p.PatternButton(); }},
};
}  // namespace

// All seven buttons are pressed in one scene, so each press must also put the previous icon back
// to Normal.
TEST(PaletteSpawn, SelectedOnExactlyTheActiveIcon) {
  PaletteScene p;
  p.ui.Frames(1);
  Tools& t = p.scroll->tools;
  // Indexed like kButtons: entry 1, the marker, must light t.Futre. The list named all can have
  // its own order because icons are compared by pointer.
  engine::RawImage* expected[] = {t.Brush,   t.Futre,     t.Pen,     t.Bucket,
                                  t.Glitter, t.AnimTools, t.Patterne};
  engine::RawImage* all[] = {t.Futre, t.Brush, t.Pen, t.Bucket, t.Patterne, t.Glitter, t.AnimTools};
  for (int b = 0; b < 7; ++b) {
    SCOPED_TRACE(kButtons[b].name);
    kButtons[b].press(*p.painter);
    for (engine::RawImage* icon : all) {
      auto* animator = icon->object().GetComponent<engine::Animator>();
      EXPECT_EQ(animator->currentState(), icon == expected[b] ? "Selected" : "Normal")
          << icon->object().name();
    }
  }
}

// The steps build on each other: glitter 3, pattern 2, animated glitter 12, then glitter again
// without a tap. Reordering them changes what the later checks prove.
TEST(PaletteSpawn, WhatEachEffectWrites) {
  PaletteScene p;
  p.ui.Frames(1);
  engine::Material& mat = *p.painter->Mat;
  Tools& t = p.scroll->tools;

  // The glitter swatches wear small faces; the brush still gets the full tile.
  std::vector<std::shared_ptr<engine::SpriteImage>> faces;
  // The faces have to be in place before the first GlitterButton, because a palette is built on
  // its first showing and later only shown again.
  for (int i = 0; i < palette_test::kTiles; ++i) faces.push_back(PaletteScene::Tile("face", {}));
  p.scroll->m_GlitterFaces = faces;
  p.painter->GlitterButton();
  // Fatal on purpose: shown() is read from here on, and the checks below would otherwise look into
  // the wrong palette.
  ASSERT_EQ(p.scroll->scrollcontent, p.scroll->GlitterScrollContent);
  EXPECT_EQ(p.shown().object().childCount(), 8u) << "one swatch per glitter image";
  EXPECT_EQ(p.shown().rtChildren[3]->object().GetComponent<engine::Image>()->sprite, faces[3]);
  EXPECT_EQ(p.page(), 6);
  Select(p, 3);
  EXPECT_EQ(p.painter->PaintColor, ColorF::White());
  EXPECT_EQ(mat.GetFloat("_UsePattern"), 1);
  EXPECT_EQ(mat.GetFloat("_isBrush"), 0);
  // The swatch displays faces[3], yet the material must receive the glitter image itself. Mixing
  // up the two would paint with the small face.
  EXPECT_EQ(mat.GetTexture("_PatternTex"), engine::TextureRef(*p.glitters[3]->texture));
  EXPECT_EQ(t.Glitter->material->GetTexture("_CustomTex"), mat.GetTexture("_PatternTex"));

  p.painter->PatternButton();
  Select(p, 2);
  EXPECT_EQ(mat.GetTexture("_PatternTex"), engine::TextureRef(*p.patterns[2]->texture));
  EXPECT_EQ(t.Patterne->material->GetTexture("_CustomTex"), mat.GetTexture("_PatternTex"));
  EXPECT_EQ(t.Glitter->material->GetTexture("_CustomTex"),
            engine::TextureRef(*p.glitters[3]->texture))
      << "the glitter icon keeps its tile";

  p.painter->GlitterAnimButton();
  // Animated glitter picks from the plain colours, so 12 indexes m_Colors and the pattern switch
  // set by the previous tool must go off again.
  Select(p, 12);
  EXPECT_EQ(p.painter->PaintColor, p.scroll->m_Colors[12]);
  EXPECT_EQ(mat.GetFloat("_UsePattern"), 0);
  EXPECT_EQ(mat.GetFloat("_isBrush"), 0);
  EXPECT_EQ(t.AnimTools->color, p.scroll->m_Colors[12]);
  EXPECT_TRUE(p.painter->AnimationGlitter);

  p.painter->GlitterButton();
  EXPECT_EQ(p.page(), 3) << "shown again: the swatch it was left on, not rebuilt";
  EXPECT_EQ(p.shown().object().childCount(), 8u);
  // Pattern 2 was the last texture written, so finding glitter 3 here shows that reopening the
  // palette applies its selection without a tap.
  EXPECT_EQ(mat.GetTexture("_PatternTex"), engine::TextureRef(*p.glitters[3]->texture));
}

TEST(PaletteSpawn, RememberedIndicesOnlyForPlainColoursAndTheCurrentTool) {
  const struct {
    int button;  // index into kButtons
    // Expected indices after the tap. An untouched scene holds 6, 1, 10 and 8, so each row may
    // differ from that only in the pressed tool's own column, where the tap puts 12.
    int brush, pen, bucket, marker;
  } cases[] = {
      {0, 12, 1, 10, 8},  // brush: first showing set it to 6, the tap to 12
      {2, 6, 12, 10, 8}, {3, 6, 1, 12, 8}, {1, 6, 1, 10, 12},
      {4, 6, 1, 10, 8},  // glitter, animated glitter and pattern remember nothing
      {5, 6, 1, 10, 8},  {6, 6, 1, 10, 8},
  };
  for (auto c : cases) {
    SCOPED_TRACE(kButtons[c.button].name);
    // A fresh scene for each case, or an index remembered by an earlier tool would show up in the
    // later rows.
    PaletteScene p;
    p.ui.Frames(1);
    kButtons[c.button].press(*p.painter);
    p.Settle();
    // The glitter palette has only 8 swatches, so 12 would be out of range there. Buttons 4 and 6
    // tap swatch 4, while 5, animated glitter, shows colours and taps 12 like the plain tools.
    Select(p, c.button >= 4 && c.button != 5 ? 4 : 12);
    const InfiniteScroll& s = *p.scroll;
    EXPECT_EQ(s.OldBrushColorid, c.brush);
    EXPECT_EQ(s.OldPenColorid, c.pen);
    EXPECT_EQ(s.OldBucketColorid, c.bucket);
    EXPECT_EQ(s.OldFutreColorid, c.marker);
  }
}

TEST(PaletteSpawn, EachToolGetsItsOwnColourBack) {
  PaletteScene p;
  p.ui.Frames(1);
  const auto& colors = p.scroll->m_Colors;
  p.painter->BrushButton(true);
  Select(p, 2);
  p.painter->PenButton();
  EXPECT_EQ(p.page(), 1) << "the pen's default";
  Select(p, 5);
  // This detour turns the paint white and the pattern switch on, so the brush checks that follow
  // cannot pass on leftover values.
  p.painter->GlitterButton();
  EXPECT_EQ(p.painter->PaintColor, ColorF::White());
  p.painter->BrushButton(true);
  EXPECT_EQ(p.painter->PaintColor, colors[2]);
  EXPECT_EQ(p.painter->Mat->GetFloat("_isBrush"), 1);
  EXPECT_EQ(p.painter->Mat->GetFloat("_UsePattern"), 0);
  p.painter->PenButton();
  EXPECT_EQ(p.painter->PaintColor, colors[5]);
  EXPECT_EQ(p.painter->Mat->GetFloat("_isBrush"), 0);
  // No bucket swatch has been tapped in this scene, so its colour must come from the starting
  // index 10 and not from the pen's 5.
  p.painter->BucketButton();
  EXPECT_EQ(p.painter->PaintColor, colors[10]) << "the bucket's default";
  EXPECT_EQ(p.painter->BrushSize, 5) << "the bucket keeps the pen's radius";
}

TEST(PaletteSpawn, BadIndicesAndEffectsChangeNothing) {
  PaletteScene p;
  p.ui.Frames(1);
  const ColorF before = p.painter->PaintColor;
  // One index past the end and one below zero. Both must be dropped before they reach the colours
  // or the page positions.
  p.scroll->LerpTo(100, ::DrawMode::Default);
  p.scroll->LerpTo(-1, ::DrawMode::Default);
  EXPECT_EQ(p.page(), 6);
  EXPECT_EQ(p.painter->PaintColor, before);
  // An edition with fewer glitters than the first selection needs: the last one is chosen.
  p.scroll->m_Glitter.resize(3);
  p.painter->GlitterButton();
  // The first glitter selection is normally 6. With three glitters the last valid index is 2, so 6
  // is brought down to 2.
  EXPECT_EQ(p.page(), 2);
  EXPECT_EQ(p.painter->Mat->GetTexture("_PatternTex"), engine::TextureRef(*p.glitters[2]->texture));
  // Not an effect: every palette is hidden and nothing is selected.
  p.scroll->Spawn(static_cast<::DrawMode>(7));
  p.scroll->DoAnimationTools(static_cast<::DrawMode>(7));
  for (ScrollContent* c : {p.scroll->ColorsScrollContent, p.scroll->GlitterScrollContent})
    EXPECT_FALSE(c->object().activeSelf());
  EXPECT_TRUE(p.scroll->scrollRect->viewport->object().FindChild("Ring")->activeSelf())
      << "the viewport's last two children stay";
}

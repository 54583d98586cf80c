// Text: a label drawn from a font's glyph atlas pages, in the graphic's colour, with a size in
// canvas units, an alignment inside its rectangle and optional word wrapping at its width.
// Glyphs are baked near the size they cover on screen (the next step up, drawn scaled down to
// it), so text stays sharp at any scale.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"

namespace engine {

class Font;

class Text : public Cloneable<Text, Graphic> {
public:
  std::string text;
  float fontSize = 40;  // canvas units of the line's pixel height
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // break lines at spaces to fit the width
  float lineSpacing = 1;
  std::shared_ptr<Font> font;  // nullptr: Font::Default()

  Text() { raycastTarget = false; }

  // The lines as laid out for the current rectangle and scale.
  std::vector<std::string> Lines() const;
  // The line's pixel height on screen at the current scale (before any clamping to what the
  // font bakes).
  float ScreenPixelHeight() const { return fontSize * PixelsPerUnit(); }
  void CollectQuads(std::vector<UiQuad>& out, float alpha) const override;
  void Reflect(FieldVisitor& v) override;

private:
  struct Line {
    size_t begin, end;  // code points [begin, end)
    float width;        // pixels
  };
  // The atlas height glyphs come from, and the factor from its pixels to screen pixels.
  struct GlyphSize {
    int baked;
    float scale;
  };
  Font* ResolveFont() const;
  float PixelsPerUnit() const;
  GlyphSize SizeOnScreen(float ppu) const;
  std::vector<Line> Layout(Font& f, const std::vector<unsigned>& cps, int pixelHeight,
                           float maxWidth) const;
};

}  // namespace engine

// What the painting screen's two palettes (the carousel strip and the crayon box) share: the
// materials of their interface shaders, the glitter and pattern tiles, and the paint icons on
// the tool buttons, which show each tool's paint and mark the active one.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "palette/palette_records.h"
#include "platform/core/color.h"
#include "platform/core/scene.h"
#include "platform/gfx/material.h"
#include "platform/gfx/sprite.h"
#include "scene/scene_assets.h"

namespace palette_parts {

// The gold of the selection ring and of the active tool's backdrop.
inline constexpr engine::ColorF kSelectedTint{1, 0.82f, 0.3f, 1};

// The paint images' names, in palette order.
extern const char* const kGlitters[8];
extern const char* const kPatterns[8];

// A material of the palette's interface shaders: "ui_masked" (a texture times a second one, for
// the tool icons) or "ui_swatch" (a round swatch with its rim, for the swatches).
std::shared_ptr<engine::Material> Material(const SceneAssets& assets, const char* name);
// The swatch material with its glints on, for animated glitter.
std::shared_ptr<engine::Material> Sparkling(const engine::Material& swatch);
// The paint images "paint/<name><suffix>.png", in order.
std::vector<std::shared_ptr<engine::SpriteImage>> Tiles(SceneAssets& assets,
                                                        std::span<const char* const> names,
                                                        const char* suffix = "");
// The paint part of each of the seven tool buttons under bottomTools: its mask tinted with the
// tool's colour (or textured with the chosen tile), over the tool's art, on a round backdrop
// that turns gold while selected.
Tools ToolIcons(engine::Scene& scene, SceneAssets& assets, engine::SceneObject* bottomTools);

}  // namespace palette_parts

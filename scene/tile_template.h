// The gallery tile template: the inactive object from which the gallery makes one tile per
// picture. Root (SetImage, button) -> frame -> picture, plus the lock and ad icons.
#pragma once

#include "scene/scene_assets.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

// Builds the template under parent, inactive. The parent must not be the grid content: the
// gallery treats any child there as an already built tile.
engine::SceneObject* BuildTileTemplate(engine::Scene& scene, SceneAssets& assets,
                                       engine::SceneObject* parent);

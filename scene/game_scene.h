// Builds the game's one scene from the configuration and the built assets: the home screen and
// gallery under MainParent, the painting, fireworks and glow screens, the panels and the fade
// overlay, every manager component with its scene values, and the buttons' bindings. The
// initial state is the home screen in front, every other screen and panel hidden, the overlay
// opaque (start-up fades it in).
#pragma once

#include "scene/scene_assets.h"

namespace engine {
class Scene;
}

void BuildGameScene(engine::Scene& scene, SceneAssets& assets);

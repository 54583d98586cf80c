// Tells the scripting and dump tools where user-interface objects are: their on-screen
// rectangle (for tap-object), their anchored position and size (for the scene dump) and the
// element a press at a point would go to (for wait-tappable).
#pragma once

namespace engine {

// Registers the providers once; canvases call it when they are enabled.
void RegisterUiScreenRectProviders();

}  // namespace engine

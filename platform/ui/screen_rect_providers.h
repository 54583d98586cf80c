// Tells the scripting and dump tools where user-interface objects are: their on-screen
// rectangle (for tap-object) and their anchored position and size (for the scene dump).
#pragma once

namespace engine {

// Registers both providers once; canvases call it when they are enabled.
void RegisterUiScreenRectProviders();

}  // namespace engine

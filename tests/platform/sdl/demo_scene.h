// A demo scene for the backend's end-to-end test: a sheet (a render target on a quad in the
// middle of the screen) that the pointer draws lines into, so a drag must show up as pixels on
// the frame.
#pragma once

namespace engine {

class Scene;

// Builds the demo: a screen camera ("Main Camera", a light grey background) and one object
// "Sheet" with the drawing component. Its on-screen rectangle is
// registered with ScreenRects while the scene lives, so scripts can tap-object Sheet.
void BuildDemoScene(Scene& scene);

}  // namespace engine

// The quad that covers the whole screen as a camera sees it, for views that show one picture
// over the whole screen (the painting canvas, the fireworks sky) and take rays on it to learn
// which pixel of the picture a finger is on.
#pragma once

namespace engine {

class Camera;
class Mesh;
class SceneObject;

// Rebuilds mesh as the screen's quad just in front of camera (in screen pixels without one):
// corners bottom-left, top-left, top-right, bottom-right with texture coordinates 0..1 from the
// bottom-left, two triangles, normals, bounds and tangents along +x.
void SetScreenQuad(Mesh& mesh, const Camera* camera);

// Gives object a MeshCollider on its MeshFilter's mesh unless it has a collider already, so that
// rays find the quad; a later rebuild of the mesh moves the collider with it.
void EnsureMeshCollider(SceneObject& object);

}  // namespace engine

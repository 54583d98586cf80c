#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/physics.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/screen_quad.h"

namespace engine {
namespace {

// The scene the painter and the fireworks build: a camera at z = -10 looking along +z, sized to
// a 1080 x 1920 screen, and a quad whose corners are the screen corners pushed 0.01 in front
// of the camera's plane, with uvs 0..1 (the quad of the canvas set-up).
class CameraPhysicsTest : public ::testing::Test {
protected:
  Scene scene;
  Camera* camera = nullptr;
  SceneObject* quad = nullptr;

  void SetUp() override {
    // The screen size has to be set before MakeQuad runs, which reads it both directly and through
    // the camera's conversion.
    Screen::width = 1080;
    Screen::height = 1920;
    SceneObject* cam = scene.CreateObject("Main Camera");
    cam->SetPosition({0, 0, -10});
    camera = &cam->AddComponent<Camera>();
    camera->orthographicSize = 8.89f;
    quad = MakeQuad("Quad", 0);
  }

  // Needs the camera to exist. The corners are world points stored as mesh vertices, which matches
  // only because the new object sits at the origin; a later SetPosition therefore shifts the quad
  // by exactly that offset.
  SceneObject* MakeQuad(const char* name, int layer) {
    SceneObject* o = scene.CreateObject(name);
    o->SetLayer(layer);
    auto& filter = o->AddComponent<MeshFilter>();
    Mesh& mesh = *filter.mesh;
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    // Depth is counted from the camera, not from the world origin: 0.01 - (-10) = 10.01, which
    // puts the corners at world z = 0.01.
    float depth = 0.01f - camera->object().position().z;
    for (Vec2 corner : {Vec2{0, 0}, Vec2{0, h}, Vec2{w, h}, Vec2{w, 0}})
      mesh.vertices.push_back(camera->ScreenToWorldPoint({corner.x, corner.y, depth}));
    mesh.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // The two triangles meet on the diagonal from bottom left to top right: the first is the upper
    // left half, the second the lower right. BadTrianglesAreSkipped relies on this split.
    mesh.triangles = {0, 1, 2, 0, 2, 3};
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    mesh.MarkChanged();
    o->AddComponent<MeshCollider>();
    return o;
  }
};

TEST_F(CameraPhysicsTest, ScreenAndWorldConvertBothWays) {
  Vec3 centre = camera->ScreenToWorldPoint({540, 960, 10});
  EXPECT_NEAR(centre.x, 0, 1e-4);
  EXPECT_NEAR(centre.y, 0, 1e-4);
  EXPECT_NEAR(centre.z, 0, 1e-4);
  Vec3 corner = camera->ScreenToWorldPoint({0, 0, 10});
  // Half the view height is 8.89 units, so half the width is 8.89 * 1080 / 1920, about 5.
  EXPECT_NEAR(corner.x, -8.89f * 1080 / 1920, 1e-4);
  EXPECT_NEAR(corner.y, -8.89f, 1e-4);
  Vec3 back = camera->WorldToScreenPoint({1.5f, -2, 3});
  Vec3 again = camera->ScreenToWorldPoint(back);
  EXPECT_NEAR(again.x, 1.5f, 1e-3);
  EXPECT_NEAR(again.y, -2, 1e-3);
  // A screen point's z is its distance from the camera: 3 - (-10) = 13. That is why the point can
  // be converted back without loss.
  EXPECT_NEAR(back.z, 13, 1e-4);
  // A render target gives the camera its own pixel size and aspect.
  RenderTarget rt(100, 50);
  camera->targetTexture = &rt;
  EXPECT_FLOAT_EQ(camera->aspect(), 2);
  EXPECT_NEAR(camera->ScreenToWorldPoint({100, 50, 0}).x, 8.89f * 2, 1e-4);
  // The target is a local that dies with this test body, before the fixture's scene does, so the
  // camera must let go of it here.
  camera->targetTexture = nullptr;
}

TEST_F(CameraPhysicsTest, RayThroughTheScreenCentreHitsTheQuadMiddle) {
  auto hit = Physics::Raycast(camera->ScreenPointToRay(Vec2{540, 960}), 1);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->textureCoord.x, 0.5f, 1e-4);
  EXPECT_NEAR(hit->textureCoord.y, 0.5f, 1e-4);
  EXPECT_NEAR(hit->point.z, 0.01f, 1e-3);  // the quad plane
  // The ray starts on the near plane, so its hit distance is shorter than the 10.01 between camera
  // and quad.
  EXPECT_NEAR(hit->distance, 10.01f - camera->nearClipPlane, 1e-3);
  EXPECT_EQ(hit->collider, quad->GetComponent<MeshCollider>());
  // A corner region: texture coordinates follow the pixel position.
  auto low = Physics::Raycast(camera->ScreenPointToRay(Vec2{108, 1728}), 1);
  ASSERT_TRUE(low);
  // 108 / 1080 = 0.1 and 1728 / 1920 = 0.9, so v grows upwards just as screen y does.
  EXPECT_NEAR(low->textureCoord.x, 0.1f, 1e-4);
  EXPECT_NEAR(low->textureCoord.y, 0.9f, 1e-4);
}

TEST_F(CameraPhysicsTest, RaysBesideTheQuadOrOnOtherLayersMiss) {
  EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay(Vec2{-5, 960}), 1));
  EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay(Vec2{540, 1921}), 1));
  Ray centre = camera->ScreenPointToRay(Vec2{540, 960});
  // The last argument is a bit mask of layers: 1 selects layer 0, where the quad starts, and 1 <<
  // 5 selects layer 5.
  EXPECT_FALSE(Physics::Raycast(centre, 1u << 5));
  quad->SetLayer(5);
  EXPECT_TRUE(Physics::Raycast(centre, 1u << 5));
  EXPECT_FALSE(Physics::Raycast(centre, 1));
  quad->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(centre, Physics::kAllLayers));
  // Switched back on first, so that the next miss can only come from the disabled collider.
  quad->SetActive(true);
  quad->GetComponent<MeshCollider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(centre, Physics::kAllLayers));
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 0})));       // no direction
  EXPECT_FALSE(Physics::Raycast(centre, Physics::kAllLayers, 5.f));  // too short
}

TEST_F(CameraPhysicsTest, NearestColliderWinsAndMovesWithItsObject) {
  SceneObject* front = MakeQuad("Front", 0);
  front->SetPosition({0, 0, -1});
  Ray centre = camera->ScreenPointToRay(Vec2{540, 960});
  auto hit = Physics::Raycast(centre, 1);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, front->GetComponent<MeshCollider>());
  // The vertices' own z of 0.01 plus the object's -1 gives -0.99, one unit nearer to the camera
  // than the back quad.
  EXPECT_NEAR(hit->point.z, -0.99f, 1e-3);
  // Moved aside, its quad no longer covers the centre: the back quad is hit.
  front->SetPosition({20, 0, -1});
  // The quad is about 10 units wide, so after the move it spans roughly x = 15 to 25, well clear
  // of the ray at x = 0.
  hit = Physics::Raycast(centre, 1);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, quad->GetComponent<MeshCollider>());
}

TEST_F(CameraPhysicsTest, BadTrianglesAreSkipped) {
  Mesh& mesh = *quad->GetComponent<MeshFilter>()->mesh;
  mesh.triangles = {0, 1, 99, 0, 2, 3, 1};  // an index out of range, a dangling index
  mesh.MarkChanged();
  // This pixel lies in the upper left half, whose triangle names vertex 99 of 4 and is dropped.
  // The next one lies in the lower right half, which must still be hit.
  EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay(Vec2{100, 1800}), 1));
  EXPECT_TRUE(Physics::Raycast(camera->ScreenPointToRay(Vec2{1000, 100}), 1));
}

TEST_F(CameraPhysicsTest, TheScreenQuadIsTheCanvasQuadAndTakesRays) {
  SceneObject* screen = scene.CreateObject("Screen quad");
  screen->SetLayer(3);
  Mesh& mesh = *screen->AddComponent<MeshFilter>().mesh;
  mesh.SetVertices({{1, 2, 3}});  // whatever it held before is replaced
  SetScreenQuad(mesh, camera);
  const Mesh& reference = *quad->GetComponent<MeshFilter>()->mesh;
  ASSERT_EQ(mesh.vertices.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(mesh.vertices[i], reference.vertices[i]) << i;
    EXPECT_EQ(mesh.uv[i], reference.uv[i]) << i;
    EXPECT_EQ(mesh.normals[i], reference.normals[i]) << i;
    EXPECT_EQ(mesh.tangents[i].x, 1) << i;
    EXPECT_EQ(mesh.tangents[i].w, -1) << i;
  }
  EXPECT_EQ(mesh.triangles, reference.triangles);
  EXPECT_EQ(mesh.bounds().center, reference.bounds().center);
  EXPECT_EQ(mesh.bounds().size, reference.bounds().size);

  // One collider however often it is asked for, and it follows a rebuild of the mesh.
  EnsureMeshCollider(*screen);
  EnsureMeshCollider(*screen);
  EXPECT_EQ(screen->GetComponents<MeshCollider>().size(), 1u);
  auto hit = Physics::Raycast(camera->ScreenPointToRay(Vec2{108, 1728}), 1u << 3);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, screen->GetComponent<MeshCollider>());
  EXPECT_NEAR(hit->textureCoord.x, 0.1f, 1e-4);
  EXPECT_NEAR(hit->textureCoord.y, 0.9f, 1e-4);
  Screen::width = 540;  // the screen shrinks: a rebuilt quad no longer reaches x = 1000
  SetScreenQuad(mesh, camera);
  EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay(Vec2{1000, 960}), 1u << 3));
  EXPECT_TRUE(Physics::Raycast(camera->ScreenPointToRay(Vec2{500, 960}), 1u << 3));

  // Without a camera the quad is in screen pixels.
  SetScreenQuad(mesh, nullptr);
  EXPECT_EQ(mesh.vertices[2], Vec3(540, 1920, 0.01f));
}

TEST(MeshTest, RecalculateHelpers) {
  Mesh m;
  m.vertices = {{0, 0, 0}, {2, 0, 0}, {2, 4, 1}, {0, 4, 1}};
  m.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m.triangles = {0, 1, 2, 0, 2, 3};
  m.RecalculateBounds();
  EXPECT_EQ(m.bounds().center, Vec3(1, 2, 0.5f));
  EXPECT_EQ(m.bounds().size, Vec3(2, 4, 1));
  m.RecalculateNormals();
  ASSERT_EQ(m.normals.size(), 4u);
  // The surface rises 1 in z over 4 in y. The cross product of its edges (2, 0, 0) and (2, 4, 1)
  // is (0, -2, 8), which normalises to the vector below; a dot product of 1 means both point the
  // same way.
  EXPECT_NEAR(Vec3::Dot(m.normals[0], Vec3(0, -0.2425f, 0.9701f)), 1, 1e-3);
  m.RecalculateTangents();
  EXPECT_NEAR(m.tangents[0].x, 1, 1e-4);
  EXPECT_EQ(m.tangents[0].w, 1);
  m.Clear();
  // With no vertices left the bounds must shrink to zero rather than keep the old box.
  m.RecalculateBounds();
  EXPECT_EQ(m.bounds().size, Vec3());
}

}  // namespace
}  // namespace engine

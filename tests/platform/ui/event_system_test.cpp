// Pointer events through the real input path: ray cast order, canvas groups, masks,
// selection, clicks, drags handed to every handler on the pressed object.
#include <gtest/gtest.h>

#include "platform/gfx/camera.h"
#include "platform/gfx/renderer.h"
#include "platform/tools/scene_dump.h"
#include "platform/tools/screen_rects.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace engine;
using engine::test::UiScene;

namespace {
// Screen 1000 x 1000 with a canvas of the same units: canvas (0, 0) is screen (500, 500).
constexpr Vec2 kCentre{500, 500};

Button& MakeButton(UiScene& ui, const char* name, Vec2 at, Vec2 size, int& clicks,
                   SceneObject* parent = nullptr) {
  Image& img = ui.Box(name, at, size, parent);
  auto& b = img.object().AddComponent<Button>();
  b.targetGraphic = &img;
  b.onClick.AddListener([&clicks] { ++clicks; });
  return b;
}

// Counts what the event system hands a component.
struct DragProbe : Cloneable<DragProbe>, BeginDragHandler, DragHandler, EndDragHandler {
  int begins = 0, drags = 0, ends = 0;
  void OnBeginDrag(PointerEventData&) override { ++begins; }
  void OnDrag(PointerEventData&) override { ++drags; }
  void OnEndDrag(PointerEventData&) override { ++ends; }
};
}  // namespace

TEST(EventSystem, TapOnOverlappingPairClicksOnlyTheFront) {
  UiScene ui(1000, 1000, 1000);
  int back = 0, front = 0;
  MakeButton(ui, "Back", {0, 0}, {200, 200}, back);
  Button& f = MakeButton(ui, "Front", {50, 0}, {200, 200}, front);
  ui.Tap(kCentre + Vec2{20, 0});  // inside both
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);
  EXPECT_EQ(ui.events->currentSelectedGameObject(), &f.object());

  // Reordering the siblings puts the other one in front.
  f.object().SetAsFirstSibling();
  ui.Tap(kCentre + Vec2{20, 0});
  EXPECT_EQ(back, 1);
  EXPECT_EQ(front, 1);

  // Only the back one is under this point; an inactive front one is skipped entirely.
  ui.Tap(kCentre + Vec2{-80, 0});
  EXPECT_EQ(back, 2);
  f.object().SetActive(false);
  ui.Tap(kCentre + Vec2{120, 0});  // inside the inactive front one only
  EXPECT_EQ(front, 1);
  EXPECT_EQ(ui.events->currentSelectedGameObject(), nullptr);  // a press on nothing clears it
}

TEST(EventSystem, ClickNeedsPressAndReleaseOnTheSameControl) {
  UiScene ui(1000, 1000, 1000);
  int a = 0, b = 0;
  MakeButton(ui, "A", {-200, 0}, {100, 100}, a);
  Button& bb = MakeButton(ui, "B", {200, 0}, {100, 100}, b);
  ui.events->pixelDragThreshold = 100000;  // no drag: only the release position matters
  ui.Drag(kCentre + Vec2{-200, 0}, kCentre + Vec2{200, 0}, 4);
  EXPECT_EQ(a + b, 0);

  // Not interactable, by its own flag or a group above it: no click, no selection.
  bb.interactable = false;
  ui.Tap(kCentre + Vec2{200, 0});
  EXPECT_EQ(b, 0);
  EXPECT_EQ(ui.events->currentSelectedGameObject(), nullptr);
  bb.interactable = true;
  auto& group = ui.root->AddComponent<CanvasGroup>();
  group.interactable = false;
  group.blocksRaycasts = true;
  ui.Tap(kCentre + Vec2{200, 0});
  EXPECT_EQ(b, 0);
  group.interactable = true;
  ui.Tap(kCentre + Vec2{200, 0});
  EXPECT_EQ(b, 1);
}

TEST(EventSystem, CanvasGroupCatchesOrPassesThePointer) {
  UiScene ui(1000, 1000, 1000);
  int clicks = 0;
  MakeButton(ui, "Button", {0, 0}, {100, 100}, clicks);
  // A full-screen overlay with no graphic of its own, in front of the button.
  RectTransform& overlay = ui.Rect("Overlay", {0, 0}, {1, 1}, {}, {});
  auto& group = overlay.object().AddComponent<CanvasGroup>();
  group.SetAlpha(0);

  group.blocksRaycasts = true;  // even transparent, it catches every press
  for (Vec2 p : {kCentre, Vec2{5, 995}, Vec2{990, 10}}) {
    EXPECT_TRUE(ui.events->IsPointerOverGameObject(p));
  }
  ui.Tap(kCentre);
  EXPECT_EQ(clicks, 0);
  // Scripts that wait for a tap to land see the same: the overlay takes the press.
  EXPECT_EQ(PressTargets::Frontmost(kCentre), &overlay.object());

  group.blocksRaycasts = false;  // lets everything through, including its own children
  EXPECT_EQ(PressTargets::Frontmost(kCentre), ui.scene.FindPath("Canvas/Button"));
  ui.Box("Inside", {300, 300}, {50, 50}, &overlay.object());
  EXPECT_FALSE(ui.events->IsPointerOverGameObject({5, 995}));
  EXPECT_FALSE(ui.events->IsPointerOverGameObject(kCentre + Vec2{300, 300}));
  ui.Tap(kCentre);
  EXPECT_EQ(clicks, 1);

  // Alphas multiply down nested groups.
  group.SetAlpha(0.5f);
  auto& inner = ui.scene.FindPath("Canvas/Overlay/Inside")->AddComponent<CanvasGroup>();
  inner.SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner.object()), 0.25f);
}

TEST(EventSystem, RaycastOrderTargetsAndMasks) {
  UiScene ui(1000, 1000, 1000);
  Image& back = ui.Box("Back", {0, 0}, {400, 400});
  RectTransform& view = ui.Rect("View", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200});
  view.object().AddComponent<RectMask>();
  Image& child = ui.Box("Child", {150, 0}, {200, 100}, &view.object());  // pokes out right
  Image& label = ui.Box("Label", {0, 0}, {50, 50}, &child.object());
  label.raycastTarget = false;

  PointerEventData at;
  at.position = kCentre + Vec2{60, 0};
  std::vector<RaycastResult> hits;
  ui.events->RaycastAll(at, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].object, &child.object());
  EXPECT_EQ(hits[1].object, &back.object());

  // Outside the mask the poking-out part is not hit.
  hits.clear();
  at.position = kCentre + Vec2{150, 0};
  ui.events->RaycastAll(at, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].object, &back.object());

  // A disabled graphic is not hit either.
  back.SetEnabled(false);
  EXPECT_FALSE(ui.events->IsPointerOverGameObject(kCentre + Vec2{150, 0}));
}

TEST(EventSystem, DragGoesToEveryHandlerOnThePressedObject) {
  UiScene ui(1000, 1000, 1000);
  RectTransform& view = ui.Rect("Scroll", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 200});
  view.object().AddComponent<Image>();
  auto& scroll = view.object().AddComponent<ScrollRect>();
  auto& probe = view.object().AddComponent<DragProbe>();
  RectTransform& content =
      ui.Rect("Content", {0, 0.5f}, {0, 0.5f}, {}, {2000, 200}, &view.object(), {0, 0.5f});
  scroll.content = &content;
  scroll.vertical = false;
  scroll.movementType = ScrollRect::MovementType::Unrestricted;
  // A button on the content: dragging across it scrolls instead of clicking it.
  int clicks = 0;
  MakeButton(ui, "Swatch", {-800, 0}, {100, 100}, clicks, &content.object());  // at x -100
  ui.Frames();
  const Vec2 start = content.anchoredPosition();

  const Vec2 press = kCentre + Vec2{-200 + 100, 0};  // over the swatch
  ui.Drag(press, press + Vec2{-150, 0}, 5, /*release=*/false);
  EXPECT_TRUE(scroll.dragging());
  EXPECT_NEAR(content.anchoredPosition().x - start.x, -150, 1e-3);  // follows the finger
  Input::QueueUp(1, press + Vec2{-150, 0});
  ui.Frames();
  EXPECT_EQ(probe.begins, 1);
  EXPECT_EQ(probe.drags, 5);
  EXPECT_EQ(probe.ends, 1);
  EXPECT_FALSE(scroll.dragging());
  EXPECT_EQ(clicks, 0);
  scroll.StopMovement();
  ui.Frames();

  // A movement below the threshold is still a tap (the swatch has moved with the content).
  const Vec2 swatch = kCentre + Vec2{content.anchoredPosition().x - start.x - 100, 0};
  ui.Drag(swatch, swatch + Vec2{3, 0}, 1);
  EXPECT_EQ(probe.begins, 1);
  EXPECT_EQ(clicks, 1);
}

// A button template with references inside itself: the copy's references lead to the copy.
TEST(EventSystem, InstantiatedButtonTemplateClicksItsOwnCopy) {
  UiScene ui(1000, 1000, 1000);
  struct Counter : Cloneable<Counter> {
    int hits = 0;
    void Hit() { ++hits; }
  };
  Image& img = ui.Box("Template", {0, 0}, {100, 100});
  auto& button = img.object().AddComponent<Button>();
  button.targetGraphic = &img;
  auto& counter = img.object().AddComponent<Counter>();
  button.onClick.Bind(&counter, [](Counter& c) { c.Hit(); });
  img.object().SetActive(false);

  SceneObject* copy = ui.scene.Instantiate(img.object(), ui.root);
  copy->SetActive(true);
  copy->GetComponent<RectTransform>()->SetAnchoredPosition({200, 0});
  auto* copied = copy->GetComponent<Button>();
  EXPECT_EQ(copied->targetGraphic, copy->GetComponent<Image>());
  ui.Tap(kCentre + Vec2{200, 0});
  EXPECT_EQ(copy->GetComponent<Counter>()->hits, 1);
  EXPECT_EQ(counter.hits, 0);

  // Run-time listeners are cleared; bindings made with the scene stay.
  int extra = 0;
  copied->onClick.AddListener([&] { ++extra; });
  copied->onClick.RemoveAllListeners();
  ui.Tap(kCentre + Vec2{200, 0});
  EXPECT_EQ(extra, 0);
  EXPECT_EQ(copy->GetComponent<Counter>()->hits, 2);
}

// A control that outlives its bound target: the tap, a copy of the control and a dump of the
// scene all pass over the destroyed target (ASan would see any touch of it) and the rest of
// the control still works.
TEST(EventSystem, ButtonWhoseBoundTargetIsDestroyedCallsNothingOfIt) {
  UiScene ui(1000, 1000, 1000);
  struct Counter : Cloneable<Counter> {
    int hits = 0;
  };
  SceneObject* holder = ui.scene.CreateObject("Holder", ui.root);
  auto& gone = holder->AddComponent<Counter>();
  auto& kept = ui.scene.CreateObject("Kept", ui.root)->AddComponent<Counter>();
  int clicks = 0;
  Button& button = MakeButton(ui, "Button", {0, 0}, {100, 100}, clicks);
  button.onClick.Bind(&gone, [](Counter& c) { ++c.hits; });
  button.onClick.Bind(&kept, [](Counter& c) { ++c.hits; });
  ui.Tap(kCentre);
  ASSERT_EQ(gone.hits, 1);

  ui.scene.Destroy(holder);
  ui.Frames();
  ui.Tap(kCentre);
  EXPECT_EQ(kept.hits, 2);
  EXPECT_EQ(clicks, 2);
  EXPECT_NO_THROW(DumpScene(ui.scene));

  SceneObject* copy = ui.scene.Instantiate(button.object(), ui.root);
  copy->GetComponent<RectTransform>()->SetAnchoredPosition({200, 0});
  ui.Tap(kCentre + Vec2{200, 0});
  EXPECT_EQ(kept.hits, 3);
}

// A canvas painted beneath the interface: a quad over the whole screen on layer 3, seen through
// its own camera, with a button in the middle of the screen.
TEST(EventSystem, PointerTargetTellsTheInterfaceFromTheCanvasBeneathIt) {
  UiScene ui(1000, 1000, 1000);
  int clicks = 0;
  MakeButton(ui, "Button", {0, 0}, {200, 200}, clicks);
  SceneObject* cam = ui.scene.CreateObject("Camera");
  cam->SetPosition({0, 0, -10});
  auto& camera = cam->AddComponent<Camera>();
  SceneObject* quad = ui.scene.CreateObject("Quad");
  quad->SetLayer(3);
  Mesh& mesh = *quad->AddComponent<MeshFilter>().mesh;
  for (Vec2 corner : {Vec2{0, 0}, Vec2{0, 1000}, Vec2{1000, 1000}, Vec2{1000, 0}})
    mesh.vertices.push_back(camera.ScreenToWorldPoint({corner.x, corner.y, 10.01f}));
  mesh.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  mesh.triangles = {0, 1, 2, 0, 2, 3};
  mesh.RecalculateNormals();
  mesh.RecalculateBounds();
  mesh.MarkChanged();
  quad->AddComponent<MeshCollider>();
  ui.Frames();

  struct Case {
    Vec2 screen;
    const Camera* camera;
    uint32_t layers;
    bool overInterface, onCanvas;
  } cases[] = {
      {kCentre, &camera, 1u << 3, true, true},  // the canvas lies under the button too
      {{100, 100}, &camera, 1u << 3, false, true},
      {{100, 100}, &camera, 1u << 0, false, false},  // other layers only
      {{100, 100}, nullptr, 1u << 3, false, false},  // no camera sees the canvas
  };
  for (const Case& c : cases) {
    const PointerTarget target(ui.scene, c.screen, c.camera, c.layers);
    EXPECT_EQ(target.overInterface(), c.overInterface) << c.screen.x << "," << c.layers;
    const std::optional<RaycastHit> hit = target.world();
    EXPECT_EQ(hit.has_value(), c.onCanvas) << c.screen.x << "," << c.layers;
    if (hit) {
      EXPECT_EQ(hit->collider, quad->GetComponent<MeshCollider>());
    }
  }

  // Without an event system nothing counts as interface.
  ui.events->SetEnabled(false);
  EXPECT_FALSE(PointerTarget(ui.scene, kCentre, &camera, 1u << 3).overInterface());
}

// The widget demo scene: ScrollSnap2 and DynamicScrollView on plain coloured elements.
#include "tests/widgets/widget_demo.h"

#include <string>

#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "scene/ui_factory.h"
#include "widgets/dynamic_scroll_view.h"
#include "widgets/scroll_snap2.h"

using engine::ColorF;
using engine::SceneObject;
using engine::Vec2;
using ui::At;
using ui::Stretch;

namespace {
// Shows the snapping row's current index; listens from Start, since the row drops listeners
// it was given before it was created.
class SnapIndexLabel : public engine::Cloneable<SnapIndexLabel> {
public:
  ScrollSnap2* snap = nullptr;
  engine::Text* label = nullptr;

  void Reflect(engine::FieldVisitor& v) override {
    v.Ref("snap", snap);
    v.Ref("label", label);
  }

protected:
  // Show dereferences both pointers unchecked, so a label missing either one stops here: it keeps
  // the text it was built with and adds no listener. The call to Show before the listener is added
  // puts the starting index on screen, since otherwise the label would stay empty until the first
  // snap ends.
  void Start() override {
    if (!snap || !label) return;
    Show();
    snap->onLerpComplete.AddListener([this] { Show(); });
  }

private:
  // Asks the row for its index at the moment of the call, so the text follows the row however the
  // index changed.
  void Show() { label->text = "Index " + std::to_string(snap->CurrentIndex()); }
};

// Writes its object's name (the list numbers its items) into the item's caption.
class ItemCaption : public engine::Cloneable<ItemCaption> {
public:
  engine::Text* caption = nullptr;

  // The pointer is set once, on the template. It is reported as a reference because each built
  // item has to write to its own caption, not the template's.
  void Reflect(engine::FieldVisitor& v) override { v.Ref("caption", caption); }

protected:
  // The name is read once, so an item has to be named before it starts; a later rename leaves the
  // caption as it was. An object named "2" reads "Item 2".
  void Start() override {
    if (caption) caption->text = "Item " + object().name();
  }
};

// SnapRow picks a colour with i % 6, so the length of this table and that 6 must change together.
// A seventh cell (i = 6) takes the first colour again.
const ColorF kCellColors[] = {{0.95f, 0.45f, 0.40f, 1}, {0.98f, 0.75f, 0.35f, 1},
                              {0.55f, 0.80f, 0.45f, 1}, {0.35f, 0.70f, 0.90f, 1},
                              {0.60f, 0.50f, 0.90f, 1}, {0.90f, 0.50f, 0.80f, 1}};

// Returns the button itself so that the caller can chain its onClick binding onto the call.
engine::Button& PlainButton(engine::Scene& scene, const std::string& name, SceneObject* parent,
                            const ui::Place& place, const std::string& caption) {
  engine::Button& b = ui::Button(scene, name, parent, place, nullptr);
  b.targetGraphic->color = ColorF{0.25f, 0.30f, 0.45f, 1};
  ui::Text(scene, "Caption", &b.object(), Stretch(), caption, 56, ColorF::White());
  return b;
}

// Builds from the outside in: the window, the strip of cells inside it, then the snap component
// once the strip is filled and scroll.content is set. The buttons and the label come last because
// they need the finished snap.
void SnapRow(engine::Scene& scene, SceneObject* canvas, const WidgetDemoOptions& o) {
  SceneObject* list = ui::Rect(scene, "SnapList", canvas, At({0.5f, 1}, {0, -200}, {900, 400}));
  auto& scroll = list->AddComponent<engine::ScrollRect>();
  scroll.horizontal = true;
  scroll.vertical = false;
  // The snap moves the row itself: no coasting and no elastic ends to fight it.
  scroll.inertia = false;
  scroll.movementType = engine::ScrollRect::MovementType::Unrestricted;
  list->AddComponent<engine::CanvasGroup>();
  // Clips the strip to the window: 900 units show three cells of 300, and the rest of the strip
  // lies outside.
  list->AddComponent<engine::RectMask>();
  // The frame catches the finger everywhere on the row, between cells too.
  ui::Image(scene, "SnapFrame", list, Stretch(), nullptr, ColorF{1, 1, 1, 0.6f});

  // Anchors and pivot sit on the left edge, so at x = 0 the strip starts flush with the window and
  // extends to the right.
  ui::Place contentPlace;
  contentPlace.anchorMin = {0, 0};
  contentPlace.anchorMax = {0, 1};
  contentPlace.pivot = {0, 0.5f};
  // The width is worked out by hand, so the 300 must match grid.cellSize below. Six cells give
  // 1800, twice the window; zero cells give an empty strip.
  contentPlace.size = {300.f * o.cells, 0};
  SceneObject* content = ui::Rect(scene, "SnapContent", list, contentPlace);
  auto& grid = content->AddComponent<engine::GridLayoutGroup>();
  grid.cellSize = {300, 400};
  grid.constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
  grid.constraintCount = 1;
  scroll.content = content->GetComponent<engine::RectTransform>();
  for (int i = 0; i < o.cells; ++i) {
    engine::Image& cell = ui::Image(scene, "Cell " + std::to_string(i), content,
                                    At({0, 1}, {}, {300, 400}), nullptr, kCellColors[i % 6]);
    cell.object().AddComponent<engine::LayoutElement>();
    ui::Text(scene, "Number", &cell.object(), Stretch(), std::to_string(i), 160);
  }

  auto& snap = list->AddComponent<ScrollSnap2>();
  snap.wrapAround = o.wrapAround;
  snap.startingIndex = o.startingIndex;

  SceneObject* canvasObject = canvas;
  // The buttons and the label hang on the canvas rather than the list, which keeps them out of the
  // mask and still while the row moves.
  PlainButton(scene, "SnapPrevButton", canvasObject, At({0.5f, 1}, {-300, -680}, {260, 140}),
              "Prev")
      .onClick.Bind(&snap, [](ScrollSnap2& s) { s.SnapToPrev(); });
  PlainButton(scene, "SnapNextButton", canvasObject, At({0.5f, 1}, {300, -680}, {260, 140}), "Next")
      .onClick.Bind(&snap, [](ScrollSnap2& s) { s.SnapToNext(); });
  engine::Text& label =
      ui::Text(scene, "SnapIndex", canvasObject, At({0.5f, 1}, {0, -680}, {300, 140}), "", 56);
  // The label was made with empty text; this component fills it in when it starts, by which time
  // both pointers below are set.
  auto& show = label.object().AddComponent<SnapIndexLabel>();
  show.snap = &snap;
  show.label = &label;
}

// Builds only the frame, the empty content and one template. The items themselves come from
// DynamicScrollView, which gets the template, the grid and the count at the end.
void DynamicColumn(engine::Scene& scene, SceneObject* canvas, const WidgetDemoOptions& o) {
  SceneObject* list = ui::Rect(scene, "DynamicList", canvas, At({0.5f, 0}, {0, 260}, {600, 700}));
  ui::Image(scene, "DynamicFrame", list, Stretch(), nullptr, ColorF{1, 1, 1, 0.6f});
  auto& scroll = list->AddComponent<engine::ScrollRect>();
  scroll.horizontal = false;
  scroll.vertical = true;
  SceneObject* viewport = ui::Rect(scene, "DynamicViewport", list, Stretch());
  viewport->AddComponent<engine::RectMask>();
  ui::Place contentPlace;
  // Pinned and pivoted at the top centre, so added height extends downwards and the first item
  // keeps its place. The height starts at 0 because there are no items yet.
  contentPlace.anchorMin = {0.5f, 1};
  contentPlace.anchorMax = {0.5f, 1};
  contentPlace.pivot = {0.5f, 1};
  contentPlace.size = {400, 0};
  SceneObject* content = ui::Rect(scene, "DynamicContent", viewport, contentPlace);
  auto& grid = content->AddComponent<engine::GridLayoutGroup>();
  // n items need 110 n - 10 units: the default three take 320 of the 700 in view, six take 650,
  // and the seventh (760) is the first to need scrolling.
  grid.cellSize = {400, 100};
  grid.spacing = {0, 10};
  grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 1;
  scroll.viewport = viewport->GetComponent<engine::RectTransform>();
  scroll.content = content->GetComponent<engine::RectTransform>();

  // The item template: an inactive bar with a caption.
  engine::Image& item = ui::Image(scene, "DynamicItem", list, At({0.5f, 1}, {}, {400, 100}),
                                  nullptr, ColorF{0.55f, 0.80f, 0.45f, 1});
  item.object().AddComponent<ItemCaption>().caption =
      &ui::Text(scene, "Caption", &item.object(), Stretch(), "", 56);
  // The template is a child of the list, not of the content, so the grid never gives it a row.
  item.object().SetActive(false);

  auto& dynamic = list->AddComponent<DynamicScrollView>();
  dynamic.noOfItems = o.items;
  dynamic.item = &item.object();
  dynamic.gridLayout = &grid;
  dynamic.scrollContent = content->GetComponent<engine::RectTransform>();
  dynamic.scrollRect = &scroll;

  PlainButton(scene, "AddItemButton", canvas, At({0.5f, 0}, {-170, 80}, {320, 140}), "Add")
      .onClick.Bind(&dynamic, [](DynamicScrollView& d) { d.AddNewElement(); });
  // Disabling and enabling the list rebuilds it from scratch.
  PlainButton(scene, "RebuildButton", canvas, At({0.5f, 0}, {170, 80}, {320, 140}), "Rebuild")
      .onClick.Bind(&dynamic, [](DynamicScrollView& d) {
        // Both calls are needed in this order, since enabling a list that is already active would
        // change nothing. The button sits on the canvas, so it stays active while the list is off.
        d.object().SetActive(false);
        d.object().SetActive(true);
      });
}
}  // namespace

void BuildWidgetDemoScene(engine::Scene& scene, const WidgetDemoOptions& options) {
  SceneObject* cam = scene.CreateObject("Main Camera");
  auto& camera = cam->AddComponent<engine::Camera>();
  camera.backgroundColor = ColorF{0.93f, 0.95f, 0.98f, 1};
  scene.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
  SceneObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  // The offsets and sizes in both builders are in units of this 1920-high canvas.
  canvas->AddComponent<engine::Canvas>().referenceHeight = 1920;
  SnapRow(scene, canvas, options);
  DynamicColumn(scene, canvas, options);
  // Laid out now, so that the lists measure their rectangles when they are created.
  canvas->GetComponent<engine::Canvas>()->Refresh();
  // Runs after both builders so that it reaches their objects too; the camera and the event system
  // were given no RectTransform here, hence the check.
  for (SceneObject* o : scene.AllObjects())
    if (auto* r = o->GetComponent<engine::RectTransform>()) r->Sync();
}

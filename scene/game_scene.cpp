#include "scene/game_scene.h"

#include <string>

#include "app/game_manager.h"
#include "app/set_disable_panel.h"
#include "catalogue/image_manager.h"
#include "painter/painter.h"
#include "painter/painter_materials.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/particle_system.h"
#include "platform/gfx/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "scene/line_art_capture.h"
#include "scene/tile_template.h"
#include "scene/ui_factory.h"
#include "sound/sound_manager.h"

using engine::ColorF;
using engine::SceneObject;
using engine::Vec2;
using ui::At;
using ui::Stretch;

namespace {
constexpr float kCorner = 150;  // corner buttons, canvas units

struct Builder {
  engine::Scene& scene;
  SceneAssets& assets;
  GameManager* gm = nullptr;
  Painter* painter = nullptr;

  engine::Button& Button(const std::string& name, SceneObject* parent, const ui::Place& place,
                         const std::string& art) {
    return ui::Button(scene, name, parent, place, assets.Ui(art));
  }

  SceneObject* Canvas(const std::string& name, int order, SceneObject* parent = nullptr) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->AddComponent<engine::RectTransform>();
    auto& c = o->AddComponent<engine::Canvas>();
    c.referenceHeight = assets.config().ReferenceResolution.y;
    c.sortingOrder = order;
    return o;
  }

  // A full-screen panel: a dim backdrop that catches every tap, and its dialog as first child
  // (the panels' animations move child 0).
  SceneObject* Panel(const std::string& name, SceneObject* parent, const ui::Place& dialogPlace) {
    engine::Image& panel =
        ui::Image(scene, name, parent, Stretch(), nullptr, ColorF{0, 0, 0, 0.45f});
    engine::Image& dialog =
        ui::Image(scene, "Dialog", &panel.object(), dialogPlace, assets.Ui("panel_frame"));
    dialog.preserveAspect = false;
    panel.object().SetActive(false);
    return &panel.object();
  }

  void Cameras();
  void Managers();
  SceneObject* Home(SceneObject* canvas);
  void Gallery(SceneObject* mainParent);
  void Panels(SceneObject* canvas);
  void PaintingScreen();
  void OtherScreens();
  void Overlay();
  void DrawEffect();
  void Sounds(SoundManager& sound);
  void Catalogue(ImageManager& images);
};

void Builder::Cameras() {
  // World units are screen pixels, with the world's origin at the screen's centre (the
  // painter builds its quad from the screen's corners around it).
  SceneObject* cam = scene.CreateObject("Main Camera");
  auto& camera = cam->AddComponent<engine::Camera>();
  camera.orthographicSize = engine::Screen::height * 0.5f;
  camera.backgroundColor = ColorF{0.99f, 0.97f, 0.92f, 1};
  camera.cullingMask = 1;
  cam->SetPosition({0, 0, -10});
}

void Builder::Managers() {
  SceneObject* events = scene.CreateObject("EventSystem");
  events->AddComponent<engine::EventSystem>();
  gm = &scene.CreateObject("GameManager")->AddComponent<GameManager>();
  gm->GetEventSystem = events->GetComponent<engine::EventSystem>();
  const GameConfig& c = assets.config();
  gm->UrlPrivacyPolicy = c.UrlPrivacyPolicy;
  gm->UrlNewGame = c.UrlNewGame;
  gm->Notification = c.Notification;
  Catalogue(scene.CreateObject("ImageManager")->AddComponent<ImageManager>());
  Sounds(scene.CreateObject("SoundManager")->AddComponent<SoundManager>());
}

void Builder::Catalogue(ImageManager& images) {
  for (const PictureEntry& p : assets.config().catalogue) {
    ColoringImage record;
    record.OriginImage = assets.Thumbnail(p.Picture);
    record.LoadLineArt = [&assets = assets, path = p.Picture] { return assets.LineArt(path); };
    record.Ads = p.Ads;
    record.URL = p.URL;
    record.Locked = p.Locked;
    images.coloringImage.push_back(std::move(record));
  }
  for (const MoreGameEntry& g : assets.config().moreGames) {
    MoreGame record;
    record.Icon = assets.Picture(g.Icon);
    record.GameName = g.GameName;
    record.GameURL = g.GameURL;
    images.moreGame.push_back(std::move(record));
  }
}

void Builder::Sounds(SoundManager& s) {
  s.globalSound = {assets.Sound("click"), assets.Sound("slash"), assets.Sound("screenshots")};
  for (int i = 0; assets.HasSound("finish_drawing_" + std::to_string(i)); ++i) {
    auto clip = assets.Sound("finish_drawing_" + std::to_string(i));
    if (!clip) continue;
    s.paintSound.FinishDrawing.push_back(clip);
  }
  s.paintSound.OnFill = assets.Sound("fill");
  s.paintSound.OnBrush = assets.Sound("brush");
  s.paintSound.SaveDraw = assets.Sound("save");
  s.paintSound.SelectColor = assets.Sound("select_color");
  s.paintSound.TrashBin = assets.Sound("trash_bin");
  s.paintSound.Undo = assets.Sound("undo");
  s.toolSound = {assets.Sound("pen_mode"),     assets.Sound("fill_mode"),
                 assets.Sound("brush_mode"),   assets.Sound("pattern_mode"),
                 assets.Sound("glitter_mode"), assets.Sound("animated_glitter_mode")};
  for (int i = 0; assets.HasSound("explosion_" + std::to_string(i)); ++i) {
    auto clip = assets.Sound("explosion_" + std::to_string(i));
    if (!clip) continue;
    s.fireWorksSound.Explosion.push_back(clip);
  }
  for (int i = 0; assets.HasSound("rocket_loop_" + std::to_string(i)); ++i) {
    auto clip = assets.Sound("rocket_loop_" + std::to_string(i));
    if (!clip) continue;
    s.fireWorksSound.Mecha.push_back(clip);
  }
  s.BackgroundMusic = assets.Music("music");
}

SceneObject* Builder::Home(SceneObject* canvas) {
  SceneObject* main = ui::Rect(scene, "MainParent", canvas, Stretch());
  gm->MainParent = main;
  gm->MainBackground =
      &ui::Image(scene, "MainBackground", main, Stretch(), assets.Ui("home_background"));
  gm->MainBackground->preserveAspect = false;
  gm->MainBackground->raycastTarget = false;
  engine::Image& effect =
      ui::Image(scene, "BackroundEffect", main, Stretch(), assets.Ui("background_effect"));
  effect.raycastTarget = false;
  effect.preserveAspect = false;
  gm->BackroundEffect = &effect.object();
  engine::Image& logo =
      ui::Image(scene, "Logo", main, At({0.5f, 1}, {0, -200}, {760, 420}), assets.Ui("logo"));
  logo.raycastTarget = false;
  gm->Logo = &logo.object();
  gm->Logo->SetLocalScale({0.9f, 0.9f, 1});

  gm->ModeGameParent =
      ui::Rect(scene, "ModeGameParent", main, At({0.5f, 0.5f}, {0, -120}, {900, 420}));
  gm->DrawButton =
      &Button("DrawButton", gm->ModeGameParent, At({0, 0.5f}, {0, 0}, {420, 420}), "button_draw");
  gm->FireWorksButton = &Button("FireWorksButton", gm->ModeGameParent,
                                At({1, 0.5f}, {0, 0}, {420, 420}), "button_fireworks");

  // Corner buttons rest where the transitions bring them back: x 10, 90, -12 from their anchors.
  gm->RateUsButton =
      &Button("RateUsButton", main, At({0, 1}, {10, -24}, {kCorner, kCorner}), "button_rate");
  gm->SettingsButton =
      &Button("SettingsButton", main, At({0, 0}, {90, 60}, {kCorner, kCorner}), "button_settings");
  gm->MoreGameButton = &Button("MoreGameButton", main, At({1, 1}, {-12, -24}, {kCorner, kCorner}),
                               "button_more_games");
  gm->NewGameButton =
      &Button("NewGameButton", main, At({1, 0}, {-90, 60}, {kCorner, kCorner}), "button_new_game");
  gm->PrivacyPolicyButton =
      &Button("PrivacyPolicyButton", main, At({0.5f, 0}, {0, 60}, {120, 120}), "button_privacy");
  gm->RateUsButton->onClick.Bind(gm, [](GameManager& g) { g.ShowRateUsPanel(true); });
  gm->SettingsButton->onClick.Bind(gm, [](GameManager& g) { g.ShowOption(true); });
  gm->MoreGameButton->onClick.Bind(gm, [](GameManager& g) { g.ShowMoreGame(true); });
  Gallery(main);
  return main;
}

void Builder::Gallery(SceneObject* mainParent) {
  SceneObject* gallery = ui::Rect(scene, "ScrollRectImage", mainParent, Stretch());
  ui::Image(scene, "GalleryBackground", gallery, Stretch(), nullptr, ColorF{1, 0.96f, 0.86f, 1});
  auto& scroll = gallery->AddComponent<engine::ScrollRect>();
  scroll.horizontal = false;
  scroll.vertical = true;
  scroll.movementType = engine::ScrollRect::MovementType::Elastic;
  SceneObject* viewport = ui::Rect(scene, "Viewport", gallery, Stretch(0, 0, 0, 190));
  viewport->AddComponent<engine::RectMask>();
  ui::Place contentPlace;
  contentPlace.anchorMin = {0, 1};
  contentPlace.anchorMax = {1, 1};
  contentPlace.pivot = {0.5f, 1};
  contentPlace.size = {0, 400};
  SceneObject* content = ui::Rect(scene, "Content", viewport, contentPlace);
  auto& grid = content->AddComponent<engine::GridLayoutGroup>();
  const GalleryConfig& g = assets.config().gallery;
  grid.cellSize = g.CellSize;
  grid.spacing = g.Spacing;
  grid.padding = {g.PaddingLeft, g.PaddingRight, g.PaddingTop, g.PaddingBottom};
  grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = g.Columns;
  grid.childAlignment = engine::TextAnchor::UpperCenter;
  scroll.viewport = viewport->GetComponent<engine::RectTransform>();
  scroll.content = content->GetComponent<engine::RectTransform>();
  scroll.decelerationRate = assets.config().snap.DecelerationRate;
  engine::Button& back = Button("GalleryBackButton", gallery,
                                At({0, 1}, {24, -24}, {kCorner, kCorner}), "button_back");
  back.onClick.Bind(gm, [](GameManager& m) { m.BackToMain(); });
  gm->ScrollRectImage = &scroll;
  // Under the gallery, not the content: the gallery builds its tiles while the content is empty.
  gm->ImageTemplate = BuildTileTemplate(scene, assets, gallery);
  gallery->SetActive(false);
}

void Builder::Panels(SceneObject* canvas) {
  // Rate us: the dialog pops in the middle.
  SceneObject* rate = Panel("RateUsPanel", canvas, At({0.5f, 0.5f}, {0, 0}, {860, 760}));
  SceneObject* rateDialog = rate->child(0);
  ui::Image(scene, "Stars", rateDialog, At({0.5f, 0.5f}, {0, 90}, {640, 200}),
            assets.Ui("rate_stars"))
      .raycastTarget = false;
  Button("RateButton", rateDialog, At({0.5f, 0}, {0, 70}, {220, 220}), "button_yes")
      .onClick.Bind(gm, [](GameManager& m) { m.RateUS(); });
  Button("CloseRateUsButton", rateDialog, At({1, 1}, {20, 20}, {130, 130}), "button_close")
      .onClick.Bind(gm, [](GameManager& m) { m.ShowRateUsPanel(false); });
  gm->RateUsPanel = rate;

  // Options: the dialog drops from above (anchored at the top, pivot on its top edge).
  SceneObject* options = Panel("OptionsPanel", canvas, At({0.5f, 1}, {0, -80}, {860, 700}));
  SceneObject* optionsDialog = options->child(0);
  gm->SoundButton =
      &ui::Toggle(scene, "SoundButton", optionsDialog, At({0.3f, 0.5f}, {0, 0}, {240, 240}),
                  assets.Ui("toggle_sound_off"), assets.Ui("toggle_sound_on"));
  gm->MusicButton =
      &ui::Toggle(scene, "MusicButton", optionsDialog, At({0.7f, 0.5f}, {0, 0}, {240, 240}),
                  assets.Ui("toggle_music_off"), assets.Ui("toggle_music_on"));
  // A toggle that is on means muted: its "on" look is the crossed-out icon.
  gm->SoundButton->SetIsOnWithoutNotify(false);
  gm->MusicButton->SetIsOnWithoutNotify(false);
  gm->SoundButton->onValueChanged.Bind(gm, [](GameManager&, bool on) {
    if (SoundManager::instance) SoundManager::instance->SetEffectState(on);
  });
  gm->MusicButton->onValueChanged.Bind(gm, [](GameManager&, bool on) {
    if (SoundManager::instance) SoundManager::instance->SetMusicState(on);
  });
  Button("CloseOptionsButton", optionsDialog, At({1, 1}, {20, 20}, {130, 130}), "button_close")
      .onClick.Bind(gm, [](GameManager& m) { m.ShowOption(false); });
  gm->OptionsPanel = options;

  SceneObject* more = Panel("MoreGamePanel", canvas, At({0.5f, 1}, {0, -80}, {900, 1100}));
  Button("CloseMoreGameButton", more->child(0), At({1, 1}, {20, 20}, {130, 130}), "button_close")
      .onClick.Bind(gm, [](GameManager& m) { m.ShowMoreGame(false); });
  gm->MoreGamePanel = more;

  // Consent and watch-a-video panels: their buttons belong to the ad manager, which binds them.
  SceneObject* consent = Panel("AdSettingsPanel", canvas, At({0.5f, 0.5f}, {0, 0}, {860, 700}));
  Button("ConsentYesButton", consent->child(0), At({0.3f, 0}, {0, 80}, {220, 220}), "button_yes");
  Button("ConsentNoButton", consent->child(0), At({0.7f, 0}, {0, 80}, {220, 220}), "button_no");
  gm->AdSettingsPanel = consent;
  SceneObject* watch = Panel("AdWatchPanel", canvas, At({0.5f, 0.5f}, {0, 0}, {860, 700}));
  gm->WatchVideoButton = &Button("WatchVideoButton", watch->child(0),
                                 At({0.5f, 0.5f}, {0, 0}, {300, 300}), "button_watch");
  Button("CloseWatchButton", watch->child(0), At({1, 1}, {20, 20}, {130, 130}), "button_close")
      .onClick.Bind(gm, [](GameManager& m) {
        if (m.AdWatchPanel) m.AdWatchPanel->SetActive(false);
      });
  gm->AdWatchPanel = watch;
}

void Builder::PaintingScreen() {
  // The screen is a world object holding the canvas quad and its own interface canvas.
  SceneObject* screen = scene.CreateObject("painterPanel");
  gm->painterPanel = screen;
  SceneObject* quad = scene.CreateObject("Painter", screen);
  quad->SetLayer(0);
  quad->AddComponent<engine::MeshFilter>();
  auto& renderer = quad->AddComponent<engine::MeshRenderer>();
  renderer.SetMaterial(CreateCanvasMaterial(assets.assetDir()));

  SceneObject* canvas = Canvas("PainterCanvas", 1, screen);
  SceneObject* area = ui::Rect(scene, "CustomSize", canvas, Stretch(0, 200, 0, 140));
  engine::Image& ground =
      ui::Image(scene, "PaperEdge", canvas, Stretch(), nullptr, ColorF::Clear());
  ground.raycastTarget = false;
  SceneObject* targetObject = ui::Rect(scene, "TargetTex", area, Stretch());
  auto& target = targetObject->AddComponent<engine::RawImage>();
  target.color = ColorF::Clear();  // captured into the line-art target, never shown directly
  target.raycastTarget = false;

  ui::Place topPlace;
  topPlace.anchorMin = {0, 1};
  topPlace.anchorMax = {1, 1};
  topPlace.pivot = {0.5f, 1};
  topPlace.size = {0, 140};
  SceneObject* top = ui::Rect(scene, "TopTools", canvas, topPlace);
  ui::Image(scene, "TopBar", top, Stretch(), nullptr, ColorF{1, 0.93f, 0.75f, 0.95f});
  ui::Place bottomPlace = topPlace;
  bottomPlace.anchorMin = {0, 0};
  bottomPlace.anchorMax = {1, 0};
  bottomPlace.pivot = {0.5f, 0};
  bottomPlace.size = {0, 200};
  SceneObject* bottom = ui::Rect(scene, "BottomTools", canvas, bottomPlace);
  ui::Image(scene, "BottomBar", bottom, Stretch(), nullptr, ColorF{1, 0.93f, 0.75f, 0.95f});

  painter = &quad->AddComponent<Painter>();
  const PainterConfig& pc = assets.config().painter;
  painter->PaintColor = pc.PaintColor;
  painter->BrushSize = pc.BrushSize;
  painter->Hardness = pc.Hardness;
  painter->tolerance = pc.tolerance;
  painter->mode = static_cast<::Mode>(pc.mode);
  painter->DrawMode = static_cast<::DrawMode>(pc.DrawMode);
  painter->paintLayerMask = pc.paintLayerMask;
  painter->MainCanvas = scene.FindPath("Canvas")->GetComponent<engine::RectTransform>();
  painter->CustomSize = area->GetComponent<engine::RectTransform>();
  painter->TopTools = top->GetComponent<engine::RectTransform>();
  painter->BottomTools = bottom->GetComponent<engine::RectTransform>();
  painter->TargetTex = &target;
  painter->Maincam = scene.FindPath("Main Camera")->GetComponent<engine::Camera>();
  painter->eventSystem = gm->GetEventSystem;
  painter->FinalRendererTexture = &assets.Target("FinalRendererTexture");
  painter->OriginalRendererTexture = &assets.Target("OriginalRendererTexture");
  painter->CustomRenderTex = &assets.Target("CustomRenderTex");
  painter->Mat = CreateBrushMaterial(assets.assetDir());
  gm->painter = painter;

  SceneObject* capture = scene.CreateObject("CustomRendercam", screen);
  auto& cam = capture->AddComponent<engine::Camera>();
  cam.targetTexture = painter->CustomRenderTex;
  cam.cullingMask = 1u << LineArtCapture::kLayer;
  cam.backgroundColor = ColorF::White();
  SceneObject* lineArt = scene.CreateObject("LineArt", capture);
  lineArt->SetLayer(LineArtCapture::kLayer);
  lineArt->AddComponent<LineArtCapture>().source = &target;
  painter->CustomRendercam = &cam;

  Button("BackButton", top, At({0, 0.5f}, {24, 0}, {120, 120}), "button_back")
      .onClick.Bind(painter, [](Painter& p) { p.Back(); });
  Button("UndoButton", top, At({1, 0.5f}, {-168, 0}, {120, 120}), "button_undo")
      .onClick.Bind(painter, [](Painter& p) { p.Undo(); });
  Button("ClearButton", top, At({1, 0.5f}, {-24, 0}, {120, 120}), "button_clear")
      .onClick.Bind(painter, [](Painter& p) { p.Clear(); });

  struct Tool {
    const char* name;
    const char* art;
    void (*press)(Painter&);
  };
  const Tool tools[] = {
      {"BrushButton", "tool_brush", [](Painter& p) { p.BrushButton(true); }},
      {"MarkerButton", "tool_marker", [](Painter& p) { p.BrushButton(false); }},
      {"PenButton", "tool_pen", [](Painter& p) { p.PenButton(); }},
      {"BucketButton", "tool_bucket", [](Painter& p) { p.BucketButton(); }},
      {"GlitterButton", "tool_glitter", [](Painter& p) { p.GlitterButton(); }},
      {"AnimatedGlitterButton", "tool_animated_glitter", [](Painter& p) { p.GlitterAnimButton(); }},
      {"PatternButton", "tool_pattern", [](Painter& p) { p.PatternButton(); }},
  };
  const int count = static_cast<int>(std::size(tools));
  for (int i = 0; i < count; ++i) {
    const float x = (i + 0.5f) / count;
    auto press = tools[i].press;
    Button(tools[i].name, bottom, At({x, 0.5f}, {0, 0}, {130, 130}), tools[i].art)
        .onClick.Bind(painter, [press](Painter& p) { press(p); });
  }
  screen->SetActive(false);
}

void Builder::OtherScreens() {
  SceneObject* fireworks = Canvas("FireWorksPanel", 1);
  ui::Image(scene, "FireworksBackground", fireworks, Stretch(), assets.Ui("fireworks_background"))
      .preserveAspect = false;
  Button("BackFromFireWorksButton", fireworks, At({0, 1}, {24, -24}, {kCorner, kCorner}),
         "button_back")
      .onClick.Bind(gm, [](GameManager& m) { m.BackFromFireWorks(); });
  fireworks->SetActive(false);
  gm->FireWorksPanel = fireworks;

  SceneObject* glow = Canvas("GlowPanel", 1);
  ui::Image(scene, "GlowBackground", glow, Stretch(), nullptr, ColorF{0.08f, 0.05f, 0.2f, 1});
  glow->SetActive(false);
  gm->GlowPanel = glow;
}

void Builder::Overlay() {
  SceneObject* canvas = Canvas("FadeCanvas", 100);
  engine::Image& image =
      ui::Image(scene, "DisablePanel", canvas, Stretch(), nullptr, assets.config().FadeColor);
  auto& group = image.object().AddComponent<engine::CanvasGroup>();
  group.SetAlpha(1);
  group.blocksRaycasts = true;
  auto& panel = image.object().AddComponent<SetDisablePanel>();
  panel.m_Image = &image;
  panel.Speed = assets.config().FadeSpeed;
  gm->DisablePanel = &panel;
}

void Builder::DrawEffect() {
  // The finish burst: sparkles in the paint colour, with a few stars among them.
  SceneObject* effect = scene.CreateObject("DrawEffect");
  auto make = [&](SceneObject* o, const std::string& art, int count, float size) {
    auto& ps = o->AddComponent<engine::ParticleSystem>();
    ps.burstCount = count;
    ps.startLifetime = engine::MinMaxFloat(0.5f, 0.9f);
    ps.startSpeed = engine::MinMaxFloat(120, 320);
    ps.startSize = engine::MinMaxFloat(size * 0.6f, size);
    auto& r = o->AddComponent<engine::ParticleSystemRenderer>();
    r.material().SetTexture("_MainTex", engine::TextureRef(assets.Ui(art)->texture.get()));
    r.material().SetBlendMode(engine::BlendMode::Alpha);
  };
  make(effect, "particle_sparkle", 18, 46);
  SceneObject* stars = scene.CreateObject("Stars", effect);
  make(stars, "particle_star", 8, 60);
  effect->SetActive(false);
  gm->DrawEffect = effect;
}
}  // namespace

void BuildGameScene(engine::Scene& scene, SceneAssets& assets) {
  Builder b{scene, assets};
  b.Cameras();
  b.Managers();
  SceneObject* canvas = b.Canvas("Canvas", 0);
  b.gm->CustomSize = canvas->GetComponent<engine::RectTransform>();
  b.Home(canvas);
  b.Panels(canvas);
  b.PaintingScreen();
  b.OtherScreens();
  b.DrawEffect();
  b.Overlay();
  // Lay the interface out for this screen now, so that components reading rectangles and
  // positions when they are created (the painter fits its canvas) find them in place.
  for (SceneObject* o : scene.AllObjects()) {
    if (auto* c = o->GetComponent<engine::Canvas>(); c && c->isRootCanvas()) c->Refresh();
    if (auto* r = o->GetComponent<engine::RectTransform>()) r->Sync();
  }
}

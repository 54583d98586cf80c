// The scene's cameras and manager objects: the event system, the game manager with its
// configured addresses, the catalogue of pictures and promoted games, and every sound.
#include "app/game_manager.h"
#include "catalogue/image_manager.h"
#include "catalogue/own_pictures.h"
#include "catalogue/picture_canvas.h"
#include "platform/core/pixel_texture.h"
#include "platform/core/screen.h"
#include "platform/gfx/camera.h"
#include "platform/ui/event_system.h"
#include "scene/builder.h"
#include "sound/sound_manager.h"

using engine::ColorF;
using engine::SceneObject;

void Builder::Cameras() {
  // World units are screen pixels, with the world's origin at the screen's centre (the
  // painter builds its quad from the screen's corners around it).
  SceneObject* cam = scene.CreateObject("Main Camera");
  auto& camera = cam->AddComponent<engine::Camera>();
  // The orthographic size is half the visible height, so half the pixel height makes one unit one
  // pixel: on a screen 1920 pixels high it is 960, and y runs from -960 to 960.
  camera.orthographicSize = engine::Screen::height * 0.5f;
  camera.backgroundColor = ColorF{0.99f, 0.97f, 0.92f, 1};
  // Bit 0 alone, so this camera draws layer 0, where the painter's quad lies, and leaves out the
  // fireworks on layer 6, which have their own camera.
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
  gm->Locks = c.edition.Locks;
  Catalogue(scene.CreateObject("ImageManager")->AddComponent<ImageManager>());
  sound = &scene.CreateObject("SoundManager")->AddComponent<SoundManager>();
  Sounds(*sound);
}

void Builder::Catalogue(ImageManager& images) {
  images.PromotionTiles = !assets.config().edition.NoPromotionTiles;
  for (const PictureEntry& p : assets.config().catalogue) {
    ColoringImage record;
    record.OriginImage = assets.Thumbnail(p.Picture);
    record.Name = p.Picture.stem().string();
    record.LoadLineArt = [&assets = assets, path = p.Picture] { return assets.LineArt(path); };
    record.Ads = p.Ads;
    record.URL = p.URL;
    record.Locked = p.Locked;
    images.coloringImage.push_back(std::move(record));
  }
  if (assets.config().edition.BlankPage) images.blankPage = BlankPage();
  // The pages made from photos in earlier runs, each checked before it gets a tile.
  images.OwnPictures = assets.config().edition.OwnPictures;
  if (images.OwnPictures)
    for (int slot : own_pictures::LoadSlots())
      images.ownPictures.push_back({own_pictures::IdOf(slot), own_pictures::RecordFor(slot)});
  for (const MoreGameEntry& g : assets.config().moreGames) {
    MoreGame record;
    record.Icon = assets.Picture(g.Icon);
    record.GameName = g.GameName;
    record.GameURL = g.GameURL;
    images.moreGame.push_back(std::move(record));
  }
}

namespace {
// A white page of that size, as a sprite pivoted at its centre.
std::shared_ptr<engine::SpriteImage> WhitePage(int width, int height) {
  auto page = std::make_shared<engine::PixelTexture>(width, height, "blank-page");
  page->Fill(engine::Color8{255, 255, 255, 255});
  auto sprite = engine::SpriteImage::FromTexture(std::move(page));
  sprite->rect = {0, 0, width, height};
  sprite->pivot = {0.5f, 0.5f};
  return sprite;
}
}  // namespace

ColoringImage Builder::BlankPage() const {
  // The proportions and canvas of the built-in pictures (drawn at 1080 x 1600), so the page
  // fills the drawing area as they do and keeps one stored size on every screen.
  const picture_canvas::Size canvas = picture_canvas::SizeFor(1080, 1600);
  constexpr int kTileWidth = 270;  // as wide as the pictures' gallery copies
  const int tileHeight = kTileWidth * canvas.height / canvas.width;
  ColoringImage page;
  page.Name = "blank-page";
  page.OriginImage = WhitePage(kTileWidth, tileHeight);
  // Made afresh when the page opens, as a picture's line art is: the painter holds it only
  // while the page is open.
  page.LoadLineArt = [canvas] { return WhitePage(canvas.width, canvas.height); };
  return page;
}

void Builder::Sounds(SoundManager& s) {
  // Filled by position, so the order here must follow the order of the struct's fields.
  s.globalSound = {assets.Sound("click"), assets.Sound("slash"), assets.Sound("screenshots")};
  s.paintSound.FinishDrawing = NumberedSounds("finish_drawing_");
  s.paintSound.OnFill = assets.Sound("fill");
  s.paintSound.OnBrush = assets.Sound("brush");
  s.paintSound.SaveDraw = assets.Sound("save");
  s.paintSound.SelectColor = assets.Sound("select_color");
  s.paintSound.TrashBin = assets.Sound("trash_bin");
  s.paintSound.Undo = assets.Sound("undo");
  // Also positional: swapping two entries gives those tools each other's sound.
  s.toolSound = {assets.Sound("pen_mode"),     assets.Sound("fill_mode"),
                 assets.Sound("brush_mode"),   assets.Sound("pattern_mode"),
                 assets.Sound("glitter_mode"), assets.Sound("animated_glitter_mode")};
  s.fireWorksSound.Explosion = NumberedSounds("explosion_");
  s.fireWorksSound.Mecha = NumberedSounds("rocket_loop_");
  s.BackgroundMusic = assets.Music("music");
}

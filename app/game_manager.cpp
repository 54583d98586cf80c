// GameManager's start-up: the banner space, the reminder, the lock list and the gallery, and
// the home screen's bindings; the transitions and panels have files of their own.
#include "app/game_manager.h"

#include <chrono>
#include <cmath>

#include "ads/ad_manager.h"
#include "ads/banner_size.h"
#include "app/set_disable_panel.h"
#include "catalogue/gallery_builder.h"
#include "catalogue/image_manager.h"
#include "catalogue/lock_list.h"
#include "catalogue/set_image.h"
#include "catalogue/texture_store.h"
#include "painter/painter.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/services/device.h"
#include "platform/services/notifications.h"
#include "platform/services/open_url.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/toggle.h"
#include "widgets/parent_gate.h"

using engine::SettingsStore;

namespace {
// The indices of the locked pictures as text, read by InitialImage and rewritten by UnlockImage.
// An empty text is a valid list: nothing is locked.
constexpr const char* kLockedKey = "LockedImage";
}

void GameManager::HideSceneObject(engine::SceneObject* _sceneObject) {
  if (_sceneObject) _sceneObject->SetActive(false);
}

float GameManager::CalculateLayoutInputVertical(int i, const engine::GridLayoutGroup& grid) {
  return GalleryBuilder::GridHeight(i, grid);
}

void GameManager::LoadImage() {
  ImageManager* catalogue = ImageManager::instance;
  if (!catalogue || !ScrollRectImage || !ScrollRectImage->content) {
    engine::Log("Gallery: no catalogue or no gallery content; nothing to show");
    return;
  }
  GalleryBuilder gallery(*catalogue, *ScrollRectImage);
  if (gallery.Built()) {
    // The painter has just saved the selected picture.
    std::optional<TextureStore::Thumbnail> saved =
        savedThumbnailId_ == SelectedImageID ? std::move(savedThumbnail_) : std::nullopt;
    savedThumbnail_.reset();
    savedThumbnailId_ = -1;
    gallery.Refresh(SelectedImageID, SelectedImage, std::move(saved));
    if (SetImage* tile = TileOf(SelectedImage); tile && HasReplay)
      tile->ShowReplayMark(HasReplay(tile->ID));
  } else if (!gallery.Build(ImageTemplate, offsetMin, AddPictureTemplate)) {
    return;
  } else if (HasReplay) {
    const engine::SceneObject& content = ScrollRectImage->content->object();
    for (size_t i = 0; i < content.childCount(); ++i)
      if (SetImage* tile = content.child(i)->GetComponent<SetImage>())
        tile->ShowReplayMark(HasReplay(tile->ID));
  }
  ImageLoaded = true;
}

void GameManager::KeepSavedThumbnail(int id, std::shared_ptr<engine::PixelTexture> thumbnail) {
  savedThumbnailId_ = id;
  savedThumbnail_.reset();
  if (!thumbnail || thumbnail->empty()) return;
  // Stored beside the painting for the gallery's next start; the tile shows it at once.
  savedThumbnail_ = TextureStore::WriteThumbnail(TextureStore::KeyFor(id), std::move(*thumbnail));
}

// Touches the tile only; the lock list and the catalogue's flag are UnlockImage's work.
void GameManager::UnlockSelectedTile() {
  if (SetImage* tile = TileOf(SelectedImage)) tile->Unlock();
}

void GameManager::Start() {
  // The banner's height in canvas units, which the gallery keeps clear at its bottom.
  const float a = GetBannerSize::adHeight();
  // Dividing by screen pixels per canvas unit turns the banner's pixels into units. At 320 dpi and
  // 1920 pixels the screen is 960 density-independent units high, so adHeight gives 2 * 90 = 180
  // pixels. On a canvas 1280 units high the scale is 1.5 and offsetMin becomes 120. Without
  // CustomSize the scale is 1 and offsetMin stays in pixels.
  const float screenHeight = static_cast<float>(engine::Screen::height);
  const float rectHeight = CustomSize ? CustomSize->rect().height : screenHeight;
  // The field's default is glow, so CheckGame is false until this line, and a banner that loads
  // earlier is hidden.
  game = Game::home;
  offsetMin = a / (screenHeight / rectHeight);
  // The daily reminder.
  ScheduleReminder();
  // The lock list, the painting quad and the gallery's tiles.
  InitialImage();
  if (painter) painter->CreateQuad();
  // Comes after InitialImage, so that the stored locks are on the catalogue before tiles are built
  // from it.
  LoadImage();
  // The home screen's buttons, bound afresh.
  for (engine::Button* b : {DrawButton, PrivacyPolicyButton, NewGameButton, FireWorksButton})
    if (b) b->onClick.RemoveAllListeners();
  // Listeners the button had before are gone by now, so a tap runs this handler once even if Start
  // runs again.
  if (DrawButton) DrawButton->onClick.AddListener([this] { _DrawButton(); });
  if (PrivacyPolicyButton) PrivacyPolicyButton->onClick.AddListener([this] { _PrivacyPolicy(); });
  if (NewGameButton) NewGameButton->onClick.AddListener([this] { _NewGame(); });
  if (FireWorksButton) FireWorksButton->onClick.AddListener([this] { _FireWorksButton(); });
  // The overlay fades away and releases input.
  if (DisablePanel) DisablePanel->FadeIN();
}

void GameManager::ScheduleReminder() {
  // The last start's reminder goes and the new one comes in one change of the store: each
  // change waits for the disk, in the first frame. With no reminder text there is nothing
  // worth showing: none is scheduled.
  if (Notification.empty()) {
    engine::LocalNotifications::CancelAll();
    return;
  }
  engine::LocalNotification n;
  n.title = engine::Application::productName();
  n.text = Notification[engine::Random::Range(0, static_cast<int>(Notification.size()))];
  n.fireTime = engine::WallClockNow() + std::chrono::hours(24);
  n.smallIconColor = {0, 0.6f, 1, 1};
  n.smallIcon = "icon_star";
  n.largeIcon = "app_icon";
  engine::LocalNotifications::Replace({n});
}

void GameManager::InitialImage() {
  SettingsStore& store = SettingsStore::Current();
  ImageManager* catalogue = ImageManager::instance;
  if (!catalogue) return;
  auto& pictures = catalogue->coloringImage;
  const SettingsStore::Stored kind = store.KindOf(kLockedKey);
  if (kind != SettingsStore::Stored::Absent && kind != SettingsStore::Stored::String)
    // Read as text it would be empty and unlock every picture; the scene's locks stand instead.
    engine::Log("LockedImage: the stored value is not text; the default locks apply");
  if (kind != SettingsStore::Stored::String) {
    // First run (or a damaged list): the scene's flags decide, and are stored.
    LockedImageId.clear();
    for (size_t i = 0; i < pictures.size(); ++i)
      if (pictures[i].Locked) LockedImageId.push_back(static_cast<int32_t>(i));
    store.SetString(kLockedKey, FormatLockList(LockedImageId));
    store.Save();
  } else {
    const std::string stored = store.GetString(kLockedKey);
    LockedImageId = stored.empty() ? std::vector<int32_t>{} : ParseLockList(stored);
    for (size_t i = 0; i < pictures.size(); ++i)
      pictures[i].Locked = std::find(LockedImageId.begin(), LockedImageId.end(),
                                     static_cast<int32_t>(i)) != LockedImageId.end();
  }
  // An edition without locks shows every picture open; the stored list stays for the others.
  if (Locks == EditionOptions::LockMode::Open)
    for (auto& picture : pictures) picture.Locked = false;
}

void GameManager::WatchOrUnlock() {
  if (Locks != EditionOptions::LockMode::Gate) {
    if (AdManager::instance) AdManager::instance->WatchAd();
    return;
  }
  ParentGate::Through([] {
    if (!GameManager::instance) return;
    GameManager::instance->ShowWatchAd(false);
    GameManager::instance->UnlockImage();
  });
}

// The lock is kept in two places, the list and the catalogue's flag, and both must change
// together. If the picture is not in the list, the list is stored again unchanged.
void GameManager::UnlockImage() {
  ImageManager* catalogue = ImageManager::instance;
  if (auto it = std::find(LockedImageId.begin(), LockedImageId.end(), SelectedImageID);
      it != LockedImageId.end())
    LockedImageId.erase(it);
  // SelectedImageID is used as an index below, so it is checked against both ends of the
  // catalogue.
  if (catalogue && SelectedImageID >= 0 &&
      SelectedImageID < static_cast<int32_t>(catalogue->coloringImage.size()))
    catalogue->coloringImage[SelectedImageID].Locked = false;
  // Saved before the tile's unlock plays, so the unlock is already stored if the game ends during
  // it.
  SettingsStore& store = SettingsStore::Current();
  store.SetString(kLockedKey, FormatLockList(LockedImageId));
  store.Save();
  UnlockSelectedTile();
}

// The button feedback runs even when there is no address to open.
void GameManager::_PrivacyPolicy() {
  if (!UrlPrivacyPolicy.empty()) engine::OpenURL(UrlPrivacyPolicy);
  Make_Effect();
}

void GameManager::_NewGame() {
  if (!UrlNewGame.empty()) engine::OpenURL(UrlNewGame);
}

// Values go through Field, and pointers to scene objects and components through Ref. The running
// animations and the private transition state are not visited.
void GameManager::Reflect(engine::FieldVisitor& v) {
  v.Field("game", game);
  v.Field("SelectedImageID", SelectedImageID);
  v.Field("offsetMin", offsetMin);
  v.Field("LockedImageId", LockedImageId);
  v.Field("ImageLoaded", ImageLoaded);
  v.Field("UrlPrivacyPolicy", UrlPrivacyPolicy);
  v.Field("UrlNewGame", UrlNewGame);
  v.Ref("SelectedImage", SelectedImage);
  v.Ref("ImageTemplate", ImageTemplate);
  v.Ref("ParentImageTemplate", ParentImageTemplate);
  v.Ref("painter", painter);
  v.Ref("DrawButton", DrawButton);
  v.Ref("MoreGameButton", MoreGameButton);
  v.Ref("NewGameButton", NewGameButton);
  v.Ref("SettingsButton", SettingsButton);
  v.Ref("RateUsButton", RateUsButton);
  v.Ref("AdSettingsButton", AdSettingsButton);
  v.Ref("PrivacyPolicyButton", PrivacyPolicyButton);
  v.Ref("WatchVideoButton", WatchVideoButton);
  v.Ref("FireWorksButton", FireWorksButton);
  v.Ref("Logo", Logo);
  v.Ref("SoundButton", SoundButton);
  v.Ref("MusicButton", MusicButton);
  v.Ref("RateUsPanel", RateUsPanel);
  v.Ref("OptionsPanel", OptionsPanel);
  v.Ref("AdSettingsPanel", AdSettingsPanel);
  v.Ref("AdWatchPanel", AdWatchPanel);
  v.Ref("ModeGameParent", ModeGameParent);
  v.Ref("MoreGamePanel", MoreGamePanel);
  v.Ref("painterPanel", painterPanel);
  v.Ref("FireWorksPanel", FireWorksPanel);
  v.Ref("GlowPanel", GlowPanel);
  v.Ref("MainParent", MainParent);
  v.Ref("ScrollRectImage", ScrollRectImage);
  v.Ref("DisablePanel", DisablePanel);
  v.Ref("MainBackground", MainBackground);
  v.Ref("GetEventSystem", GetEventSystem);
  v.Ref("DrawEffect", DrawEffect);
  v.Ref("BackroundEffect", BackroundEffect);
  v.Ref("CustomSize", CustomSize);
}

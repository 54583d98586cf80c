#include "platform/services/ads/ad_backend.h"

#include <mutex>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/services/ads/simulated_ad_network.h"

namespace engine::ads {
namespace {
struct QueuedEvent {
  std::weak_ptr<AdSlot> ad;
  AdEventKind kind;
  AdFailedToLoadEventArgs failure;
  Reward reward;
};

// A phone SDK reports from its own threads; this lock is the only one the game's events cross.
std::mutex g_queueMutex;
std::vector<QueuedEvent> g_queue;

// Never destroyed: an ad held by a static of its own may still tell the backend it is gone
// while the program's statics are being torn down, in whatever order they go.
std::unique_ptr<AdBackend>& Backend() {
  static auto* backend = new std::unique_ptr<AdBackend>(std::make_unique<SimulatedAdNetwork>());
  return *backend;
}

// The frame hook lives in the scene's hook list; when the scene goes, the list and with it the
// hook's token are destroyed, so an expired token means the hook must be installed again.
std::weak_ptr<int> g_pumpToken;
Scene* g_pumpScene = nullptr;
int g_pumpHook = 0;

void Deliver(const QueuedEvent& e) {
  const std::shared_ptr<AdSlot> ad = e.ad.lock();
  if (!ad || ad->destroyed) return;
  switch (e.kind) {
    case AdEventKind::Loaded:
      ad->loaded = true;
      ad->onLoaded.Raise();
      break;
    case AdEventKind::FailedToLoad:
      ad->loaded = false;
      ad->onFailedToLoad.Raise(e.failure);
      break;
    case AdEventKind::Opening:
      ad->onOpening.Raise();
      break;
    case AdEventKind::Closed:
      ad->onClosed.Raise();
      break;
    case AdEventKind::LeavingApplication:
      ad->onLeavingApplication.Raise();
      break;
    case AdEventKind::Rewarded:
      ad->onRewarded.Raise(e.reward);
      break;
  }
}
}  // namespace

float SmartBannerHeight(int screenHeightPixels, float dpi) {
  if (!(dpi > 0)) return 0;
  const float density = dpi / 160.f;
  const float units = screenHeightPixels / density;
  const float height = units > 720 ? 90.f : units > 400 ? 50.f : 32.f;
  return density * height;
}

std::shared_ptr<AdSlot> NewAdSlot(AdFormat format, std::string adUnitId, AdSize size,
                                  AdPosition position) {
  static int nextId = 1;
  auto slot = std::make_shared<AdSlot>();
  slot->format = format;
  slot->adUnitId = std::move(adUnitId);
  slot->size = size;
  slot->position = position;
  slot->id = nextId++;
  return slot;
}

float AdBackend::BannerHeightPixels(const AdSize& size) const {
  if (size.fullWidth) return SmartBannerHeight(Screen::height, Screen::dpi);
  const float density = Screen::dpi > 0 ? Screen::dpi / 160.f : 1.f;
  return size.height * density;
}

AdBackend& CurrentAdBackend() {
  return *Backend();
}

void SetAdBackend(std::unique_ptr<AdBackend> backend) {
  Backend() = backend ? std::move(backend) : std::make_unique<SimulatedAdNetwork>();
}

void PostAdEvent(const std::shared_ptr<AdSlot>& ad, AdEventKind kind,
                 AdFailedToLoadEventArgs failure, Reward reward) {
  std::lock_guard lock(g_queueMutex);
  g_queue.push_back({ad, kind, std::move(failure), std::move(reward)});
}

void DeliverAdEvents() {
  std::vector<QueuedEvent> batch;
  {
    std::lock_guard lock(g_queueMutex);
    batch.swap(g_queue);
  }
  // Events posted by handlers wait for the next frame, so a handler that reloads cannot loop.
  for (const QueuedEvent& e : batch) Deliver(e);
}

size_t QueuedAdEvents() {
  std::lock_guard lock(g_queueMutex);
  return g_queue.size();
}

void EnsureAdPump() {
  Scene* scene = Scene::current();
  if (!scene) return;
  const bool installed = !g_pumpToken.expired();
  if (installed && g_pumpScene == scene) return;
  if (installed) g_pumpScene->RemoveHook(g_pumpHook);  // a newer scene took over
  auto token = std::make_shared<int>(0);
  g_pumpToken = token;
  g_pumpScene = scene;
  g_pumpHook = scene->AddHook(FramePhase::Input, [token] {
    CurrentAdBackend().Advance(Time::unscaledDeltaTime);
    DeliverAdEvents();
  });
}

namespace detail {
void DropQueuedAdEvents() {
  std::lock_guard lock(g_queueMutex);
  g_queue.clear();
}
}  // namespace detail

}  // namespace engine::ads

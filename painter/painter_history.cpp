// History, undo, clear and save: up to MaxElement CPU snapshots of the canvas, taken at each
// press; undo copies the newest back, clear goes back to the line art, Back saves the picture
// under "image_<n>" and leaves; loading puts the saved picture (or the line art) on the canvas.
#include <string>

#include "app/game_manager.h"
#include "app/set_disable_panel.h"
#include "catalogue/texture_store.h"
#include "painter/painter.h"
#include "platform/gfx/gpu_texture.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "sound/sound_manager.h"

using engine::PixelTexture;

namespace {
void PlaySfx(SoundManager::Sound sound) {
  if (SoundManager::instance) SoundManager::instance->PlaySfx(sound);
}

// Drops a texture together with its GPU copy (the cache knows textures by address).
void Release(std::unique_ptr<PixelTexture>& texture) {
  if (texture) engine::TextureCache::Forget(*texture);
  texture.reset();
}

void ReleaseAll(std::vector<std::unique_ptr<PixelTexture>>& history) {
  for (auto& snapshot : history) Release(snapshot);
  history.clear();
}

// Reads the whole canvas target into a texture of the same size (never the window). Apply only
// marks the pixels changed: the GPU copy is made again when a blit (Undo) next uses it.
void ReadCanvas(engine::RenderTarget* canvas, PixelTexture& into) {
  if (!canvas) return;
  engine::RenderTarget::SetActive(canvas);
  engine::Graphics::ReadPixels({0, 0, into.width(), into.height()}, into, 0, 0);
  into.Apply();
  engine::RenderTarget::SetActive(nullptr);
}
}  // namespace

void Painter::SaveHistory() {
  const int w = OriginalTexture ? OriginalTexture->width() : 0;
  const int h = OriginalTexture ? OriginalTexture->height() : 0;
  const std::string name = "ImageHistory" + std::to_string(SavedElement);
  // With a full history the oldest snapshot goes anyway: its buffer takes the new picture
  // instead of a fresh allocation, which leaves the history exactly as dropping it would.
  std::unique_ptr<PixelTexture> snapshot;
  bool recycled = false;
  if (SavedElement >= MaxElement && !DrawHistory.empty() && DrawHistory.front() &&
      DrawHistory.front()->width() == w && DrawHistory.front()->height() == h) {
    snapshot = std::move(DrawHistory.front());
    DrawHistory.erase(DrawHistory.begin());
    snapshot->SetName(name);
    recycled = true;
  } else {
    snapshot = std::make_unique<PixelTexture>(w, h, name);
    snapshot->SetFilterMode(engine::FilterMode::Bilinear);
    snapshot->SetWrapMode(engine::WrapMode::Clamp);
  }
  ReadCanvas(FinalRendererTexture, *snapshot);
  DrawHistory.push_back(std::move(snapshot));
  if (recycled) return;
  if (SavedElement < MaxElement) {
    ++SavedElement;
  } else {
    Release(DrawHistory.front());
    DrawHistory.erase(DrawHistory.begin());
  }
}

void Painter::Undo() {
  PlaySfx(SoundManager::Sound::Undo);
  if (SavedElement <= 0 || DrawHistory.empty()) return;
  if (FinalRendererTexture && DrawHistory.back())
    engine::Graphics::Blit(*DrawHistory.back(), *FinalRendererTexture);
  Release(DrawHistory.back());
  DrawHistory.pop_back();
  --SavedElement;
}

void Painter::Clear() {
  PlaySfx(SoundManager::Sound::TrashBin);
  if (FinalRendererTexture && OriginalTexture)
    engine::Graphics::Blit(*OriginalTexture, *FinalRendererTexture);
  ReleaseAll(DrawHistory);
  SavedElement = 0;
}

void Painter::Back() {
  PlaySfx(SoundManager::Sound::SaveDraw);
  if (drawingTexture) {
    ReadCanvas(FinalRendererTexture, *drawingTexture);
    // Saved painted or not; without a controller there is no selected picture to save under.
    if (GameManager::instance)
      TextureStore::WriteTextureToStore(
          TextureStore::KeyFor(GameManager::instance->SelectedImageID), *drawingTexture);
  }
  if (GameManager::instance) GameManager::instance->Stop();
  ReleaseAll(DrawHistory);
  SavedElement = 0;
}

void Painter::RendererTexturetoTexture2D() {
  std::optional<PixelTexture> stored;
  if (GameManager::instance)
    stored = TextureStore::ReadTextureFromStore(
        TextureStore::KeyFor(GameManager::instance->SelectedImageID));
  if (FinalRendererTexture) {
    // The copy pass scales a stored picture of another size onto the canvas.
    if (stored && !stored->empty())
      engine::Graphics::Blit(*stored, *FinalRendererTexture);
    else if (OriginalTexture)
      engine::Graphics::Blit(*OriginalTexture, *FinalRendererTexture);
  }
  if (stored) engine::TextureCache::Forget(*stored);  // not kept
  if (engine::Material* mat = CanvasMaterial())
    mat->SetTexture("_MainTex", engine::TextureRef(FinalRendererTexture));
  if (GameManager::instance && GameManager::instance->DisablePanel)
    GameManager::instance->DisablePanel->FadeIN();

  const int w = OriginalTexture ? OriginalTexture->width() : 0;
  const int h = OriginalTexture ? OriginalTexture->height() : 0;
  if (OriginalTexture)
    Pixels.assign(OriginalTexture->pixels().begin(), OriginalTexture->pixels().end());
  else
    Pixels.clear();
  const size_t cells = static_cast<size_t>(w) * h;
  PixelState = std::make_unique<bool[]>(cells);
  texWidth = w;
  texHeight = h;
  // A lock of another canvas size cannot be read on this one: it goes, as before a first press.
  if (lockCells_ != cells) {
    LockPixelState.reset();
    lockCells_ = 0;
  }
}

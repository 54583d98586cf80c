// The painting screen's copy for the fridge: behind the grown-ups' gate when it is on, the
// canvas is read back, the line art laid on top, and the PNG saved under the picture's name
// and the time (into the pictures folder; in the browser, as a download). The canvas and its
// history are not touched. A saved copy is announced with a small picture of it
// (onFridgeCopyMade), which the scene shows flying into the button.
#include <ctime>
#include <memory>

#include "catalogue/gallery_builder.h"
#include "painter/fridge_copy.h"
#include "painter/painter.h"
#include "platform/core/log.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/render_target.h"
#include "platform/imaging/shrink.h"
#include "platform/services/picture_export.h"
#include "sound/sound_manager.h"
#include "widgets/parent_gate.h"

void Painter::FridgeButton() {
  ParentGate::Through([this] { SaveFridgeCopy(); });
}

std::filesystem::path Painter::SaveFridgeCopy() {
  if (!canvasLoaded_ || !FinalRendererTexture || !OriginalTexture) return {};
  engine::PixelTexture canvas(OriginalTexture->width(), OriginalTexture->height(), "FridgeRead");
  engine::RenderTarget::SetActive(FinalRendererTexture);
  const bool read =
      engine::Graphics::ReadPixels({0, 0, canvas.width(), canvas.height()}, canvas, 0, 0);
  engine::RenderTarget::SetActive(nullptr);
  if (!read) {
    engine::Log("FridgeCopy: the canvas could not be read");
    return {};
  }
  const std::string picture =
      picture_.name.empty() ? "picture-" + std::to_string(picture_.id) : picture_.name;
  const engine::PixelTexture copy = paint::ComposeFridgeCopy(canvas, *OriginalTexture);
  const std::filesystem::path file =
      engine::ExportPicture(paint::FridgeCopyName(picture, std::time(nullptr)), copy);
  if (file.empty()) return {};
  SoundManager::Play(SoundManager::Sound::SaveDraw);
  engine::Log("FridgeCopy: " + file.string());
  onFridgeCopyMade.Invoke(std::make_shared<engine::PixelTexture>(
      engine::ShrinkBy(copy, GalleryBuilder::kThumbnailShrink)));
  return file;
}

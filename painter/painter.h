// Painter: the painting engine on the painting screen. It owns the canvas the child colours:
// the line art captured at canvas resolution (OriginalTexture, read by the fills; on the GPU
// it stays in CustomRenderTex), the painted picture on the GPU (FinalRendererTexture, shown by
// the screen quad), the compressed undo snapshots and, while saving, the save buffer.
// Files: painter.cpp (set-up and loading), painter_input.cpp (stroke input),
// painter_brush.cpp (segments and fills on the GPU), painter_history.cpp (undo, clear, save),
// painter_redo.cpp (redo), painter_gaps.cpp (closing small outline gaps for the fills),
// painter_touch_help.cpp (help for small fingers), painter_fridge_copy.cpp (a PNG copy),
// painter_zoom.cpp (two-finger zoom and pan), painter_stickers.cpp (stickers),
// painter_replay.cpp (the record of a painting), painter_replay_play.cpp (its replay).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "catalogue/picture_canvas.h"
#include "catalogue/texture_store.h"
#include "painter/canvas_snapshot.h"
#include "painter/paint_choice.h"
#include "painter/paint_modes.h"
#include "painter/paint_records.h"
#include "painter/pinch_zoom.h"
#include "painter/scanline_fill.h"
#include "painter/touch_help.h"
#include "platform/core/color.h"
#include "platform/core/pixel_texture.h"
#include "platform/core/single_instance.h"
#include "platform/gfx/physics.h"
#include "platform/ui/ui_event.h"

namespace engine {
class Camera;
class EventSystem;
class PointerTarget;
class Material;
class RawImage;
class RectTransform;
class RenderTarget;
class TextureRef;
struct SpriteImage;
}  // namespace engine
class SpanBatch;
class StickerSheet;
struct PainterReplay;

// The picture the painter colours, handed over by Painter::Open: its number in the catalogue
// (its painting is stored under that number's key), its name (the fridge copy's) and its line
// art at the picture's canvas size.
struct PictureToPaint {
  int id = -1;
  std::string name;
  std::shared_ptr<engine::SpriteImage> lineArt;
};

// Painter::instance is the live painter (SingleInstance).
class Painter : public engine::SingleInstance<Painter> {
public:
  // Draw Settings
  engine::ColorF PaintColor{1, 0, 0, 1};
  bool AnimationGlitter = false;
  ::Mode mode = ::Mode::Brush;
  ::DrawMode DrawMode = ::DrawMode::Default;
  bool BrushMode = false;
  bool BucketMode = false;
  float BrushSize = 24;
  float Hardness = 10;
  float tolerance = 200;
  // Texture Settings
  engine::RectTransform* MainCanvas = nullptr;
  std::unique_ptr<engine::PixelTexture> OriginalTexture;
  // The save buffer: one band of the canvas at a time while it is stored, null otherwise.
  std::unique_ptr<engine::PixelTexture> drawingTexture;
  engine::RenderTarget* FinalRendererTexture = nullptr;
  engine::RenderTarget* OriginalRendererTexture = nullptr;
  int32_t DefaultSize[2] = {600, 600};
  float OffsetScale = 1;
  // Camera
  engine::Camera* Maincam = nullptr;
  engine::Camera* Drawcam = nullptr;
  // Other
  engine::EventSystem* eventSystem = nullptr;
  engine::RaycastHit hit;
  bool ClickOutside = false;
  int32_t paintLayerMask = 1;
  engine::Vec2 pixelUV;
  engine::Vec2 pixelUVOld;
  int32_t texWidth = 0;
  int32_t texHeight = 0;
  // The line art as the fills read it: a view of OriginalTexture's pixels (not a copy), set
  // when the picture is on the canvas and emptied while a new one is captured.
  std::span<const engine::Color8> Pixels;
  std::unique_ptr<bool[]> PixelState;
  std::unique_ptr<bool[]> LockPixelState;
  // Material
  std::shared_ptr<engine::Material> Mat;
  engine::RenderTarget* CustomRenderTex = nullptr;
  engine::RectTransform* CustomSize = nullptr;
  engine::RectTransform* BottomTools = nullptr;
  engine::RectTransform* TopTools = nullptr;
  engine::Camera* CustomRendercam = nullptr;
  engine::RawImage* TargetTex = nullptr;
  engine::Vec2 newPos;
  engine::Vec2 oldPos;
  bool PointerOverUIObject = false;
  ScanlineFill ranges;  // the span queue of the brush-area fill, reused
  PaintData data;
  int32_t SavedElement = 0;
  int32_t MaxElement = 4;
  std::vector<std::unique_ptr<CanvasSnapshot>> DrawHistory;  // oldest first
  // Edition extras (the scene sets them from game.json's "Edition").
  bool RedoEnabled = true;  // Undo keeps what it took back, for Redo
  // Clear is one more undo step instead of forgetting the history (the scene then has it fire
  // on a held ClearButton, HoldToConfirm).
  bool UndoableClear = false;
  int CloseGaps = 0;       // outline breaks up to this many pixels are closed for the fills
  bool TouchHelp = false;  // a press on an outline paints the nearest region
  std::vector<std::unique_ptr<CanvasSnapshot>> RedoHistory;  // newest undone step last
  bool PinchZoom = true;  // two fingers zoom (1x to 4x) and pan; one finger paints as ever
  // The bucket fills with the effects too: an effect button keeps the bucket, and the bucket
  // keeps the effect a brush had (pressed again, it fills plain colour).
  bool EffectFills = false;
  float Zoom = 1;  // the current zoom, 1 when not zoomed
  // Stickers (an edition's extra, painter_stickers.cpp): the sheet (null: no sticker tool),
  // the one the tray chose, its size on screen (two fingertips) and the preview a held one
  // shows over the canvas; the sticker pass (CreateStickerMaterial).
  std::shared_ptr<StickerSheet> Stickers;
  int ChosenSticker = 0;
  float StickerMillimetres = 18;
  engine::RawImage* StickerPreview = nullptr;
  std::shared_ptr<engine::Material> StickerMat;
  // Each step that changes the canvas is kept in the painting's record, stored with it, and
  // PlayReplay plays it back from the bare line art (painter_replay.cpp).
  bool ReplayEnabled = false;
  // The glitter tiles, then the pattern tiles: a record names the tile it painted with by its
  // place here.
  std::vector<engine::TextureRef> ReplayTiles;

  Painter();
  // Copies and reflects the fields of the one table in painter.cpp (a new field goes there).
  Painter(const Painter& other);
  ~Painter() override;

  // Builds the screen quad (and its collider, once).
  void CreateQuad();
  // The screen changed size or shape (a resize, a rotation): the drawing area is fitted above
  // the banner again. The canvas keeps its size (the picture's, never the screen's) and every
  // stroke, and is shown as large as the new drawing area allows, in its own proportions.
  void FollowScreen();
  void Undo();
  // Re-applies the last undone step (painter_redo.cpp); a new press forgets what can be redone.
  void Redo();
  void Clear();
  void Back();
  void RendererTexturetoTexture2D();
  // The copy for the fridge (painter_fridge_copy.cpp): the button asks the grown-ups' gate,
  // then saves; SaveFridgeCopy returns ExportPicture's answer: the file written (in the
  // browser, the name the download was offered under), or an empty path.
  void FridgeButton();
  std::filesystem::path SaveFridgeCopy();
  // Stores the canvas under the selected picture's key, without leaving; an unreadable stored
  // value is kept aside first. False when nothing could be stored.
  bool SaveCanvas();
  // Whether the child has pressed, cleared or undone since the picture opened or was saved.
  bool paintedSinceSave() const { return paintedSinceSave_; }

  // Hands the painter the picture to colour: its line art goes on the picture widget, which
  // the painter captures when it is next enabled, and the painting is read and saved under the
  // picture's key. Without a picture (id -1) nothing is read or saved. Close lets the line art
  // go once the painting screen has closed; the picture stays the one saves go to.
  void Open(PictureToPaint picture);
  void Close();
  const PictureToPaint& picture() const { return picture_; }

  // What the painter reports, bound where the scene is built.
  engine::UiEvent<> onLeave;        // Back: the picture is saved, the child leaves
  engine::UiEvent<> onCanvasReady;  // the canvas holds the picture: it may show
  // A press on the canvas that painted something ended, in this paint.
  engine::UiEvent<engine::ColorF> onStrokeEnded;
  // The picture was stored: its id and its thumbnail (1 / GalleryBuilder::kThumbnailShrink of
  // the canvas each way), so that its tile need not decode the store again.
  engine::UiEvent<int, std::shared_ptr<engine::PixelTexture>> onSaved;
  // A copy for the fridge was saved: a small picture of it (1 / GalleryBuilder::kThumbnailShrink
  // of the canvas each way), for the screen to show that it was made. A failed copy says nothing.
  engine::UiEvent<std::shared_ptr<engine::PixelTexture>> onFridgeCopyMade;

  // Tool and effect buttons (painter_tools.cpp).
  void BrushButton(bool isBrush);
  // Asks the palette to show an effect's swatches and mark the tool (every tool button does):
  // the tool and effect just chosen.
  engine::UiEvent<::Mode, ::DrawMode> onShowPalette;
  // The palette's choice becomes the paint: the colour, and the brush material's tile and look.
  void ApplyChoice(const PaintChoice& choice);
  void PenButton();
  void BucketButton();
  void GlitterButton();
  void PatternButton();
  void GlitterAnimButton();
  void EraserButton();
  void StickerButton();
  void ChooseSticker(int sticker);  // a number the sheet does not have changes nothing
  // Lays sticker `sticker` into the painting, centred at canvasPos (canvas pixels), sizePx
  // canvas pixels across, under the line art, as one undo step. The same call repeats a
  // placement exactly. False (and nothing changes) when it cannot be drawn.
  bool PlaceSticker(int sticker, engine::Vec2 canvasPos, float sizePx);
  engine::UiEvent<int, engine::Vec2, float> onStickerPlaced;  // each placement, as called
  void SetMode(bool State);

  // Replay (painter_replay_play.cpp). PlayReplay shows the painting's record played from the bare
  // line art at ten times its speed, on a canvas of its own: the painting and its history stay
  // as they are, and come back when it ends, is stopped, or anything else is asked of the
  // painter. A press stops it.
  void PlayReplay();
  void StopReplay();
  bool replaying() const;
  // Whether the picture on the canvas has a record with something to play.
  bool canReplay() const;
  // Whether there is something to play now (false while a replay plays), and a replay began
  // (true) or ended (false).
  engine::UiEvent<bool> onReplayReady;
  engine::UiEvent<bool> onReplaying;
  // The picture about to open replays once its canvas is ready (its gallery tile's play mark).
  void PlayWhenOpened();
  // Whether picture `id` has a stored record that can be read and has steps to play.
  static bool HasRecordToPlay(int id);

  void Reflect(engine::FieldVisitor& v) override;

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Chooses the canvas's draw path for this frame (after painting, before rendering).
  void LateUpdate() override;
  // A phone may end a paused application without a word, and a closed one is gone: both store
  // the picture being painted as Back would, if anything was painted since it was stored.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

private:
  void ShowPalette(::DrawMode drawMode);
  // Whether an effect button keeps the bucket (EffectFills, and the bucket is the tool).
  bool FillingWithEffects() const;
  friend class PainterAccess;  // tests read the private state through it
  engine::FrameTask Initialization();
  void SetTexture();
  void MouseDraw();
  bool IsPointerOverUIObject() const;
  bool RayTest();
  // The pointer's position, asked of the interface and of the canvas's layers.
  engine::PointerTarget Pointer() const;
  void CreateAreaLock(int posX, int posY);
  // The press's lock, snapshot and bucket fill: at the end of the press frame's input, or
  // between the press frame and the next (which it then asks for at once).
  void FinishPress(bool inPressFrame);
  void Fill(engine::Vec2 at);
  void EndStroke();  // the press is over: onStrokeEnded, if it painted
  void SaveHistory();
  void PushHistory();  // SaveHistory's snapshot, without forgetting the redo steps
  // The newest snapshot of a press is first a GPU copy of the canvas (no read-back in the
  // press's work); it is read back and compressed a frame later, or as soon as the history is
  // used, whichever comes first (painter_history.cpp).
  void SettleSnapshot();
  void SettleAfterNextFrame();
  void KeepForRedo();  // before an undo: the canvas as it is, for Redo
  // The line art the fills read with its small gaps closed (painter_gaps.cpp), made when a
  // picture is put on the canvas while CloseGaps is set.
  void CloseLineArtGaps();
  // The fills' outline planes and rim reach of the line art they read, made once it is on the
  // canvas (after its gaps are closed).
  void PrepareFillArt();
  // With TouchHelp, moves a press on an outline to the nearest region (painter_touch_help.cpp).
  void HelpSmallFingers();
  float CanvasPixelsPerMillimetre() const;
  // The sticker tool's input in place of MouseDraw's strokes, and its preview.
  void StickerInput();
  void ShowHeldSticker();
  float StickerSizePx() const;
  static int StickerSide(float sizePx);  // a sticker's side in whole canvas pixels
  // Lays the picture into the canvas, centred on canvasPos (no undo step: the caller's).
  void StampSticker(const engine::PixelTexture& picture, engine::Vec2 canvasPos, int side);
  // Two-finger zoom and pan (painter_zoom.cpp). HandleTwoFingers runs before MouseDraw each
  // frame; while a pinch holds the fingers, the primary pointer paints nothing.
  void HandleTwoFingers();
  void BeganStroke();  // a press on the canvas took its snapshot
  void CancelStroke();
  void ApplyView();
  void ResetZoom();
  void PaintLine(engine::Vec2 from, engine::Vec2 to, float rad);
  void DrawLine(float x, float x2, float y, float y2);
  // The record's side of each change (painter_replay.cpp): where a press paints (rounded as
  // the record keeps it), and the steps as they happen.
  engine::Vec2 RecordedPoint(engine::Vec2 p) const;
  void RecordPress(engine::Vec2 at, bool fill);
  void RecordSegment(engine::Vec2 from, engine::Vec2 to);
  void RecordSticker(int sticker, engine::Vec2 at, float sizePx);
  // An undo, redo or clear that is about to change the canvas, and its end.
  bool RecordBefore(int kind);
  void RecordAfter(int kind, bool replayFollows);
  void ForgetPress();  // a pinch took the press back
  // The picture is on the canvas (from the store, or the bare line art): its record, or a new one.
  void LoadRecord(bool canvasFromStore);
  // Puts the record under the picture's record key, ahead of the picture's save; the returned
  // function puts the earlier value back when the picture could not be stored.
  std::function<void()> StageRecord(const std::string& key);
  void StepReplay();  // a frame of the replay, in place of painting
  bool UndoStep();
  bool RedoStep();
  void ClearStep();
  int HelpRadius() const;  // TouchHelp's reach in canvas pixels, as the canvas is shown now
  void HelpSmallFingersWithin(int radius);
  // The canvas material (the quad's, with the animated glitter): the one whose parameters the
  // painter sets; the quad draws through it only while animated glitter is on the canvas.
  engine::Material* CanvasMaterial() const;
  // Whether the picture now on the canvas holds animated-glitter pixels (their alpha marker).
  static bool HoldsAnimatedGlitter(const engine::PixelTexture& picture);
  // Raises the drawing area's bottom edge and the bottom toolbar by the banner's height in
  // canvas units, replacing the inset made for an earlier screen.
  void FitAboveBanner();
  // Sizes the render targets (the canvas) to width x height; a target of that size stays.
  void SizeCanvas(int width, int height);
  // The canvas of the picture about to open: the size of the line art on the picture widget
  // (made at the picture's canvas size), else the canvas as it is.
  picture_canvas::Size CanvasForPicture() const;
  // Shows the canvas as large as the drawing area allows, in its own proportions, centred.
  void FitCanvasIntoArea();
  LineArt Art() const;
  // The captured line art as blits and the brush sample it (see lineArtCaptured_).
  engine::TextureRef LineArtTexture() const;

  PictureToPaint picture_;
  std::optional<engine::Vec2> heldStickerAt_;  // canvas pixels, while a finger holds one
  engine::Vec2 heldStickerScreen_;
  std::shared_ptr<const engine::PixelTexture> previewPicture_;
  int previewSticker_ = -1;
  TouchHelper touchHelper_;
  // The pinch in progress and the view it made (painter_zoom.cpp).
  bool pinching_ = false;
  int64_t pinchA_ = 0, pinchB_ = 0;     // the two fingers of the pinch
  engine::Vec2 pinchA0_, pinchB0_;      // where they were (world) when it began
  paint::PinchView pinchStart_, view_;  // the view when it began, and now
  paint::QuadFrame frame_;              // the quad at 1x
  bool frameKnown_ = false;
  bool strokeOnCanvas_ = false;  // the primary pointer's press took a snapshot
  double strokeBeganAt_ = 0;
  // What the last press's snapshot displaced, given back when a pinch cancels its stroke.
  std::unique_ptr<CanvasSnapshot> droppedAtPress_;
  std::vector<std::unique_ptr<CanvasSnapshot>> redoBeforePress_;
  std::vector<engine::Color8> closedArt_;  // the line art with gaps closed, or empty
  OutlinePlanes fillPlanes_;
  const engine::Color8* fillPlanesOf_ = nullptr;  // the pixels fillPlanes_ were made from
  int rimReach_ = paint::kCrispRimReach;
  std::unique_ptr<SpanBatch> spans_;  // the spans of one segment, drawn as one batch
  AreaLock areaLock_;
  size_t lockCells_ = 0;       // size of LockPixelState, reused (cleared) while the size holds
  bool strokeStart_ = true;    // the next segment starts a stroke (the marker paints its cap)
  engine::Vec2 previousFrom_;  // where the last segment began: the marker's joints meet it
  CanvasSnapshot::Buffers snapshotBuffers_;  // one band of the history's reads and writes
  // The canvas as the newest press found it, copied on the GPU, and the history's snapshot
  // still to be read from it (null when none waits).
  std::unique_ptr<engine::RenderTarget> snapshotCopy_;
  CanvasSnapshot* unsettled_ = nullptr;
  int64_t copiedAfterFrame_ = 0;  // the frame count when the copy was made
  // CustomRenderTex holds exactly OriginalTexture's pixels: they were read from it in full and
  // nothing renders anything else into it while the painting screen is open. The GPU then
  // samples the line art there, and OriginalTexture needs no GPU copy of its own.
  bool lineArtCaptured_ = false;
  bool canvasLoaded_ = false;  // the selected picture is on the canvas: Back may save it
  float bannerInset_ = 0;      // canvas units the drawing area was raised by, for the banner
  // Animated glitter is on the canvas: the quad draws with the canvas material and animates.
  // Without it the quad draws through plainCanvas_, a plain opaque copy of the same pixels,
  // which costs about half as much on a software renderer.
  bool glitterOnCanvas_ = false;
  // A press on the canvas whose lock and snapshot (and fill, for the bucket) are still to run.
  struct PressWork {
    engine::Vec2 at;  // canvas pixels
    bool fill;
  };
  std::optional<PressWork> pressWork_;
  bool strokePainted_ = false;  // the press's segments or fill drew at least one span
  bool endAfterPress_ = false;  // released before its press work ran: FinishPress ends it
  // Seconds the last press's work took: while it is short the next press's runs inside its
  // frame.
  float lastPressWork_ = 0;
  mutable std::shared_ptr<engine::Material> canvasMaterial_;
  std::shared_ptr<engine::Material> plainCanvas_;
  bool paintedSinceSave_ = false;
  // Something is stored under the picture's key (readable or not). Back stores the canvas
  // when the child painted, or when nothing is stored yet; it never rewrites an unchanged one.
  bool storedPicture_ = false;
  // The picture's stored value could not be read when it opened: it is the child's work all
  // the same, so only painting replaces it, and it is kept aside first.
  bool storedUnreadable_ = false;
  std::unique_ptr<PainterReplay> replay_;  // the record, and the replay being played
};

// librsvg glue: parse the document from memory, size the request (or fit it at a whole-pixel
// place), render into a cairo image surface and convert its premultiplied, native-endian ARGB rows
// into a bottom-up RGBA texture. librsvg (with cairo and GLib under it) is opened the first time
// a document is parsed, not when the program starts: its forty-odd libraries would cost every
// start the time to map and relocate them, and most starts draw no SVG at all.
#include "platform/imaging/svg_raster.h"

#include "platform/imaging/resample.h"

#include <dlfcn.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace engine {
namespace {

// The functions the glue calls, under their own names.
#define COLORBOOK_RSVG_FUNCTIONS(X)           \
  X(rsvg_handle_new_from_data)                \
  X(rsvg_handle_set_dpi)                      \
  X(rsvg_handle_get_intrinsic_size_in_pixels) \
  X(rsvg_handle_get_intrinsic_dimensions)     \
  X(rsvg_handle_render_document)              \
  X(g_object_unref)                           \
  X(g_error_free)                             \
  X(cairo_image_surface_create)               \
  X(cairo_image_surface_get_data)             \
  X(cairo_image_surface_get_stride)           \
  X(cairo_surface_status)                     \
  X(cairo_surface_flush)                      \
  X(cairo_surface_destroy)                    \
  X(cairo_create)                             \
  X(cairo_destroy)                            \
  X(cairo_set_source_rgba)                    \
  X(cairo_paint)                              \
  X(cairo_rectangle)                          \
  X(cairo_clip)

struct RsvgLibrary {
#define COLORBOOK_RSVG_POINTER(name) decltype(&::name) name = nullptr;
  COLORBOOK_RSVG_FUNCTIONS(COLORBOOK_RSVG_POINTER)
#undef COLORBOOK_RSVG_POINTER
  bool loaded = false;  // every function above was found
  std::string error;    // why not, when not
};

// The soname the development package links against; cairo and GLib come with it as its own
// dependencies, and a look-up through its handle finds their functions too.
constexpr const char* kRsvgLibrary = "librsvg-2.so.2";

RsvgLibrary OpenRsvg() {
  RsvgLibrary lib;
  // Never closed: GLib's type system does not survive being unloaded.
  void* handle = dlopen(kRsvgLibrary, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) {
    const char* why = dlerror();
    lib.error = std::string("cannot open ") + kRsvgLibrary + ": " + (why ? why : "not found");
    return lib;
  }
#define COLORBOOK_RSVG_FIND(name)                                        \
  lib.name = reinterpret_cast<decltype(lib.name)>(dlsym(handle, #name)); \
  if (!lib.name) {                                                       \
    lib.error = std::string(kRsvgLibrary) + " has no " #name;            \
    return lib;                                                          \
  }
  COLORBOOK_RSVG_FUNCTIONS(COLORBOOK_RSVG_FIND)
#undef COLORBOOK_RSVG_FIND
  lib.loaded = true;
  return lib;
}

// The library, opened on the first call (thread-safe) and kept until the process ends.
const RsvgLibrary& Rsvg() {
  static const RsvgLibrary lib = OpenRsvg();
  return lib;
}

struct HandleDeleter {
  void operator()(RsvgHandle* h) const { Rsvg().g_object_unref(h); }
};
struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { Rsvg().cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { Rsvg().cairo_destroy(c); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

SvgRasterResult Fail(std::string error) {
  return {std::nullopt, std::move(error)};
}

// The message of a GError, freeing it.
std::string TakeMessage(GError* error, const char* fallback) {
  std::string message = error && error->message ? error->message : fallback;
  if (error) Rsvg().g_error_free(error);
  return message;
}

// The document's own size in pixels (96 dpi): its width and height, else its viewBox.
std::optional<std::pair<double, double>> DocumentSize(RsvgHandle* handle) {
  double w = 0, h = 0;
  if (Rsvg().rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0 && h > 0)
    return std::pair{w, h};
  gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
  RsvgLength width{}, height{};
  RsvgRectangle viewBox{};
  Rsvg().rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height,
                                              &hasViewBox, &viewBox);
  if (hasViewBox && viewBox.width > 0 && viewBox.height > 0)
    return std::pair{viewBox.width, viewBox.height};
  return std::nullopt;
}

// Cairo's ARGB32 pixel: premultiplied, one native-endian 32-bit word.
Color8 Unpremultiply(uint32_t argb) {
  const uint32_t a = argb >> 24;
  if (a == 0) return {0, 0, 0, 0};
  auto channel = [a](uint32_t c) { return static_cast<uint8_t>((c * 255 + a / 2) / a); };
  return {channel((argb >> 16) & 0xff), channel((argb >> 8) & 0xff), channel(argb & 0xff),
          static_cast<uint8_t>(a)};
}

// Parses the document; on failure `error` holds the message.
Handle Parse(std::span<const uint8_t> svg, std::string& error) {
  if (!Rsvg().loaded) {
    error = "SVG: cannot be drawn here: " + Rsvg().error;
    return nullptr;
  }
  GError* gerror = nullptr;
  Handle handle(Rsvg().rsvg_handle_new_from_data(svg.data(), svg.size(), &gerror));
  if (!handle) {
    error = "SVG: not a readable document: " + TakeMessage(gerror, "parse error");
    return nullptr;
  }
  Rsvg().rsvg_handle_set_dpi(handle.get(), 96);
  return handle;
}

// Draws the document into `viewport` (pixels from the top-left) of a width x height texture on
// the background.
SvgRasterResult Draw(RsvgHandle* handle, int width, int height, const RsvgRectangle& viewport,
                     Color8 background, const SvgRasterLimits& limits) {
  const std::string asked = std::to_string(width) + "x" + std::to_string(height);
  if (width > limits.maxSide || height > limits.maxSide ||
      int64_t{width} * height > limits.maxPixels)
    return Fail("SVG: a " + asked + " picture is over the limit of " +
                std::to_string(limits.maxSide) + " pixels a side and " +
                std::to_string(limits.maxPixels) + " pixels in all");

  Surface surface(Rsvg().cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (Rsvg().cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    return Fail("SVG: no memory for a " + asked + " picture");
  Context cr(Rsvg().cairo_create(surface.get()));
  const Color8 bg = background;
  if (bg.a > 0) {
    Rsvg().cairo_set_source_rgba(cr.get(), bg.r / 255.0, bg.g / 255.0, bg.b / 255.0, bg.a / 255.0);
    Rsvg().cairo_paint(cr.get());
  }
  // Nothing of the document is drawn outside its viewport (a shape overhanging its view box
  // would otherwise reach into the margins of a fitted picture).
  Rsvg().cairo_rectangle(cr.get(), viewport.x, viewport.y, viewport.width, viewport.height);
  Rsvg().cairo_clip(cr.get());
  GError* error = nullptr;
  if (!Rsvg().rsvg_handle_render_document(handle, cr.get(), &viewport, &error))
    return Fail("SVG: the document could not be drawn: " + TakeMessage(error, "render error"));
  Rsvg().cairo_surface_flush(surface.get());

  PixelTexture texture(width, height);
  std::span<Color8> out = texture.pixels();
  const unsigned char* data = Rsvg().cairo_image_surface_get_data(surface.get());
  const int stride = Rsvg().cairo_image_surface_get_stride(surface.get());
  for (int row = 0; row < height; ++row) {
    const auto* in = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(row) * stride);
    // Cairo's first row is the top; the texture's row 0 is the bottom.
    Color8* dst = out.data() + static_cast<size_t>(height - 1 - row) * width;
    for (int x = 0; x < width; ++x) dst[x] = Unpremultiply(in[x]);
  }
  texture.Apply();
  return {std::move(texture), {}};
}

std::string Asked(int width, int height) {
  return "SVG: asked for a " + std::to_string(width) + "x" + std::to_string(height) + " picture";
}

}  // namespace

SvgRasterResult RasterizeSvg(std::span<const uint8_t> svg, int width, int height, Color8 background,
                             SvgRasterLimits limits) {
  if (width < 0 || height < 0 || (width == 0 && height == 0)) return Fail(Asked(width, height));
  std::string error;
  Handle handle = Parse(svg, error);
  if (!handle) return Fail(error);
  if (width == 0 || height == 0) {
    const auto size = DocumentSize(handle.get());
    if (!size) return Fail("SVG: the document has no size to keep the aspect ratio of");
    const double aspect = size->second / size->first;
    // The missing side, rounded to whole pixels and never below one.
    if (height == 0) height = static_cast<int>(std::fmax(1, std::lround(width * aspect)));
    if (width == 0) width = static_cast<int>(std::fmax(1, std::lround(height / aspect)));
  }
  const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  return Draw(handle.get(), width, height, viewport, background, limits);
}

SvgRasterResult RasterizeSvgFitted(std::span<const uint8_t> svg, int width, int height,
                                   Color8 background, SvgRasterLimits limits) {
  if (width <= 0 || height <= 0) return Fail(Asked(width, height));
  std::string error;
  Handle handle = Parse(svg, error);
  if (!handle) return Fail(error);
  RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  if (const auto size = DocumentSize(handle.get())) {
    // The document's size in whole pixels first, so that its scale is the one FitInside uses.
    const Placement p = FitInside(static_cast<int>(std::lround(size->first)),
                                  static_cast<int>(std::lround(size->second)), width, height);
    viewport = {static_cast<double>(p.x), static_cast<double>(height - p.y - p.height),
                static_cast<double>(p.width), static_cast<double>(p.height)};
  }
  return Draw(handle.get(), width, height, viewport, background, limits);
}

namespace {
// Reads svg and hands its bytes to rasterize; a failure names the file.
template <class Rasterize>
SvgRasterResult FromFile(const std::filesystem::path& svg, Rasterize rasterize) {
  std::ifstream in(svg, std::ios::binary);
  if (!in) return Fail("SVG: cannot read " + svg.string());
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  SvgRasterResult result = rasterize(bytes);
  if (!result.ok()) result.error += " (" + svg.string() + ")";
  return result;
}
}  // namespace

SvgRasterResult RasterizeSvgFile(const std::filesystem::path& svg, int width, int height,
                                 Color8 background, SvgRasterLimits limits) {
  return FromFile(svg, [&](std::span<const uint8_t> bytes) {
    return RasterizeSvg(bytes, width, height, background, limits);
  });
}

SvgRasterResult RasterizeSvgFileFitted(const std::filesystem::path& svg, int width, int height,
                                       Color8 background, SvgRasterLimits limits) {
  return FromFile(svg, [&](std::span<const uint8_t> bytes) {
    return RasterizeSvgFitted(bytes, width, height, background, limits);
  });
}

std::optional<std::pair<double, double>> SvgDocumentSize(std::span<const uint8_t> svg) {
  std::string error;
  Handle handle = Parse(svg, error);
  if (!handle) return std::nullopt;
  return DocumentSize(handle.get());
}

bool SvgRasterAvailable() {
  return true;
}

}  // namespace engine

// Glitter and pattern recipes. Each works on the torus: positions wrap with the tile size, motif
// grids divide it, and distances are measured the short way round, so every image tiles.
#include "tools/paintgen/textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace paintgen {

namespace {

constexpr float kSize = static_cast<float>(kTileSize);

float clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
// Anti-aliased coverage of a shape from its signed distance in pixels (negative inside).
float coverage(float d) {
  return clamp01(0.5f - d);
}
float length(float x, float y) {
  return std::sqrt(x * x + y * y);
}

Image render(const std::function<Rgba(float, float)>& shade) {
  Image img(kTileSize, kTileSize);
  for (int y = 0; y < kTileSize; ++y) {
    for (int x = 0; x < kTileSize; ++x) img.at(x, y) = shade(x + 0.5f, y + 0.5f);
  }
  return img;
}

// ---- Glitter ---------------------------------------------------------------------------------

struct GlitterLook {
  Rgba dark, mid, light;
  bool rainbow;
  std::uint64_t seed;
};

// Flakes are the cells of a jittered grid (a Voronoi pattern on the torus); each flake catches the
// light differently, a few flash white, and soft four-point glints sit on top.
Image glitter(const GlitterLook& look) {
  constexpr int kCells = 36;
  const float cell = kSize / kCells;
  Rng rng(look.seed);
  struct Flake {
    float cx, cy, shine, tiltX, tiltY, hue;
  };
  std::vector<Flake> flakes(kCells * kCells);
  for (int j = 0; j < kCells; ++j) {
    for (int i = 0; i < kCells; ++i) {
      Flake& f = flakes[j * kCells + i];
      f.cx = (i + rng.range(0.15f, 0.85f)) * cell;
      f.cy = (j + rng.range(0.15f, 0.85f)) * cell;
      f.shine = std::pow(rng.uniform(), 1.8f);
      const float angle = rng.range(0, 2 * std::numbers::pi_v<float>);
      f.tiltX = std::cos(angle) * 0.12f;
      f.tiltY = std::sin(angle) * 0.12f;
      f.hue = rng.range(0, 360);
    }
  }
  struct Glint {
    float x, y, size;
  };
  std::vector<Glint> glints(18);
  for (Glint& g : glints) g = {rng.range(0, kSize), rng.range(0, kSize), rng.range(3, 7)};
  const TileNoise cloud(8, kSize, look.seed + 1);

  return render([&](float x, float y) {
    const int ci = static_cast<int>(x / cell), cj = static_cast<int>(y / cell);
    float best = 1e9f, second = 1e9f;
    const Flake* near = nullptr;
    float offX = 0, offY = 0;
    for (int dj = -1; dj <= 1; ++dj) {
      for (int di = -1; di <= 1; ++di) {
        const int i = (ci + di + kCells) % kCells, j = (cj + dj + kCells) % kCells;
        const Flake& f = flakes[j * kCells + i];
        const float dx = wrapDelta(f.cx, x, kSize), dy = wrapDelta(f.cy, y, kSize);
        const float d = length(dx, dy);
        if (d < best) {
          second = best;
          best = d;
          near = &f;
          offX = dx;
          offY = dy;
        } else if (d < second) {
          second = d;
        }
      }
    }
    // Facet: brightness tilts across the flake; the seam between flakes is a little darker.
    float t = 0.25f + 0.55f * near->shine + 0.2f * cloud.at(x, y);
    t += near->tiltX * offX + near->tiltY * offY;
    const float seam = clamp01((second - best) / 1.2f);
    t = clamp01(t) * (0.75f + 0.25f * seam);
    Rgba c;
    if (look.rainbow) {
      // Diagonal rainbow bands, one whole turn of hue per tile, each flake a little off its band.
      const float band = 360 * wrapMod(near->cx + near->cy, kSize) / kSize;
      c = hsv(band + (near->hue - 180) * 0.12f, 0.7f, 0.55f + 0.45f * t);
    } else {
      c = t < 0.5f ? mix(look.dark, look.mid, t * 2) : mix(look.mid, look.light, t * 2 - 1);
    }
    if (near->shine > 0.9f) c = mix(c, {1, 1, 1, 1}, (near->shine - 0.9f) * 6 * seam);
    float glow = 0;
    for (const Glint& g : glints) {
      const float dx = wrapDelta(g.x, x, kSize), dy = wrapDelta(g.y, y, kSize);
      const float ax = std::abs(dx), ay = std::abs(dy);
      const float rays = std::exp(-ay * ay / 0.8f) * std::exp(-ax / g.size) +
                         std::exp(-ax * ax / 0.8f) * std::exp(-ay / g.size);
      glow += rays + std::exp(-(dx * dx + dy * dy) / (0.5f * g.size));
    }
    c = mix(c, {1, 1, 1, 1}, clamp01(glow));
    c.a = 1;
    return c;
  });
}

// ---- Patterns --------------------------------------------------------------------------------

// Paints a motif over a colour: the motif's rim is a touch darker, which reads as a soft outline.
Rgba over(const Rgba& under, const Rgba& motif, float d) {
  const Rgba inner = mix(scale(motif, 0.82f), motif, clamp01(-d / 2.5f));
  return mix(under, inner, coverage(d));
}

// A staggered grid of motifs: cells of `cell` pixels, odd rows shifted by half a cell. Calls
// `motif(localX, localY, colourIndex)` for the cell around the point; local y points up.
template <typename Motif>
Rgba staggered(float x, float y, float cell, const Rgba& background, Motif motif) {
  const int rows = static_cast<int>(kSize / cell);
  Rgba c = background;
  // The point may be nearest to a motif of the row above or below, so look at three rows.
  const int row = static_cast<int>(y / cell);
  for (int dr = -1; dr <= 1; ++dr) {
    const int r = (row + dr + rows) % rows;
    const float shift = (r % 2) ? cell / 2 : 0;
    const float cy = (r + 0.5f) * cell;
    const float col = std::floor(wrapMod(x - shift, kSize) / cell);
    for (int dc = -1; dc <= 1; ++dc) {
      const int k = (static_cast<int>(col) + dc + rows) % rows;
      const float cx = (k + 0.5f) * cell + shift;
      const float lx = wrapDelta(cx, x, kSize), ly = -wrapDelta(cy, y, kSize);
      c = motif(c, lx, ly, (k + 2 * r) % 4);
    }
  }
  return c;
}

float heartDistance(float px, float py, float size) {
  // Heart of height about `size`, centred on the origin, point at the bottom.
  float x = std::abs(px) / size, y = py / size + 0.55f;
  auto dot2 = [](float a, float b) { return a * a + b * b; };
  float d;
  if (y + x > 1.0f) {
    d = std::sqrt(dot2(x - 0.25f, y - 0.75f)) - std::sqrt(2.0f) / 4.0f;
  } else {
    const float m = 0.5f * std::max(x + y, 0.0f);
    d = std::sqrt(std::min(dot2(x, y - 1.0f), dot2(x - m, y - m))) * (x - y > 0 ? 1.0f : -1.0f);
  }
  return d * size;
}

float starDistance(float px, float py, float radius, float inner) {
  // Five-pointed star, one point up.
  const float k1x = 0.809016994f, k1y = -0.587785252f;
  const float k2x = -k1x, k2y = k1y;
  float x = std::abs(px), y = py;
  float d1 = std::max(k1x * x + k1y * y, 0.0f);
  x -= 2 * d1 * k1x;
  y -= 2 * d1 * k1y;
  float d2 = std::max(k2x * x + k2y * y, 0.0f);
  x -= 2 * d2 * k2x;
  y -= 2 * d2 * k2y;
  x = std::abs(x);
  y -= radius;
  const float bax = inner * -k1y, bay = inner * k1x - 1.0f;
  const float h = std::clamp((x * bax + y * bay) / (bax * bax + bay * bay), 0.0f, radius);
  const float ex = x - bax * h, ey = y - bay * h;
  return length(ex, ey) * ((y * bax - x * bay) > 0 ? 1.0f : -1.0f);
}

const std::array<Rgba, 4> kCandy = {hex(0xFF5FA2), hex(0xFFC93C), hex(0x3CB9FF), hex(0x4FD89A)};

Image stripes() {
  const float width = 32;
  return render([&](float x, float y) {
    // Diagonal bands along x + y; 256 is a whole number of bands, so they continue at the edges.
    const float u = wrapMod(x + y, kSize);
    const int band = static_cast<int>(u / width);
    const float inBand = std::fmod(u, width);
    // Distance to the nearest band edge, measured across the diagonal.
    const float edge = std::min(inBand, width - inBand) / std::numbers::sqrt2_v<float>;
    Rgba c = kCandy[band % 4];
    return mix({1, 1, 1, 1}, c, clamp01(edge - 1.5f));
  });
}

Image polkaDots() {
  const Rgba dots[4] = {hex(0xFF4D6D), hex(0xFF9F1C), hex(0x9B5DE5), hex(0x2EC4B6)};
  return render([&](float x, float y) {
    return staggered(x, y, 64, hex(0xD8F6FF), [&](Rgba c, float lx, float ly, int k) {
      return over(c, dots[k], length(lx, ly) - 15);
    });
  });
}

Image hearts() {
  const Rgba colours[4] = {hex(0xFF3B6B), hex(0xFF7EB6), hex(0xE0429A), hex(0xFF5C8A)};
  return render([&](float x, float y) {
    return staggered(x, y, 64, hex(0xFFE6F0), [&](Rgba c, float lx, float ly, int k) {
      return over(c, colours[k], heartDistance(lx, ly, 34));
    });
  });
}

Image stars() {
  const Rgba colours[4] = {hex(0xFFD43B), hex(0xFFFFFF), hex(0xFFA94D), hex(0xFFE066)};
  const Rgba sky = hex(0x3D5AFE);
  return render([&](float x, float y) {
    Rgba c = staggered(x, y, 64, sky, [&](Rgba under, float lx, float ly, int k) {
      return over(under, colours[k], starDistance(lx, ly, 20, 0.45f) - 2.0f);
    });
    // Tiny dots in the gaps between the rows of stars.
    const float dx = wrapMod(x, 32) - 16, dy = wrapMod(y + 32, 64) - 32;
    return mix(c, {1, 1, 1, 1}, 0.8f * coverage(length(dx, dy) - 2.5f));
  });
}

Image checks() {
  // Gingham: see-through bands across and down; where they cross the colour is deepest.
  const Rgba band = hex(0x2FBF71);
  return render([&](float x, float y) {
    auto on = [](float v) {
      const float u = wrapMod(v, 64);
      return clamp01(std::min(u, 32.0f - u) + 0.5f) * clamp01(32.0f - u + 0.5f);
    };
    const float a = on(x), b = on(y);
    Rgba c{1, 1, 0.94f, 1};
    c = mix(c, band, 0.45f * a);
    c = mix(c, band, 0.45f * b);
    return c;
  });
}

Image zigzag() {
  const Rgba colours[4] = {hex(0x9B5DE5), hex(0x00BBF9), hex(0xFEE440), hex(0xF15BB5)};
  return render([&](float x, float y) {
    // A triangle wave of period 64 bends horizontal bands into chevrons.
    const float tri = std::abs(wrapMod(x, 64) - 32);
    const float v = wrapMod(y + tri, kSize);
    const int band = static_cast<int>(v / 32);
    const float inBand = std::fmod(v, 32.0f);
    // The bands' slope is 1, so the true distance to an edge is the vertical one over sqrt 2.
    const float edge = std::min(inBand, 32 - inBand) / std::numbers::sqrt2_v<float>;
    return mix(scale(colours[band % 4], 0.85f), colours[band % 4], clamp01(edge - 0.5f));
  });
}

Image waves() {
  const Rgba colours[4] = {hex(0x4CC9F0), hex(0x4895EF), hex(0x56CFE1), hex(0x4361EE)};
  const float two_pi = 2 * std::numbers::pi_v<float>;
  return render([&](float x, float y) {
    const float wave = 10 * std::sin(two_pi * x / 128);
    const float slope = 10 * two_pi / 128 * std::cos(two_pi * x / 128);
    const float v = wrapMod(y + wave, kSize);
    const int band = static_cast<int>(v / 32);
    const float inBand = std::fmod(v, 32.0f);
    const float edge = std::min(inBand, 32 - inBand) / std::sqrt(1 + slope * slope);
    // White foam at the crest of every band.
    return mix({1, 1, 1, 1}, colours[band % 4], clamp01(edge - 1.5f));
  });
}

Image confetti() {
  Rng rng(707);
  struct Piece {
    float x, y, angle, w, h;
    Rgba colour;
  };
  const Rgba colours[6] = {hex(0xFF4D6D), hex(0xFFC93C), hex(0x3CB9FF),
                           hex(0x4FD89A), hex(0x9B5DE5), hex(0xFF9F1C)};
  std::vector<Piece> pieces(70);
  for (Piece& p : pieces) {
    const bool round = rng.uniform() < 0.35f;
    const float w = round ? rng.range(4, 6) : rng.range(8, 13);
    p = {rng.range(0, kSize),
         rng.range(0, kSize),
         rng.range(0, std::numbers::pi_v<float>),
         w,
         round ? w : rng.range(3, 4.5f),
         colours[rng.next() % 6]};
  }
  return render([&](float x, float y) {
    Rgba c = hex(0xFFF6E0);
    for (const Piece& p : pieces) {
      const float dx = wrapDelta(p.x, x, kSize), dy = wrapDelta(p.y, y, kSize);
      if (std::abs(dx) > 16 || std::abs(dy) > 16) continue;
      const float cs = std::cos(p.angle), sn = std::sin(p.angle);
      const float u = std::abs(cs * dx + sn * dy), v = std::abs(-sn * dx + cs * dy);
      // Rounded rectangle (a circle when both halves are equal).
      const float r = std::min(p.w, p.h) * 0.9f;
      const float qx = std::max(u - (p.w - r), 0.0f), qy = std::max(v - (p.h - r), 0.0f);
      c = over(c, p.colour, length(qx, qy) - r);
    }
    return c;
  });
}

// A sparkle map: red is each flake's brightness, green its twinkle phase, blue soft glints.
Image sparkleNoise() {
  constexpr int kCells = 32;
  const float cell = kSize / kCells;
  Rng rng(808);
  struct Flake {
    float cx, cy, shine, phase;
  };
  std::vector<Flake> flakes(kCells * kCells);
  for (int j = 0; j < kCells; ++j) {
    for (int i = 0; i < kCells; ++i) {
      flakes[j * kCells + i] = {(i + rng.range(0.2f, 0.8f)) * cell,
                                (j + rng.range(0.2f, 0.8f)) * cell, std::pow(rng.uniform(), 2.0f),
                                rng.uniform()};
    }
  }
  return render([&](float x, float y) {
    const int ci = static_cast<int>(x / cell), cj = static_cast<int>(y / cell);
    float best = 1e9f, glint = 0;
    const Flake* near = nullptr;
    for (int dj = -1; dj <= 1; ++dj) {
      for (int di = -1; di <= 1; ++di) {
        const Flake& f =
            flakes[((cj + dj + kCells) % kCells) * kCells + (ci + di + kCells) % kCells];
        const float d = length(wrapDelta(f.cx, x, kSize), wrapDelta(f.cy, y, kSize));
        if (d < best) {
          best = d;
          near = &f;
        }
        glint = std::max(glint, f.shine * f.shine * std::exp(-d * d / 6.0f));
      }
    }
    return Rgba{near->shine, near->phase, clamp01(glint), 1};
  });
}

}  // namespace

Image roundSwatch(const Image& tile, int size) {
  Image out(size, size, {0, 0, 0, 0});
  const float r = size / 2.0f - 1.0f;
  const float ox = (tile.width - size) / 2.0f, oy = (tile.height - size) / 2.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
      Rgba c = tile.sampleWrapped(ox + x + 0.5f, oy + y + 0.5f);
      c.a *= coverage(length(dx, dy) - r);
      out.at(x, y) = c;
    }
  }
  return out;
}

const std::vector<Texture>& textures() {
  static const std::vector<Texture> all = [] {
    std::vector<Texture> list;
    const std::vector<std::pair<std::string, GlitterLook>> glitters = {
        {"glitter_gold", {hex(0x8A5A00), hex(0xE0A526), hex(0xFFF1A8), false, 11}},
        {"glitter_silver", {hex(0x5E6670), hex(0xB9C2CC), hex(0xFFFFFF), false, 12}},
        {"glitter_pink", {hex(0xB0205E), hex(0xFF6FB0), hex(0xFFD6EA), false, 13}},
        {"glitter_blue", {hex(0x0B3C91), hex(0x2F8CFF), hex(0xBDE6FF), false, 14}},
        {"glitter_green", {hex(0x0B6B2E), hex(0x32C862), hex(0xD0FFC4), false, 15}},
        {"glitter_purple", {hex(0x44127A), hex(0x9D4EDD), hex(0xE9CCFF), false, 16}},
        {"glitter_rainbow", {{}, {}, {}, true, 17}},
        {"glitter_red", {hex(0x8C0A14), hex(0xF0323C), hex(0xFFC2B8), false, 18}},
    };
    for (const auto& [name, look] : glitters) {
      list.push_back({name, [look] { return glitter(look); }});
    }
    const std::vector<std::pair<std::string, Image (*)()>> patterns = {
        {"pattern_stripes", stripes}, {"pattern_dots", polkaDots},    {"pattern_stars", stars},
        {"pattern_checks", checks},   {"pattern_zigzag", zigzag},     {"pattern_waves", waves},
        {"pattern_hearts", hearts},   {"pattern_confetti", confetti},
    };
    for (const auto& [name, make] : patterns) list.push_back({name, make});
    // Every glitter and pattern also gets its round swatch.
    const std::size_t tiles = list.size();
    for (std::size_t i = 0; i < tiles; ++i) {
      auto make = list[i].make;
      list.push_back(
          {list[i].name + "_swatch", [make] { return roundSwatch(make(), kSwatchSize); }});
    }
    list.push_back({"sparkle_noise", sparkleNoise});
    return list;
  }();
  return all;
}

}  // namespace paintgen

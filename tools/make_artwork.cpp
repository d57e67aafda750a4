// Draws the settings dialog's skin, marks, window icon and hand cursor, and writes them as
// PNG files into a folder: make_artwork OUT_DIR [ICON_DIR] (normally src/resources and
// data/icons, which gets the installed icon at every size and as SVG).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include "platform/pictures.h"
#include "platform/surface.h"

namespace {

// ---- Colours and a blending canvas -------------------------------------------------------

struct Colour {
  float r = 0, g = 0, b = 0;
};

Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Colour Shade(Colour c, float levels) { return {c.r + levels, c.g + levels, c.b + levels}; }

// One palette for everything, so the pieces read as one skin: warm paper, indigo accent.
const Colour Paper{237, 234, 226};
const Colour Indigo{40, 70, 122};
const Colour Indigo_Light{112, 146, 196};
const Colour Ink{34, 36, 44};
const Colour White{255, 255, 255};

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
float Smooth(float e0, float e1, float v) {
  float t = Clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Coverage of a pixel by a shape whose signed distance at the pixel centre is d.
float Cover(float d) { return Clamp01(0.5f - d); }

// Sizes and shapes are given in the artwork's own pixels; a canvas at scale 2 holds twice as
// many pixels each way, for screens that show the dialog at twice the size.
class Canvas {
 public:
  Canvas(int width, int height, Colour fill, float alpha = 1, int scale = 1)
      : width_(width * scale), height_(height * scale), scale_(scale),
        colour_(size_t(width_) * height_, fill), alpha_(size_t(width_) * height_, alpha) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  Colour& At(int x, int y) { return colour_[size_t(y) * width_ + x]; }
  float& Alpha(int x, int y) { return alpha_[size_t(y) * width_ + x]; }

  // Paints "over" with the given coverage (0..1).
  void Blend(int x, int y, Colour c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    coverage = Clamp01(coverage);
    float& a = Alpha(x, y);
    float out_a = coverage + a * (1 - coverage);
    Colour& dst = At(x, y);
    if (out_a > 0) {
      float keep = a * (1 - coverage) / out_a, add = coverage / out_a;
      dst = {dst.r * keep + c.r * add, dst.g * keep + c.g * add, dst.b * keep + c.b * add};
    }
    a = out_a;
  }

  // Every pixel, with its centre in the artwork's own pixels: f(x, y, cx, cy).
  template <typename F>
  void Each(F f) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) f(x, y, (x + 0.5f) / scale_, (y + 0.5f) / scale_);
  }
  // Coverage of a pixel by a shape at signed distance d (in the artwork's pixels).
  float Edge(float d) const { return Cover(d * scale_); }

  bool Save(const std::string& path, bool with_alpha) const {
    platform::Surface surface(width_, height_);
    std::vector<unsigned char> alpha;
    auto byte = [](float v) { return unsigned(std::lround(std::min(255.0f, std::max(0.0f, v)))); };
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const Colour& c = colour_[size_t(y) * width_ + x];
        surface.Row(y)[x] = platform::Pixel(byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b));
        if (with_alpha) alpha.push_back((unsigned char)byte(alpha_[size_t(y) * width_ + x] * 255));
      }
    bool saved = platform::Save_Picture(surface, alpha, platform::From_Utf8(path), "png");
    if (!saved) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return saved;
  }

 private:
  int width_, height_, scale_;
  std::vector<Colour> colour_;
  std::vector<float> alpha_;
};

// ---- Signed distances of the few shapes we need ----------------------------------------

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float Rounded_Box(float x, float y, float left, float top, float right, float bottom, float r) {
  float cx = (left + right) / 2, cy = (top + bottom) / 2;
  float qx = std::fabs(x - cx) - ((right - left) / 2 - r), qy = std::fabs(y - cy) - ((bottom - top) / 2 - r);
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float Capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  float t = Clamp01((px * dx + py * dy) / (dx * dx + dy * dy));
  return std::hypot(px - dx * t, py - dy * t) - r;
}

// ---- Deterministic noise -----------------------------------------------------------------

class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  float Unit() { return float(Next() >> 40) / float(1 << 24); }  // [0, 1)
  float Range(float low, float high) { return low + (high - low) * Unit(); }

 private:
  uint64_t state_;
};

// Smooth value noise on a lattice that wraps vertically after period_y cells, so that a
// strip built from it joins its own top.
class Wrapped_Noise {
 public:
  Wrapped_Noise(int cells_x, int cells_y, uint64_t seed) : cells_x_(cells_x), cells_y_(cells_y) {
    Random random(seed);
    values_.resize(size_t(cells_x + 1) * cells_y);
    for (float& v : values_) v = random.Range(-1, 1);
  }
  // u in lattice cells across, v in lattice cells down (any value; wraps).
  float At(float u, float v) const {
    int iu = std::clamp(int(std::floor(u)), 0, cells_x_ - 1), iv = int(std::floor(v));
    float fu = u - iu, fv = v - std::floor(v);
    fu = fu * fu * (3 - 2 * fu), fv = fv * fv * (3 - 2 * fv);
    auto value = [&](int a, int b) {
      b = ((b % cells_y_) + cells_y_) % cells_y_;
      return values_[size_t(b) * (cells_x_ + 1) + a];
    };
    float top = value(iu, iv) + (value(iu + 1, iv) - value(iu, iv)) * fu;
    float bottom = value(iu, iv + 1) + (value(iu + 1, iv + 1) - value(iu, iv + 1)) * fu;
    return top + (bottom - top) * fv;
  }

 private:
  int cells_x_, cells_y_;
  std::vector<float> values_;
};

// ---- The skin texture ------------------------------------------------------------------

// Soft hand-made paper: a faint mottle, fine grain and scattered pale fibres. Everything
// wraps every 20 rows, because the strip is only ever repeated downwards.
Canvas Texture_Strip() {
  const int width = 555, height = 20;
  Canvas canvas(width, height, Paper);
  std::vector<float> level(size_t(width) * height, 0);
  Wrapped_Noise mottle(width / 23 + 1, 2, 11), fine(width / 5 + 1, 5, 12);
  Random grain(13);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      level[size_t(y) * width + x] = 2.4f * mottle.At(x / 23.0f, y / 10.0f) + 0.9f * fine.At(x / 5.0f, y / 4.0f) +
                                     0.9f * (grain.Unit() + grain.Unit() - 1);
  // Fibres: short, nearly level, drawn with a soft cross-section and a wrapped row distance.
  Random fibres(14);
  for (int n = 0; n < 190; ++n) {
    float x0 = fibres.Range(-20, width), y0 = fibres.Range(0, height);
    float length = fibres.Range(6, 34), slope = fibres.Range(-0.12f, 0.12f);
    float bend = fibres.Range(-1.2f, 1.2f), half_width = fibres.Range(0.35f, 0.75f);
    float strength = fibres.Unit() < 0.78f ? fibres.Range(2.5f, 5.0f) : -fibres.Range(1.5f, 3.0f);
    for (int x = int(x0) - 1; x <= int(x0 + length) + 1; ++x) {
      if (x < 0 || x >= width) continue;
      float t = (x + 0.5f - x0) / length;
      if (t < 0 || t > 1) continue;
      float centre = y0 + slope * (x - x0) + bend * std::sin(t * 3.14159f);
      float taper = std::sin(t * 3.14159f);
      for (int y = 0; y < height; ++y) {
        float d = std::fmod(std::fabs(y + 0.5f - centre), float(height));
        d = std::min(d, height - d);
        float profile = std::exp(-(d * d) / (2 * half_width * half_width));
        level[size_t(y) * width + x] += strength * taper * profile;
      }
    }
  }
  canvas.Each([&](int x, int y, float, float) {
    float v = level[size_t(y) * width + x];
    // Darker spots lean warm, lighter ones towards white, as paper does.
    Colour c = Shade(Paper, v);
    if (v < 0) c.b += v * 0.4f;
    canvas.At(x, y) = c;
  });
  return canvas;
}

// ---- Plates and button faces ------------------------------------------------------------

// A rounded plate on the paper: a vertical gradient, a one-pixel rim, a highlight under the
// top edge and a shade above the bottom one. Only vertical features, so that stretching the
// plate sideways keeps it crisp.
struct Plate_Style {
  Colour top, bottom, rim, highlight, shade;
  float highlight_strength, shade_strength;
  float inner_shadow;  // a pressed face: a soft shadow falling from the top-left rim
};

Canvas Plate(int width, int height, const Plate_Style& style, int scale) {
  Canvas canvas(width, height, Paper, 1, scale);
  const float radius = 3.0f;
  canvas.Each([&](int x, int y, float cx, float cy) {
    int row = int(cy);  // the row of the artwork's own pixels
    float outer = Rounded_Box(cx, cy, 0, 0, float(width), float(height), radius);
    float inner = Rounded_Box(cx, cy, 1, 1, width - 1.0f, height - 1.0f, radius - 1);
    float t = (cy - 1) / (height - 2);
    Colour face = Mix(style.top, style.bottom, Smooth(0, 1, t));
    if (row == 1) face = Mix(face, style.highlight, style.highlight_strength);
    if (row == 2) face = Mix(face, style.highlight, style.highlight_strength * 0.35f);
    if (row == height - 2) face = Mix(face, style.shade, style.shade_strength);
    if (style.inner_shadow > 0) {
      float from_top = cy - 1, from_left = cx - 1;
      float shadow = std::exp(-from_top / 1.6f) + 0.55f * std::exp(-from_left / 1.4f);
      face = Mix(face, Shade(style.bottom, -48), Clamp01(style.inner_shadow * shadow));
    }
    canvas.Blend(x, y, style.rim, canvas.Edge(outer));
    canvas.Blend(x, y, face, canvas.Edge(inner));
  });
  return canvas;
}

// Header plates: a pale indigo wash, quieter than the buttons and clearly not one of them.
Canvas Header_Plate(int scale) {
  Plate_Style style{{224, 232, 245}, {190, 205, 230}, Mix(Indigo, Paper, 0.22f), White, Mix(Indigo, White, 0.4f),
                    0.6f, 0.6f, 0};
  return Plate(95, 22, style, scale);
}

// Button faces: raised near-white, and pressed sunk into a cooler shade with a shadow
// under the top-left rim and no highlight.
Canvas Button_Face(bool pressed, int scale) {
  if (!pressed) {
    Plate_Style style{{254, 253, 251}, {219, 216, 208}, {124, 126, 134}, White, {190, 187, 179}, 1.0f, 0.85f, 0};
    return Plate(95, 22, style, scale);
  }
  Plate_Style style{{190, 191, 194}, {216, 215, 211}, {84, 88, 98}, White, White, 0, 0.35f, 0.6f};
  return Plate(95, 22, style, scale);
}

// ---- Option and check marks ----------------------------------------------------------------

// A round well sunk into the paper, lit from the top left; when chosen, an indigo dot.
Canvas Option_Mark(bool chosen, int scale) {
  Canvas canvas(13, 13, Paper, 1, scale);
  const float c = 6.5f;
  canvas.Each([&](int x, int y, float cx, float cy) {
    float d = Circle(cx, cy, c, c, 6.1f);
    // The rim: dark where the light cannot reach (top left), pale on the far side.
    float lit = Clamp01(0.5f + 0.5f * ((cx - c) + (cy - c)) / 6.0f);
    Colour rim = Mix({122, 128, 142}, {226, 228, 232}, lit);
    canvas.Blend(x, y, rim, canvas.Edge(d));
    float well = Circle(cx, cy, c, c, 5.0f);
    float shadow = Clamp01(0.5f - 0.5f * ((cx - c) + (cy - c)) / 5.0f);
    Colour inside = Mix(White, {220, 224, 232}, shadow * shadow);
    canvas.Blend(x, y, inside, canvas.Edge(well));
    if (chosen) {
      float dot = Circle(cx, cy, c, c, 2.9f);
      float glint = Circle(cx, cy, c - 0.9f, c - 1.0f, 1.0f);
      Colour body = Mix(Indigo, Indigo_Light, Clamp01(0.5f - 0.22f * ((cx - c) + (cy - c))));
      canvas.Blend(x, y, body, canvas.Edge(dot));
      canvas.Blend(x, y, Mix(Indigo_Light, White, 0.5f), 0.55f * canvas.Edge(glint));
    }
  });
  return canvas;
}

// A square well with a fine rim; when checked, an indigo tick.
Canvas Check_Mark(bool checked, int scale) {
  Canvas canvas(12, 12, Paper, 1, scale);
  canvas.Each([&](int x, int y, float cx, float cy) {
    float outer = Rounded_Box(cx, cy, 0, 0, 12, 12, 1.5f);
    canvas.Blend(x, y, {118, 126, 142}, canvas.Edge(outer));
    float inner = Rounded_Box(cx, cy, 1, 1, 11, 11, 0.8f);
    float shadow = std::exp(-(cy - 1) / 1.5f) * 0.8f + std::exp(-(cx - 1) / 1.5f) * 0.45f;
    Colour inside = Mix(White, {214, 219, 228}, Clamp01(shadow));
    canvas.Blend(x, y, inside, canvas.Edge(inner));
    if (checked) {
      float tick = std::min(Capsule(cx, cy, 3.0f, 6.1f, 5.1f, 8.4f, 0.95f), Capsule(cx, cy, 5.1f, 8.4f, 9.1f, 3.4f, 0.95f));
      canvas.Blend(x, y, Indigo, canvas.Edge(tick));
    }
  });
  return canvas;
}

// ---- Window icon ---------------------------------------------------------------------------

// A storm seen from above: three pale arms whirling into a bright eye over deep indigo. It is
// drawn in the units of its 32-pixel form, whatever its size in pixels.
const float Icon_Units = 32.0f;
const float Arm_Turn = 1.55f;  // how tightly the arms wind: angle per unit of log(radius)

// The window's own icon fills its square (the dialog's caption draws it on the caption's
// colour); the installed icons leave the corners outside the rounded frame transparent, as
// the SVG does, so they sit on any menu or panel.
enum class Corners { Filled, Transparent };

Canvas Window_Icon(int pixels = 32, Corners corners = Corners::Filled) {
  const int size = 32, samples = 4;
  const float unit = Icon_Units / float(pixels);
  Canvas canvas(pixels, pixels, Indigo);
  const float c = 16.0f;
  canvas.Each([&](int x, int y, float, float) {
    Colour sum{0, 0, 0};
    int covered = 0;
    for (int sy = 0; sy < samples; ++sy)
      for (int sx = 0; sx < samples; ++sx) {
        float px = (x + (sx + 0.5f) / samples) * unit, py = (y + (sy + 0.5f) / samples) * unit;
        float dx = px - c, dy = py - c, r = std::hypot(dx, dy);
        float rim = Rounded_Box(px, py, 0, 0, size, size, 6.0f);
        if (corners == Corners::Transparent && rim > 0) continue;
        // The sky: light from the top left, deepening towards the corners.
        Colour sky = Mix({74, 118, 182}, {18, 32, 66}, Clamp01(r / 22.0f + 0.12f * (dx + dy) / 16.0f));
        // The arms: a logarithmic spiral, soft-edged, fading at the eye and at the rim.
        float angle = std::atan2(dy, dx);
        float phase = 3 * (angle + Arm_Turn * std::log(std::max(r, 0.3f)));
        float arm = std::pow(Clamp01(0.5f + 0.5f * std::cos(phase)), 2.6f);
        arm *= Smooth(1.5f, 4.5f, r) * (1 - Smooth(11.0f, 15.5f, r));
        Colour cloud = Mix({198, 220, 244}, White, Clamp01(1 - r / 13.0f));
        Colour colour = Mix(sky, cloud, Clamp01(arm * 1.05f));
        float eye = 1 - Smooth(0.8f, 3.4f, r);
        colour = Mix(colour, {250, 252, 255}, eye);
        // A darker frame so the icon holds its shape on a light title bar.
        if (rim > -1.2f * unit) colour = Mix(colour, {14, 24, 50}, Clamp01((rim + 1.2f * unit) / (1.2f * unit)) * 0.7f);
        sum = {sum.r + colour.r, sum.g + colour.g, sum.b + colour.b};
        ++covered;
      }
    // The colour of the covered part alone, its share of the pixel the alpha: no dark fringe
    // where the frame's edge crosses a pixel.
    if (covered) canvas.At(x, y) = {sum.r / covered, sum.g / covered, sum.b / covered};
    canvas.Alpha(x, y) = float(covered) / float(samples * samples);
  });
  return canvas;
}

// The same storm as shapes: the sky a radial gradient, each arm the band around its spiral
// (where the drawn arm is brightest), softened by a blur, the eye a white glow.
std::string Window_Icon_Svg() {
  std::string arms;
  const float pi = 3.14159265f;
  for (int k = 0; k < 3; ++k) {
    std::vector<std::pair<float, float>> outer, inner;
    for (float r = 1.5f; r <= 15.0f; r += 0.25f) {
      float centre = 2 * pi * float(k) / 3 - Arm_Turn * std::log(r);
      float half = 0.32f * Smooth(1.5f, 4.5f, r) * (1 - Smooth(11.0f, 15.5f, r)) + 0.02f;
      outer.push_back({16 + r * std::cos(centre + half), 16 + r * std::sin(centre + half)});
      inner.push_back({16 + r * std::cos(centre - half), 16 + r * std::sin(centre - half)});
    }
    std::string path;
    char point[48];
    for (size_t i = 0; i < outer.size(); ++i) {
      std::snprintf(point, sizeof point, "%s%.2f,%.2f ", i ? "L" : "M", outer[i].first, outer[i].second);
      path += point;
    }
    for (size_t i = inner.size(); i-- > 0;) {
      std::snprintf(point, sizeof point, "L%.2f,%.2f ", inner[i].first, inner[i].second);
      path += point;
    }
    arms += "    <path d=\"" + path + "Z\"/>\n";
  }
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 32 32\">\n"
         "  <defs>\n"
         "    <radialGradient id=\"sky\" cx=\"14\" cy=\"14\" r=\"22\" gradientUnits=\"userSpaceOnUse\">\n"
         "      <stop offset=\"0\" stop-color=\"#4a76b6\"/><stop offset=\"1\" stop-color=\"#122042\"/>\n"
         "    </radialGradient>\n"
         "    <radialGradient id=\"eye\" cx=\"16\" cy=\"16\" r=\"3.4\" gradientUnits=\"userSpaceOnUse\">\n"
         "      <stop offset=\"0.2\" stop-color=\"#fafcff\"/><stop offset=\"1\" stop-color=\"#fafcff\" stop-opacity=\"0\"/>\n"
         "    </radialGradient>\n"
         "    <filter id=\"soft\"><feGaussianBlur stdDeviation=\"0.45\"/></filter>\n"
         "  </defs>\n"
         "  <rect width=\"32\" height=\"32\" rx=\"6\" fill=\"url(#sky)\" stroke=\"#0e1832\" stroke-opacity=\"0.7\"\n"
         "        stroke-width=\"1.2\"/>\n"
         "  <g fill=\"#d6e6f8\" filter=\"url(#soft)\">\n" +
         arms +
         "  </g>\n"
         "  <circle cx=\"16\" cy=\"16\" r=\"3.4\" fill=\"url(#eye)\"/>\n"
         "</svg>\n";
}

bool Write_Text(const std::string& path, const std::string& text) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && ok;
}

// ---- Hand cursor ---------------------------------------------------------------------------

// The pointing hand: the index finger straight up, three fingers folded beside it and the
// thumb to the left. The top pixel of the fingertip, (7, 0), is the hotspot.
Canvas Hand_Cursor() {
  const int size = 32, samples = 4;
  Canvas canvas(size, size, White, 0);
  auto index = [](float x, float y) { return Capsule(x, y, 7.5f, 3.3f, 7.5f, 13.0f, 2.1f); };
  auto middle = [](float x, float y) { return Capsule(x, y, 11.6f, 10.6f, 11.6f, 14.0f, 2.0f); };
  auto ring = [](float x, float y) { return Capsule(x, y, 15.5f, 11.6f, 15.5f, 14.5f, 1.95f); };
  auto little = [](float x, float y) { return Capsule(x, y, 19.1f, 13.2f, 19.1f, 15.5f, 1.75f); };
  auto thumb = [](float x, float y) { return Capsule(x, y, 7.4f, 19.4f, 2.9f, 14.8f, 2.15f); };
  auto palm = [](float x, float y) {
    float body = Rounded_Box(x, y, 5.4f, 13.0f, 20.9f, 23.0f, 3.2f);
    float wrist = Rounded_Box(x, y, 7.6f, 19.0f, 19.6f, 25.6f, 1.6f);
    return std::min(body, wrist);
  };
  auto hand = [&](float x, float y) {
    return std::min({index(x, y), middle(x, y), ring(x, y), little(x, y), thumb(x, y), palm(x, y)});
  };
  canvas.Each([&](int x, int y, float, float) {
    float alpha = 0, light = 0, shadow = 0;
    for (int sy = 0; sy < samples; ++sy)
      for (int sx = 0; sx < samples; ++sx) {
        float px = x + (sx + 0.5f) / samples, py = y + (sy + 0.5f) / samples;
        float d = hand(px, py);
        if (d < 1.05f) alpha += 1;
        // A faint shadow to the lower right lifts the hand off light backgrounds.
        else if (hand(px - 1.2f, py - 1.4f) < 1.0f) shadow += 1;
        if (d >= 0) continue;
        // Lines where a folded finger meets its neighbour or the palm, and where the thumb
        // crosses the palm, drawn only inside the hand.
        bool crease = false;
        for (float part : {middle(px, py), ring(px, py), little(px, py)})
          if (std::fabs(part) < 0.5f && py < 14.4f && px > 9.5f) crease = true;
        if (std::fabs(thumb(px, py)) < 0.5f && px > 5.0f) crease = true;
        if (std::fabs(index(px, py)) < 0.5f && py > 11.0f && py < 14.0f && px > 9.0f) crease = true;
        if (!crease) light += 1;
      }
    float n = float(samples * samples);
    float a = alpha / n, s = shadow / n;
    canvas.Alpha(x, y) = 0;
    canvas.At(x, y) = {0, 0, 0};
    if (s > 0) canvas.Blend(x, y, {0, 0, 0}, 0.28f * s);
    if (a > 0) {
      // Outline and creases black, the rest white.
      float fill = light / alpha;
      Colour skin = Mix({0, 0, 0}, White, fill);
      canvas.Blend(x, y, skin, a);
    }
  });
  return canvas;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: make_artwork OUT_DIR [ICON_DIR]\n");
    return 2;
  }
  std::string dir = std::string(argv[1]) + "/";
  bool ok = true;
  ok &= Texture_Strip().Save(dir + "texture_strip.png", false);
  // The dialog's pictures also at twice the pixels ("_2x"), for screens that scale it.
  for (int scale : {1, 2}) {
    std::string size = scale == 1 ? "" : "_2x";
    ok &= Header_Plate(scale).Save(dir + "header_plate" + size + ".png", false);
    ok &= Button_Face(false, scale).Save(dir + "button_normal" + size + ".png", false);
    ok &= Button_Face(true, scale).Save(dir + "button_pressed" + size + ".png", false);
    ok &= Option_Mark(true, scale).Save(dir + "option_on" + size + ".png", false);
    ok &= Option_Mark(false, scale).Save(dir + "option_off" + size + ".png", false);
    ok &= Check_Mark(true, scale).Save(dir + "check_on" + size + ".png", false);
    ok &= Check_Mark(false, scale).Save(dir + "check_off" + size + ".png", false);
  }
  ok &= Window_Icon().Save(dir + "icon.png", false);
  ok &= Hand_Cursor().Save(dir + "hand_cursor.png", true);
  if (argc == 3) {
    std::string icons = std::string(argv[2]) + "/";
    for (int pixels : {32, 48, 128, 256})
      ok &= Window_Icon(pixels, Corners::Transparent).Save(icons + "vortan-" + std::to_string(pixels) + ".png", true);
    ok &= Write_Text(icons + "vortan.svg", Window_Icon_Svg());
  }
  return ok ? 0 : 1;
}

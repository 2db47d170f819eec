// Sampling a prepared history into images: one rock_at per texel centre.
#include "history/history_images.h"

#include <cmath>

namespace geo {

namespace {

// The sediments' colours: the recipes' red, then green, ochre, violet (Event::colour).
constexpr double SEDIMENT_RGB[SEDIMENT_COLOURS][3] = {
    {0.65, 0.16, 0.16}, {0.25, 0.50, 0.30}, {0.70, 0.55, 0.20}, {0.45, 0.35, 0.65}};
constexpr double BASE_COLOUR[3] = {1.0, 1.0, 0.0};
constexpr double VOLCANIC_COLOUR[3] = {0.3, 0.3, 0.3};

std::uint8_t byte_of(double v) { return static_cast<std::uint8_t>(v * 255.0 + 0.5); }

// The light share of a stripe texture at height h: texels alternate 0 and 255 (odd texels
// light), sampled linearly with repeat, 32 texels per unit.
double stripe_light(double h) {
  const double t = h * 32.0 - 0.5;
  const double k0 = std::floor(t);
  const double f = t - k0;
  const bool odd = (static_cast<long long>(k0) & 1) != 0;
  return odd ? 1.0 - f : f;
}

}  // namespace

void sediment_colour(int unit, double out[3]) {
  const double* c = SEDIMENT_RGB[unit % SEDIMENT_COLOURS];
  for (int k = 0; k < 3; ++k) out[k] = c[k];
}

void rock_colour(const Rock& rock, Look look, std::uint8_t out[4]) {
  out[3] = 255;
  double rgb[3] = {0, 0, 0};
  switch (rock.kind) {
    case RockKind::air:
      out[0] = out[1] = out[2] = out[3] = 0;
      return;
    case RockKind::volcanic:
      for (int k = 0; k < 3; ++k) rgb[k] = VOLCANIC_COLOUR[k];
      break;
    case RockKind::base:
      if (look == Look::stripes) {
        // The recipes' base texture: (b, b, 0).
        const std::uint8_t b = byte_of(stripe_light(rock.height));
        out[0] = out[1] = b;
        out[2] = 0;
        return;
      }
      for (int k = 0; k < 3; ++k) rgb[k] = BASE_COLOUR[k];
      break;
    case RockKind::sediment:
      if (look == Look::stripes) {
        // The recipes' sediment texture (255, b, b) for the first sediment; a later one
        // runs from its own colour to white.
        const double light = stripe_light(rock.height);
        double dark[3] = {1.0, 0.0, 0.0};
        if (rock.colour % 4 != 0) sediment_colour(rock.colour, dark);
        for (int k = 0; k < 3; ++k) out[k] = byte_of(dark[k] + (1.0 - dark[k]) * light);
        return;
      }
      sediment_colour(rock.colour, rgb);
      break;
  }
  for (int k = 0; k < 3; ++k) out[k] = byte_of(rgb[k]);
}

namespace {

// An image over u 0..1 (columns) and y 0..BLOCK_TOP (rows, top first) of the rock at
// point(u, y).
template <typename Point>
Image vertical_image(const Prepared& h, int width, int height, Look look, Point point) {
  Image im;
  im.width = width;
  im.height = height;
  im.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  // Column by column: above today's surface in the column there is only air (zeros), so
  // only the texels below it ask the model.
  for (int col = 0; col < width; ++col) {
    const double u = (col + 0.5) / width;
    double x, z;
    point(u, x, z);
    const double top = h.top_at(x, z);
    for (int row = 0; row < height; ++row) {
      const double y = BLOCK_TOP * (height - row - 0.5) / height;
      if (y > top) continue;
      rock_colour(h.rock_at(x, y, z), look, &im.rgba[(static_cast<std::size_t>(row) * width + col) * 4]);
    }
  }
  return im;
}

}  // namespace

Image face_image(const Prepared& h, int face, int width, int height, Look look) {
  return vertical_image(h, width, height, look, [face](double u, double& x, double& z) {
    switch (face) {
      case 0: x = u, z = 0.0; break;
      case 1: x = 1.0, z = u; break;
      case 2: x = u, z = 1.0; break;
      default: x = 0.0, z = u; break;
    }
  });
}

Image slice_image(const Prepared& h, int axis, double at, int width, int height, Look look) {
  return vertical_image(h, width, height, look, [axis, at](double u, double& x, double& z) {
    if (axis == 0) x = at, z = u;
    else x = u, z = at;
  });
}

Surface top_surface(const Prepared& h, int n, Look look) {
  Surface s;
  s.n = n;
  s.heights.resize(static_cast<std::size_t>(n) * n);
  s.texture.width = s.texture.height = n;
  s.texture.rgba.resize(static_cast<std::size_t>(n) * n * 4);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const double x = i / double(n - 1), z = j / double(n - 1);
      const double top = h.top_at(x, z);
      const std::size_t at = static_cast<std::size_t>(j) * n + i;
      s.heights[at] = top;
      // Just under the surface, so that the texel shows the rock the surface is made of.
      rock_colour(h.rock_at(x, top - 1e-4, z), look, &s.texture.rgba[at * 4]);
    }
  }
  return s;
}

}  // namespace geo

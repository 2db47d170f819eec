/*
 * Crops a picture to its non-white pixels and encodes it as PNG in memory, both on tightly packed
 * rows of three bytes a pixel.
 */
#include "tools/picture.h"

#include <stb_image_write.h>

#include <algorithm>

Picture trimmed(const Picture& p, int margin) {
  // The bounds start inside out, so the first drawn pixel sets all four; x1 still at -1 after the
  // scan means that no pixel was drawn.
  int x0 = p.width, y0 = p.height, x1 = -1, y1 = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const unsigned char* c = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
      if (c[0] != 255 || c[1] != 255 || c[2] != 255) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
  if (x1 < 0) return p;
  x0 = std::max(0, x0 - margin), y0 = std::max(0, y0 - margin);
  // At width 400, drawn columns 10 to 398 with margin 4 become 6 to 399, so the result is 394
  // wide.
  x1 = std::min(p.width - 1, x1 + margin), y1 = std::min(p.height - 1, y1 + margin);
  Picture out;
  out.width = x1 - x0 + 1;
  out.height = y1 - y0 + 1;
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  for (int y = 0; y < out.height; ++y)
    std::copy_n(&p.rgb[((static_cast<size_t>(y0) + y) * p.width + x0) * 3], out.width * 3,
                &out.rgb[static_cast<size_t>(y) * out.width * 3]);
  return out;
}

std::string png_bytes(const Picture& p) {
  std::string bytes;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (stbi_write_png_to_func(append, &bytes, p.width, p.height, 3, p.rgb.data(), p.width * 3) == 0) return "";
  return bytes;
}

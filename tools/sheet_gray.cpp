/*
 * Makes two grey stripe images in shared arrays, loads them into the renderer's stripe textures,
 * and turns colours or whole pictures grey. Loading fills the arrays itself; code that reads them
 * without loading must call make_gray_stripe_images first.
 */
#include "tools/sheet_gray.h"

#include <GL/gl.h>

#include "render/renderer.h"

unsigned char gray_base_stripe_image[GRAY_STRIPE_TEXELS * 3];
unsigned char gray_sediment_stripe_image[GRAY_STRIPE_TEXELS * 3];

namespace {

// Band darkness and how many of a stripe's 8 texels are dark.
constexpr unsigned char BASE_DARK = 0, BASE_LIGHT = 150, SEDIMENT_DARK = 90, SEDIMENT_LIGHT = 255;
constexpr int BASE_DARK_TEXELS = 4, SEDIMENT_DARK_TEXELS = 2;

void fill(unsigned char* image, unsigned char dark, unsigned char light, int dark_texels) {
  for (int k = 0; k < GRAY_STRIPE_TEXELS; ++k) {
    // With 4 dark texels, texels 0 to 3 are dark, 4 to 7 light, and 8 starts the next stripe.
    const unsigned char v = k % GRAY_STRIPE_PERIOD < dark_texels ? dark : light;
    image[3 * k] = image[3 * k + 1] = image[3 * k + 2] = v;
  }
}

}  // namespace

void make_gray_stripe_images() {
  fill(gray_base_stripe_image, BASE_DARK, BASE_LIGHT, BASE_DARK_TEXELS);
  fill(gray_sediment_stripe_image, SEDIMENT_DARK, SEDIMENT_LIGHT, SEDIMENT_DARK_TEXELS);
}

void load_gray_stripe_textures() {
  make_gray_stripe_images();
  const unsigned char* images[STRIPE_TEXTURE_COUNT] = {gray_base_stripe_image, gray_sediment_stripe_image};
  // The images are packed bytes without row padding; this setting stays in the GL context
  // afterwards.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int k = 0; k < STRIPE_TEXTURE_COUNT; ++k) {
    glBindTexture(GL_TEXTURE_1D, stripe_textures[k]);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, GRAY_STRIPE_TEXELS, 0, GL_RGB, GL_UNSIGNED_BYTE, images[k]);
  }
  glBindTexture(GL_TEXTURE_1D, 0);
}

unsigned char gray_of(unsigned char r, unsigned char g, unsigned char b) {
  // The weights add up to 1000 and the 500 rounds to nearest: pure red gives 76, and white gives
  // 255, so the cast cannot overflow.
  return static_cast<unsigned char>((299 * r + 587 * g + 114 * b + 500) / 1000);
}

void make_gray(Picture& picture) {
  // The bound leaves an incomplete last pixel untouched and makes an empty picture a no-op.
  for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
    const unsigned char v = gray_of(picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]);
    picture.rgb[i] = picture.rgb[i + 1] = picture.rgb[i + 2] = v;
  }
}

// The two stripe textures of the Stripes display mode.
//
// 32 texels span one unit of height and repeat; with linear filters and alternating
// texels the colour runs in a triangle wave between the two stripe colours, 16 periods
// per unit. GL_REPLACE shows the texel unshaded.
#include <GL/gl.h>

#include "render/renderer.h"
#include "render/stripe_images.h"

GLuint stripe_textures[STRIPE_TEXTURE_COUNT] = {0, 0};

void set_up_stripe_textures() {
  make_stripe_images();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glGenTextures(STRIPE_TEXTURE_COUNT, stripe_textures);
  const unsigned char* images[STRIPE_TEXTURE_COUNT] = {base_stripe_image, sediment_stripe_image};
  for (int k = 0; k < STRIPE_TEXTURE_COUNT; ++k) {
    glBindTexture(GL_TEXTURE_1D, stripe_textures[k]);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, STRIPE_TEXELS, 0, GL_RGB, GL_UNSIGNED_BYTE, images[k]);
  }
}

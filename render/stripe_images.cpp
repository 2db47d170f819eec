/*
 * Fills two global RGB byte arrays from one alternating value, so both images change colour at the
 * same texels; texel k begins at byte 3 * k.
 */
#include "render/stripe_images.h"

unsigned char base_stripe_image[STRIPE_TEXELS * 3];
unsigned char sediment_stripe_image[STRIPE_TEXELS * 3];

void make_stripe_images() {
  for (int k = 0; k < STRIPE_TEXELS; ++k) {
    const unsigned char b = (k % 2 == 1) ? 255 : 0;
    unsigned char* base = &base_stripe_image[3 * k];
    unsigned char* sediment = &sediment_stripe_image[3 * k];
    base[0] = b, base[1] = b, base[2] = 0;
    sediment[0] = 255, sediment[1] = b, sediment[2] = b;
  }
}

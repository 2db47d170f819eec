// The two 1-D stripe images of the "Stripes" display mode: 32 RGB texels each,
// alternating black and yellow for the base rock, red and white for sediments.
#pragma once

constexpr int STRIPE_TEXELS = 32;

extern unsigned char base_stripe_image[STRIPE_TEXELS * 3];
extern unsigned char sediment_stripe_image[STRIPE_TEXELS * 3];

// Texel k: b = 255 for odd k, else 0; base (b, b, 0), sediment (255, b, b).
void make_stripe_images();

// The worksheet's look for black-and-white printing (--print gray): every colour of the
// page turned into its grey, and the strata drawn so that base rock and sediment stay
// apart in grey, where the program's black-and-yellow and red-and-white stripes come out
// as much the same dark and light bands.
//
// The layers keep the program's spacing, 16 stripes a unit of height; what tells the rocks
// apart is the bands' width and darkness: the base rock in wide black bands on mid grey
// (half of each stripe dark), the sediment in thin grey lines on white (a quarter of each
// stripe). The legend's swatches are drawn from the same images.
#pragma once

#include "tools/picture.h"

// One unit of height, 8 texels a stripe.
constexpr int GRAY_STRIPE_TEXELS = 128, GRAY_STRIPE_PERIOD = 8;

extern unsigned char gray_base_stripe_image[GRAY_STRIPE_TEXELS * 3];
extern unsigned char gray_sediment_stripe_image[GRAY_STRIPE_TEXELS * 3];

// Fills both images.
void make_gray_stripe_images();

// Loads both images into the program's two stripe textures, in place of its own: the
// pictures drawn after it show the grey-safe strata. Needs the tool's window (its GL
// context) open.
void load_gray_stripe_textures();

// The grey a printer makes of a colour (Rec. 601 luma), 0 to 255.
unsigned char gray_of(unsigned char r, unsigned char g, unsigned char b);

// Every pixel of the picture turned into its grey.
void make_gray(Picture& picture);

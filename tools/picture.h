// A picture of what the frame drew: cropping it and encoding it as PNG. No GL: the
// window code (scene_view) reads the pictures back.
#pragma once

#include <string>
#include <vector>

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // 8-bit RGB, top row first
};

// The smallest rectangle holding every pixel that is not pure white, widened by margin
// pixels on each side within the picture. An all-white picture is returned as it is.
Picture trimmed(const Picture& picture, int margin);

// The picture encoded as a PNG file; empty if it could not be encoded.
std::string png_bytes(const Picture& picture);

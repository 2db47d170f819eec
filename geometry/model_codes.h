// Codes and sizes that the model fixes and the renderer reads back.
//
// A triangle carries its material code, so a list says by itself how it is drawn: the
// scene recipes write these codes, the surface pass chooses shading and stripe texture by
// them. The noise field has one size wherever it is held: as drawn at start-up and as the
// lattice's own copy.
#pragma once

#include <cstdint>

// Material codes of the triangles (Triangle::material).
constexpr std::int32_t MATERIAL_BASE = 0;      // flat shading, black/yellow stripes
constexpr std::int32_t MATERIAL_SEDIMENT = 1;  // smooth shading, red/white stripes
constexpr std::int32_t MATERIAL_PLAIN = 3;     // flat shading, no stripes: volcanic rock and water

// Relief values in the noise field.
constexpr int NOISE_COUNT = 100;

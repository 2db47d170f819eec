// A history's drawing as a binary glTF 2.0 model (.glb): the block's four sides and its
// top surface textured with the history model's images (in the look they were made in),
// the cones that stand and the water, in metres with the block one metre wide, standing
// on y = 0 and centred on the origin across (the root node moves it by -0.5 in x and z).
// - One node and mesh each: "sides" (one primitive per side), "top surface", "volcanic
//   cones", "water"; a mesh without triangles is left out.
// - The images are RGBA PNG textures with nearest filtering; air is transparent and cut
//   away (alphaMode MASK), so the sides end at today's surface. Textured materials are
//   unlit (KHR_materials_unlit) in the Stripes look, lit and matte in Solid; the water is
//   translucent and unlit. Every material is double-sided.
#pragma once

#include <string>

#include "tools/history_view.h"

// The .glb file's bytes; empty if tinygltf could not serialise the model. title: the
// name of the glTF scene. stripes: the images are in the Stripes look.
std::string history_glb(const HistoryImages& images, bool stripes, const std::string& title);

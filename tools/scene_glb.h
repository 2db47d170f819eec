// The built scene as a binary glTF 2.0 model (.glb), for 3-D viewers and printers.
//
// The model holds what the frame draws, in metres: the block is one metre wide, stands on
// y = 0 with y up and is centred on the origin across (the root node moves it by -0.5 in
// x and z; the meshes keep the scene's own coordinates). One mesh per material, each one
// node, so a viewer can hide one:
//   "base rock", "sediment", "volcanic rock" (block_list and shifted_list, that order),
//   "volcanic cones" (the triangles the scene's display list draws), "water" (overlay_list).
// Materials of other codes get a mesh "material N" of their own; a mesh without
// triangles is left out.
//
// Every triangle of some area has its own three vertices with one flat normal, the unit
// normal of its corners in their order, so its front is the side the scene's winding
// makes the front; a triangle of no area (its single-precision corners on one line),
// which draws nothing, is left out;
// every material is double-sided, as the frame culls nothing. A mesh has one primitive
// per colour its triangles have (in the order the colours first appear), and the colour
// is that primitive's material's base colour, not a vertex colour, which not every viewer
// shows: the triangles' RGBA, converted from the display's sRGB values to the linear
// values glTF asks for, so a viewer shows the frame's colours. Materials are matte
// (metallic 0, roughness 1), as the frame's lighting has no highlight.
//
// As the display mode shows it:
// - Solid: rock opaque; water translucent (alphaMode BLEND) and unlit, as in every mode.
// - Stripes: base rock and sediment carry their stripe image as a texture (the frame's 32
//   texels as its linear filter shows them, 16 rows for each) whose v coordinate is the
//   stripe coordinate (the height, plus stripe_offset on
//   shifted_list), repeating and linearly filtered, unlit and with a white base colour
//   (one primitive), since the frame shows the stripe colours alone there; other
//   materials as in Solid.
// - Transparent: rock materials with an alpha below one are blended too.
// The cones are lit, untextured and opaque in every mode.
#pragma once

#include <string>
#include <vector>

#include "render/feedback_probe.h"

// The .glb file of the scene in block_list, shifted_list and overlay_list (with
// stripe_offset), shown in display_mode, and of the cone polygons.
// - cone_polygons: in block coordinates, with the colour the scene gave them (captured
//   unlit); polygons of more than three corners are split into a fan; triangles of zero
//   area (below 1e-8 m^2) are left out, as they draw nothing.
// - title: the name of the glTF scene.
// - Returns the file's bytes; empty if tinygltf could not serialise the model.
std::string scene_glb(int display_mode, const std::vector<FeedbackPolygon>& cone_polygons, const std::string& title);

// The linear value glTF stores for a display (sRGB) colour value in [0, 1].
double linear_from_display(double value);

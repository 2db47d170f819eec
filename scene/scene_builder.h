// The scene builder: turns a sequence of up to four processes into the coloured triangle
// lists the renderer draws and, for a volcano, into GL calls recorded in the scene's
// display list.
//
// Every build starts from nothing: a table of the 64 well-formed sequences (each process
// at most once, no gaps) names the hand-written recipe of each, a malformed sequence
// builds its first process alone, and a first value that is not a process builds the bare
// base block.
#pragma once

#include "geometry/block_lattice.h"
#include "geometry/triangle_list.h"
#include "geometry/vector_plane.h"

// The one lattice every layer is built on. Bounds are 0..1 on every axis between builds.
extern BlockLattice lattice;

// The lists a build fills; each build clears them first.
extern TriangleList block_list;    // rock, lit, stripe coordinate = height
extern TriangleList shifted_list;  // rock with displaced strata: stripes moved by stripe_offset
extern TriangleList overlay_list;  // the water, drawn last, translucent and unlit

// The three constant points that define the fault, and the plane through them,
// x + y = 1.2 (positive on the footwall side, x + y < 1.2).
extern const Vec3 fault_point_a, fault_point_b, fault_point_c;
extern Plane fault_plane;

// Added to the stripe coordinate of shifted_list; 0.15 after every build.
extern float stripe_offset;

// The start-up steps that need no GL, in their order: the fault plane; the lattice's
// counts (21, 21, 20), grids and bounds (0..1); the noise field; the layer height (0.05);
// the lattice's copy of the noise. Runs once, before the first build.
void set_up_scene_model();

// Builds the scene for p1..p4 (oldest first, 0 after the last process).
// - Call only while the scene's display list is being recorded: the volcano's GL calls
//   go into it (through scene_gl, see scene/scene_gl.h).
// - Reads nothing but its arguments and the shared state above; leaves the lattice
//   bounds at their defaults, noise_scale 1 and stripe_offset 0.15.
void build_scene(int p1, int p2, int p3, int p4);

// True for the 64 sequences that have a recipe of their own: p1..p4 from 1 to 4 up to the
// first 0, each at most once, and nothing but zeros after the first 0.
bool is_well_formed(int p1, int p2, int p3, int p4);

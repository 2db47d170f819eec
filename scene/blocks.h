// The named blocks the recipes are written in: one vocabulary for the rock bodies that
// scenes of every group share.
//
// Sections, in this order here and in scene/blocks.cpp (search for "[SECTION] <name>"):
//   Bounds                    BoundsScope, the dike's depths
//   Bodies and their parts    layers, laid sediment, the eroded base, fault faces and their
//                             rows, the footwall and hanging-wall parts of a body
//   Layers without a fault    sedimented, eroded and covered blocks
//   Footwalls                 footwalls cut by the fault, with their faces and strips
//   Hanging walls and the sediment laid after the faulting
//   Whole faulted blocks of the sedimentation-first scenes
//   Strips                    the trace of an eroded top and the strips stitched to it
//   Scarps                    the worn fault face's mesh
//   The dike and its cones    whole dikes, dike parts, the dike's band, the cones
//   Water                     standing water
//
// One rule tells what a block does with its bodies:
// - A block named add_* puts them into the scene's lists (block_list, shifted_list,
//   overlay_list) in the order the scene is drawn in, or records the cones' GL calls.
// - Every other block returns its bodies (a list, or a struct of named lists) and puts
//   nothing into the scene's lists; the recipe or the add_* block that calls it adds
//   them. A block that makes a rough top leaves that top in section_list, as the
//   lattice's generators do, for the strips that follow its trace.
//
// Words used throughout:
// - footwall: the part of a body in front of the fault plane (x + y <= 1.2). It stays
//   where it was built and goes to block_list (sediment laid after the faulting goes to
//   shifted_list on both sides, so that its stripes line up).
// - hanging wall: the part behind the fault plane. It is never moved: its bodies are built
//   again lower down ("dropped"), from level 4, and only their part behind the plane is
//   kept, in shifted_list, whose strata are drawn displaced.
// - fault face: a plane section of the fault plane, rows r0..r1 over the whole depth; it
//   closes the footwall's open side where the hanging wall dropped away.
// - strip: a fault face stitched between two rows of points, where one edge follows the
//   trace of an eroded (rough) top on the plane.
// - scarp: the worn fault face of an eroded footwall, a noisy mesh between two straight
//   rows on the plane.
// - dike part: a dike cut by the fault; its footwall part stays in block_list, its dropped
//   part stands on the hanging wall, in shifted_list.
// - dike band: the grey fault face where the fault plane crosses a dike.
//
// The order of every copy matters (copies reverse, and list order decides what shows
// through in the Transparent mode), so blocks are folded only where their steps and their
// copies are the same. A block that needs other bounds widens them through a BoundsScope
// and leaves them as it found them.
#pragma once

#include "geometry/plane_ops.h"
#include "scene/recipes.h"

constexpr BoxMaker BOX = &BlockLattice::make_box;
constexpr BoxMaker ROUGH_BOX = &BlockLattice::make_rough_box;

// [SECTION] Bounds --------------------------------------------------------------------------------

// How far a dike's faces reach past the block's front and back faces (z bounds), so that
// they clear the rock around it.
struct DikeDepth {
  double z_lo, z_hi;
};
constexpr DikeDepth DIKE_DEPTH{-0.0001, 1.0001};
constexpr DikeDepth DIKE_DEPTH_WIDE{-0.0002, 1.0002};

// Changes lattice bounds for the blocks made while it lives and puts all six back, as
// they were when it was made, when it dies.
class BoundsScope {
 public:
  BoundsScope();
  ~BoundsScope();
  BoundsScope(const BoundsScope&) = delete;
  BoundsScope& operator=(const BoundsScope&) = delete;

  // All six, in the order x_min, x_max, y_min, y_max, z_min, z_max.
  BoundsScope& all(const double (&bounds)[6]);
  BoundsScope& y_max(double top);
  // A dike's bounds: z from depth, y_min -0.0001, y_max top.
  BoundsScope& dike(const DikeDepth& depth, double top);

 private:
  double saved_[6];
};

// [SECTION] Bodies and their parts ----------------------------------------------------------------

// The box x 0..n, levels y0..y1, z 0..n made with `box` (levels reversed for a sediment
// whose rough bottom rests on an eroded top), coloured.
TriangleList layer(BoxMaker box, int y0, int y1, const SceneColor& color);

// Laid sediment: the layer from level y0 to y1 built with y_max 1.0001, so that its
// bottom clears the rock it rests on.
TriangleList laid_sediment(BoxMaker box, int y0, int y1, const SceneColor& color = SEDIMENT);

// The eroded base rock: x 0..n, levels 0..n-5 with its top at level 15 rough. Afterwards
// section_list holds that top.
TriangleList eroded_base();

// The rows r0..r1 of a fault face, from height 0.05 r0 to 0.05 (r1 - 1) on the plane. The
// faces the scenes close a footwall with, each range spelled once:
struct FaceRows {
  int r0, r1;
};
constexpr FaceRows BASE_ROCK_FACE_ROWS{0, 16};              // 0 to 0.75: the base rock
constexpr FaceRows SEDIMENT_FACE_ROWS{15, 20};              // 0.75 to 0.95: sediment 15 to 19
constexpr FaceRows DIKE_BAND_ROWS{12, 14};                  // 0.6 to 0.65: dike at x 11..12
constexpr FaceRows SEDIMENTED_DIKE_BAND_ROWS{14, 16};       // 0.7 to 0.75: dike at x 9..10
constexpr FaceRows BELOW_SEDIMENTED_DIKE_BAND_ROWS{0, 15};  // 0 to 0.7
constexpr FaceRows BELOW_SEDIMENT_SCARP_ROWS{0, 9};         // 0 to 0.4
constexpr FaceRows BELOW_ERODED_SCARP_ROWS{0, 8};           // 0 to 0.35

// The fault face of `rows` over the whole depth, coloured.
TriangleList fault_face(const FaceRows& rows, const SceneColor& color);

// The parts of a body in front of and behind the fault plane, as split_by_plane makes them
// (split_side: the body is taken, its nodes wholly on the side kept as they are, and the
// other part is not made).
TriangleList footwall_part(TriangleList&& body);
TriangleList hanging_wall_part(TriangleList&& body);

// [SECTION] Layers without a fault ----------------------------------------------------------------

// Sediment laid on the base rock (levels 15 to 19, denser: nothing cuts or wears it), into
// block_list, then the base rock (taken: its nodes move into block_list).
void add_sedimented_block(TriangleList&& base);

// Sediment laid on the base rock and eroded (levels 15 to 19, made with y_max 1.0001),
// into block_list, then the base rock (taken).
void add_eroded_sedimented_block(TriangleList&& base);

// Eroded base rock under sediment: the sediment from its rough bottom on the eroded top
// up to a flat top at sediment_top, made first, then the rock, so that section_list ends
// with the eroded top.
struct CoveredBase {
  TriangleList sediment, rock;
};
CoveredBase covered_eroded_base(int sediment_top);

// The eroded base rock under sediment up to level 19, into block_list: sediment, rock.
void add_covered_eroded_block();

// [SECTION] Footwalls -----------------------------------------------------------------------------

// The footwall of the flat base block and its fault face (BASE_ROCK_FACE_ROWS), into
// block_list: face, then footwall.
void add_faulted_base(TriangleList&& base);

// A footwall cut by the fault and the strip that closes it up to its eroded top.
struct FaultedFootwall {
  TriangleList footwall, strip;
};

// Base rock under eroded sediment (levels 15 to 19, made with y_max 1.0001) in one list
// with a fresh base box, cut by the fault: its footwall, and the sediment's strip from the
// rough top's trace down to (0.45, 0.75), where the plane meets the base rock's top.
FaultedFootwall eroded_sedimented_footwall();

// Sediment from level 15 to `top` made with `box` (y_max 1.0001) is put in front of
// `base` (taken), in append_taken's order, which is then cut by the fault: the footwall
// part of base rock and sediment.
TriangleList sedimented_footwall(TriangleList&& base, BoxMaker box, int top);

// The eroded base rock cut by the fault: its footwall, and the rock's fault strip from the
// eroded top's trace down to the right face (trace_rows(y3)).
FaultedFootwall cut_eroded_base(double y3);

// The same into block_list: footwall, then strip.
void add_eroded_footwall(double y3);

// The eroded, covered base cut by the fault, with the fault strips of both bodies
// (sediment from the line (x, y) down to the trace, rock from the trace down to the right
// face at y3).
struct CoveredFootwall {
  TriangleList footwall, sediment_strip, rock_strip;
};
CoveredFootwall covered_footwall(int sediment_top, double y3, double x = 0.25, double y = 0.95);

// A covered footwall (y3 0.1999) that a dike crossed before the fault cut it, into
// block_list: the two strips, the dike band (dike_fault_face), then the footwall.
void add_dike_crossed_covered_footwall(int sediment_top, double x = 0.25, double y = 0.95);

// The eroded footwall and its fault face in three pieces, into block_list: the front part
// of the eroded base, the strip from the trace of its top down to height 0.65, the worn
// scarp (ERODED_FAULT_SCARP) from 0.65 to 0.35, and the fault face below.
void add_eroded_faulted_base();

// [SECTION] Hanging walls and the sediment laid after the faulting --------------------------------

// The bare hanging wall: rock from level 4 to `top` made with `box` (make_rough_box for
// an eroded top), its part behind the plane into shifted_list.
void add_hanging_wall(BoxMaker box, int top);

// The hanging wall of a sedimented block, dropped eight levels below its footwall: rock
// from level 4 to 7, then sediment from level 7 to 11 made with `box` and y_max 1.0001,
// each's part behind the plane into shifted_list.
void add_sedimented_hanging_wall(BoxMaker box);

// Which body leads the list a covered hanging wall is split from.
enum class Listed { rock_first, sediment_first };

// The hanging wall under sediment: rock from level 4 to rock_top made with rock_box,
// joined in one list with `sediment` (made before the rock; taken, so that it keeps its
// order) in the order `first`, and the part behind the plane into shifted_list.
void add_covered_hanging_wall(TriangleList&& sediment, BoxMaker rock_box, int rock_top,
                              Listed first);

// Sediment laid after the faulting on the footwall: its part in front of the plane, into
// shifted_list.
void add_footwall_sediment(TriangleList&& sediment);

// Sediment laid after the faulting on both flat walls, into shifted_list: on the hanging
// wall (rock 4..rock_top) from rock_top up to level n-2 (18), on the footwall from its
// top at level 15 up to 18 (made with y_max 1.0001). `box` makes the two sediment bodies
// (make_rough_box when erosion followed); `first` as add_covered_hanging_wall.
void add_sediment_on_faulted_block(BoxMaker box, int rock_top, Listed first);

// Sediment laid after the faulting on both eroded walls, into shifted_list: each body from
// its rough bottom on the eroded top (the hanging wall's at rock_top, the footwall's at
// level 15) up to a flat top at level 18; the rough bottoms are not drawn.
void add_sediment_on_eroded_faulted_block(int rock_top);

// [SECTION] Whole faulted blocks of the sedimentation-first scenes --------------------------------

// Sedimentation, Faulting, Erosion up to its hanging wall: the eroded sedimented
// footwall with its worn scarp (SEDIMENT_FAULT_SCARP, drawn first), the unworn fault face
// below it (BELOW_SEDIMENT_SCARP_ROWS) and the sediment strip, then the dropped, eroded
// hanging wall (add_sedimented_hanging_wall); all in block_list and shifted_list.
void add_worn_faulted_block();

// An eroded, sedimented block that a dike at x stations 9..10 crossed before the fault cut
// it: the eroded sedimented footwall, its fault face with the dike band
// (SEDIMENTED_DIKE_BAND_ROWS) over the base rock's face below it, the dropped, eroded
// hanging wall and the footwall part of the dike (up to level 18). The dike's dropped
// part is left to the recipe.
void add_eroded_footwall_with_dike();

// [SECTION] Strips --------------------------------------------------------------------------------

// The strip from the trace of the last rough top (section_list) on the fault plane down to
// the straight line at (x, y) on the plane, at the trace's depths, coloured. Reads only
// the entries section_points wrote, the last discarded candidate included when it sits
// right after the kept points; what section_points reported goes to *found if given.
TriangleList trace_strip(double x, double y, const SceneColor& color,
                         SectionCount* found = nullptr);

// The rows an eroded footwall's fault strips are stitched from; section_list must hold
// the eroded top at level 15.
// - trace: the crossing points of section_list with the plane, sorted by z, then the
//   closing point (0.5, 0.7, 1.0). Every entry section_points wrote is used.
// - right_face: the same z on the block's right face, (1.0, y3, z), then (1.0, 0.2, 1.0).
// - m: their point count plus one, what stitches two of these rows.
struct TraceRows {
  SectionPoints trace{}, right_face{};
  int m = 0;
};
TraceRows trace_rows(double y3);

// The eroded footwall's fault strip in the rock, from the trace down to the right face.
TriangleList rock_fault_strip(const TraceRows& rows);

// The fault strip in sediment over an eroded footwall, from the straight line (x, y) of
// the plane (by default at height 0.95) down to the trace.
TriangleList sediment_fault_strip(const TraceRows& rows, double x = 0.25, double y = 0.95);

// [SECTION] Scarps --------------------------------------------------------------------------------

// The shape of a scarp mesh: a grid of `rows` rows by 21 columns (z = 0.05 * column) whose
// first and last rows are straight lines along z and whose inner rows step down the fault
// plane by 0.05 in x and y per row, with their inner points pushed into the footwall by
// the noise.
struct ScarpMeshShape {
  int rows;                   // 2 to SCARP_MAX_ROWS
  double top_x, top_y;        // row 0; inner row r lies at (top_x + 0.05 r, top_y - 0.05 r)
  double bottom_x, bottom_y;  // the last row
  double floor_y;             // no inner point lies lower than this
};
constexpr int SCARP_MAX_ROWS = 9;

// The worn fault face of an eroded footwall between the strip above it (height 0.65) and
// the fault face below it (height 0.35): 7 rows, 240 triangles, all on the plane or on
// its footwall side.
constexpr ScarpMeshShape ERODED_FAULT_SCARP{7, 0.55, 0.65, 0.85, 0.35, 0.35};

// The worn fault face of faulted, eroded sediment: from the line where the plane meets the
// base rock's top (0.75) down to the hanging wall's top (0.45), nine rows, 320 triangles.
// Its inner points never lie below 0.45, so row 7 (ends at 0.4) folds back towards row 8
// on the plane.
constexpr ScarpMeshShape SEDIMENT_FAULT_SCARP{9, 0.45, 0.75, 0.75, 0.45, 0.45};

// The scarp mesh of `shape`: 2 * 20 * (rows - 1) triangles, uncoloured.
// - Inner point of row r, column c (both not on the border):
//   (X - 5/6 noise_values[r], max(Y - 5/6 noise_values[c], floor_y), 0.05 c), with (X, Y)
//   the row's point on the plane; the border columns lie at (X, Y, 0) and (X, Y, 1).
// - Reads noise_values entries 1..rows-2 and 1..19. Corners are computed in double and
//   stored in single precision.
// - A shape with rows outside 2..SCARP_MAX_ROWS makes an empty list.
TriangleList scarp_mesh(const ScarpMeshShape& shape);

// The scarp mesh of `shape` in base-rock colour, into block_list.
void add_worn_scarp(const ScarpMeshShape& shape);

// [SECTION] The dike and its cones ----------------------------------------------------------------

// A vertical grey wall one x station wide (x0..x0+1) through the whole depth, up to level
// `top`, made with `box` and the dike's bounds (depth, y_max y_top), into block_list.
void add_whole_dike(BoxMaker box, int x0, int top, const DikeDepth& depth, double y_top);

// The footwall part of a dike cut by the fault: the box x0..x0+1, levels 0..top with the
// bounds as they are, its part in front of the plane into block_list.
void add_dike_footwall_part(int x0, int top);
// The same, made with the dike's bounds (depth, y_max y_top).
void add_dike_footwall_part(int x0, int top, const DikeDepth& depth, double y_top);

// The dropped part of a dike cut by the fault: the box x0..x0+1, levels 4..top made with
// `box` and the dike's bounds (depth, y_max y_top), its part behind the plane into
// shifted_list.
void add_dike_dropped_part(BoxMaker box, int x0, int top, const DikeDepth& depth, double y_top);

// The dike band where the fault plane crosses a dike at x stations 11..12
// (DIKE_BAND_ROWS, heights 0.6 to 0.65).
TriangleList dike_fault_face();

// Heights of the three cones, first (z 0.075) to last (z 0.928).
struct ConeHeights {
  double first, middle, last;
};
constexpr ConeHeights CONE_HEIGHTS{0.08, 0.07, 0.1};
// A volcano that sediment was laid on: the first cone stands 0.1 high.
constexpr ConeHeights CONE_HEIGHTS_TALL_FIRST{0.1, 0.07, 0.1};

// Three grey cones on the dike's top at x, recorded as GL calls: at z 0.075, 0.5 and 0.928
// on the heights y1, y2 and y3, apex up. Every transformation is undone after its cone.
void add_volcano_cones(double x, double y1, double y2, double y3,
                       const ConeHeights& heights = CONE_HEIGHTS);
inline void add_volcano_cones(double x, double y, const ConeHeights& heights = CONE_HEIGHTS) {
  add_volcano_cones(x, y, y, y, heights);
}

// A volcano that rose after the faulting and erosion, on the eroded hanging wall: the dike
// at x stations 18..19 up to level 8 (built with y_max 1.02), with its cones at height 0.4.
void add_eroded_hanging_wall_volcano(const DikeDepth& depth);

// A volcano-first dike cut by the fault: its footwall part up to level `top` (built with
// y_max y_top), its dropped part at x stations 18..19 on the hanging wall dropped to levels
// 4..8 (y_max 1.005), and the three cones on that part at x 0.925, height 0.4.
void add_faulted_volcano(int top, double y_top = 1.0);

// [SECTION] Water ---------------------------------------------------------------------------------

// Standing water: a translucent box from level y0 to y1 that replaces what overlay_list
// held, built with y_max = t (1.0001 or 1.0002) so that it clears the sediment below.
void add_water_layer(double t, int y0, int y1);

// The named blocks of the recipes (see scene/blocks.h for the words they are named in and
// for what add_* in a name means).
//
// Sections, in the order of scene/blocks.h (search for "[SECTION] <name>"): Bounds; Bodies
// and their parts; Layers without a fault; Footwalls; Hanging walls and the sediment laid
// after the faulting; Whole faulted blocks of the sedimentation-first scenes; Strips;
// Scarps; The dike and its cones; Water.
#include "scene/blocks.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "render/noise_field.h"
#include "scene/scene_builder.h"
#include "scene/scene_gl.h"

// [SECTION] Bounds --------------------------------------------------------------------------------

BoundsScope::BoundsScope()
    : saved_{lattice.x_min, lattice.x_max, lattice.y_min,
             lattice.y_max, lattice.z_min, lattice.z_max} {}

// Puts back the values saved at construction, not fixed defaults, so nested scopes unwind
// correctly: an inner scope returns the lattice to whatever the outer one had set.
BoundsScope::~BoundsScope() { all(saved_); }

BoundsScope& BoundsScope::all(const double (&bounds)[6]) {
  lattice.x_min = bounds[0];
  lattice.x_max = bounds[1];
  lattice.y_min = bounds[2];
  lattice.y_max = bounds[3];
  lattice.z_min = bounds[4];
  lattice.z_max = bounds[5];
  return *this;
}

BoundsScope& BoundsScope::y_max(double top) {
  lattice.y_max = top;
  return *this;
}

// Leaves x_min and x_max as they are, so the dike keeps the block's x stations while its z faces
// and its bottom reach slightly past the rock.
BoundsScope& BoundsScope::dike(const DikeDepth& depth, double top) {
  lattice.z_min = depth.z_lo;
  lattice.z_max = depth.z_hi;
  lattice.y_min = -0.0001;
  lattice.y_max = top;
  return *this;
}

// [SECTION] Bodies and their parts ----------------------------------------------------------------

TriangleList layer(BoxMaker box, int y0, int y1, const SceneColor& color) {
  // Builds with whatever bounds the lattice has at this moment. A caller that needs other bounds
  // must hold a BoundsScope that is alive during this call.
  const int n = lattice.n;
  TriangleList body;
  (lattice.*box)(0, n, y0, y1, 0, n, body);
  set_color(body, color);
  return body;
}

TriangleList laid_sediment(BoxMaker box, int y0, int y1, const SceneColor& color) {
  // The scope dies only after the return expression has been evaluated, so the layer is built with
  // the raised top and the caller gets the old bounds back. With evenly spaced levels, level 15 of
  // 20 moves from 0.75 to about 0.750075, just above the rock.
  BoundsScope raised;
  raised.y_max(1.0001);
  return layer(box, y0, y1, color);
}

TriangleList eroded_base() { return layer(ROUGH_BOX, 0, lattice.n - 5, BASE_ROCK); }

// Row r1 is exclusive: rows 0 to 16 end at height 0.05 * 15 = 0.75. Two faces therefore meet
// without a gap when the upper one's r0 is the lower one's r1 - 1.
TriangleList fault_face(const FaceRows& rows, const SceneColor& color) {
  TriangleList face;
  lattice.make_plane_section(rows.r0, rows.r1, 0, lattice.nz, fault_plane, face);
  set_color(face, color);
  return face;
}

// Consumes the body, so a caller that also needs the part behind the plane has to build the body a
// second time, as the hanging-wall blocks do.
TriangleList footwall_part(TriangleList&& body) {
  TriangleList front;
  split_side(std::move(body), fault_plane, PlaneSide::front, front);
  return front;
}

TriangleList hanging_wall_part(TriangleList&& body) {
  TriangleList back;
  split_side(std::move(body), fault_plane, PlaneSide::back, back);
  return back;
}

// [SECTION] Layers without a fault ----------------------------------------------------------------

void add_sedimented_block(TriangleList&& base) {
  const int n = lattice.n;
  block_list.append_taken(laid_sediment(BOX, n - 5, n - 1, SEDIMENT_DENSE));
  block_list.append_taken(std::move(base));
}

void add_eroded_sedimented_block(TriangleList&& base) {
  const int n = lattice.n;
  block_list.append_taken(laid_sediment(ROUGH_BOX, n - 5, n - 1));
  block_list.append_taken(std::move(base));
}

CoveredBase covered_eroded_base(int sediment_top) {
  // Members of a braced initialiser are evaluated left to right, so the sediment is built before
  // the rock and section_list ends with the rock's top. Swapping the members, or building them in
  // separate calls in the other order, would change what the strips trace. The sediment runs from
  // sediment_top, for example 19, to 15, which makes its rough face the bottom one.
  CoveredBase covered{layer(ROUGH_BOX, sediment_top, lattice.n - 5, SEDIMENT), eroded_base()};
  return covered;
}

void add_covered_eroded_block() {
  CoveredBase covered = covered_eroded_base(lattice.n - 1);
  block_list.append_taken(std::move(covered.sediment));
  block_list.append_taken(std::move(covered.rock));
}

// [SECTION] Footwalls -----------------------------------------------------------------------------

void add_faulted_base(TriangleList&& base) {
  TriangleList footwall = footwall_part(std::move(base));  // the back part is never drawn
  block_list.append_taken(fault_face(BASE_ROCK_FACE_ROWS, BASE_ROCK));
  block_list.append_taken(std::move(footwall));
}

FaultedFootwall eroded_sedimented_footwall() {
  const int n = lattice.n;
  // The flat rock is built first and the rough sediment second, so that section_list holds the
  // sediment's top when trace_strip reads it below.
  TriangleList body = layer(BOX, 0, n - 5, BASE_ROCK);
  body.append_taken(laid_sediment(ROUGH_BOX, n - 5, n - 1));
  FaultedFootwall cut;
  cut.footwall = footwall_part(std::move(body));
  // The strip follows the whole trace of the rough sediment top just made: 38 points on
  // the start-up noise, and no discarded candidate after them.
  cut.strip = trace_strip(0.45, 0.75, SEDIMENT);
  return cut;
}

TriangleList sedimented_footwall(TriangleList&& base, BoxMaker box, int top) {
  base.append_taken(laid_sediment(box, lattice.n - 5, top));
  return footwall_part(std::move(base));
}

FaultedFootwall cut_eroded_base(double y3) {
  FaultedFootwall cut;
  // Must come before trace_rows, which reads the rough top that eroded_base leaves in
  // section_list.
  cut.footwall = footwall_part(eroded_base());
  cut.strip = rock_fault_strip(trace_rows(y3));
  return cut;
}

void add_eroded_footwall(double y3) {
  FaultedFootwall cut = cut_eroded_base(y3);
  block_list.append_taken(std::move(cut.footwall));
  block_list.append_taken(std::move(cut.strip));
}

CoveredFootwall covered_footwall(int sediment_top, double y3, double x, double y) {
  CoveredBase covered = covered_eroded_base(sediment_top);
  covered.rock.append_taken(std::move(covered.sediment));
  CoveredFootwall cut;
  cut.footwall = footwall_part(std::move(covered.rock));
  // Both strips are stitched from this one set of rows. The sediment strip's lower edge and the
  // rock strip's upper edge are thus the same points, and no crack opens between them.
  const TraceRows rows = trace_rows(y3);
  cut.sediment_strip = sediment_fault_strip(rows, x, y);
  cut.rock_strip = rock_fault_strip(rows);
  return cut;
}

void add_dike_crossed_covered_footwall(int sediment_top, double x, double y) {
  // On the right face x = 1 the plane lies at height 0.2, so y3 = 0.1999 puts the rock strip's
  // lower edge 0.0001 to the footwall side: 1 + 0.1999 = 1.1999, under 1.2.
  CoveredFootwall cut = covered_footwall(sediment_top, 0.1999, x, y);
  block_list.append_taken(std::move(cut.sediment_strip));
  block_list.append_taken(std::move(cut.rock_strip));
  block_list.append_taken(dike_fault_face());
  block_list.append_taken(std::move(cut.footwall));
}

void add_eroded_faulted_base() {
  // Leaves the eroded top in section_list for the trace_strip call that follows; no other rough
  // body may be built between the two.
  block_list.append_taken(footwall_part(eroded_base()));
  // From the trace of the eroded top down to the scarp's upper edge. On the start-up noise
  // field the section keeps 38 points and leaves one discarded candidate after them, a
  // repeat of a kept point: 39 entries, all stitched.
  block_list.append_taken(trace_strip(0.55, 0.65, BASE_ROCK));
  add_worn_scarp(ERODED_FAULT_SCARP);
  // The top row of this face is at 0.05 * 7 = 0.35, the height of the scarp's last row, so the two
  // pieces meet. Changing either shape means changing the other.
  block_list.append_taken(fault_face(BELOW_ERODED_SCARP_ROWS, BASE_ROCK));
}

// [SECTION] Hanging walls and the sediment laid after the faulting --------------------------------

void add_hanging_wall(BoxMaker box, int top) {
  shifted_list.append_taken(hanging_wall_part(layer(box, 4, top, BASE_ROCK)));
}

void add_sedimented_hanging_wall(BoxMaker box) {
  // Levels 7 and 11 are the footwall's sediment levels 15 and 19 less eight. The rock is always
  // flat here; `box` shapes only the sediment's top.
  add_hanging_wall(BOX, 7);
  shifted_list.append_taken(hanging_wall_part(laid_sediment(box, 7, 11)));
}

void add_covered_hanging_wall(TriangleList&& sediment, BoxMaker rock_box, int rock_top,
                              Listed first) {
  // The sediment arrives already built, so a rough rock box made here is the later one and its top
  // is what stays in section_list.
  TriangleList rock = layer(rock_box, 4, rock_top, BASE_ROCK);
  // The list passed to append_taken is the one that ends up leading, so rock_first appends the
  // rock to the sediment, and the other case does the reverse.
  if (first == Listed::rock_first) {
    sediment.append_taken(std::move(rock));
    shifted_list.append_taken(hanging_wall_part(std::move(sediment)));
  } else {
    rock.append_taken(std::move(sediment));
    shifted_list.append_taken(hanging_wall_part(std::move(rock)));
  }
}

void add_footwall_sediment(TriangleList&& sediment) {
  shifted_list.append_taken(footwall_part(std::move(sediment)));
}

void add_sediment_on_faulted_block(BoxMaker box, int rock_top, Listed first) {
  const int n = lattice.n;
  // This sediment is built with the bounds as they stand, while the footwall's below goes through
  // laid_sediment and its raised top.
  add_covered_hanging_wall(layer(box, rock_top, n - 2, SEDIMENT), BOX, rock_top, first);
  add_footwall_sediment(laid_sediment(box, n - 5, n - 2));
}

void add_sediment_on_eroded_faulted_block(int rock_top) {
  const int n = lattice.n;
  // With the top index below the bottom one the rough face is the sediment's bottom,
  // following the eroded top it rests on, and is left out.
  add_covered_hanging_wall(layer(ROUGH_BOX, n - 2, rock_top, SEDIMENT), ROUGH_BOX, rock_top,
                           Listed::sediment_first);
  // Uses layer rather than laid_sediment: the rough face at level 15 has to follow the eroded top,
  // which was built without the raised y_max.
  add_footwall_sediment(layer(ROUGH_BOX, n - 2, n - 5, SEDIMENT));
}

// [SECTION] Whole faulted blocks of the sedimentation-first scenes --------------------------------

void add_worn_faulted_block() {
  // Also stitches the sediment strip, while section_list still holds this footwall's rough top.
  // The rough hanging wall added at the end replaces that top, so the strip can't be made later.
  FaultedFootwall cut = eroded_sedimented_footwall();
  add_worn_scarp(SEDIMENT_FAULT_SCARP);
  // Reaches up to 0.05 * 8 = 0.4, where row 7 of the scarp has its border points: 0.75 - 0.35 =
  // 0.4.
  block_list.append_taken(fault_face(BELOW_SEDIMENT_SCARP_ROWS, BASE_ROCK));  // unworn
  block_list.append_taken(std::move(cut.strip));
  block_list.append_taken(std::move(cut.footwall));
  add_sedimented_hanging_wall(ROUGH_BOX);
}

void add_eroded_footwall_with_dike() {
  const int n = lattice.n;
  FaultedFootwall cut = eroded_sedimented_footwall();
  // The dike at stations 9 to 10 spans x 0.45 to 0.5, where the plane x + y = 1.2 runs from height
  // 0.75 down to 0.7. That is the range of the band rows; the rock face on the next line ends at
  // 0.7.
  block_list.append_taken(fault_face(SEDIMENTED_DIKE_BAND_ROWS, VOLCANIC_ROCK));
  block_list.append_taken(fault_face(BELOW_SEDIMENTED_DIKE_BAND_ROWS, BASE_ROCK));
  block_list.append_taken(std::move(cut.strip));
  block_list.append_taken(std::move(cut.footwall));
  add_sedimented_hanging_wall(ROUGH_BOX);
  add_dike_footwall_part(9, n - 2, DIKE_DEPTH, 1.0);
}

// [SECTION] Strips --------------------------------------------------------------------------------

TriangleList trace_strip(double x, double y, const SceneColor& color, SectionCount* found) {
  SectionPoints trace{}, line{};
  const SectionCount section = section_points(lattice.section_list, fault_plane, trace);
  // Uses the number of entries written, not the number kept, so a discarded candidate after the
  // kept points is stitched too.
  const int count = section.written;
  // The straight row copies its z values from the trace, so sorting first gives both rows the same
  // order along z and keeps the strip from crossing itself.
  sort_points(trace, count);
  for (int k = 0; k < count; ++k) line[k] = SectionPoint{x, y, trace[k].z};
  TriangleList strip;
  // stitch_rows is given the point count plus one, as with TraceRows::m. Unlike trace_rows, no
  // closing point is added here, so the strip ends at the last trace point.
  stitch_rows(trace, line, count + 1, strip);
  set_color(strip, color);
  if (found != nullptr) *found = section;
  return strip;
}

TraceRows trace_rows(double y3) {
  TraceRows rows;
  SectionPoints sorted{};
  const SectionCount found = section_points(lattice.section_list, fault_plane, sorted);
  // The rows take every entry the section wrote, the candidate it discarded last
  // included (itself a point of the trace), and keep room for their closing point.
  const int count = std::min(found.written, SECTION_CAPACITY - 1);
  sort_points(sorted, count);
  for (int j = 0; j < count; ++j) {
    rows.trace[j] = sorted[j];
    rows.right_face[j] = {1.0, y3, sorted[j].z};
  }
  // Closes both rows at z = 1 with points on the plane: 0.5 + 0.7 and 1.0 + 0.2 both give 1.2. The
  // second stays at 0.2 whatever y3 is. With 38 entries these go to index 38, making 39 points and
  // m = 40; with no crossing at all, the closing points are the only ones.
  rows.trace[count] = {0.5, 0.7, 1.0};
  rows.right_face[count] = {1.0, 0.2, 1.0};
  rows.m = count + 2;
  return rows;
}

TriangleList rock_fault_strip(const TraceRows& rows) {
  TriangleList strip;
  stitch_rows(rows.trace, rows.right_face, rows.m, strip);
  set_color(strip, BASE_ROCK);
  return strip;
}

TriangleList sediment_fault_strip(const TraceRows& rows, double x, double y) {
  // Undoes the + 2 of trace_rows to get the number of trace entries without the closing point,
  // which is then paired with its own point at z = 1.
  const int count = rows.m - 2;
  SectionPoints upper{};
  for (int j = 0; j < count; ++j) upper[j] = {x, y, rows.trace[j].z};
  upper[count] = {x, y, 1.0};
  TriangleList strip;
  stitch_rows(upper, rows.trace, rows.m, strip);
  set_color(strip, SEDIMENT);
  return strip;
}

// [SECTION] Scarps --------------------------------------------------------------------------------

TriangleList scarp_mesh(const ScarpMeshShape& shape) {
  constexpr int COLUMNS = 21;
  constexpr double FIVE_SIXTHS = 0.8333333333333334;
  TriangleList out;
  // Checked before anything is allocated: fewer than two rows give no cells, and the upper limit
  // also bounds the noise entries read by row.
  if (shape.rows < 2 || shape.rows > SCARP_MAX_ROWS) return out;
  const int last = shape.rows - 1;
  std::vector<Vec3> grid(shape.rows * COLUMNS);
  auto g = [&](int r, int c) -> Vec3& { return grid[r * COLUMNS + c]; };
  auto point = [](double x, double y, double z) {
    return Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  };

  // Runs only over inner rows, so a two-row shape skips it. For ERODED_FAULT_SCARP, row 3 starts
  // at x = 0.55 + 0.15 = 0.70 and y = 0.65 - 0.15 = 0.50, which is still on the plane. Noise is
  // subtracted from both coordinates, so positive values lower x + y and move the point into the
  // footwall.
  for (int r = 1; r < last; ++r) {
    const double x = shape.top_x + 0.05 * r;
    const double y = shape.top_y - 0.05 * r;
    // The border columns get neither noise nor the floor, so the mesh's side edges stay straight
    // on the plane at the block's front and back faces.
    g(r, 0) = point(x, y, 0.0);
    g(r, COLUMNS - 1) = point(x, y, 1.0);
    // The x offset follows the row, the y offset the column.
    for (int c = 1; c < COLUMNS - 1; ++c)
      g(r, c) = point(x - FIVE_SIXTHS * noise_values[r],
                      std::max(y - FIVE_SIXTHS * noise_values[c], shape.floor_y), 0.05 * c);
  }
  // The first and last rows carry no noise, which lets them join the straight edges of the strip
  // above and the fault face below.
  for (int c = 0; c < COLUMNS; ++c) {
    g(0, c) = point(shape.top_x, shape.top_y, 0.05 * c);
    g(last, c) = point(shape.bottom_x, shape.bottom_y, 0.05 * c);
  }

  auto add = [&](const Vec3& p0, const Vec3& p1, const Vec3& p2) {
    Triangle* t = out.push_new();
    t->p0 = Corner{p0.x, p0.y, p0.z};
    t->p1 = Corner{p1.x, p1.y, p1.z};
    t->p2 = Corner{p2.x, p2.y, p2.z};
  };
  for (int r = 0; r < last; ++r) {
    for (int c = 0; c < COLUMNS - 1; ++c) {
      // Both triangles of a cell share the diagonal from (r, c + 1) to (r + 1, c) and wind the
      // same way. On an undisturbed cell their normals point along (1, 1, 0), out of the footwall;
      // reordering the corners would flip the lighting.
      add(g(r, c), g(r, c + 1), g(r + 1, c));
      add(g(r, c + 1), g(r + 1, c + 1), g(r + 1, c));
    }
  }
  return out;
}

void add_worn_scarp(const ScarpMeshShape& shape) {
  TriangleList mesh = scarp_mesh(shape);
  set_color(mesh, BASE_ROCK);
  block_list.append_taken(std::move(mesh));
}

// [SECTION] The dike and its cones ----------------------------------------------------------------

namespace {

// Takes its depth and top from the current bounds, so the callers open their BoundsScope before
// calling it.
TriangleList dike_box(BoxMaker box, int x0, int y0, int top) {
  TriangleList dike;
  (lattice.*box)(x0, x0 + 1, y0, top, 0, lattice.n, dike);
  set_color(dike, VOLCANIC_ROCK);
  return dike;
}

}  // namespace

void add_whole_dike(BoxMaker box, int x0, int top, const DikeDepth& depth, double y_top) {
  BoundsScope bounds;
  bounds.dike(depth, y_top);
  block_list.append_taken(dike_box(box, x0, 0, top));
}

void add_dike_footwall_part(int x0, int top) {
  block_list.append_taken(footwall_part(dike_box(BOX, x0, 0, top)));
}

void add_dike_footwall_part(int x0, int top, const DikeDepth& depth, double y_top) {
  BoundsScope bounds;
  bounds.dike(depth, y_top);
  // Calls the overload without bounds while the scope is alive, so the box is built with the
  // dike's bounds.
  add_dike_footwall_part(x0, top);
}

void add_dike_dropped_part(BoxMaker box, int x0, int top, const DikeDepth& depth, double y_top) {
  BoundsScope bounds;
  bounds.dike(depth, y_top);
  shifted_list.append_taken(hanging_wall_part(dike_box(box, x0, 4, top)));
}

// Stations 11 to 12 span x 0.55 to 0.6, where the plane runs from height 0.65 down to 0.6. Moving
// the dike means moving the band rows with it.
TriangleList dike_fault_face() { return fault_face(DIKE_BAND_ROWS, VOLCANIC_ROCK); }

void add_volcano_cones(double x, double y1, double y2, double y3, const ConeHeights& heights) {
  SceneGl* gl = scene_gl();
  // Without a GL recorder the cones are left out and the rest of the scene is still built.
  if (gl == nullptr) return;
  struct Cone {
    double z, y, base, height;
  };
  const Cone cones[3] = {{0.075, y1, 0.075, heights.first},
                         {0.5, y2, 0.07, heights.middle},
                         {0.928, y3, 0.072, heights.last}};
  // Set explicitly because polygon mode is persistent GL state, and draw_cube_frame leaves it at
  // GL_LINE.
  gl->polygon_mode_fill();
  gl->color4f(0.3f, 0.3f, 0.3f, 1.0f);
  for (const Cone& c : cones) {
    gl->translated(x, c.y, c.z);
    // Turns the cone's axis from +z to +y, so it stands upright with its base at c.y.
    gl->rotated(-90.0, 1.0, 0.0, 0.0);
    gl->solid_cone(c.base, c.height, 20, 16);
    // Undoes the rotation before the translation, the reverse of how they were applied. No matrix
    // is pushed, so any other order would shift the next cone and whatever is drawn after it.
    gl->rotated(90.0, 1.0, 0.0, 0.0);
    gl->translated(-x, -c.y, -c.z);
  }
}

void add_eroded_hanging_wall_volcano(const DikeDepth& depth) {
  // Stations 18 to 19 span x 0.9 to 0.95, hence the cones at the middle, 0.925. Level 8 comes from
  // n - 12 with n = 20; the raised y_max puts the dike's top slightly above the cones' base height
  // of 0.4.
  add_whole_dike(BOX, 18, lattice.n - 12, depth, 1.02);
  add_volcano_cones(0.925, 0.4);
}

void add_faulted_volcano(int top, double y_top) {
  add_dike_footwall_part(11, top, DIKE_DEPTH, y_top);
  // Seven stations to the right of the footwall part at 11. A drop of seven levels, such as 15 to
  // 8, goes with it: 0.35 right and 0.35 down leave x + y unchanged, so the dike slides along the
  // plane.
  add_dike_dropped_part(BOX, 18, 8, DIKE_DEPTH, 1.005);
  add_volcano_cones(0.925, 0.4);
}

// [SECTION] Water ---------------------------------------------------------------------------------

void add_water_layer(double t, int y0, int y1) {
  BoundsScope raised;
  raised.y_max(t);
  // make_box adds to the list it is given, so without this a second water layer would be drawn
  // over the first.
  overlay_list.clear();
  const int n = lattice.n;
  lattice.make_box(0, n, y0, y1, 0, n, overlay_list);
  set_color(overlay_list, WATER);
}

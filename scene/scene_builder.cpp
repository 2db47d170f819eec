// The frame every build runs in: the prologue and the dispatch to one of the 64 recipes
// with its fallbacks.
#include "scene/scene_builder.h"

#include <algorithm>
#include <utility>

#include "render/noise_field.h"
#include "scene/blocks.h"
#include "scene/recipes.h"
#include "scene/scene_gl.h"

// Holds the shared state every scene is made from and turns a process sequence into one recipe
// call. set_up_scene_model fills the plane, lattice and noise once; after that each build_scene
// empties the three lists, creates a SceneBuild and runs the recipe that recipe_for picks. Recipes
// take no lattice or list arguments: they work on these globals, so builds cannot overlap and the
// set-up must come first.
BlockLattice lattice;

TriangleList block_list;
TriangleList shifted_list;
TriangleList overlay_list;

// Each point satisfies x + y = 1.2 (1.0 + 0.2, -0.1 + 1.3), and the last two differ only in z, so
// the plane runs parallel to the z axis.
const Vec3 fault_point_a(1.0f, 0.2f, 1.0f);
const Vec3 fault_point_b(-0.1f, 1.3f, 1.0f);
const Vec3 fault_point_c(-0.1f, 1.3f, 0.0f);
Plane fault_plane;

// Stays 0 until the first build_scene sets it.
float stripe_offset = 0.0f;

namespace {

// Not owned: nothing here deletes it, so whoever installs a sink keeps it alive while scenes are
// built.
SceneGl* scene_gl_sink = nullptr;

using Recipe = void (*)(SceneBuild&);

struct RecipeRow {
  int p1, p2, p3, p4;
  Recipe recipe;
};

// The same codes 1 to 4 that is_well_formed accepts; 0 marks an unused place.
constexpr int S = 1, E = 2, F = 3, V = 4;

// Each first process has 16 rows: itself alone, 3 pairs, 6 triples and 6 full sequences. Row order
// does not matter, since no sequence appears twice.
const RecipeRow recipe_table[] = {
    {S, 0, 0, 0, sedimentation},
    {S, E, 0, 0, sedimentation_erosion},
    {S, E, F, 0, sedimentation_erosion_faulting},
    {S, E, F, V, sedimentation_erosion_faulting_volcano},
    {S, E, V, 0, sedimentation_erosion_volcano},
    {S, E, V, F, sedimentation_erosion_volcano_faulting},
    {S, F, 0, 0, sedimentation_faulting},
    {S, F, E, 0, sedimentation_faulting_erosion},
    {S, F, E, V, sedimentation_faulting_erosion_volcano},
    {S, F, V, 0, sedimentation_faulting_volcano},
    {S, F, V, E, sedimentation_faulting_volcano_erosion},
    {S, V, 0, 0, sedimentation_volcano},
    {S, V, F, 0, sedimentation_volcano_faulting},
    {S, V, F, E, sedimentation_volcano_faulting_erosion},
    {S, V, E, 0, sedimentation_volcano_erosion},
    {S, V, E, F, sedimentation_volcano_erosion_faulting},

    {E, 0, 0, 0, erosion},
    {E, S, 0, 0, erosion_sedimentation},
    {E, S, F, 0, erosion_sedimentation_faulting},
    {E, S, F, V, erosion_sedimentation_faulting_volcano},
    {E, S, V, 0, erosion_sedimentation_volcano},
    {E, S, V, F, erosion_sedimentation_volcano_faulting},
    {E, F, 0, 0, erosion_faulting},
    {E, F, S, 0, erosion_faulting_sedimentation},
    {E, F, S, V, erosion_faulting_sedimentation_volcano},
    {E, F, V, 0, erosion_faulting_volcano},
    {E, F, V, S, erosion_faulting_volcano_sedimentation},
    {E, V, 0, 0, erosion_volcano},
    {E, V, S, 0, erosion_volcano_sedimentation},
    {E, V, S, F, erosion_volcano_sedimentation_faulting},
    {E, V, F, 0, erosion_volcano_faulting},
    {E, V, F, S, erosion_volcano_faulting_sedimentation},

    {F, 0, 0, 0, faulting},
    {F, S, 0, 0, faulting_sedimentation},
    {F, S, E, 0, faulting_sedimentation_erosion},
    {F, S, E, V, faulting_sedimentation_erosion_volcano},
    {F, S, V, 0, faulting_sedimentation_volcano},
    {F, S, V, E, faulting_sedimentation_volcano_erosion},
    {F, E, 0, 0, faulting_erosion},
    {F, E, S, 0, faulting_erosion_sedimentation},
    {F, E, S, V, faulting_erosion_sedimentation_volcano},
    {F, E, V, 0, faulting_erosion_volcano},
    {F, E, V, S, faulting_erosion_volcano_sedimentation},
    {F, V, 0, 0, faulting_volcano},
    {F, V, S, 0, faulting_volcano_sedimentation},
    {F, V, S, E, faulting_volcano_sedimentation_erosion},
    {F, V, E, 0, faulting_volcano_erosion},
    {F, V, E, S, faulting_volcano_erosion_sedimentation},

    {V, 0, 0, 0, volcano},
    {V, S, 0, 0, volcano_sedimentation},
    {V, S, E, 0, volcano_sedimentation_erosion},
    {V, S, E, F, volcano_sedimentation_erosion_faulting},
    {V, S, F, 0, volcano_sedimentation_faulting},
    {V, S, F, E, volcano_sedimentation_faulting_erosion},
    {V, E, 0, 0, volcano_erosion},
    {V, E, S, 0, volcano_erosion_sedimentation},
    {V, E, S, F, volcano_erosion_sedimentation_faulting},
    {V, E, F, 0, volcano_erosion_faulting},
    {V, E, F, S, volcano_erosion_faulting_sedimentation},
    {V, F, 0, 0, volcano_faulting},
    {V, F, S, 0, volcano_faulting_sedimentation},
    {V, F, S, E, volcano_faulting_sedimentation_erosion},
    {V, F, E, 0, volcano_faulting_erosion},
    {V, F, E, S, volcano_faulting_erosion_sedimentation},
};

// The recipe of a process alone, which also serves its malformed sequences.
Recipe recipe_alone(int p1) {
  switch (p1) {
    case S: return sedimentation;
    case E: return erosion;
    case F: return faulting;
    case V: return volcano;
    default: return nullptr;
  }
}

// Repeats and gaps fall back to the first process: (1, 1, 0, 0) and (1, 0, 2, 0) both give
// sedimentation. The result is null when p1 is not 1 to 4.
Recipe recipe_for(int p1, int p2, int p3, int p4) {
  if (!is_well_formed(p1, p2, p3, p4)) return recipe_alone(p1);
  for (const RecipeRow& row : recipe_table)
    if (row.p1 == p1 && row.p2 == p2 && row.p3 == p3 && row.p4 == p4) return row.recipe;
  // A fallback for a well-formed sequence without a row; the table now covers all 64.
  return recipe_alone(p1);
}

}  // namespace

SceneBuild::SceneBuild()
    : bounds_{lattice.x_min, lattice.x_max, lattice.y_min,
              lattice.y_max, lattice.z_min, lattice.z_max} {}

// The flag is never reset, so a recipe that has moved the list out gets that same moved-from list
// on a later call, not a fresh box.
TriangleList& SceneBuild::base() {
  if (base_made_) return base_;
  base_made_ = true;
  BoundsScope as_created;
  as_created.all(bounds_);
  const int n = lattice.n;
  // With n = 20 the box spans levels 0 to 15, so its top lies at 15 * 0.05 = 0.75.
  lattice.make_box(0, n, 0, n - 5, 0, n, base_);
  set_color(base_, BASE_ROCK);
  return base_;
}

void set_scene_gl(SceneGl* sink) { scene_gl_sink = sink; }
SceneGl* scene_gl() { return scene_gl_sink; }

// The order matters: counts are set before the grids are allocated, bounds before the coordinates
// are reset, and the noise is drawn before it is copied. The 21 stations are the ends of 20 steps,
// each 0.05 wide on the unit bounds.
void set_up_scene_model() {
  plane_from_points(fault_point_a, fault_point_b, fault_point_c, fault_plane);

  lattice.nx = 21;
  lattice.nz = 21;
  lattice.n = 20;
  lattice.allocate_grids();
  lattice.x_min = 0.0, lattice.x_max = 1.0;
  lattice.y_min = 0.0, lattice.y_max = 1.0;
  lattice.z_min = 0.0, lattice.z_max = 1.0;
  lattice.reset_coordinates();

  draw_noise_field();
  lattice.layer_height = 0.05;
  std::copy(noise_values, noise_values + NOISE_COUNT, lattice.lattice_noise);
}

bool is_well_formed(int p1, int p2, int p3, int p4) {
  const int sequence[4] = {p1, p2, p3, p4};
  bool seen[5] = {false, false, false, false, false};
  bool ended = false;
  for (int code : sequence) {
    if (code == 0) {
      ended = true;
      continue;
    }
    // The range test comes before seen[code], so a code outside 1 to 4 never indexes the array.
    if (ended || code < 1 || code > 4 || seen[code]) return false;
    seen[code] = true;
  }
  // Four zeros pass the loop, so the empty sequence is rejected here.
  return p1 != 0;
}

void build_scene(int p1, int p2, int p3, int p4) {
  stripe_offset = 0.15f;
  overlay_list.clear();
  block_list.clear();
  shifted_list.clear();
  TriangleList::order_spare_nodes();
  // Created before the recipe runs, so it records the bounds before a recipe widens them.
  SceneBuild build;  // the build's local lists, destroyed when it returns
  lattice.noise_scale = 1.0f;  // the generators recompute the grids as they need them

  if (Recipe recipe = recipe_for(p1, p2, p3, p4)) {
    recipe(build);
  } else {
    block_list.append_taken(std::move(build.base()));  // the empty scene
  }
}

// Kernel operations over the whole block, at the sizes a scene rebuild uses them.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "geometry/block_lattice.h"
#include "geometry/plane_ops.h"
#include "render/noise_field.h"

namespace {

// Built on the first call and shared by the benchmarks here, so its set-up falls outside their
// timed loops.
BlockLattice& startup_lattice() {
  static BlockLattice lattice = [] {
    BlockLattice l;
    // The fixed seed must come before the draw, so that each run measures the same noise.
    seed_random(1);
    draw_noise_field();
    l.nx = 21, l.nz = 21, l.n = 20;
    l.allocate_grids();
    l.x_max = l.y_max = l.z_max = 1.0;
    l.layer_height = 0.05;
    std::copy(noise_values, noise_values + NOISE_COUNT, l.lattice_noise);
    return l;
  }();
  return lattice;
}

// The three points satisfy x + y = 1.2, so the plane runs parallel to z at 45 degrees.
Plane fault_plane_for_bench() {
  Plane p;
  plane_from_points(Vec3(1.0f, 0.2f, 1.0f), Vec3(-0.1f, 1.3f, 1.0f), Vec3(-0.1f, 1.3f, 0.0f), p);
  return p;
}

void BM_MakeBox(benchmark::State& state) {
  BlockLattice& lattice = startup_lattice();
  for (auto _ : state) {
    // A fresh list per iteration; its construction and destruction are timed too.
    TriangleList out;
    lattice.make_box(0, 20, 0, 15, 0, 20, out);
    benchmark::DoNotOptimize(out.head());
  }
  // Six faces of 20 by 15 by 20 cells, two triangles per cell: 2 * 2 * (400 + 300 + 300) = 4000.
  state.SetItemsProcessed(state.iterations() * 4000);
}
BENCHMARK(BM_MakeBox);

void BM_MakeRoughBox(benchmark::State& state) {
  BlockLattice& lattice = startup_lattice();
  for (auto _ : state) {
    TriangleList out;
    lattice.make_rough_box(0, 20, 0, 15, 0, 20, out);
    benchmark::DoNotOptimize(out.head());
  }
  state.SetItemsProcessed(state.iterations() * 4000);
}
BENCHMARK(BM_MakeRoughBox);

void BM_SplitByPlane(benchmark::State& state) {
  BlockLattice& lattice = startup_lattice();
  // Filled before the loop, so only the split and its output lists are timed.
  TriangleList box;
  lattice.make_rough_box(0, 20, 0, 15, 0, 20, box);
  const Plane fault = fault_plane_for_bench();
  for (auto _ : state) {
    TriangleList front, back;
    split_by_plane(box, fault, front, back);
    benchmark::DoNotOptimize(front.head());
  }
  // Counts input triangles, not the pieces the split yields.
  state.SetItemsProcessed(state.iterations() * 4000);
}
BENCHMARK(BM_SplitByPlane);

}  // namespace

BENCHMARK_MAIN();

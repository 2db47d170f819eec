// The lattice of stations that every layer of rock is built on.
//
// nx x stations by nz z stations horizontally and n vertical cells (n + 1 levels). Layers
// are boxes of lattice cells; the lattice turns index ranges into triangles in model
// coordinates (y up). Bounds may be changed between calls; every generator works from the
// coordinates of the current bounds, recomputed before it emits anything unless the grids
// already hold exactly those (same bounds and counts), and edits the height grids in place
// for rough faces and puts them back before it returns, so nothing persists from one call
// to the next.
//
// Index arguments are inclusive station or level numbers. Generators append to their
// output list (in append_copy's order) and leave colour and material unset.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/model_codes.h"
#include "geometry/triangle_list.h"
#include "geometry/vector_plane.h"

class BlockLattice {
 public:
  int nx = 0;  // x stations
  int nz = 0;  // z stations
  int n = 0;   // vertical cells; levels 0..n

  double x_min = 0.0, x_max = 0.0;
  double y_min = 0.0, y_max = 0.0;
  double z_min = 0.0, z_max = 0.0;

  // The start-up noise field; rough faces read entries 0..20 only.
  float lattice_noise[NOISE_COUNT] = {};
  // Factor on the noise in rough faces.
  float noise_scale = 1.0f;
  // Fixed level step of rough faces, independent of the current bounds.
  double layer_height = 0.0;
  // Copy of the upward horizontal face of the last make_rough_box that produced output.
  TriangleList section_list;

  // Sizes the coordinate grids for the current nx, nz and n. Call once, before any
  // generator; the grids are then recomputed from the bounds by reset_coordinates.
  void allocate_grids();

  // Recomputes every grid from the bounds and counts, always.
  // x_j = x_min + j*dx, dx = (x_max - x_min)/(nx - 1); z likewise with nz;
  // y_k = y_min + k*dy with dy = (y_max - y_min)/n (a cell count, not a station count).
  void reset_coordinates();

  // The six faces of the box x0..x1, y0..y1, z0..z1, each wound counter-clockwise seen
  // from outside. out afterwards reads front, back, left, right, top, bottom (each face in
  // generation order), then its old nodes.
  // - y1 > n, y0 < 0, x1 > n, z1 > n, or a negative x0 or z0: no output and the grids are
  //   not recomputed.
  // - A face whose fixed index exceeds n, or whose cells would leave the grid, adds nothing.
  void make_box(int x0, int x1, int y0, int y1, int z0, int z1, TriangleList& out);

  // The same box with its horizontal face at level y1 roughened:
  //   h(i, j) = y_max - (n - y1)*layer_height - noise_scale*(noise[j] + noise[i]).
  // - y1 >= y0 + 2: the rough face is the top; the side faces bend to meet its edges.
  // - y1 < y0: the rough face is the bottom of a box reaching up to level y0; it is not
  //   added, and the flat upper face at y0 is the one kept in section_list.
  // - y0 <= y1 <= y0 + 1: nothing, and section_list stays as it was.
  // Guards as make_box, and a negative y1 also yields nothing.
  void make_rough_box(int x0, int x1, int y0, int y1, int z0, int z1, TriangleList& out);

  // The sheet of a plane parallel to the z axis over the parameter grid: station (r, s)
  // has parameter point (u, w) = (x_s, z_r), and the sheet's points are (u, w, h) with h
  // running from the level-0 height to the level-n height. Rows r0..r1-1 and columns
  // s0..s1-1 are used. out is cleared first; an empty range, a range outside the grid or
  // a trace that misses it leaves out empty. Only a, b and d of plane are read.
  void make_plane_section(int r0, int r1, int s0, int s1, Plane plane, TriangleList& out);

 private:
  enum class Pattern { kOne, kTwo };
  struct Patch {
    int r0, r1, c0, c1;
  };

  double& level_height(int k, int i, int j) { return level_heights_[(k * nz + i) * nx + j]; }
  double& x_face_height(int i, int k) { return x_face_heights_[i * (n + 1) + k]; }
  double& z_face_height(int k, int j) { return z_face_heights_[k * nx + j]; }

  // Each face is generated into scratch_ (false if it has no cells or would leave the
  // grid, or its fixed index is beyond n), then its nodes are handed to out by
  // flush_face (append_taken, reversing them), so out reads the faces in reverse order
  // of generation, each in generation order.
  bool horizontal_face(int level, Pattern pattern, int z0, int z1, int x0, int x1);
  bool x_face(int station, Pattern pattern, int z0, int z1, int ya, int yb);
  bool z_face(int station, Pattern pattern, int ya, int yb, int x0, int x1);
  void flush_face(TriangleList& out);
  template <class CornerAt>
  static void emit_patch(const Patch& patch, Pattern pattern, CornerAt corner_at,
                         TriangleList& scratch);

  // What the generators call: reset_coordinates, unless the grids already hold what it
  // would write (the grids are a function of the six bounds and three counts alone; a
  // rough face puts the levels it edits back with reset_level before it returns).
  void refresh_coordinates();
  // Level k of the three height grids as reset_coordinates writes it: y_min + k*dy.
  void reset_level(int k);

  std::vector<double> xs_, zs_;  // x of each x station, z of each z station
  std::vector<double> level_heights_;   // per level k: (z station i, x station j)
  std::vector<double> x_face_heights_;  // (z station i, level k)
  std::vector<double> z_face_heights_;  // (level k, x station j)
  TriangleList scratch_;
  // The bounds and counts of the last reset_coordinates, and whether the grids still hold
  // exactly what it wrote.
  double grid_bounds_[6] = {};
  int grid_counts_[3] = {};
  bool grids_current_ = false;
};

#include "geometry/block_lattice.h"

#include <cstddef>
#include <cstring>
#include <utility>

void BlockLattice::allocate_grids() {
  xs_.assign(static_cast<std::size_t>(nx), 0.0);
  zs_.assign(static_cast<std::size_t>(nz), 0.0);
  level_heights_.assign(static_cast<std::size_t>((n + 1) * nz * nx), 0.0);
  x_face_heights_.assign(static_cast<std::size_t>(nz * (n + 1)), 0.0);
  z_face_heights_.assign(static_cast<std::size_t>((n + 1) * nx), 0.0);
  grids_current_ = false;
}

namespace {

// The bounds in one array, for a bitwise comparison (-0.0 and 0.0 kept apart).
struct Bounds {
  double v[6];
};

Bounds bounds_of(const BlockLattice& l) {
  return {{l.x_min, l.x_max, l.y_min, l.y_max, l.z_min, l.z_max}};
}

}  // namespace

void BlockLattice::refresh_coordinates() {
  const Bounds now = bounds_of(*this);
  const int counts[3] = {nx, nz, n};
  if (grids_current_ && std::memcmp(now.v, grid_bounds_, sizeof grid_bounds_) == 0 &&
      std::memcmp(counts, grid_counts_, sizeof grid_counts_) == 0)
    return;
  reset_coordinates();
}

void BlockLattice::reset_level(int k) {
  const double dy = (y_max - y_min) / n;
  const double y = y_min + k * dy;
  for (int i = 0; i < nz; ++i)
    for (int j = 0; j < nx; ++j) level_height(k, i, j) = y;
  for (int i = 0; i < nz; ++i) x_face_height(i, k) = y;
  for (int j = 0; j < nx; ++j) z_face_height(k, j) = y;
}

void BlockLattice::reset_coordinates() {
  const double dx = (x_max - x_min) / (nx - 1);
  const double dz = (z_max - z_min) / (nz - 1);
  for (int j = 0; j < nx; ++j) xs_[j] = x_min + j * dx;
  for (int i = 0; i < nz; ++i) zs_[i] = z_min + i * dz;
  for (int k = 0; k <= n; ++k) reset_level(k);
  const Bounds used = bounds_of(*this);
  std::memcpy(grid_bounds_, used.v, sizeof grid_bounds_);
  grid_counts_[0] = nx, grid_counts_[1] = nz, grid_counts_[2] = n;
  grids_current_ = true;
}

// Cells are visited row by row, columns ascending. For cell (r, c), Q0 = P(r, c),
// Q1 = P(r+1, c), Q2 = P(r+1, c+1), Q3 = P(r, c+1); the two patterns differ in diagonal
// and winding so that each box face winds counter-clockwise seen from outside.
template <class CornerAt>
void BlockLattice::emit_patch(const Patch& patch, Pattern pattern, CornerAt corner_at,
                              TriangleList& scratch) {
  for (int r = patch.r0; r < patch.r1; ++r) {
    for (int c = patch.c0; c < patch.c1; ++c) {
      const Corner q0 = corner_at(r, c), q1 = corner_at(r + 1, c);
      const Corner q2 = corner_at(r + 1, c + 1), q3 = corner_at(r, c + 1);
      const Corner* first[3];
      const Corner* second[3];
      if (pattern == Pattern::kOne) {
        first[0] = &q0, first[1] = &q1, first[2] = &q2;
        second[0] = &q0, second[1] = &q2, second[2] = &q3;
      } else {
        first[0] = &q1, first[1] = &q3, first[2] = &q2;
        second[0] = &q1, second[1] = &q0, second[2] = &q3;
      }
      for (const Corner* const* tri : {first, second}) {
        Triangle* t = scratch.push_new();
        t->p0 = *tri[0];
        t->p1 = *tri[1];
        t->p2 = *tri[2];
      }
    }
  }
}

namespace {

// A patch has cells only when both ranges are non-empty; one whose cells would leave a
// grid of rows 0..row_max and columns 0..col_max is treated as empty rather than read.
bool patch_in_grid(int r0, int r1, int c0, int c1, int row_max, int col_max) {
  if (r0 >= r1 || c0 >= c1) return false;
  return r0 >= 0 && r1 <= row_max && c0 >= 0 && c1 <= col_max;
}

}  // namespace

bool BlockLattice::horizontal_face(int level, Pattern pattern, int z0, int z1, int x0, int x1) {
  if (level < 0 || level > n || !patch_in_grid(z0, z1, x0, x1, nz - 1, nx - 1)) return false;
  emit_patch({z0, z1, x0, x1}, pattern,
             [&](int r, int c) { return Corner{xs_[c], level_height(level, r, c), zs_[r]}; },
             scratch_);
  return true;
}

bool BlockLattice::x_face(int station, Pattern pattern, int z0, int z1, int ya, int yb) {
  if (station < 0 || station > n || !patch_in_grid(z0, z1, ya, yb, nz - 1, n)) return false;
  const double x = xs_[station];
  emit_patch({z0, z1, ya, yb}, pattern,
             [&](int r, int c) { return Corner{x, x_face_height(r, c), zs_[r]}; }, scratch_);
  return true;
}

bool BlockLattice::z_face(int station, Pattern pattern, int ya, int yb, int x0, int x1) {
  if (station < 0 || station > n || !patch_in_grid(ya, yb, x0, x1, n, nx - 1)) return false;
  const double z = zs_[station];
  emit_patch({ya, yb, x0, x1}, pattern,
             [&](int r, int c) { return Corner{xs_[c], z_face_height(r, c), z}; }, scratch_);
  return true;
}

void BlockLattice::flush_face(TriangleList& out) {
  out.append_taken(std::move(scratch_));
}

void BlockLattice::make_box(int x0, int x1, int y0, int y1, int z0, int z1, TriangleList& out) {
  if (y1 > n || y0 < 0 || x1 > n || z1 > n || x0 < 0 || z0 < 0) return;
  refresh_coordinates();
  horizontal_face(y0, Pattern::kTwo, z0, z1, x0, x1);  // bottom, -y
  flush_face(out);
  horizontal_face(y1, Pattern::kOne, z0, z1, x0, x1);  // top, +y
  flush_face(out);
  x_face(x1, Pattern::kTwo, z0, z1, y0, y1);  // right, +x
  flush_face(out);
  x_face(x0, Pattern::kOne, z0, z1, y0, y1);  // left, -x
  flush_face(out);
  z_face(z1, Pattern::kTwo, y0, y1, x0, x1);  // back, +z
  flush_face(out);
  z_face(z0, Pattern::kOne, y0, y1, x0, x1);  // front, -z
  flush_face(out);
}

void BlockLattice::make_rough_box(int x0, int x1, int y0, int y1, int z0, int z1,
                                  TriangleList& out) {
  if (y1 > n || y0 < 0 || x1 > n || z1 > n || x0 < 0 || z0 < 0 || y1 < 0) return;
  refresh_coordinates();
  const bool rough_top = y1 >= y0 + 2;
  const bool rough_bottom = y1 < y0;
  if (!rough_top && !rough_bottom) return;

  for (int i = z0; i <= z1; ++i)
    for (int j = x0; j <= x1; ++j)
      level_height(y1, i, j) =
          y_max - (n - y1) * layer_height - noise_scale * (lattice_noise[j] + lattice_noise[i]);

  // The rough face's four edge lines, which the side faces are bent to meet. (A start
  // index beyond n only occurs with an empty range; its face adds nothing.)
  std::vector<double> edge_x0(nz), edge_x1(nz), edge_z0(nx), edge_z1(nx);
  for (int i = z0; i <= z1; ++i) {
    if (x0 <= n) edge_x0[i] = level_height(y1, i, x0);
    edge_x1[i] = level_height(y1, i, x1);
  }
  for (int j = x0; j <= x1; ++j) {
    if (z0 <= n) edge_z0[j] = level_height(y1, z0, j);
    edge_z1[j] = level_height(y1, z1, j);
  }

  if (rough_top) {
    horizontal_face(y0, Pattern::kTwo, z0, z1, x0, x1);  // flat bottom
    flush_face(out);
    horizontal_face(y1, Pattern::kOne, z0, z1, x0, x1);  // rough top
  } else {
    // The rough downward face at y1 is not part of the output; the flat upward face at y0
    // is the one kept.
    horizontal_face(y0, Pattern::kOne, z0, z1, x0, x1);
  }
  section_list.assign(scratch_);
  flush_face(out);

  // Along each side face the level next to the rough one moves by one noise value: down
  // under a rough top, up over a rough bottom.
  const int inner = rough_top ? y1 - 1 : y1 + 1;
  const double sense = rough_top ? -1.0 : 1.0;
  const int ya = rough_top ? y0 : y1;
  const int yb = rough_top ? y1 : y0;

  for (int i = z0; i <= z1; ++i) {
    x_face_height(i, y1) = edge_x1[i];
    x_face_height(i, inner) += sense * lattice_noise[i];
  }
  x_face(x1, Pattern::kTwo, z0, z1, ya, yb);  // right
  flush_face(out);
  for (int i = z0; i <= z1; ++i) x_face_height(i, y1) = edge_x0[i];
  x_face(x0, Pattern::kOne, z0, z1, ya, yb);  // left
  flush_face(out);

  for (int j = x0; j <= x1; ++j) {
    z_face_height(y1, j) = edge_z1[j];
    z_face_height(inner, j) += sense * lattice_noise[j];
  }
  z_face(z1, Pattern::kTwo, ya, yb, x0, x1);  // back
  flush_face(out);
  for (int j = x0; j <= x1; ++j) z_face_height(y1, j) = edge_z0[j];
  z_face(z0, Pattern::kOne, ya, yb, x0, x1);  // front
  flush_face(out);
  // The rough face edited levels y1 and inner only; put them back as reset_coordinates
  // writes them, so the grids stay current.
  reset_level(y1);
  reset_level(inner);
}

namespace {

// A corner of the parameter grid: its parameter point and the sheet's heights there.
struct SheetCorner {
  double u, w, bottom, top;
};

// Where the trace a*u + b*w + d = 0 crosses one triangle of the parameter grid: the
// first two (top, bottom) pairs found walking P->Q, Q->R, R->P.
struct TraceCut {
  int count = 0;
  SheetCorner pairs[3];
  bool first_and_third_on_trace = false;
};

TraceCut cut_by_trace(const SheetCorner* corners[3], const Plane& plane) {
  TraceCut cut;
  bool starts_on_trace[3] = {false, false, false};
  for (int e = 0; e < 3; ++e) {
    const SheetCorner& from = *corners[e];
    const SheetCorner& to = *corners[(e + 1) % 3];
    const double f_from = plane.a * from.u + plane.b * from.w + plane.d;
    const double f_to = plane.a * to.u + plane.b * to.w + plane.d;
    if (f_from == 0.0) {
      cut.pairs[cut.count++] = from;
      starts_on_trace[e] = true;
    } else if ((f_from > 0.0 && f_to < 0.0) || (f_from < 0.0 && f_to > 0.0)) {
      const double t = f_from / (f_from - f_to);
      cut.pairs[cut.count++] = {from.u + t * (to.u - from.u), from.w + t * (to.w - from.w),
                                from.bottom + t * (to.bottom - from.bottom),
                                from.top + t * (to.top - from.top)};
    }
  }
  cut.first_and_third_on_trace = starts_on_trace[0] && starts_on_trace[2];
  return cut;
}

// The quad between the two trace points of a cut, as up to two triangles.
void add_sheet_quad(const TraceCut& cut, TriangleList& out) {
  if (cut.count < 2) return;
  const SheetCorner& s0 = cut.pairs[0];
  const SheetCorner& s1 = cut.pairs[1];
  const Corner t0{s0.u, s0.w, s0.top}, b0{s0.u, s0.w, s0.bottom};
  const Corner t1{s1.u, s1.w, s1.top}, b1{s1.u, s1.w, s1.bottom};
  if (t0.z > b0.z) {
    Triangle* t = out.push_new();
    t->p0 = t0, t->p1 = t1, t->p2 = b1;
  }
  if (t1.z > b1.z) {
    Triangle* t = out.push_new();
    t->p0 = t0, t->p1 = b1, t->p2 = b0;
  }
}

}  // namespace

void BlockLattice::make_plane_section(int r0, int r1, int s0, int s1, Plane plane,
                                      TriangleList& out) {
  refresh_coordinates();
  out.clear();
  if (r0 < 0 || s0 < 0 || r1 > nz || s1 > nx) return;
  auto corner_at = [&](int r, int s) {
    return SheetCorner{xs_[s], zs_[r], level_height(0, r, s), level_height(n, r, s)};
  };
  for (int r = r0; r <= r1 - 2; ++r) {
    for (int s = s0; s <= s1 - 2; ++s) {
      const SheetCorner k00 = corner_at(r, s), k10 = corner_at(r + 1, s);
      const SheetCorner k11 = corner_at(r + 1, s + 1), k01 = corner_at(r, s + 1);
      const SheetCorner* first[3] = {&k00, &k10, &k11};
      const TraceCut first_cut = cut_by_trace(first, plane);
      add_sheet_quad(first_cut, out);
      // A trace along the shared diagonal would give the same quad twice.
      if (first_cut.first_and_third_on_trace) continue;
      const SheetCorner* second[3] = {&k00, &k11, &k01};
      add_sheet_quad(cut_by_trace(second, plane), out);
    }
  }
}

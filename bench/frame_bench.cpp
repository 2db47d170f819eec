// frame_bench: the frame of the heaviest scene as the program draws it, against the same
// frame with the scene's lists empty and against the same triangles drawn from one vertex
// buffer, in the same window with the same state.
//
// The heaviest scene is the one of the 65 with the most triangles. The program sends every
// triangle in immediate mode, each with its own glShadeModel, glBindTexture, glColor4f
// and glBegin/glEnd. The frame with empty lists runs the same frame code with nothing in
// the three lists: what the frame costs besides the surface pass (clear, cube frame,
// cones, swap), so the difference is the surface pass alone. The baseline puts the very
// triangles of the three lists, in list order, with the program's own normals, colours
// and stripe coordinates, into one buffer object and draws them with one glDrawArrays per
// run of triangles of one material, setting the shade model and the texture once per run.
// It draws the same pixels (checked on every run), so the ratio of the two surface passes
// is what immediate mode and the per-triangle calls cost. Every figure is given as wall
// time and as CPU time of the whole process (llvmpipe rasterises on threads of its own).
//
//   frame_bench [--rounds N]      the tables (default 30 rounds per mode)
//   frame_bench --profile N MODE  only N frames of the program, for a profiler
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "bench/program_setup.h"
#include "bench/side_by_side.h"
#include "geometry/vector_plane.h"

namespace {

// One vertex of the baseline buffer.
struct Vertex {
  float position[3];
  float normal[3];
  float color[4];
  float stripe;
};

// Consecutive triangles of one material in the lit lists: one draw call.
struct Run {
  GLint first;
  GLsizei count;
  int material;
};

class VertexBufferScene {
 public:
  // The triangles of block_list, shifted_list and overlay_list as they are now.
  void load() {
    std::vector<Vertex> vertices;
    runs_.clear();
    add_lit(block_list, 0.0, vertices);
    add_lit(shifted_list, stripe_offset, vertices);
    overlay_first_ = static_cast<GLint>(vertices.size());
    for (const Triangle* t = overlay_list.head(); t != nullptr; t = t->next) {
      for (const Corner* p : {&t->p0, &t->p1, &t->p2}) {
        Vertex v{};
        set_position(v, *p);
        set_color(v, *t);
        vertices.push_back(v);
      }
    }
    overlay_count_ = static_cast<GLsizei>(vertices.size()) - overlay_first_;
    if (!vertices.empty()) last_color_ = vertices.back();
    if (buffer_ == 0) glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }

  size_t run_count() const { return runs_.size(); }

  // What draw_surfaces draws, from the buffer: the same state before and after.
  void draw() const {
    switch (display_mode) {
      case DISPLAY_SOLID: glDisable(GL_TEXTURE_1D); break;
      case DISPLAY_STRIPES: glDisable(GL_BLEND); glEnable(GL_TEXTURE_1D); break;
      case DISPLAY_TRANSPARENT: glEnable(GL_BLEND); glDisable(GL_TEXTURE_1D); break;
      default: break;
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), at(offsetof(Vertex, position)));
    glNormalPointer(GL_FLOAT, sizeof(Vertex), at(offsetof(Vertex, normal)));
    glColorPointer(4, GL_FLOAT, sizeof(Vertex), at(offsetof(Vertex, color)));
    glTexCoordPointer(1, GL_FLOAT, sizeof(Vertex), at(offsetof(Vertex, stripe)));
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    for (const Run& r : runs_) {
      glShadeModel(r.material == MATERIAL_SEDIMENT ? GL_SMOOTH : GL_FLAT);
      glBindTexture(GL_TEXTURE_1D, r.material >= 0 && r.material < STRIPE_TEXTURE_COUNT
                                       ? stripe_textures[r.material] : 0);
      glDrawArrays(GL_TRIANGLES, r.first, r.count);
    }
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // The overlay pass: blended, unlit, untextured, no normals.
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_1D);
    glDrawArrays(GL_TRIANGLES, overlay_first_, overlay_count_);
    glDisableClientState(GL_COLOR_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glDisable(GL_TEXTURE_1D);
    // After arrays the current normal and colour are undefined; the next frame's cube frame
    // is lit with the normal the program's pass leaves, so leave the same.
    glNormal3fv(last_normal_);
    glColor4fv(last_color_.color);
  }

 private:
  static void set_position(Vertex& v, const Corner& p) {
    v.position[0] = static_cast<float>(p.x);
    v.position[1] = static_cast<float>(p.y);
    v.position[2] = static_cast<float>(p.z);
  }
  static void set_color(Vertex& v, const Triangle& t) {
    v.color[0] = static_cast<float>(t.r);
    v.color[1] = static_cast<float>(t.g);
    v.color[2] = static_cast<float>(t.b);
    v.color[3] = static_cast<float>(t.a);
  }

  // The same arithmetic as the surface pass: single-precision corners, their unnormalised
  // normal, the stripe coordinate from the double height plus the shift.
  void add_lit(const TriangleList& list, double shift, std::vector<Vertex>& vertices) {
    for (const Triangle* t = list.head(); t != nullptr; t = t->next) {
      const Vec3 p[3] = {Vec3(float(t->p0.x), float(t->p0.y), float(t->p0.z)),
                         Vec3(float(t->p1.x), float(t->p1.y), float(t->p1.z)),
                         Vec3(float(t->p2.x), float(t->p2.y), float(t->p2.z))};
      const Vec3 n = normal_of(p[0], p[1], p[2]);
      const Corner* corners[3] = {&t->p0, &t->p1, &t->p2};
      for (int k = 0; k < 3; ++k) {
        Vertex v{};
        set_position(v, *corners[k]);
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
        set_color(v, *t);
        const double along = 0.0 * corners[k]->x + 1.0 * corners[k]->y + 0.0 * corners[k]->z;
        v.stripe = static_cast<float>(along + shift);
        vertices.push_back(v);
      }
      last_normal_[0] = n.x, last_normal_[1] = n.y, last_normal_[2] = n.z;
      const GLint index = static_cast<GLint>(vertices.size()) - 3;
      if (!runs_.empty() && runs_.back().material == t->material) {
        runs_.back().count += 3;
      } else {
        runs_.push_back({index, 3, t->material});
      }
    }
  }

  GLuint buffer_ = 0;
  std::vector<Run> runs_;
  GLint overlay_first_ = 0;
  GLsizei overlay_count_ = 0;
  float last_normal_[3] = {0, 0, 1};
  Vertex last_color_{};
};

// The drawn lists, moved aside and back (two reversing copies restore the order), so the
// baseline's frame runs the program's frame code with nothing in them.
class ListsAside {
 public:
  void put_aside() {
    if (aside_) return;
    for (int k = 0; k < 3; ++k) {
      store_[k].assign(*lists_[k]);
      lists_[k]->clear();
    }
    aside_ = true;
  }
  void put_back() {
    if (!aside_) return;
    for (int k = 0; k < 3; ++k) {
      lists_[k]->assign(store_[k]);
      store_[k].clear();
    }
    aside_ = false;
  }

 private:
  TriangleList* lists_[3] = {&block_list, &shifted_list, &overlay_list};
  TriangleList store_[3];
  bool aside_ = false;
};

// The GL calls the surface pass makes for the lists as they are now, and how many of its
// glShadeModel and glBindTexture calls change the state (in list order, from the state
// the previous triangle left; the first one counts as a change).
struct CallCount {
  int lit = 0;        // triangles of block_list and shifted_list
  int triangles = 0;  // all three lists
  int per_vertex = 0;
  int shade_changes = 0;
  int texture_changes = 0;
};

CallCount count_calls() {
  CallCount c;
  int shade = -1, texture = -1;
  for (const TriangleList* list : {&block_list, &shifted_list}) {
    for (const Triangle* t = list->head(); t != nullptr; t = t->next) {
      ++c.lit;
      c.per_vertex += 9;
      const int now_shade = t->material == MATERIAL_SEDIMENT ? 1 : 0;
      const int now_texture = t->material >= 0 && t->material < STRIPE_TEXTURE_COUNT ? t->material : -2;
      c.shade_changes += now_shade != shade;
      c.texture_changes += now_texture != texture;
      shade = now_shade, texture = now_texture;
    }
  }
  c.triangles = c.lit + overlay_list.size();
  c.per_vertex += 3 * overlay_list.size();
  return c;
}

std::vector<unsigned char> back_buffer() {
  std::vector<unsigned char> pixels(static_cast<size_t>(window_width) * window_height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, window_width, window_height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

const char* mode_name(int mode) {
  return mode == DISPLAY_SOLID ? "Solid" : mode == DISPLAY_STRIPES ? "Stripes" : "Transparent";
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 30;
  int profile_frames = 0, profile_mode = DISPLAY_SOLID;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--profile") == 0 && i + 2 < argc) {
      profile_frames = std::atoi(argv[++i]);
      profile_mode = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: frame_bench [--rounds N] [--profile FRAMES MODE]\n");
      return 2;
    }
  }
  bench::open_program_window("frame_bench");

  // The heaviest scene: the most triangles in the three lists (the first of equals), which
  // the baseline draws from one buffer; the program draws its cones besides.
  bench::Sequence heaviest{0, 0, 0, 0};
  int most = -1;
  for (const bench::Sequence& s : bench::scene_sequences()) {
    record_scene(s[0], s[1], s[2], s[3]);
    if (bench::list_triangle_count() > most) most = bench::list_triangle_count(), heaviest = s;
  }
  const int cone_triangles = CONE_TRIANGLES * bench::cone_count(heaviest);
  record_scene(heaviest[0], heaviest[1], heaviest[2], heaviest[3]);

  if (profile_frames > 0) {
    display_mode = profile_mode;
    for (int k = 0; k < profile_frames; ++k) {
      render_frame();
      glutSwapBuffers();
    }
    glFinish();
    return 0;
  }

  VertexBufferScene baseline;
  baseline.load();
  ListsAside aside;

  std::printf("Renderer: %s.\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  const CallCount calls = count_calls();
  std::printf("Heaviest scene by triangles: %s, %d triangles in its lists (block %d, shifted %d, "
              "overlay %d), and %d of its cones, which the program draws and the baseline does not; "
              "%zu runs of one material in list order. Its surface pass makes %d GL calls: %d "
              "per-vertex calls (glNormal3f, glTexCoord1f, glVertex3f), %d glColor4f and as many "
              "glBegin/glEnd pairs, and %d glShadeModel and %d glBindTexture of which %d and %d "
              "change the state. %d rounds per mode, medians.\n\n",
              sequence_text(heaviest).c_str(), bench::list_triangle_count(), block_list.size(),
              shifted_list.size(), overlay_list.size(), cone_triangles, baseline.run_count(),
              calls.per_vertex + 3 * calls.triangles + 2 * calls.lit, calls.per_vertex,
              calls.triangles, calls.lit, calls.lit, calls.shade_changes, calls.texture_changes,
              rounds);
  const auto program_frame = [] {
    render_frame();
    glutSwapBuffers();
    glFinish();
  };
  const auto baseline_frame = [&] {
    render_frame();
    baseline.draw();
    glutSwapBuffers();
    glFinish();
  };
  // Candidates in this order: the program's frame, the frame with its lists empty, the
  // frame with the empty lists and the vertex buffer.
  const auto between = [&](size_t candidate) { candidate == 0 ? aside.put_back() : aside.put_aside(); };
  struct ModeRow {
    int mode;
    std::vector<bench::Timing> t;
    bool same;
  };
  std::vector<ModeRow> modes;
  bool all_same = true;
  for (int mode : {DISPLAY_SOLID, DISPLAY_STRIPES, DISPLAY_TRANSPARENT}) {
    display_mode = mode;
    // Two frames each before reading: the cube frame takes the previous frame's normal.
    aside.put_back();
    render_frame();
    render_frame();
    const std::vector<unsigned char> program_pixels = back_buffer();
    aside.put_aside();
    for (int k = 0; k < 2; ++k) {
      render_frame();
      baseline.draw();
    }
    const bool same = back_buffer() == program_pixels;
    all_same = all_same && same;
    modes.push_back({mode, bench::side_by_side(rounds, 3, {program_frame, program_frame, baseline_frame}, between),
                     same});
  }
  aside.put_back();
  for (const bool cpu : {false, true}) {
    std::printf(cpu ? "\nCPU time per frame, all threads of the process:\n\n" : "Wall time per frame:\n\n");
    std::vector<std::string> headings{"display mode", "program's frame", "frame, lists empty",
                                      "surface pass alone", "frame, one vertex buffer",
                                      "vertex buffer alone", "ratio of the frames",
                                      "ratio of the surface passes"};
    if (!cpu) headings.push_back("same pixels");
    bench::Table table(headings);
    for (const ModeRow& m : modes) {
      const auto of = [&](size_t k) { return cpu ? m.t[k].cpu : m.t[k].wall; };
      const double pass = of(0) - of(1), buffer_pass = of(2) - of(1);
      std::vector<std::string> cells{mode_name(m.mode), bench::ms(of(0)), bench::ms(of(1)), bench::ms(pass),
                                     bench::ms(of(2)), bench::ms(buffer_pass), bench::times(of(0) / of(2)),
                                     bench::times(pass / buffer_pass)};
      if (!cpu) cells.push_back(m.same ? "yes" : "NO");
      table.row(cells);
    }
  }
  return all_same ? 0 : 1;
}

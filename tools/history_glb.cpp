/*
 * Builds a binary glTF model, returned as a string, of a block with four textured sides, a
 * height-field top and, where present, cones and water. Each part takes the same path: its
 * triangles are collected, a material (with a texture if it has one) is added, and a primitive and
 * a node then refer to them. These references are indices into the model's arrays, so whatever is
 * referred to is added first, and the node that holds the whole block comes last.
 */
#include "tools/history_glb.h"

#include <stb_image_write.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tools/glb_buffer.h"
#include "tools/scene_glb.h"

namespace {

constexpr const char* UNLIT = "KHR_materials_unlit";

// Encodes in memory: stb hands over the PNG through the callback, possibly in several pieces, so
// each is appended. An empty string means the encoding failed.
std::string rgba_png(const geo::Image& image) {
  std::string bytes;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) return "";
  return bytes;
}

// Triangles of one material: positions, normals and (for textured ones) coordinates.
struct Triangles {
  std::vector<float> positions, normals, uvs;
  // Scales the normal to unit length, so callers may pass any length but zero. Coordinates are
  // stored even for untextured triangles, which keeps the three arrays in step.
  void vertex(double x, double y, double z, double nx, double ny, double nz, double u = 0, double v = 0) {
    const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
    positions.insert(positions.end(), {float(x), float(y), float(z)});
    normals.insert(normals.end(), {float(nx / l), float(ny / l), float(nz / l)});
    uvs.insert(uvs.end(), {float(u), float(v)});
  }
};

class Writer {
 public:
  Writer() {
    model.asset.version = "2.0";
    model.asset.generator = "stratoscope-snapshot";
    tinygltf::Sampler nearest;
    nearest.magFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
    nearest.minFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
    nearest.wrapS = nearest.wrapT = TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
    model.samplers.push_back(nearest);
  }

  // The PNG goes into the model's own buffer, with target 0 because it is not vertex data. Sampler
  // 0 is the one the constructor adds.
  int texture(const geo::Image& image, const std::string& name) {
    const std::string png = rgba_png(image);
    tinygltf::Image im;
    im.name = name;
    im.mimeType = "image/png";
    im.bufferView = buffer.add_view(png.data(), png.size(), 0);
    model.images.push_back(im);
    tinygltf::Texture t;
    t.sampler = 0;
    t.source = int(model.images.size() - 1);
    model.textures.push_back(t);
    return int(model.textures.size() - 1);
  }

  // colour: display values; texture < 0 for none.
  int material(const std::string& name, const double (&colour)[4], int texture, bool unlit) {
    tinygltf::Material m;
    m.name = name;
    // glTF takes base colour factors as linear values, so the three colours are converted; alpha
    // is already linear and passes as it is.
    m.pbrMetallicRoughness.baseColorFactor = {linear_from_display(colour[0]), linear_from_display(colour[1]),
                                              linear_from_display(colour[2]), colour[3]};
    m.pbrMetallicRoughness.metallicFactor = 0.0;
    m.pbrMetallicRoughness.roughnessFactor = 1.0;
    m.doubleSided = true;
    if (texture >= 0) {
      m.pbrMetallicRoughness.baseColorTexture.index = texture;
      // A textured material is cut out rather than blended: texels with alpha below 0.5 vanish and
      // the rest are opaque.
      m.alphaMode = "MASK";
      m.alphaCutoff = 0.5;
    } else {
      m.alphaMode = colour[3] < 1.0 ? "BLEND" : "OPAQUE";
    }
    if (unlit) {
      m.extensions[UNLIT] = tinygltf::Value(tinygltf::Value::Object());
      // glTF wants each extension in use listed once for the whole model, however many materials
      // carry it.
      if (std::find(model.extensionsUsed.begin(), model.extensionsUsed.end(), UNLIT) == model.extensionsUsed.end())
        model.extensionsUsed.push_back(UNLIT);
    }
    model.materials.push_back(m);
    return int(model.materials.size() - 1);
  }

  tinygltf::Primitive primitive(const Triangles& t, int material, bool textured) {
    tinygltf::Primitive p;
    p.mode = TINYGLTF_MODE_TRIANGLES;
    p.material = material;
    p.attributes["POSITION"] = buffer.add_floats(t.positions, 3, true);
    p.attributes["NORMAL"] = buffer.add_floats(t.normals, 3, false);
    if (textured) p.attributes["TEXCOORD_0"] = buffer.add_floats(t.uvs, 2, false);
    return p;
  }

  // Remembers the node's index in children, from which the block node is later given its parts.
  void node(const std::string& name, std::vector<tinygltf::Primitive> primitives) {
    if (primitives.empty()) return;
    tinygltf::Mesh mesh;
    mesh.name = name;
    mesh.primitives = std::move(primitives);
    model.meshes.push_back(mesh);
    tinygltf::Node n;
    n.name = name;
    n.mesh = int(model.meshes.size() - 1);
    model.nodes.push_back(n);
    children.push_back(int(model.nodes.size() - 1));
  }

  tinygltf::Model model;
  // Holds a reference to model, so it must stay declared after it, and a copied Writer would still
  // fill the first one's model.
  ModelBuffer buffer{model};  // made with the model: the one buffer comes first
  std::vector<int> children;
};

}  // namespace

std::string history_glb(const HistoryImages& im, bool stripes, const std::string& title) {
  Writer w;
  const double white[4] = {1, 1, 1, 1};
  const char* side_names[4] = {"side z = 0", "side x = 1", "side z = 1", "side x = 0"};
  const double normals[4][3] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
  std::vector<tinygltf::Primitive> sides;
  for (int f = 0; f < 4; ++f) {
    Triangles t;
    for (const auto& [u, v] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}) {
      const double y = v * geo::BLOCK_TOP;
      const double p[4][3] = {{u, y, 0.0}, {1.0, y, u}, {u, y, 1.0}, {0.0, y, u}};
      // v runs up the side but glTF counts texture rows downwards from the top, hence 1 - v: the
      // bottom edge, v = 0, takes the image's last row.
      t.vertex(p[f][0], p[f][1], p[f][2], normals[f][0], normals[f][1], normals[f][2], u, 1.0 - v);
    }
    sides.push_back(w.primitive(t, w.material(side_names[f], white, w.texture(im.sides[f], side_names[f]), stripes), true));
  }
  w.node("sides", sides);

  const geo::Surface& s = im.surface;
  const int n = s.n;
  // Indices are clamped so that vertices on the border can ask for neighbours beyond the grid
  // without reading outside heights.
  auto h = [&](int i, int j) { return s.heights[size_t(std::clamp(j, 0, n - 1)) * n + std::clamp(i, 0, n - 1)]; };
  Triangles top;
  auto vertex = [&](int i, int j) {
    // Slopes from the neighbours on both sides, which lie 2 / (n - 1) apart: with n = 5, a rise of
    // 0.1 between them gives 0.1 * 4 / 2 = 0.2. The normal is then (-dx, 1, -dz), never of zero
    // length.
    const double dx = (h(i + 1, j) - h(i - 1, j)) * (n - 1) / 2.0, dz = (h(i, j + 1) - h(i, j - 1)) * (n - 1) / 2.0;
    top.vertex(i / double(n - 1), h(i, j), j / double(n - 1), -dx, 1.0, -dz, (i + 0.5) / n, (j + 0.5) / n);
  };
  for (int j = 0; j + 1 < n; ++j) {
    for (int i = 0; i + 1 < n; ++i) {
      vertex(i, j), vertex(i, j + 1), vertex(i + 1, j + 1);
      vertex(i, j), vertex(i + 1, j + 1), vertex(i + 1, j);
    }
  }
  w.node("top surface", {w.primitive(top, w.material("top surface", white, w.texture(s.texture, "top surface"), stripes), true)});

  Triangles cones;
  constexpr int SLICES = 20;
  for (const geo::Cone& c : im.cones) {
    // The normal leans outwards by height / slant and upwards by radius / slant: radius 3 and
    // height 4 give slant 5, so 0.8 out and 0.6 up.
    const double slant = std::hypot(c.radius, c.height);
    for (int k = 0; k < SLICES; ++k) {
      const double a0 = 2 * M_PI * k / SLICES, a1 = 2 * M_PI * (k + 1) / SLICES, am = (a0 + a1) / 2;
      auto rim = [&](double a) {
        cones.vertex(c.x + c.radius * std::cos(a), c.y, c.z + c.radius * std::sin(a), std::cos(a) * c.height / slant,
                     c.radius / slant, std::sin(a) * c.height / slant);
      };
      rim(a0);
      // The tip has no single normal, so each slice repeats it with the normal of its middle
      // angle, 9 degrees for the first of 20.
      cones.vertex(c.x, c.y + c.height, c.z, std::cos(am) * c.height / slant, c.radius / slant, std::sin(am) * c.height / slant);
      rim(a1);
    }
  }
  const double grey[4] = {0.3, 0.3, 0.3, 1.0};
  // Without cones no primitive is made, since an empty position list would leave infinite bounds
  // in its accessor.
  if (!cones.positions.empty()) w.node("volcanic cones", {w.primitive(cones, w.material("volcanic cones", grey, -1, false), false)});

  // A negative level means no water. The sheet is raised by 0.001 so that it does not coincide
  // with ground at exactly that level.
  if (im.water >= 0.0) {
    Triangles water;
    const double y = im.water + 0.001;
    for (const auto& [x, z] : {std::pair{0.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}, {0.0, 0.0}, {1.0, 1.0}, {1.0, 0.0}}) water.vertex(x, y, z, 0, 1, 0);
    const double blue[4] = {0.4, 0.7, 0.8, 0.5};
    w.node("water", {w.primitive(water, w.material("water", blue, -1, true), false)});
  }

  tinygltf::Node block;
  block.name = "block";
  // Centres the block, which spans 0 to 1 in x and z, on the vertical axis.
  block.translation = {-0.5, 0.0, -0.5};
  block.children = w.children;
  w.model.nodes.push_back(block);
  tinygltf::Scene scene;
  scene.name = title;
  // Only the block is listed, as the other nodes are reached through it as its children.
  scene.nodes.push_back(int(w.model.nodes.size() - 1));
  w.model.scenes.push_back(scene);
  w.model.defaultScene = 0;
  std::ostringstream out;
  tinygltf::TinyGLTF writer;
  // The flags ask for no pretty printing and for the binary form.
  if (!writer.WriteGltfSceneToStream(&w.model, out, false, true)) return "";
  return out.str();
}

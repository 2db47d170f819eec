#include "tools/scene_glb.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>

#include "render/renderer.h"
#include "render/stripe_images.h"
#include "scene/scene_builder.h"
#include "tools/glb_buffer.h"
#include "tools/picture.h"

namespace {

constexpr const char* UNLIT = "KHR_materials_unlit";

using Rgba = std::array<double, 4>;  // display values, as the triangles hold them

// The triangles of one colour in a mesh, three vertices each: one glTF primitive, whose
// material carries the colour.
struct ColourGroup {
  Rgba rgba;
  std::vector<float> positions, normals, texture_coordinates;
};

// One mesh: its colour groups in the order their colours first appear.
struct MeshPart {
  std::string name;
  int stripe_image = -1;  // 0 base, 1 sediment stripes; -1 none
  bool translucent = false;
  bool unlit = false;
  std::vector<ColourGroup> groups;

  // Striped triangles show the stripes alone, whatever their colour: one white group.
  ColourGroup& group_of(const Rgba& rgba) {
    const Rgba key = stripe_image >= 0 ? Rgba{1.0, 1.0, 1.0, 1.0} : rgba;
    for (ColourGroup& g : groups)
      if (g.rgba == key) return g;
    groups.push_back({key, {}, {}, {}});
    return groups.back();
  }
};

struct Point {
  float x, y, z;
};

Point single(const Corner& c) { return {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)}; }

// (p1 - p0) x (p2 - p0) in double precision: the winding's normal, twice the area long.
std::array<double, 3> cross_of(const Point (&p)[3]) {
  const double ux = double(p[1].x) - p[0].x, uy = double(p[1].y) - p[0].y, uz = double(p[1].z) - p[0].z;
  const double vx = double(p[2].x) - p[0].x, vy = double(p[2].y) - p[0].y, vz = double(p[2].z) - p[0].z;
  return {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
}

double length_of(const std::array<double, 3>& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// The unit normal of the corners in their order; a triangle of no area, which draws
// nothing, gets +y, since a normal must be of unit length.
Point unit_normal(const Point (&p)[3]) {
  const std::array<double, 3> n = cross_of(p);
  const double length = length_of(n);
  if (!(length > 0.0) || !std::isfinite(length)) return {0.0f, 1.0f, 0.0f};
  return {static_cast<float>(n[0] / length), static_cast<float>(n[1] / length), static_cast<float>(n[2] / length)};
}

// Whether the corners, as the model holds them, span no area: such a triangle draws
// nothing, in the frame or in a viewer, and is left out of the model.
bool has_no_area(const Point (&p)[3]) { return !(length_of(cross_of(p)) > 0.0); }

// One triangle into the group of its colour: corners, flat normal, and the stripe
// coordinates if the part is striped.
void add_triangle(MeshPart& part, const Point (&p)[3], const Rgba& rgba, const float (&stripe)[3]) {
  ColourGroup& group = part.group_of(rgba);
  const Point n = unit_normal(p);
  for (int k = 0; k < 3; ++k) {
    group.positions.insert(group.positions.end(), {p[k].x, p[k].y, p[k].z});
    group.normals.insert(group.normals.end(), {n.x, n.y, n.z});
    if (part.stripe_image >= 0) group.texture_coordinates.insert(group.texture_coordinates.end(), {0.5f, stripe[k]});
  }
}

const char* material_name(int material) {
  switch (material) {
    case MATERIAL_BASE: return "base rock";
    case MATERIAL_SEDIMENT: return "sediment";
    case MATERIAL_PLAIN: return "volcanic rock";
    default: return nullptr;
  }
}

// The meshes in the order the file lists them; surfaces first by material code.
class MeshParts {
 public:
  explicit MeshParts(int display_mode) : mode_(display_mode) {
    cones_.name = "volcanic cones";
    water_.name = "water";
    water_.translucent = true;
    water_.unlit = true;
  }

  MeshPart& surface(int material) {
    auto [it, fresh] = surfaces_.try_emplace(material);
    MeshPart& part = it->second;
    if (fresh) {
      const char* name = material_name(material);
      part.name = name != nullptr ? name : "material " + std::to_string(material);
      if (mode_ == DISPLAY_STRIPES && material >= 0 && material < STRIPE_TEXTURE_COUNT) {
        part.stripe_image = material;
        part.unlit = true;  // the frame's stripes replace the lit colour
      }
      part.translucent = mode_ == DISPLAY_TRANSPARENT;
    }
    return part;
  }
  MeshPart& cones() { return cones_; }
  MeshPart& water() { return water_; }

  std::vector<MeshPart*> in_order() {
    std::vector<MeshPart*> all;
    for (auto& [material, part] : surfaces_) all.push_back(&part);
    all.push_back(&cones_);
    all.push_back(&water_);
    all.erase(std::remove_if(all.begin(), all.end(), [](MeshPart* p) { return p->groups.empty(); }), all.end());
    return all;
  }

 private:
  int mode_;
  std::map<int, MeshPart> surfaces_;
  MeshPart cones_, water_;
};

void add_list(MeshParts& parts, const TriangleList& list, double stripe_shift) {
  for (const Triangle* t = list.head(); t != nullptr; t = t->next) {
    const Point p[3] = {single(t->p0), single(t->p1), single(t->p2)};
    const Rgba rgba = {t->r, t->g, t->b, t->a};
    // The frame's stripe coordinate: the height in double precision, shifted, as a float.
    const float stripe[3] = {static_cast<float>(t->p0.y + stripe_shift), static_cast<float>(t->p1.y + stripe_shift),
                             static_cast<float>(t->p2.y + stripe_shift)};
    if (!has_no_area(p)) add_triangle(parts.surface(t->material), p, rgba, stripe);
  }
}

void add_overlay(MeshParts& parts, const TriangleList& list) {
  for (const Triangle* t = list.head(); t != nullptr; t = t->next) {
    const Point p[3] = {single(t->p0), single(t->p1), single(t->p2)};
    const Rgba rgba = {t->r, t->g, t->b, t->a};
    if (!has_no_area(p)) add_triangle(parts.water(), p, rgba, {0, 0, 0});
  }
}

void add_cones(MeshParts& parts, const std::vector<FeedbackPolygon>& polygons) {
  // The joins between a cone's strips and its stack at the apex, whose top ring has no
  // radius, come back as slivers: their corners coincide up to the rounding of window
  // coordinates (below 1e-7 m), so their area stays below 1e-9 m^2 (2e-10 is the most
  // seen), while a cone's smallest real triangle, at its apex, has 4e-6 m^2.
  constexpr double ZERO_AREA = 1e-8;
  for (const FeedbackPolygon& polygon : polygons) {
    if (polygon.vertices.size() < 3) continue;
    const FeedbackVertex& first = polygon.vertices[0];
    const Rgba rgba = {first.color[0], first.color[1], first.color[2], first.color[3]};
    auto point = [](const FeedbackVertex& v) {
      return Point{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
    };
    for (size_t k = 1; k + 1 < polygon.vertices.size(); ++k) {
      const Point p[3] = {point(first), point(polygon.vertices[k]), point(polygon.vertices[k + 1])};
      if (0.5 * length_of(cross_of(p)) > ZERO_AREA) add_triangle(parts.cones(), p, rgba, {0, 0, 0});
    }
  }
}

// The stripe image as the frame shows it, one texel column. The frame filters its 32
// texels linearly on their display values; a viewer filters a texture in linear light,
// where the step between two stripe colours comes out paler (a dark band as little as a
// fifth as wide). So the column holds the frame's filtered values themselves, sampled
// BAKED_PER_TEXEL times for each of the frame's texels: neighbours then differ so little
// that a viewer's filtering between them shows the frame's bands.
constexpr int BAKED_PER_TEXEL = 16;
std::string stripe_png(const unsigned char* image) {
  const int rows = STRIPE_TEXELS * BAKED_PER_TEXEL;
  Picture column{1, rows, std::vector<unsigned char>(static_cast<size_t>(rows) * 3)};
  for (int row = 0; row < rows; ++row) {
    // GL_LINEAR with GL_REPEAT at v = (row + 0.5) / rows: between texels i and i + 1.
    const double u = (row + 0.5) / BAKED_PER_TEXEL - 0.5;
    const int i = static_cast<int>(std::floor(u));
    const double f = u - i;
    const unsigned char* a = image + 3 * ((i % STRIPE_TEXELS + STRIPE_TEXELS) % STRIPE_TEXELS);
    const unsigned char* b = image + 3 * ((i + 1) % STRIPE_TEXELS);
    for (int c = 0; c < 3; ++c)
      column.rgb[static_cast<size_t>(row) * 3 + c] = static_cast<unsigned char>(std::lround(a[c] + f * (b[c] - a[c])));
  }
  return png_bytes(column);
}

// The textures of the two stripe images, made on first use; their glTF texture index.
class StripeTextures {
 public:
  explicit StripeTextures(tinygltf::Model& model, ModelBuffer& buffer) : model_(model), buffer_(buffer) {}

  int texture(int stripe_image) {
    int& index = texture_[stripe_image];
    if (index >= 0) return index;
    if (model_.samplers.empty()) {
      tinygltf::Sampler sampler;
      sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
      sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
      sampler.wrapS = TINYGLTF_TEXTURE_WRAP_REPEAT;
      sampler.wrapT = TINYGLTF_TEXTURE_WRAP_REPEAT;
      model_.samplers.push_back(sampler);
    }
    make_stripe_images();
    const std::string png = stripe_png(stripe_image == 0 ? base_stripe_image : sediment_stripe_image);
    tinygltf::Image image;
    image.name = stripe_image == 0 ? "base rock stripes" : "sediment stripes";
    image.mimeType = "image/png";
    image.bufferView = buffer_.add_view(png.data(), png.size(), 0);
    model_.images.push_back(image);
    tinygltf::Texture texture;
    texture.sampler = 0;
    texture.source = static_cast<int>(model_.images.size() - 1);
    model_.textures.push_back(texture);
    return index = static_cast<int>(model_.textures.size() - 1);
  }

 private:
  tinygltf::Model& model_;
  ModelBuffer& buffer_;
  int texture_[2] = {-1, -1};
};

// The material of one colour group; the first group's material has the mesh's name, the
// others the name and their number.
int add_material(tinygltf::Model& model, const MeshPart& part, size_t group, StripeTextures& stripes) {
  const Rgba& c = part.groups[group].rgba;
  tinygltf::Material material;
  material.name = group == 0 ? part.name : part.name + " " + std::to_string(group + 1);
  material.pbrMetallicRoughness.baseColorFactor = {linear_from_display(c[0]), linear_from_display(c[1]),
                                                   linear_from_display(c[2]), c[3]};
  material.pbrMetallicRoughness.metallicFactor = 0.0;
  material.pbrMetallicRoughness.roughnessFactor = 1.0;
  if (part.stripe_image >= 0) material.pbrMetallicRoughness.baseColorTexture.index = stripes.texture(part.stripe_image);
  material.doubleSided = true;
  material.alphaMode = part.translucent && c[3] < 1.0 ? "BLEND" : "OPAQUE";
  if (part.unlit) {
    material.extensions[UNLIT] = tinygltf::Value(tinygltf::Value::Object());
    if (std::find(model.extensionsUsed.begin(), model.extensionsUsed.end(), UNLIT) == model.extensionsUsed.end())
      model.extensionsUsed.push_back(UNLIT);
  }
  model.materials.push_back(material);
  return static_cast<int>(model.materials.size() - 1);
}

// The part's mesh: one primitive per colour group.
int add_mesh(tinygltf::Model& model, ModelBuffer& buffer, const MeshPart& part, StripeTextures& stripes) {
  tinygltf::Mesh mesh;
  mesh.name = part.name;
  for (size_t g = 0; g < part.groups.size(); ++g) {
    const ColourGroup& group = part.groups[g];
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.material = add_material(model, part, g, stripes);
    primitive.attributes["POSITION"] = buffer.add_floats(group.positions, 3, true);
    primitive.attributes["NORMAL"] = buffer.add_floats(group.normals, 3, false);
    if (!group.texture_coordinates.empty())
      primitive.attributes["TEXCOORD_0"] = buffer.add_floats(group.texture_coordinates, 2, false);
    mesh.primitives.push_back(primitive);
  }
  model.meshes.push_back(mesh);
  return static_cast<int>(model.meshes.size() - 1);
}

}  // namespace

double linear_from_display(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

std::string scene_glb(int display_mode, const std::vector<FeedbackPolygon>& cone_polygons, const std::string& title) {
  MeshParts parts(display_mode);
  add_list(parts, block_list, 0.0);
  add_list(parts, shifted_list, stripe_offset);
  add_cones(parts, cone_polygons);
  add_overlay(parts, overlay_list);

  tinygltf::Model model;
  model.asset.version = "2.0";
  model.asset.generator = "stratoscope-snapshot";
  ModelBuffer buffer(model);
  StripeTextures stripes(model, buffer);

  tinygltf::Node block;
  block.name = "block";
  block.translation = {-0.5, 0.0, -0.5};
  for (const MeshPart* part : parts.in_order()) {
    tinygltf::Node node;
    node.name = part->name;
    node.mesh = add_mesh(model, buffer, *part, stripes);
    model.nodes.push_back(node);
    block.children.push_back(static_cast<int>(model.nodes.size() - 1));
  }
  model.nodes.push_back(block);
  tinygltf::Scene scene;
  scene.name = title;
  scene.nodes.push_back(static_cast<int>(model.nodes.size() - 1));
  model.scenes.push_back(scene);
  model.defaultScene = 0;
  // glTF has no empty buffers: a scene with nothing to draw has no buffer at all.
  if (model.buffers[0].data.empty()) model.buffers.clear();

  std::ostringstream out;
  tinygltf::TinyGLTF writer;
  if (!writer.WriteGltfSceneToStream(&model, out, false, true)) return "";
  return out.str();
}

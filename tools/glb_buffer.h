// The binary chunk of a .glb model as both glTF writers (the scene's and the history's)
// fill it: one buffer, four-byte aligned views into it, and float accessors.
#pragma once

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// The model's one buffer, which becomes the .glb's binary chunk.
class ModelBuffer {
 public:
  explicit ModelBuffer(tinygltf::Model& model) : model_(model) { model_.buffers.emplace_back(); }

  // A buffer view of the bytes, four-byte aligned; target 0 for none.
  int add_view(const void* data, size_t size, int target) {
    std::vector<unsigned char>& bytes = model_.buffers[0].data;
    while (bytes.size() % 4 != 0) bytes.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = bytes.size();
    view.byteLength = size;
    view.target = target;
    const unsigned char* begin = static_cast<const unsigned char*>(data);
    bytes.insert(bytes.end(), begin, begin + size);
    model_.bufferViews.push_back(view);
    return static_cast<int>(model_.bufferViews.size() - 1);
  }

  // An accessor of float vectors of `width` components; with_bounds adds the min and
  // max each component takes, which glTF requires for positions.
  int add_floats(const std::vector<float>& values, int width, bool with_bounds) {
    tinygltf::Accessor accessor;
    accessor.bufferView = add_view(values.data(), values.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER);
    accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    accessor.count = values.size() / width;
    accessor.type = width == 2 ? TINYGLTF_TYPE_VEC2 : width == 3 ? TINYGLTF_TYPE_VEC3 : TINYGLTF_TYPE_VEC4;
    if (with_bounds) {
      accessor.minValues.assign(width, INFINITY);
      accessor.maxValues.assign(width, -INFINITY);
      for (size_t i = 0; i < values.size(); ++i) {
        double& lo = accessor.minValues[i % width];
        double& hi = accessor.maxValues[i % width];
        lo = std::min(lo, double(values[i]));
        hi = std::max(hi, double(values[i]));
      }
    }
    model_.accessors.push_back(accessor);
    return static_cast<int>(model_.accessors.size() - 1);
  }

 private:
  tinygltf::Model& model_;
};

/*
 * Sorts a frame's visible mesh draws into batches and streams their instance data to one GPU
 * buffer. Build filters the draws into items and orders them, and AppendBatches merges neighbours
 * while filling instances_; Bind later points a mesh's vertex array at one batch's slice. Batches
 * hold offsets into that buffer and MeshCache handles, so they must be drawn before the next Build
 * and before the cache sweeps.
 */
#include "engine/render/gles3/MeshBatcher.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "engine/render/Material.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/gles3/GlErrors.h"
#include "engine/render/gles3/MeshCache.h"
#include "engine/render/gles3/TextureCache.h"

namespace engine::gles3 {

namespace {

// Bit n of the mask shows layer n: mask 5 shows layers 0 and 2, and -1 shows all 32. The range
// test comes first because shifting by a negative count or by 32 is undefined.
bool SeesLayer(int cullingMask, int layer) {
  return layer >= 0 && layer <= 31 && ((static_cast<unsigned>(cullingMask) >> static_cast<unsigned>(layer)) & 1u);
}

// Takes absolute values of the matrix columns so the half sizes add up instead of cancelling,
// which makes the new box enclose the turned one. A cube of half size 1 turned 45 degrees about y
// gets about 1.41, 1, 1.41.
WorldBox ToWorld(const Bounds& bounds, const Mat4& world) {
  const Vec3 centre = bounds.center();
  const Vec3 half = bounds.size() * 0.5f;
  const glm::mat3 turn(world);
  const glm::mat3 spread(glm::abs(turn[0]), glm::abs(turn[1]), glm::abs(turn[2]));
  return WorldBox{Vec3(world * Vec4(centre, 1.0f)), spread * half};
}

// A draw without a material comes out opaque white, with no emission and a smoothness of 0.5.
void FillInstance(const MeshDraw& draw, MeshInstance* instance) {
  std::memcpy(instance->world, &draw.world[0][0], sizeof(instance->world));
  const Material* material = draw.material;
  const glm::vec4 color = material ? material->color : glm::vec4(1.0f);
  const glm::vec3 emission = material && material->emission ? *material->emission : glm::vec3(0.0f);
  instance->color[0] = color.r;
  instance->color[1] = color.g;
  instance->color[2] = color.b;
  instance->color[3] = color.a;
  instance->surface[0] = emission.r;
  instance->surface[1] = emission.g;
  instance->surface[2] = emission.b;
  instance->surface[3] = material ? material->smoothness : 0.5f;
}

// Compares what has to be the same throughout one instanced call; colour, emission and smoothness
// may differ, as they travel per instance.
bool SameBatch(const MeshBatch& batch, int mesh, GLuint texture, bool mirrored, bool castsShadow) {
  return batch.mesh == mesh && batch.texture == texture && batch.mirrored == mirrored && batch.castsShadow == castsShadow;
}

}  // namespace

MeshBatcher::MeshBatcher() { glGenBuffers(1, &instanceBuffer_); }

MeshBatcher::~MeshBatcher() { glDeleteBuffers(1, &instanceBuffer_); }

void MeshBatcher::Build(const RenderFrame& frame, MeshCache& meshes, TextureCache& textures, bool instancing) {
  opaqueItems_.clear();
  blendedItems_.clear();
  opaque_.clear();
  blended_.clear();
  instances_.clear();
  casters_.clear();
  receivers_.clear();
  const Mat4& view = frame.camera.view;
  for (int i = 0; i < static_cast<int>(frame.meshes.size()); ++i) {
    const MeshDraw& draw = frame.meshes[static_cast<std::size_t>(i)];
    if (!SeesLayer(frame.camera.cullingMask, draw.layer)) continue;
    const int mesh = meshes.Prepare(draw);
    if (mesh < 0) continue;
    const Material* material = draw.material;
    Item item;
    item.draw = i;
    item.mesh = mesh;
    item.texture = material && material->texture ? textures.ForMaterial(material->texture.get()) : textures.white();
    // Negative when an odd number of axes is flipped: scale (-1, 1, 1) gives -1, while (-1, -1, 1)
    // gives 1 and keeps the winding.
    item.mirrored = glm::determinant(glm::mat3(draw.world)) < 0.0f;
    item.castsShadow = draw.castsShadow && (!material || material->castsShadow);
    const WorldBox box = ToWorld(meshes.mesh(mesh).bounds, draw.world);
    receivers_.push_back(box);
    if (item.castsShadow) casters_.push_back(box);
    // The third row of the view matrix times the centre, since only the depth is needed here.
    item.depth = view[0][2] * box.centre.x + view[1][2] * box.centre.y + view[2][2] * box.centre.z + view[3][2];
    if (material && material->color.a < 1.0f) {
      blendedItems_.push_back(item);
    } else {
      opaqueItems_.push_back(item);
    }
  }
  // Opaque draws in any order: grouped by what they share. Stable, so a frame that does not
  // change draws exactly as the last one did.
  std::stable_sort(opaqueItems_.begin(), opaqueItems_.end(), [](const Item& a, const Item& b) {
    // The same four fields as SameBatch, so draws that can merge end up next to each other.
    return std::tie(a.mesh, a.texture, a.mirrored, a.castsShadow) < std::tie(b.mesh, b.texture, b.mirrored, b.castsShadow);
  });
  // Blended draws from the farthest to the nearest (the camera looks along +z).
  std::stable_sort(blendedItems_.begin(), blendedItems_.end(),
                   [](const Item& a, const Item& b) { return a.depth > b.depth; });
  // Each batch records its firstInstance, so reordering opaque_ below needs no change to
  // instances_.
  AppendBatches(opaqueItems_, frame, meshes, instancing, &opaque_);
  // Nearest batches first, so the depth test spares shading what they cover.
  std::stable_sort(opaque_.begin(), opaque_.end(), [](const MeshBatch& a, const MeshBatch& b) { return a.nearest < b.nearest; });
  AppendBatches(blendedItems_, frame, meshes, instancing, &blended_);

  if (instances_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const std::size_t bytes = instances_.size() * sizeof(MeshInstance);
  // Grows to twice the need and at least 64, so small increases keep the same size: 10 instances
  // reserve 64, 100 reserve 200.
  if (instances_.size() > instanceCapacity_) {
    instanceCapacity_ = std::max<std::size_t>(64, instances_.size() * 2);
  }
  // Orphaned each frame: last frame's instances may still be in use.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
  SJ_GL_CHECK("MeshBatcher instances");
}

void MeshBatcher::AppendBatches(const std::vector<Item>& items, const RenderFrame& frame, const MeshCache& meshes,
                                bool instancing, std::vector<MeshBatch>* batches) {
  for (const Item& item : items) {
    // Only the last batch may take the item, which keeps blended draws in depth order: meshes A,
    // B, A make three batches.
    if (!instancing || batches->empty() ||
        !SameBatch(batches->back(), item.mesh, item.texture, item.mirrored, item.castsShadow)) {
      MeshBatch batch;
      batch.mesh = item.mesh;
      batch.texture = item.texture;
      batch.firstInstance = static_cast<int>(instances_.size());
      batch.indexCount = meshes.mesh(item.mesh).indexCount;
      batch.mirrored = item.mirrored;
      batch.castsShadow = item.castsShadow;
      batches->push_back(batch);
    }
    ++batches->back().instanceCount;
    batches->back().nearest = std::min(batches->back().nearest, item.depth);
    instances_.emplace_back();
    FillInstance(frame.meshes[static_cast<std::size_t>(item.draw)], &instances_.back());
  }
}

// ES 3.0 has no draw call that starts at a given instance, so the attribute pointers are moved to
// the batch's slice instead. They are stored in the mesh's vertex array, which batches of the same
// mesh share, so draw a batch before binding the next.
void MeshBatcher::Bind(const MeshBatch& batch, const MeshCache& meshes) const {
  glBindVertexArray(meshes.mesh(batch.mesh).vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const std::size_t base = static_cast<std::size_t>(batch.firstInstance) * sizeof(MeshInstance);
  const auto at = [base](std::size_t field) { return reinterpret_cast<const void*>(base + field); };
  constexpr GLsizei stride = sizeof(MeshInstance);
  // A matrix attribute takes four locations, one for each column of four floats.
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(kWorldLocation + column, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(MeshInstance, world) + column * 4 * sizeof(float)));
  }
  glVertexAttribPointer(kColorLocation, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, color)));
  glVertexAttribPointer(kSurfaceLocation, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, surface)));
}

}  // namespace engine::gles3

/*
 * Keeps the GPU copies of meshes and hands out handles, which are indices into meshes_. Prepare
 * looks a draw's id up in entries_ and uploads only on first sight or a new revision; ids first
 * seen with equal contents share one copy, counted in users. A mesh that changes moves to buffers
 * of its own, so the others sharing its old copy are not affected. EndFrame advances the frame
 * count that dates each entry and now and then drops those long unused, freeing a copy with its
 * last user.
 */
#include "engine/render/gles3/MeshCache.h"

#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/gles3/GlErrors.h"
#include "engine/render/gles3/VertexLayout.h"

namespace engine::gles3 {

namespace {

// An entry can therefore outlive kKeepFrames by up to 31 frames before a sweep meets it.
constexpr std::uint64_t kSweepEveryFrames = 32;
constexpr std::size_t kPositionBytes = sizeof(Vec3);
constexpr std::size_t kNormalBytes = sizeof(Vec3);
constexpr std::size_t kUvBytes = sizeof(Vec2);
// Sizes the whole buffer, in which positions, normals and uvs lie in three separate blocks, not
// interleaved.
constexpr std::size_t kVertexBytes = kPositionBytes + kNormalBytes + kUvBytes;

// Mixes the bytes of an array into a running 64-bit hash, eight at a time.
std::uint64_t MixBytes(std::uint64_t hash, const void* data, std::size_t bytes) {
  const auto* in = static_cast<const unsigned char*>(data);
  std::size_t at = 0;
  for (; at + 8 <= bytes; at += 8) {
    std::uint64_t word;
    // Copied out because the array need not be aligned for a 64-bit read.
    std::memcpy(&word, in + at, 8);
    hash = (hash ^ (word * 0x9E3779B97F4A7C15ull)) * 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 29;
  }
  // Bytes left over after the last whole word: 12 bytes are one word and four single steps.
  for (; at < bytes; ++at) hash = (hash ^ in[at]) * 0x100000001B3ull;
  return hash ^ bytes;
}

// Equal for meshes with equal arrays; never 0 (0 means "not shared").
std::uint64_t ContentKey(const Mesh& mesh) {
  // One hash runs through all four arrays in turn, so the same bytes in a different array give a
  // different key.
  std::uint64_t hash = 0xCBF29CE484222325ull;
  hash = MixBytes(hash, mesh.positions.data(), mesh.positions.size() * kPositionBytes);
  hash = MixBytes(hash, mesh.normals.data(), mesh.normals.size() * kNormalBytes);
  hash = MixBytes(hash, mesh.uvs.data(), mesh.uvs.size() * kUvBytes);
  hash = MixBytes(hash, mesh.indices.data(), mesh.indices.size() * sizeof(std::uint32_t));
  return hash == 0 ? 1 : hash;
}

// Offsets follow the capacity, not the vertex count: with room for 100 vertices, normals start at
// byte 1200 and uvs at 2400. Needs the mesh's vertex array and vertex buffer bound, and has to be
// called again whenever the capacity changes.
void PointVertexAttributes(int capacity) {
  const auto offset = [](std::size_t bytes) { return reinterpret_cast<const void*>(bytes); };
  const std::size_t count = static_cast<std::size_t>(capacity);
  glVertexAttribPointer(kPositionLocation, 3, GL_FLOAT, GL_FALSE, 0, offset(0));
  glVertexAttribPointer(kNormalLocation, 3, GL_FLOAT, GL_FALSE, 0, offset(count * kPositionBytes));
  glVertexAttribPointer(kUvLocation, 2, GL_FLOAT, GL_FALSE, 0, offset(count * (kPositionBytes + kNormalBytes)));
}

}  // namespace

// Slots already released have vertexArray 0 and own nothing.
MeshCache::~MeshCache() {
  for (GpuMesh& mesh : meshes_) {
    if (!mesh.vertexArray) continue;
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
  }
}

// A copy shared by several ids counts once, and released slots do not count.
int MeshCache::liveBuffers() const {
  int live = 0;
  for (const GpuMesh& mesh : meshes_) live += mesh.vertexArray != 0;
  return live;
}

// Returns the handle to draw with, or -1 when there is nothing to draw.
int MeshCache::Prepare(const MeshDraw& draw) {
  if (!draw.mesh || draw.mesh->empty()) return -1;
  if (draw.meshId == 0) {
    // Zero stands for all draws without an id, so they share a single warning; Validate is reached
    // only with other ids.
    if (reportedIds_.insert(0).second) {
      Log::Warning("GLES3: a mesh draw without a mesh id is not drawn (the id keys its GPU copy)");
    }
    return -1;
  }
  auto [found, firstSight] = entries_.try_emplace(draw.meshId);
  Entry* entry = &found->second;
  entry->lastUsedFrame = frame_;
  // Also returns the stored -1 of a mesh that failed validation, which is not checked again until
  // its revision changes.
  if (!firstSight && entry->revision == draw.meshRevision) return entry->handle;
  entry->revision = draw.meshRevision;

  const Mesh& source = *draw.mesh;
  if (!Validate(source, draw.meshId)) {
    // The copy of the earlier revision is given up, so a broken update shows nothing instead of
    // old geometry.
    if (entry->handle >= 0) ReleaseUser(entry->handle);
    entry->handle = -1;
    return -1;
  }
  if (firstSight) {
    const std::uint64_t key = ContentKey(source);
    // A second id with the same arrays gets the first one's handle, users goes from 1 to 2, and
    // nothing is uploaded.
    if (auto shared = byContents_.find(key); shared != byContents_.end()) {
      entry->handle = shared->second;
      ++meshes_[static_cast<std::size_t>(entry->handle)].users;
      ++stats_.sharedByContents;
      return entry->handle;
    }
    const int handle = NewMesh();
    GpuMesh& target = meshes_[static_cast<std::size_t>(handle)];
    Upload(target, source, false);
    target.contentKey = key;
    target.users = 1;
    byContents_[key] = handle;
    entry->handle = handle;
    return handle;
  }
  // A new revision: this mesh changes, so it leaves any sharing for buffers of its own.
  if (entry->handle >= 0) {
    GpuMesh& current = meshes_[static_cast<std::size_t>(entry->handle)];
    // Others still draw this copy, so it is left as it is and this id takes a new slot below.
    if (current.users > 1) {
      --current.users;
      entry->handle = -1;
    } else if (current.contentKey != 0) {
      // The sole user rewrites its buffers in place. The key goes first, or a later mesh with the
      // old contents would be given the new ones.
      byContents_.erase(current.contentKey);
      current.contentKey = 0;
    }
  }
  // Reached without a handle after leaving a shared copy, or when the previous revision was
  // invalid.
  if (entry->handle < 0) {
    const int handle = NewMesh();  // may move meshes_, never entries_
    meshes_[static_cast<std::size_t>(handle)].users = 1;
    entry->handle = handle;
  }
  Upload(meshes_[static_cast<std::size_t>(entry->handle)], source, true);
  return entry->handle;
}

// Checks that the arrays agree before anything is sent to the GPU. The warning comes once per id,
// even if a later revision fails for another reason.
bool MeshCache::Validate(const Mesh& source, std::uint64_t id) {
  const std::size_t vertices = source.positions.size();
  std::string fault;
  if (source.normals.size() != vertices || source.uvs.size() != vertices) {
    fault = "it has " + std::to_string(vertices) + " positions but " + std::to_string(source.normals.size()) +
            " normals and " + std::to_string(source.uvs.size()) + " uvs";
  } else if (source.indices.size() % 3 != 0) {
    fault = "its " + std::to_string(source.indices.size()) + " indices are not whole triangles";
  } else {
    // An index past the end would make the GPU read outside the buffer.
    std::uint32_t highest = 0;
    for (std::uint32_t index : source.indices) highest = index > highest ? index : highest;
    // With 3 vertices the valid indices are 0 to 2, so 3 is already a fault.
    if (highest >= vertices) {
      fault = "index " + std::to_string(highest) + " points past its " + std::to_string(vertices) + " vertices";
    }
  }
  if (fault.empty()) return true;
  if (reportedIds_.insert(id).second) Log::Warning("GLES3: mesh " + std::to_string(id) + " is not drawn: " + fault);
  return false;
}

// Released slots are reused and meshes_ is not shortened, because handles are positions in it.
// Growing it can move the elements, so take references only after this call.
int MeshCache::NewMesh() {
  if (!freeHandles_.empty()) {
    const int handle = freeHandles_.back();
    freeHandles_.pop_back();
    return handle;
  }
  meshes_.emplace_back();
  return static_cast<int>(meshes_.size() - 1);
}

// Fills a slot, creating its GL objects if it has none. `changing` selects dynamic usage and spare
// capacity; otherwise the buffers fit exactly.
void MeshCache::Upload(GpuMesh& target, const Mesh& source, bool changing) {
  const int vertices = source.vertexCount();
  const int indices = static_cast<int>(source.indices.size());
  const GLenum usage = changing ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  bool created = false;
  if (!target.vertexArray) {
    glGenVertexArrays(1, &target.vertexArray);
    glGenBuffers(1, &target.vertexBuffer);
    glGenBuffers(1, &target.indexBuffer);
    glBindVertexArray(target.vertexArray);
    glEnableVertexAttribArray(kPositionLocation);
    glEnableVertexAttribArray(kNormalLocation);
    glEnableVertexAttribArray(kUvLocation);
    // Instance attributes: enabled here, pointed into the frame's instance stream per batch.
    for (GLuint location = kWorldLocation; location <= kSurfaceLocation; ++location) {
      glEnableVertexAttribArray(location);
      // Advances once per instance instead of once per vertex.
      glVertexAttribDivisor(location, 1);
    }
  } else {
    glBindVertexArray(target.vertexArray);
  }

  glBindBuffer(GL_ARRAY_BUFFER, target.vertexBuffer);
  // A new slot has capacity 0, so its first upload comes through here and sets the pointers. A
  // changing mesh of 100 vertices reserves 125.
  if (vertices > target.vertexCapacity) {
    // A changing mesh gets some room to grow into, so a slightly longer rope still fits.
    target.vertexCapacity = changing ? vertices + vertices / 4 : vertices;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(target.vertexCapacity * kVertexBytes), nullptr, usage);
    PointVertexAttributes(target.vertexCapacity);
    created = true;
  } else {
    // Orphaning: the driver may still be drawing last frame's copy from the old storage.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(target.vertexCapacity * kVertexBytes), nullptr, usage);
  }
  const std::size_t capacity = static_cast<std::size_t>(target.vertexCapacity);
  const std::size_t count = static_cast<std::size_t>(vertices);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * kPositionBytes), source.positions.data());
  // Placed by capacity to match PointVertexAttributes; placing by count would put the normals
  // where the pointers do not look.
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(capacity * kPositionBytes),
                  static_cast<GLsizeiptr>(count * kNormalBytes), source.normals.data());
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(capacity * (kPositionBytes + kNormalBytes)),
                  static_cast<GLsizeiptr>(count * kUvBytes), source.uvs.data());

  // The index buffer binding belongs to the vertex array, which is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, target.indexBuffer);
  const GLsizeiptr indexBytes = static_cast<GLsizeiptr>(indices) * static_cast<GLsizeiptr>(sizeof(std::uint32_t));
  if (indices > target.indexCapacity) {
    target.indexCapacity = changing ? indices + indices / 4 : indices;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(target.indexCapacity) * static_cast<GLsizeiptr>(sizeof(std::uint32_t)), nullptr,
                 usage);
    created = true;
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(target.indexCapacity) * static_cast<GLsizeiptr>(sizeof(std::uint32_t)), nullptr,
                 usage);
  }
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, source.indices.data());
  // Unbound so that a later index buffer binding cannot alter this mesh's vertex array.
  glBindVertexArray(0);
  SJ_GL_CHECK("MeshCache::Upload");

  // Only this many indices are drawn, so what lies beyond them in the spare room does no harm.
  target.indexCount = indices;
  target.bounds = Bounds{};
  for (const Vec3& position : source.positions) target.bounds.Encapsulate(position);
  // Counts as a rewrite only if both the vertices and the indices fitted the room they had.
  if (created) {
    ++stats_.buffersCreated;
  } else {
    ++stats_.buffersRewritten;
  }
}

// Drops one user and frees the copy with the last. The key has to leave byContents_ too, or a new
// mesh could be matched to a dead slot.
void MeshCache::ReleaseUser(int handle) {
  GpuMesh& mesh = meshes_[static_cast<std::size_t>(handle)];
  if (--mesh.users > 0) return;
  if (mesh.contentKey != 0) byContents_.erase(mesh.contentKey);
  glDeleteVertexArrays(1, &mesh.vertexArray);
  glDeleteBuffers(1, &mesh.vertexBuffer);
  glDeleteBuffers(1, &mesh.indexBuffer);
  // Back to zero names and capacities, so the next Upload into this slot creates everything anew.
  mesh = GpuMesh{};
  freeHandles_.push_back(handle);
  ++stats_.buffersFreed;
}

void MeshCache::EndFrame() {
  ++frame_;
  if (frame_ % kSweepEveryFrames != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Strictly more than kKeepFrames, counted from the last Prepare that looked the entry up.
    if (frame_ - it->second.lastUsedFrame > kKeepFrames) {
      if (it->second.handle >= 0) ReleaseUser(it->second.handle);
      // erase returns the next entry, so the loop goes on without a separate step.
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::gles3

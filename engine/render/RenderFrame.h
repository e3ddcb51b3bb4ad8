#pragma once
// One frame as plain data: what the extraction stage (FrameExtractor) turns the scene into and
// what every drawing backend consumes. Backends never walk the scene; the null backend keeps
// the last frame so tests can check what is drawn where and in which order.
//
// Coordinates: world space as the scene has it; UI corners in screen pixels of the display,
// origin top-left, y down. Texture coordinates: (0, 0) is the top-left corner of a sprite's
// first pixel row, (1, 1) the bottom-right of its last (v runs down, like Sprite::pixels()).
// Colours are linear RGBA with straight (not premultiplied) alpha; a backend premultiplies
// when it blends.
//
// Pointers in a frame (meshes, sprites) stay valid until the next frame is extracted; a
// backend that keeps GPU copies keys them by the ids, which are never reused in one process,
// and refreshes a copy when its revision changes.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class GameObject;
class Mesh;
class Sprite;
struct Material;

// A picture a backend uploads once and draws many times.
struct TextureRef {
  const Sprite* sprite = nullptr;  // null: no texture (plain colour)
  std::uint64_t id = 0;            // 0 with no sprite
  std::uint64_t revision = 0;      // changes when the pixels do (a growing glyph atlas)
  bool operator==(const TextureRef& other) const { return id == other.id; }
};

struct CameraData {
  Mat4 view{1};
  Mat4 projection{1};
  Vec3 position{0};
  Color clearColor;
  float backdropShade = 0;  // see Camera::backdropShade
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 100;
  int cullingMask = -1;
};

enum class ShadowMode { None, Soft };

struct LightData {
  bool present = false;      // false: ambient light only
  Vec3 direction{0, -1, 0};  // unit, the way the light travels, world space
  Color color;
  float intensity = 1;
  ShadowMode shadows = ShadowMode::Soft;
};

struct MeshDraw {
  Mat4 world{1};
  const Mesh* mesh = nullptr;
  std::uint64_t meshId = 0;
  std::uint64_t meshRevision = 0;   // changes whenever the mesh's arrays do (a rope's tube)
  const Material* material = nullptr;  // null: the default white material
  int layer = 0;
  bool castsShadow = true;
  const GameObject* object = nullptr;  // who asked for it; for tests and debugging only
};

struct ParticleDraw {
  Vec3 position{0};
  float size = 0.1f;  // world units across
  Color color;
};

enum class UiQuadKind {
  Sprite,  // texture RGBA times colour (a plain colour when there is no texture)
  // A letter: the texture is a font's glyph atlas (GlyphAtlas.h) and only its alpha counts, a
  // signed distance to the letter's outline: 0.5 on the edge, above inside, below outside,
  // moving 0.5 over GlyphAtlas::kSpread atlas pixels (so one atlas serves every size). Draw
  // the colour with coverage from the distance (e.g. smoothstep about 0.5 over fwidth).
  Glyph,
};

// One quad of UI. Corners go top-left, top-right, bottom-right, bottom-left; a radial fill's
// wedges repeat a corner, so a quad may be a triangle.
struct UiQuad {
  std::array<Vec2, 4> corners{};
  std::array<Vec2, 4> uvs{};
  Color color;  // alpha already times every canvas group above the element
  TextureRef texture;
  UiQuadKind kind = UiQuadKind::Sprite;
  int element = -1;  // index into UiDrawList::elements
};

// A graphic that produced quads this frame, in drawing order.
struct UiElement {
  const GameObject* object = nullptr;
  Rect rect;       // its rect on screen as drawn (boxed, after any scale or turn), pixels
  int firstQuad = 0;
  int quadCount = 0;
  bool isText = false;
};

struct UiDrawList {
  std::vector<UiQuad> quads;       // drawing order: later on top
  std::vector<UiElement> elements;
  void Clear() { quads.clear(); elements.clear(); }
};

struct RenderFrame {
  int width = 0;  // the display's drawable size, pixels
  int height = 0;
  bool hasCamera = false;  // false: nothing but the UI (and the clear colour) is drawn
  CameraData camera;
  LightData light;
  std::vector<MeshDraw> meshes;        // scene order
  std::vector<ParticleDraw> particles; // scene order
  UiDrawList ui;

  // Empties every list but keeps its room for the next frame.
  void Clear() {
    hasCamera = false;
    camera = {};
    light = {};
    meshes.clear();
    particles.clear();
    ui.Clear();
  }
};

}  // namespace engine

#pragma once
// One object of a level map: a key into the map's template table and its placement, as the map
// file stores it (thousandths of a scene unit, of a scale factor and of a degree) until the
// object is placed, which divides the three vectors by 1000 in place.
#include <cstdint>

#include "engine/base/Math.h"

struct E_Object {
  std::int32_t k = 0;  // template key, looked up in LevelControllerEnvironment::dicts
  engine::Vec3 p{0, 0, 0};  // position relative to the holder
  engine::Vec3 s{0, 0, 0};  // scale
  engine::Vec3 r{0, 0, 0};  // Euler angles

  std::int32_t Key() const { return k; }
  void SetKey(std::int32_t key) { k = key; }
  engine::Vec3 Position() const { return p; }
  void SetPosition(engine::Vec3 position) { p = position; }
  engine::Vec3 Scale() const { return s; }
  void SetScale(engine::Vec3 scale) { s = scale; }
  engine::Vec3 Rotation() const { return r; }
  void SetRotation(engine::Vec3 rotation) { r = rotation; }
};

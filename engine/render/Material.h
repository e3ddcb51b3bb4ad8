#pragma once
// How a surface looks: one entry of a MaterialTable. Data only; a renderer maps it to shaders.
#include <memory>
#include <optional>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

class Sprite;

struct Material {
  std::string name;
  glm::vec4 color{1.0f};            // RGBA as written (sRGB, drawn unconverted), each in [0, 1]
  std::string texturePath;          // a sprite path, empty for none
  std::shared_ptr<Sprite> texture;  // the loaded sprite; null when none or missing
  float metallic = 0.0f;
  float smoothness = 0.5f;
  bool castsShadow = true;
  std::optional<glm::vec3> emission;

  // One material object of a table file:
  //   {"name": "Red", "color": [1, 0, 0, 1] or "#FF0000" / "#FF0000FF",
  //    "texture": "Textures/Pattern1", "metallic": 0, "smoothness": 0.5,
  //    "castsShadow": true, "emission": [r, g, b]}
  // Only "name" is required. The texture is not loaded here. Null with the reason in `error`;
  // unknown fields are reported in `unknownFields` (a typo should be noticed, not fatal).
  static std::optional<Material> FromJson(const nlohmann::json& entry, std::string* error,
                                          std::string* unknownFields = nullptr);
};

}  // namespace engine

/*
 * Turns one JSON object into a Material, checking types and ranges on the way. FromJson reads the
 * name first, then each optional field through the small readers above it, and stops at the first
 * bad value with a reason. A field that is absent keeps the default from the struct. Unknown keys
 * are gathered at the end, so they are reported only for an entry that was accepted.
 */
#include "engine/render/Material.h"

#include <array>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// Keep in step with the keys FromJson reads: one missing here would be reported as unknown
// although it is used.
constexpr std::array<std::string_view, 7> KnownFields = {
    "name", "color", "texture", "metallic", "smoothness", "castsShadow", "emission"};

// Emission may be brighter than 1 (it glows); every other channel and factor is in [0, 1].
constexpr double EmissionLimit = 100.0;

// Takes JSON numbers only, so "0.5" in quotes or true is refused. `out` is written only on
// success.
bool ReadNumber(const json& value, double highest, float& out) {
  if (!value.is_number()) return false;
  const double number = value.get<double>();
  if (!(number >= 0.0 && number <= highest)) return false;  // also refuses NaN
  out = static_cast<float>(number);
  return true;
}

bool ReadUnit(const json& value, float& out) { return ReadNumber(value, 1.0, out); }

int MaterialHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ReadMaterialHexColor(const std::string& text, glm::vec4& out) {
  // The length check also keeps the digit pairs below inside the string.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Each pass reads one two-digit channel: "#FF8000" takes three passes and gives 1, 128 / 255
  // (about 0.502) and 0, with alpha left at 1. Nine characters give a fourth pass for alpha.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int high = MaterialHexDigit(text[1 + i * 2]);
    const int low = MaterialHexDigit(text[2 + i * 2]);
    if (high < 0 || low < 0) return false;
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

// [r, g, b] or [r, g, b, a], each from 0 to `highest`.
bool ReadColorList(const json& value, std::size_t minSize, std::size_t maxSize, double highest,
                   glm::vec4& out) {
  if (!value.is_array() || value.size() < minSize || value.size() > maxSize) return false;
  // Starting from 1 makes a missing alpha opaque: [1, 0, 0] becomes (1, 0, 0, 1). Filling a local
  // copy leaves `out` untouched if a later element is bad. `maxSize` must not exceed 4, the size
  // of the vector.
  glm::vec4 color{1.0f};
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!ReadNumber(value[i], highest, color[static_cast<glm::length_t>(i)])) return false;
  }
  out = color;
  return true;
}

// Lets a failing reader store its reason and return empty in one statement; `error` may be null.
std::optional<Material> FailMaterial(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return std::nullopt;
}

}  // namespace

std::optional<Material> Material::FromJson(const json& entry, std::string* error,
                                           std::string* unknownFields) {
  if (!entry.is_object()) return FailMaterial(error, "a material is not a JSON object");
  Material material;
  const auto name = entry.find("name");
  if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
    return FailMaterial(error, "a material needs a non-empty \"name\"");
  }
  material.name = name->get<std::string>();
  // From here on each failure names the material, which is why the name is read before the other
  // fields.
  const std::string where = "material \"" + material.name + "\": ";

  if (const auto color = entry.find("color"); color != entry.end()) {
    const bool ok = color->is_string() ? ReadMaterialHexColor(color->get<std::string>(), material.color)
                                       : ReadColorList(*color, 3, 4, 1.0, material.color);
    if (!ok) {
      return FailMaterial(error, where + "\"color\" must be [r, g, b(, a)] in 0..1 or \"#RRGGBB(AA)\"");
    }
  }
  if (const auto texture = entry.find("texture"); texture != entry.end()) {
    if (!texture->is_string()) return FailMaterial(error, where + "\"texture\" must be a sprite path");
    material.texturePath = texture->get<std::string>();
  }
  // Both factors share one check; the pointer says which member receives the value.
  for (auto [field, target] : {std::pair{"metallic", &material.metallic},
                               std::pair{"smoothness", &material.smoothness}}) {
    if (const auto value = entry.find(field); value != entry.end() && !ReadUnit(*value, *target)) {
      return FailMaterial(error, where + "\"" + field + "\" must be a number from 0 to 1");
    }
  }
  if (const auto shadow = entry.find("castsShadow"); shadow != entry.end()) {
    if (!shadow->is_boolean()) return FailMaterial(error, where + "\"castsShadow\" must be true or false");
    material.castsShadow = shadow->get<bool>();
  }
  if (const auto emission = entry.find("emission"); emission != entry.end()) {
    glm::vec4 rgb{1.0f};
    if (!ReadColorList(*emission, 3, 3, EmissionLimit, rgb)) {
      return FailMaterial(error, where + "\"emission\" must be [r, g, b], each from 0 to 100");
    }
    material.emission = glm::vec3(rgb);
  }

  // The caller's string is cleared first, so it ends up empty when every key is known. Keys
  // \"colour\" and \"gloss\" would give "colour, gloss".
  if (unknownFields) {
    unknownFields->clear();
    for (const auto& item : entry.items()) {
      bool known = false;
      for (std::string_view field : KnownFields) known = known || item.key() == field;
      if (known) continue;
      if (!unknownFields->empty()) *unknownFields += ", ";
      *unknownFields += item.key();
    }
  }
  return material;
}

}  // namespace engine

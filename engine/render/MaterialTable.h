#pragma once
// A ".materials.json" file: {"materials": [{...}, ...]} (see Material::FromJson for an entry).
// Materials are looked up by their number in the list or by name; a look-up that finds none
// gives null and a warning naming the table, never a crash.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/asset/Asset.h"
#include "engine/render/Material.h"

namespace engine {

class MaterialTable final : public Asset {
 public:
  explicit MaterialTable(std::vector<Material> materials);

  // Reads a table; `resolve` loads each "texture" path (a missing one is warned about and
  // leaves that material untextured). Null with the reason in `error` when the file is
  // malformed. `sourceName` names the file in warnings.
  static std::shared_ptr<MaterialTable> Read(const nlohmann::json& file,
                                             std::string_view sourceName,
                                             const AssetResolver& resolve,
                                             std::string* error = nullptr);

  AssetKind kind() const override { return AssetKind::MaterialTable; }

  int size() const { return static_cast<int>(materials_.size()); }
  const std::vector<Material>& materials() const { return materials_; }
  const Material* At(int index) const;
  const Material* Find(std::string_view name) const;
  // The number of the named material, -1 (quietly) when there is none.
  int IndexOf(std::string_view name) const;

 private:
  std::string TableName() const;
  std::vector<Material> materials_;
};

}  // namespace engine

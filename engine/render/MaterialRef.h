#pragma once
// One material of a material table, by its number in the table. Renderers list these; a
// template names them
//   {"$asset": "Materials/Plug", "material": "Red"}   or   {"$asset": "Materials/Plug", "index": 2}
// (or null for none), resolved through the reader's asset resolver when the template is read,
// so a misspelt name fails the template instead of showing up as a grey plug later.
#include <memory>
#include <string_view>

#include "engine/render/MaterialTable.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

struct MaterialRef {
  std::shared_ptr<const MaterialTable> table;
  int index = -1;

  // The named material of `table`; an empty ref (and the table's warning) when it has none.
  static MaterialRef Named(std::shared_ptr<const MaterialTable> table, std::string_view name);

  // Null for an empty ref or an index outside the table.
  const Material* get() const { return table ? table->At(index) : nullptr; }
  const Material* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const MaterialRef&, const MaterialRef&) = default;
};

template <>
struct FieldCodec<MaterialRef> {
  static bool Read(const nlohmann::json& in, MaterialRef& out, FieldReader& reader);
  static nlohmann::json Write(const MaterialRef& value, const FieldWriter& writer);
};

}  // namespace engine

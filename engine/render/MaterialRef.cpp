/*
 * Makes material references from a table and a name, and converts them to and from JSON. Read
 * checks the shape of the value, finds the asset, makes sure it is a material table and only then
 * resolves the name or index, so `out` changes only on success. Each failure goes through the
 * reader with its own message.
 */
#include "engine/render/MaterialRef.h"

#include <string>

namespace engine {

MaterialRef MaterialRef::Named(std::shared_ptr<const MaterialTable> table, std::string_view name) {
  // Find is called for the warning it logs on an unknown name; IndexOf would fail quietly.
  if (!table || !table->Find(name)) return {};
  const int index = table->IndexOf(name);
  return {std::move(table), index};
}

bool FieldCodec<MaterialRef>::Read(const nlohmann::json& in, MaterialRef& out, FieldReader& reader) {
  if (in.is_null()) {
    out = {};
    return true;
  }
  const auto expected = [&]() {
    return reader.Fail("expected {\"$asset\": \"table\", \"material\": \"name\"} or {\"$asset\": \"table\", "
                       "\"index\": n} or null, got " + field_detail::Describe(in));
  };
  // With exactly two keys, one of them "$asset", the other must be "material" or "index", so an
  // entry cannot give both.
  if (!in.is_object() || in.size() != 2 || !in.contains("$asset") || !in["$asset"].is_string()) return expected();
  const bool byName = in.contains("material") && in["material"].is_string();
  const bool byIndex = in.contains("index") && in["index"].is_number_integer();
  if (!byName && !byIndex) return expected();

  const std::string& path = in["$asset"].get_ref<const std::string&>();
  if (!reader.hasAssets()) return reader.Fail("no asset resolver to find '" + path + "'");
  const std::shared_ptr<Asset> found = reader.FindAsset(path);
  if (!found) return reader.Fail("no asset at '" + path + "'");
  auto table = std::dynamic_pointer_cast<const MaterialTable>(found);
  if (!table) {
    return reader.Fail("asset '" + path + "' is a " + AssetKindName(found->kind()) + ", not a material table");
  }
  int index = -1;
  if (byName) {
    const std::string& name = in["material"].get_ref<const std::string&>();
    index = table->IndexOf(name);
    if (index < 0) return reader.Fail("material table '" + path + "' has no material \"" + name + "\"");
  } else {
    const auto number = in["index"].get<std::int64_t>();
    // Checked as 64-bit before narrowing: 4294967296 cast to a 32-bit int first would turn into
    // index 0 and pass.
    if (number < 0 || number >= table->size()) {
      return reader.Fail("material table '" + path + "' has " + std::to_string(table->size()) +
                         " materials, no index " + std::to_string(number));
    }
    index = static_cast<int>(number);
  }
  out = {std::move(table), index};
  return true;
}

nlohmann::json FieldCodec<MaterialRef>::Write(const MaterialRef& value, const FieldWriter&) {
  if (!value.table) return nullptr;
  // The name is preferred, so the reference still finds its material if the table is reordered. An
  // index outside the table has no name and is written as a number, after At logs its warning.
  if (const Material* material = value.get()) {
    return nlohmann::json{{"$asset", value.table->path()}, {"material", material->name}};
  }
  return nlohmann::json{{"$asset", value.table->path()}, {"index", value.index}};
}

}  // namespace engine

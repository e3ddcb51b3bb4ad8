#pragma once
// The quick way through a JSON document that is well formed, which is nearly every one the
// game reads (templates, maps, scenes, records). It builds the very tree the library's reader
// builds, at a fraction of the cost: one pass, no token buffer, numbers read with from_chars.
// It gives up at the first thing it does not take (a fault, a number it cannot read exactly as
// the library would, nesting beyond kMaxJsonDepth) and leaves the document to ReadJson's full
// reader, which takes what it can and names the place of any fault. So it must never take a
// document the full reader refuses, and for every document it takes it must give the same tree.
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class QuickJsonReader {
 public:
  // True with the document in `out`; false (and `out` unspecified) when the full reader must
  // have its say.
  static bool Read(std::string_view text, nlohmann::json& out);
};

}  // namespace engine

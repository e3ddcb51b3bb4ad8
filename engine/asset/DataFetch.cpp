/*
 * Publishes a fetch's outcome once; an empty error means success and keeps the text.
 */
#include "engine/asset/DataFetch.h"

#include <utility>

namespace engine {

void DataFetch::Complete(std::string text, std::string error) {
  if (done_) return;
  error_ = std::move(error);
  if (error_.empty()) text_ = std::move(text);
  done_ = true;
}

}  // namespace engine

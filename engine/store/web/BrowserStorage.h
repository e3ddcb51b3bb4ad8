#pragma once
// The page's local storage (window.localStorage): string values under string keys, kept by
// the browser for the page's origin across reloads and restarts. Each call is one operation
// of the browser's: a value is written whole or not at all.
#include <optional>
#include <string>

namespace engine::browser_storage {

enum class Status { Ok, Missing, Unavailable };

// The value under `key`; Missing when none, Unavailable when the page may not use storage
// (`error` says why).
Status Get(const std::string& key, std::string* value, std::string* error);
// False, with `error` saying why (full, not allowed), when the value was not written; the old
// value is still there then.
bool Set(const std::string& key, const std::string& value, std::string* error);
void Remove(const std::string& key);
bool Has(const std::string& key);

}  // namespace engine::browser_storage

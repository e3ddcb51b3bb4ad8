/*
 * Bridges C++ strings to the browser's localStorage through small JavaScript functions declared
 * with EM_JS. Each one catches the browser's exceptions, since storage may be blocked or full; Get
 * and Set turn them into a result and a reason. Text coming back from JavaScript sits in memory
 * from _malloc, which Take copies and frees.
 */
#include "engine/store/web/BrowserStorage.h"

#include <emscripten.h>

#include <cstdlib>

namespace engine::browser_storage {
namespace {

// The value as a fresh C string (freed by the caller); 0 when absent; 1 (never a heap address)
// when storage may not be used, with the reason in *error.
EM_JS(char*, sj_storage_get, (const char* key, char** error), {
  const copy = (text) => {
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
  };
  try {
    const value = window.localStorage.getItem(UTF8ToString(key));
    return value === null ? 0 : copy(value);
  } catch (e) {
    // error is a byte address while HEAPU32 counts 4-byte words, hence the shift: address 4096 is
    // word 1024.
    HEAPU32[error >> 2] = copy(String(e));
    return 1;
  }
});

EM_JS(char*, sj_storage_set, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 0;
  } catch (e) {
    const text = String(e);
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
  }
});

EM_JS(void, sj_storage_remove, (const char* key), {
  try {
    window.localStorage.removeItem(UTF8ToString(key));
  } catch (e) {
  }
});

EM_JS(int, sj_storage_has, (const char* key), {
  try {
    return window.localStorage.getItem(UTF8ToString(key)) !== null ? 1 : 0;
  } catch (e) {
    // Storage that throws reads as holding nothing, so 0 does not prove that the key is free.
    return 0;
  }
});

std::string Take(char* text) {
  std::string copy(text);
  std::free(text);
  return copy;
}

}  // namespace

Status Get(const std::string& key, std::string* value, std::string* error) {
  char* why = nullptr;
  char* found = sj_storage_get(key.c_str(), &why);
  // Must be tested before the value is copied: 1 is a marker, and reading or freeing it as a
  // string would be invalid.
  if (found == reinterpret_cast<char*>(1)) {
    *error = why ? Take(why) : "storage is not available";
    return Status::Unavailable;
  }
  if (!found) return Status::Missing;
  *value = Take(found);
  return Status::Ok;
}

bool Set(const std::string& key, const std::string& value, std::string* error) {
  char* why = sj_storage_set(key.c_str(), value.c_str());
  if (!why) return true;
  *error = Take(why);
  return false;
}

void Remove(const std::string& key) { sj_storage_remove(key.c_str()); }

bool Has(const std::string& key) { return sj_storage_has(key.c_str()) != 0; }

}  // namespace engine::browser_storage

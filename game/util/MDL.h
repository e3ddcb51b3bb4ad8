#pragma once
// The game's log. Information and warnings are written only while isDebugBuild is set; errors
// are always written. Anything with a text form can be logged: text, numbers, flags, and any
// type that streams into a std::ostream.
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

class MDL {
 public:
  MDL() = delete;

  static inline bool isDebugBuild = true;

  template <class V>
  static void Log(const V& message) {
    if (isDebugBuild) WriteInfo(TextOf(message));
  }
  template <class V>
  static void LogWarning(const V& message) {
    if (isDebugBuild) WriteWarning(TextOf(message));
  }
  template <class V>
  static void LogError(const V& message) {
    WriteError(TextOf(message));
  }

  // The text form a message is written in ("true"/"false" for flags).
  template <class V>
  static std::string TextOf(const V& message) {
    if constexpr (std::is_convertible_v<const V&, std::string_view>) {
      return std::string(std::string_view(message));
    } else {
      std::ostringstream text;
      text.imbue(std::locale::classic());  // "0.5" whatever the user's locale
      text << std::boolalpha << message;
      return text.str();
    }
  }

 private:
  static void WriteInfo(std::string_view text);
  static void WriteWarning(std::string_view text);
  static void WriteError(std::string_view text);
};

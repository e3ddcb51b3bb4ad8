#pragma once
// For tests of number text: switches the C and C++ global locales to one installed locale
// whose decimal point is ",", and back to "C" when it goes out of scope. active() is false
// when no such locale is installed (callers skip).
#include <clocale>
#include <locale>
#include <stdexcept>

namespace testing_support {

class CommaLocale {
 public:
  CommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                             "nl_NL.UTF-8", "es_ES.UTF-8", "ru_RU.UTF-8"}) {
      try {
        const std::locale locale(name);
        if (std::use_facet<std::numpunct<char>>(locale).decimal_point() != ',') continue;
        std::locale::global(locale);  // a named locale sets the C locale too
        active_ = *std::localeconv()->decimal_point == ',';
        if (active_) return;
      } catch (const std::runtime_error&) {
        // not installed; try the next
      }
    }
    Restore();
  }
  ~CommaLocale() { Restore(); }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  bool active() const { return active_; }

 private:
  static void Restore() { std::locale::global(std::locale::classic()); }
  bool active_ = false;
};

}  // namespace testing_support

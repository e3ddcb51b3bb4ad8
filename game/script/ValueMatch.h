#pragma once
// How a script's expected value, as written, compares with a value read from the game:
//   - a value read as text (a label, a string field) equals the written text, quotes optional;
//   - otherwise the written value is read as JSON (150, 0.5, true, null, "MENU", [1, 0]), a
//     bare word that is not JSON as a string (MENU);
//   - numbers compare by value, and a float the game holds equals the number written for it
//     (a field 0.1f matches 0.1); arrays and objects compare member by member.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

bool ValueMatches(const nlohmann::json& actual, std::string_view expected);
// The value as a message shows it: text in quotes, anything else as compact JSON.
std::string ShowValue(const nlohmann::json& value);

#pragma once
// One named text parameter of an analytics event. Numbers travel as their decimal text.
#include <string>

struct AnalyticsParameter {
  std::string name;
  std::string value;
};

#pragma once
// Where a template copies other templates into itself ({"template": "Prefabs/Instruments/Fan"}
// children): the object paths below its root, "Instruments/Fan". The checker looks into each
// template file once, so what an included template carries is reported under its own file,
// not again under every template that includes it.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

class ContentRoot;

// Object path relative to the tree's root, '/'-separated, to the template path it copies; the
// root itself is never one.
using IncludedObjects = std::map<std::string, std::string>;
IncludedObjects IncludedObjectPaths(const nlohmann::json& tree, ContentRoot& root);

// `path` ("Board1(Clone)/Instruments/Fan") without its first segment ("Instruments/Fan"); ""
// for the root itself.
std::string BelowRoot(const std::string& path);

// The included template `path` (relative) belongs to, when it is one of `included` or lies
// below one; null otherwise.
const std::string* InsideIncluded(const std::string& path, const IncludedObjects& included);

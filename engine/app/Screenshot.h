#pragma once
// A screenshot: the last frame the application's renderer drew, written as a PNG file. For
// --screenshot at quit and the input scripts' `screenshot` command.
#include <filesystem>
#include <string>

namespace engine {

class Application;

// False, with `error` set, when nothing was drawn to read back (the headless game draws
// nothing) or the file cannot be written.
bool WriteScreenshot(Application& app, const std::filesystem::path& file, std::string* error);

}  // namespace engine

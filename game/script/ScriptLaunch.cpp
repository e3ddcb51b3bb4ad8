#include "game/script/ScriptLaunch.h"

#include <cstdio>
#include <memory>

#include "engine/app/CommandLine.h"
#include "engine/app/headless/HeadlessApp.h"
#include "game/script/ScriptParser.h"
#include "game/script/ScriptRunner.h"

engine::LaunchOptions::ScriptRun LoadScriptRun(const engine::CommandLine& line, std::string* error) {
  std::optional<Script> loaded = ScriptParser::Load(line.script, error);
  if (!loaded) return nullptr;
  auto script = std::make_shared<const Script>(std::move(*loaded));
  return [script](engine::HeadlessApp& app) {
    ScriptRunner runner(app, *script);
    if (!runner.Run()) {
      std::fprintf(stderr, "%s\n", runner.failure().c_str());
      return 1;
    }
    std::printf("%s: %d lines ran, %d expectations held (%.2f s of game time)\n", script->source.c_str(),
                runner.linesRun(), runner.expectationsHeld(), app.clock().time());
    return 0;
  };
}

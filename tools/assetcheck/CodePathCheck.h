#pragma once
// The content the game's code asks for by name, from the game's own tables: every screen the
// UI manager may load (with the component it takes from it), the sound effects the audio
// manager loads, the particle effects of the plugs, and the instrument templates set-up swaps
// in, under both names they are asked for ("Prefabs/Instruments/Fan" for a locked instrument,
// the camel form "…/washing" in editor mode).
#include <string>

#include "tools/assetcheck/ContentRoot.h"
#include "tools/assetcheck/ProblemList.h"
#include "tools/assetcheck/TemplateShelf.h"

class CodePathCheck {
 public:
  CodePathCheck(ContentRoot& root, TemplateShelf& shelf, ProblemList& problems)
      : root_(root), shelf_(shelf), problems_(problems) {}

  void Run();

  int screensFound() const { return screens_; }
  int clipsLoaded() const { return clips_; }

 private:
  void Screens();
  void SoundEffects();
  void ParticleEffects();
  void Instruments();
  // The template at `path`, or null after reporting it missing (`askedBy` says who wants it).
  const CheckedTree* Need(const std::string& path, const std::string& askedBy);

  ContentRoot& root_;
  TemplateShelf& shelf_;
  ProblemList& problems_;
  int screens_ = 0;
  int clips_ = 0;
};

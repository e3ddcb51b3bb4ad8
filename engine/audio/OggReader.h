#pragma once
// Ogg Vorbis decoding (through stb_vorbis), whole clip at once into float samples.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// The clip, or null with the reason in `error` (not Ogg Vorbis, cut off, damaged, more than two
// channels, no audio in it).
std::shared_ptr<AudioClip> ReadOgg(std::span<const std::uint8_t> bytes, std::string name,
                                   std::string* error = nullptr);

}  // namespace engine

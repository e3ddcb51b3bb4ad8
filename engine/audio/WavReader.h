#pragma once
// RIFF/WAVE reading and writing. Reads PCM 16-bit and 24-bit and IEEE float 32-bit, mono or
// stereo, any sample rate (plain or WAVE_FORMAT_EXTENSIBLE headers). Unknown chunks are
// skipped; every size in the header is checked against the bytes actually there, so a cut-off
// file or a header that lies is refused instead of read past its end.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/asset/ReadWholeFile.h"
#include "engine/audio/AudioClip.h"

namespace engine {

// The clip, or null with the reason in `error`.
std::shared_ptr<AudioClip> ReadWav(std::span<const std::uint8_t> bytes, std::string name,
                                   std::string* error = nullptr);
// The same from a file read whole; a 16-bit clip keeps the file's buffer as its samples rather
// than copying them out of it. `file` is left empty when that happens.
std::shared_ptr<AudioClip> ReadWav(FileBytes&& file, std::string name, std::string* error = nullptr);

// The clip as a 16-bit PCM WAV file image (samples clamped to [-1, 1]).
std::vector<std::uint8_t> EncodeWav(const AudioClip& clip);

// Writes EncodeWav's bytes, creating missing parent folders. Logs an error naming the file and
// returns false when the clip is empty of format or the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const AudioClip& clip);

}  // namespace engine

/*
 * Turns RIFF/WAVE bytes into an AudioClip and an AudioClip back into a 16-bit PCM file. Both
 * ReadWav overloads first run FindSamples, which walks the chunks, has ParseFormat check the fmt
 * chunk and returns a layout whose span still points into the caller's bytes. DecodeSamples then
 * copies or converts those samples, while the FileBytes overload can hand the file's own buffer to
 * the clip. All checking happens before decoding, so the decoding code relies on the layout
 * without testing it again. In the other direction WriteWav checks the clip's limits, and
 * EncodeWav builds the whole image in memory before it is written.
 */
#include "engine/audio/WavReader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/BitCast.h"

namespace engine {
namespace {

// ParseFormat replaces the extensible tag with the one inside the sub-format, so code after it
// meets only PCM or float.
constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;
// Far above any real rate; keeps a garbage header from passing as audio.
constexpr std::uint32_t MaxSampleRate = 1'000'000;

// Once ParseFormat returns one, the tag is PCM with 16 or 24 bits or float with 32, there are one
// or two channels, the rate is 1 to MaxSampleRate and blockAlign is the exact, nonzero frame size.
struct WavFormat {
  std::uint16_t tag = 0;
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bits = 0;
};

std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened before shifting: as a plain int, a top byte of 0x80 or more shifted by 24
// would not fit.
std::uint32_t WavU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool IsTag(const std::uint8_t* p, std::string_view tag) {
  return std::equal(tag.begin(), tag.end(), p, [](char a, std::uint8_t b) {
    return static_cast<std::uint8_t>(a) == b;
  });
}
// A chunk tag for an error message. Bytes outside printable ASCII become '?', so a damaged header
// cannot put control characters into the text.
std::string TagText(const std::uint8_t* p) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>(p[i]);
    text += (c >= 32 && c < 127) ? c : '?';
  }
  return text;
}

// Returns nullopt so that a caller can fail with one return statement whatever its optional holds.
// The reason is dropped when the caller passed no `error`.
std::nullopt_t FailWav(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return std::nullopt;
}

// The format, or the reason it cannot be read.
std::optional<WavFormat> ParseFormat(std::span<const std::uint8_t> chunk, std::string& why) {
  if (chunk.size() < 16) {
    why = "the fmt chunk is " + std::to_string(chunk.size()) + " bytes, at least 16 are needed";
    return std::nullopt;
  }
  const std::uint8_t* p = chunk.data();
  // Bytes 8 to 11, the average byte rate, are passed over because nothing here depends on them.
  WavFormat format{U16(p), U16(p + 2), WavU32(p + 4), U16(p + 12), U16(p + 14)};
  if (format.tag == FormatExtensible) {
    if (chunk.size() < 40) {
      why = "the extensible fmt chunk is " + std::to_string(chunk.size()) +
            " bytes, at least 40 are needed";
      return std::nullopt;
    }
    format.tag = U16(p + 24);  // the first two bytes of the sub-format GUID are the real tag
  }
  // Worked out after the extensible tag has been replaced, so both kinds of header go through the
  // same checks.
  const bool pcm = format.tag == FormatPcm && (format.bits == 16 || format.bits == 24);
  const bool real = format.tag == FormatFloat && format.bits == 32;
  if (format.tag != FormatPcm && format.tag != FormatFloat) {
    why = "format tag " + std::to_string(format.tag) + " is not PCM or IEEE float";
  } else if (!pcm && !real) {
    why = std::string(format.tag == FormatPcm ? "PCM" : "float") + " with " +
          std::to_string(format.bits) + " bits per sample is not read (PCM 16/24, float 32)";
  } else if (format.channels != 1 && format.channels != 2) {
    why = std::to_string(format.channels) + " channels (mono and stereo are read)";
  } else if (format.sampleRate == 0 || format.sampleRate > MaxSampleRate) {
    // The upper bound also lets DecodeSamples and ReadWav cast the rate to int without loss.
    why = "sample rate " + std::to_string(format.sampleRate) + " is not plausible";
  } else if (format.blockAlign != format.channels * (format.bits / 8)) {
    // For 24-bit stereo the only accepted value is 2 * (24 / 8) = 6. This also rules out zero,
    // which FindSamples needs because it divides by blockAlign.
    why = "block align " + std::to_string(format.blockAlign) + " does not match " +
          std::to_string(format.channels) + " channels of " + std::to_string(format.bits) +
          " bits";
  } else {
    return format;
  }
  return std::nullopt;
}

// A float or 24-bit sample (16-bit ones are kept as integers).
float DecodeSample(const std::uint8_t* p, const WavFormat& format) {
  if (format.tag == FormatFloat) {
    const float value = BitCast<float>(WavU32(p));
    // NaN and infinity become silence; the test has to come first because clamp would let a NaN
    // through.
    return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
  }
  // 24-bit: place the three bytes at the top of an int32 so the sign comes along, then drop
  // the low byte again.
  const std::uint32_t raw = (static_cast<std::uint32_t>(p[0]) << 8) |
                            (static_cast<std::uint32_t>(p[1]) << 16) |
                            (static_cast<std::uint32_t>(p[2]) << 24);
  // The low byte is zero, so dividing by 256 is exact and keeps the sign. Bytes 00 00 80 give
  // -2147483648, then -8388608, then -1.0; bytes FF FF 7F give 8388607 and end just below 1.0.
  return static_cast<float>(static_cast<std::int32_t>(raw) / 256) / 8388608.0f;
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}
void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
  for (char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}

// Borrows the samples: `data` points into the bytes given to FindSamples and is valid only while
// they are. Its size is a whole number of frames, possibly zero.
struct WavLayout {
  WavFormat format;
  std::span<const std::uint8_t> data;  // the data chunk's samples
};

// Where a file's samples are and how they are laid out, or nothing with the reason in `error`.
std::optional<WavLayout> FindSamples(std::span<const std::uint8_t> bytes, std::string* error) {
  if (bytes.size() < 12) {
    return FailWav(error, "only " + std::to_string(bytes.size()) + " bytes, too short for WAV");
  }
  // Bytes 4 to 7 hold the RIFF size, which is not consulted; the walk below is bounded by the real
  // byte count instead.
  if (!IsTag(bytes.data(), "RIFF") || !IsTag(bytes.data() + 8, "WAVE")) {
    return FailWav(error, "not a RIFF/WAVE file");
  }

  std::optional<WavFormat> format;
  // Optional, so that a data chunk of zero bytes still counts as found and yields an empty clip.
  std::optional<std::span<const std::uint8_t>> data;
  std::size_t pos = 12;
  // Chunks after both fmt and data are metadata nobody needs, so reading stops there.
  while (!(format && data)) {
    // Cannot wrap around: each chunk is checked against what remains before `pos` moves past it,
    // so `pos` never exceeds the size.
    const std::size_t left = bytes.size() - pos;
    if (left < 8) {
      return FailWav(error, std::string("the file ends before its ") + (format ? "data" : "fmt") +
                             " chunk");
    }
    const std::uint8_t* header = bytes.data() + pos;
    const std::uint32_t size = WavU32(header + 4);
    pos += 8;
    // Compared with what remains rather than adding `size` to `pos`, a sum that a huge claimed
    // size could overflow where size_t is 32 bits.
    if (size > left - 8) {
      return FailWav(error, "the '" + TagText(header) + "' chunk claims " + std::to_string(size) +
                             " bytes but only " + std::to_string(left - 8) + " remain");
    }
    const auto body = bytes.subspan(pos, size);
    // The first fmt and the first data chunk win, in either order; later duplicates are skipped
    // like unknown chunks.
    if (IsTag(header, "fmt ") && !format) {
      std::string why;
      format = ParseFormat(body, why);
      if (!format) return FailWav(error, why);
    } else if (IsTag(header, "data") && !data) {
      data = body;
    }
    pos += size;
    // The bounds test accepts a file whose last chunk is odd-sized and lacks its pad byte.
    if (size % 2 == 1 && pos < bytes.size()) ++pos;  // chunks are padded to even sizes
  }

  if (data->size() % format->blockAlign != 0) {
    return FailWav(error, "the data chunk (" + std::to_string(data->size()) +
                           " bytes) does not hold whole " + std::to_string(format->blockAlign) +
                           "-byte frames");
  }
  return WavLayout{*format, *data};
}

std::shared_ptr<AudioClip> DecodeSamples(const WavLayout& layout, std::string name) {
  const WavFormat& format = layout.format;
  const std::span<const std::uint8_t> data = layout.data;
  const std::size_t width = format.bits / 8;
  // Counts single samples, not frames: 12 bytes of 24-bit stereo are 4 samples in 2 frames.
  const std::size_t count = data.size() / width;
  if (format.tag == FormatPcm && format.bits == 16) {
    // Kept as they are: half the memory of floats, and read as exactly the same values.
    AudioClip::Int16Buffer samples(count);  // every one filled below
    if constexpr (std::endian::native == std::endian::little) {
      // The file's byte order already. An empty clip has no buffer to copy into, and memcpy
      // may not be handed a null pointer even for no bytes.
      if (count > 0) std::memcpy(samples.data(), data.data(), count * 2);
    } else {
      for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(U16(data.data() + i * 2));
    }
    return std::make_shared<AudioClip>(std::move(name), static_cast<int>(format.sampleRate), format.channels,
                                       AudioClip::Pcm16(std::move(samples)));
  }
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    samples[i] = DecodeSample(data.data() + i * width, format);
  }
  return std::make_shared<AudioClip>(std::move(name), static_cast<int>(format.sampleRate), format.channels,
                                     std::move(samples));
}

}  // namespace

std::shared_ptr<AudioClip> ReadWav(std::span<const std::uint8_t> bytes, std::string name,
                                   std::string* error) {
  // `error` is written only on failure, so a caller should go by the returned pointer rather than
  // by the text.
  const std::optional<WavLayout> layout = FindSamples(bytes, error);
  if (!layout) return nullptr;
  return DecodeSamples(*layout, std::move(name));
}

// The file is only looked at until the in-place case is certain. After a failure, or when the
// samples are decoded into a new buffer, it still holds its bytes.
std::shared_ptr<AudioClip> ReadWav(FileBytes&& file, std::string name, std::string* error) {
  const std::optional<WavLayout> layout = FindSamples(file.bytes(), error);
  if (!layout) return nullptr;
  const WavFormat& format = layout->format;
  // Chunks are padded to even sizes, so the samples start on a word of the file's buffer;
  // a file whose samples do not is read the ordinary way.
  const auto offset = static_cast<std::size_t>(layout->data.data() - file.bytes().data());
  const bool inPlace = std::endian::native == std::endian::little && format.tag == FormatPcm && format.bits == 16 &&
                       offset % 2 == 0;
  if (!inPlace) return DecodeSamples(*layout, std::move(name));
  const std::size_t count = layout->data.size() / 2;
  // The clip gets the whole buffer, header included, plus where its samples start, counted in
  // 16-bit words: with a plain 44-byte header that is word 22.
  return std::make_shared<AudioClip>(std::move(name), static_cast<int>(format.sampleRate), format.channels,
                                     AudioClip::Pcm16(std::move(file).TakeWords(), offset / 2, count));
}

// The sizes are 32-bit fields, so 36 plus two bytes per sample must fit in them. WriteWav checks
// this before calling; any other caller has to keep to it as well.
std::vector<std::uint8_t> EncodeWav(const AudioClip& clip) {
  const auto channels = static_cast<std::uint16_t>(clip.channels());
  const auto rate = static_cast<std::uint32_t>(clip.sampleRate());
  const auto dataSize = static_cast<std::uint32_t>(clip.samples().size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataSize);
  PutTag(out, "RIFF");
  // Counts what follows this field: 4 bytes of WAVE, 8 + 16 of the fmt chunk and 8 of the data
  // header make 36, then the samples.
  PutU32(out, 36 + dataSize);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, FormatPcm);
  PutU16(out, channels);
  PutU32(out, rate);
  PutU32(out, rate * channels * 2);
  PutU16(out, static_cast<std::uint16_t>(channels * 2));
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataSize);
  if (clip.format() == AudioClip::Format::Int16) {
    for (std::int16_t value : clip.int16Samples()) PutU16(out, static_cast<std::uint16_t>(value));
    return out;
  }
  for (float sample : clip.floatSamples()) {
    // A non-finite sample is written as silence, since lround has no defined result for one.
    const float clamped = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
    // Scaling by 32767 keeps both ends in range: 1.0 becomes 32767 and -1.0 becomes -32767, while
    // 0.5 gives 16383.5 and rounds to 16384.
    const auto value = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
    PutU16(out, static_cast<std::uint16_t>(value));
  }
  return out;
}

bool WriteWav(const std::filesystem::path& file, const AudioClip& clip) {
  const auto fail = [&](const std::string& why) {
    Log::Error("cannot write WAV " + file.string() + ": " + why);
    return false;
  };
  if (clip.channels() < 1 || clip.channels() > 2 || clip.sampleRate() <= 0) {
    return fail("the clip has no usable format");
  }
  // The RIFF size field is 32 bits.
  if (clip.samples().size() > (std::numeric_limits<std::uint32_t>::max() - 36) / 2) {
    return fail("the clip is too long for a WAV file");
  }
  std::error_code ec;
  // The error code is not examined: if the folder is still missing, opening the file fails and
  // that is reported.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const std::vector<std::uint8_t> bytes = EncodeWav(clip);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return fail("the file cannot be created");
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the check after it also catches a write that fails
  // only then, as on a full disk.
  out.close();
  if (!out) return fail("writing failed");
  return true;
}

}  // namespace engine

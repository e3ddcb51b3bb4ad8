/*
 * Walks a PNG chunk by chunk and gives its size without decoding pixels. CheckPng tests the
 * signature, then the bounds and checksum of each chunk up to the end marker; the first chunk must
 * be the image header, and at least one data chunk must come before the end. The compressed data
 * is not inflated, so decoding may still fail later.
 */
#include "engine/asset/PngCheck.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

namespace engine {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// As the decoder allows: no side beyond this, and no image beyond a gigabyte of pixels.
constexpr std::uint32_t kMaxSide = 1u << 24;
// At four bytes a pixel this is 268435456 pixels, so 16384x16384 just fits.
constexpr std::uint64_t kMaxPixels = (1ull << 30) / 4;

std::uint32_t U32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

// The CRC-32 PNG chunks carry, over their type and data.
class Crc32 {
 public:
  // Tabulates the effect of each byte value, so Of needs one look-up per byte instead of eight
  // shifts.
  Crc32() {
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table_[n] = c;
    }
  }
  std::uint32_t Of(std::span<const std::uint8_t> bytes) const {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = table_[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
  }

 private:
  std::array<std::uint32_t, 256> table_{};
};

std::optional<PngHeader> PngFail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return std::nullopt;
}

bool IsType(const std::uint8_t* type, const char* name) {
  for (int i = 0; i < 4; ++i) {
    if (type[i] != static_cast<std::uint8_t>(name[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<PngHeader> CheckPng(std::span<const std::uint8_t> bytes, std::string* error) {
  if (bytes.empty()) return PngFail(error, "the file is empty");
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return PngFail(error, "the file is too large");
  if (bytes.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
    return PngFail(error, "not a readable PNG (no PNG signature)");
  }
  static const Crc32 crc;
  std::optional<PngHeader> header;
  bool data = false;
  std::size_t pos = kSignature.size();
  for (;;) {
    // A chunk is 12 bytes besides its data: length, type and checksum, four each. pos never
    // exceeds the size, so the subtraction cannot wrap.
    if (bytes.size() - pos < 12) return PngFail(error, "not a readable PNG (cut off before its end marker)");
    const std::uint32_t length = U32(bytes.data() + pos);
    // Compared by subtraction, as adding to a length near 2^32 could wrap where size_t has 32
    // bits.
    if (length > bytes.size() - pos - 12) {
      return PngFail(error, "not a readable PNG (a chunk runs past the end of the file)");
    }
    const std::uint8_t* type = bytes.data() + pos + 4;
    // The checksum covers the type and data but not the length field.
    const std::span<const std::uint8_t> checked = bytes.subspan(pos + 4, 4 + static_cast<std::size_t>(length));
    if (crc.Of(checked) != U32(bytes.data() + pos + 8 + length)) {
      return PngFail(error, "not a readable PNG (a chunk fails its checksum)");
    }
    const std::uint8_t* body = type + 4;
    if (!header) {
      if (!IsType(type, "IHDR") || length != 13) return PngFail(error, "not a readable PNG (no image header first)");
      const std::uint32_t width = U32(body);
      const std::uint32_t height = U32(body + 4);
      // Both sides are at most 2^24 when the product is taken, so it fits 64 bits, and the casts
      // to int below lose nothing.
      if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
          static_cast<std::uint64_t>(width) * height > kMaxPixels) {
        return PngFail(error, "not a readable PNG (an image of " + std::to_string(width) + "x" + std::to_string(height) +
                               " pixels)");
      }
      header = PngHeader{static_cast<int>(width), static_cast<int>(height)};
    } else if (IsType(type, "IDAT")) {
      data = true;
    } else if (IsType(type, "IEND")) {
      if (!data) return PngFail(error, "not a readable PNG (no image data)");
      // Bytes after the end marker are not looked at.
      return header;
    }
    pos += 12 + static_cast<std::size_t>(length);
  }
}

}  // namespace engine

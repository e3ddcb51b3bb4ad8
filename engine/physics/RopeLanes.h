#pragma once
// The points of a rope as the processor's vector unit wants them: each coordinate in an array
// of its own, the even points apart from the odd ones, each with its position now, its position
// a slice ago (Verlet velocity is the gap between the two) and whether it is free or pinned to
// an anchor. A relaxation half-pass then walks two arrays side by side: segment k joins even
// point k to odd point k, or odd point k to even point k + 1, and no two segments of a half
// share a point, so the compiler runs four segments an instruction. Arrays are padded to a
// multiple of four with points that never move and segments that never pull.
//
// Every operation does exactly the float arithmetic of a loop over the points one by one, in
// the same order, so a rope moves the same whichever way it is laid out.
#include <cstddef>
#include <span>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class RopeLanes {
 public:
  // Takes `points` as both the positions now and a slice ago (at rest), every point free.
  void Assign(std::span<const Vec3> points);
  std::size_t size() const { return count_; }

  void SetFree(std::size_t point, bool free);
  // Puts a point at `at` with no velocity (an anchor pinning it, every slice).
  void Place(std::size_t point, Vec3 at) { PlaceInSlot(SlotOf(point), at); }
  // Where a point's coordinates sit, for a caller that places the same point every slice.
  std::size_t SlotOf(std::size_t point) const { return Index(X, point); }
  void PlaceInSlot(std::size_t slot, Vec3 at) {
    const std::size_t x = slot;
    const std::size_t y = x + 2 * stride_;
    const std::size_t z = y + 2 * stride_;
    now_[x] = before_[x] = at.x;
    now_[y] = before_[y] = at.y;
    now_[z] = before_[z] = at.z;
  }
  Vec3 At(std::size_t point) const;
  // Closes every point's gap between now and a slice ago: the rope at rest where it is.
  void Rest();

  // One slice of motion for the free points: momentum kept by the share `keep`, then `pull`.
  void Integrate(float keep, Vec3 pull);
  // One relaxation pass: every segment longer than `rest` is pulled back to it, its free ends
  // sharing the correction; the segments starting at even points go first when `evenFirst`.
  void Relax(bool evenFirst, float rest);

  // Remembers where every point is, for MovedFurtherThan.
  void Mark();
  // Whether any point is more than `distance` from where it was at the last Mark.
  bool MovedFurtherThan(float distance) const;

  // The positions, first point first.
  void Store(std::vector<Vec3>& points) const;

 private:
  enum Axis : std::size_t { X, Y, Z };
  // Where coordinate `axis` of point k of a parity sits in now_, before_ and marked_.
  std::size_t Index(Axis axis, std::size_t point) const {
    return (axis * 2 + point % 2) * stride_ + point / 2;
  }
  // Brings the two weights of every segment that ends at `point` up to date.
  void UpdateSegments(std::size_t point);

  std::size_t count_ = 0;
  std::size_t half_ = 0;    // points per parity, padded to a multiple of four
  std::size_t stride_ = 0;  // one parity's array: half_ and room for the odd half's "k + 1"
  std::vector<float> now_;     // x even, x odd, y even, y odd, z even, z odd
  std::vector<float> before_;  // the same a slice ago
  std::vector<float> marked_;  // the same at the last Mark
  std::vector<float> free_;    // 1 free, 0 pinned or padding: even points, then odd
  // Per segment k of each half, the weights of its two ends (0 for padding): from even points
  // (even k to odd k) and from odd points (odd k to even k + 1).
  std::vector<float> evenA_, evenB_, oddA_, oddB_;
};

}  // namespace engine

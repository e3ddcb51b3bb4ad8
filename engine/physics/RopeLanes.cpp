#include "engine/physics/RopeLanes.h"

#include <algorithm>
#include <cmath>

// The loops below are written for the compiler's vectorizer: plain arrays that cannot overlap
// (__restrict), counts that are multiples of four, no branches (a select instead), and this
// file built without errno for sqrt and without floating-point traps, which would keep the
// square root a library call and forbid working out a correction a select then drops
// (engine/CMakeLists.txt). Neither option changes a result.
namespace engine {
namespace {

constexpr std::size_t kLanes = 4;

// On x86-64 the two loops are also built for AVX2, eight lanes wide, and the loader picks that
// build where the processor has it. Without FMA, so each lane does the very same float steps.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define SJ_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define SJ_WIDE_VECTORS
#endif

std::size_t RoundUp(std::size_t count) { return (count + kLanes - 1) / kLanes * kLanes; }

// All three coordinates of point i at once, so one loop (and one call) does a slice. A pinned
// point (weight 0) keeps its place; an anchor puts it where it belongs right after.
SJ_WIDE_VECTORS void IntegrateLanes(float* __restrict x, float* __restrict y, float* __restrict z,
                                    float* __restrict beforeX, float* __restrict beforeY, float* __restrict beforeZ,
                                    const float* __restrict weight, std::size_t count, float keep, float pullX,
                                    float pullY, float pullZ) {
  count &= ~(kLanes - 1);
  for (std::size_t i = 0; i < count; ++i) {
    const float w = weight[i];
    const float nowX = x[i];
    const float nowY = y[i];
    const float nowZ = z[i];
    const float velocityX = (nowX - beforeX[i]) * keep;
    const float velocityY = (nowY - beforeY[i]) * keep;
    const float velocityZ = (nowZ - beforeZ[i]) * keep;
    beforeX[i] = nowX;
    beforeY[i] = nowY;
    beforeZ[i] = nowZ;
    x[i] = nowX + (velocityX + pullX) * w;
    y[i] = nowY + (velocityY + pullY) * w;
    z[i] = nowZ + (velocityZ + pullZ) * w;
  }
}

// Segments k from point a[k] to point b[k], for k below `count`, a multiple of four.
SJ_WIDE_VECTORS void RelaxSegments(float* __restrict ax, float* __restrict ay, float* __restrict az,
                                   const float* __restrict aw, float* __restrict bx, float* __restrict by,
                                   float* __restrict bz, const float* __restrict bw, std::size_t count, float rest) {
  const float restSquared = rest * rest;
  count &= ~(kLanes - 1);
  for (std::size_t k = 0; k < count; ++k) {
    const float weightA = aw[k];
    const float weightB = bw[k];
    const float weights = weightA + weightB;
    const float gx = bx[k] - ax[k];
    const float gy = by[k] - ay[k];
    const float gz = bz[k] - az[k];
    const float lengthSquared = (gx * gx + gy * gy) + gz * gz;
    const float length = std::sqrt(lengthSquared);
    const float correction = (length - rest) / (length * weights);
    // A rope pulls but never pushes: a slack segment, or one with no free end, is left alone
    // (a zero share leaves both ends where they were).
    const bool pulls = (lengthSquared > restSquared) & (weights != 0.0f);
    const float share = pulls ? correction : 0.0f;
    const float cx = gx * share;
    const float cy = gy * share;
    const float cz = gz * share;
    ax[k] += cx * weightA;
    ay[k] += cy * weightA;
    az[k] += cz * weightA;
    bx[k] -= cx * weightB;
    by[k] -= cy * weightB;
    bz[k] -= cz * weightB;
  }
}

std::size_t CountFurther(const float* __restrict now, const float* __restrict marked, std::size_t stride,
                         std::size_t count, float distanceSquared) {
  std::size_t further = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const float dx = now[i] - marked[i];
    const float dy = now[stride + i] - marked[stride + i];
    const float dz = now[2 * stride + i] - marked[2 * stride + i];
    further += ((dx * dx + dy * dy) + dz * dz) > distanceSquared ? 1 : 0;
  }
  return further;
}

}  // namespace

void RopeLanes::Assign(std::span<const Vec3> points) {
  count_ = points.size();
  half_ = RoundUp((count_ + 1) / 2);
  stride_ = half_ + kLanes;
  now_.assign(6 * stride_, 0.0f);
  before_.assign(6 * stride_, 0.0f);
  marked_.assign(6 * stride_, 0.0f);
  free_.assign(2 * stride_, 0.0f);
  for (std::vector<float>* weights : {&evenA_, &evenB_, &oddA_, &oddB_}) weights->assign(half_, 0.0f);
  for (std::size_t i = 0; i < count_; ++i) {
    Place(i, points[i]);
    SetFree(i, true);
  }
}

void RopeLanes::SetFree(std::size_t point, bool free) {
  free_[(point % 2) * stride_ + point / 2] = free ? 1.0f : 0.0f;
  UpdateSegments(point);
}

void RopeLanes::UpdateSegments(std::size_t point) {
  const auto weight = [this](std::size_t i) { return free_[(i % 2) * stride_ + i / 2]; };
  // The segments from `point` - 1 to `point` and from `point` to `point` + 1, if the rope has them.
  for (std::size_t first = point > 0 ? point - 1 : 0; first <= point && first + 1 < count_; ++first) {
    const std::size_t k = first / 2;
    if (first % 2 == 0) {
      evenA_[k] = weight(first);
      evenB_[k] = weight(first + 1);
    } else {
      oddA_[k] = weight(first);
      oddB_[k] = weight(first + 1);
    }
  }
}

Vec3 RopeLanes::At(std::size_t point) const {
  return {now_[Index(X, point)], now_[Index(Y, point)], now_[Index(Z, point)]};
}

void RopeLanes::Rest() { before_ = now_; }

void RopeLanes::Integrate(float keep, Vec3 pull) {
  // Both parities of one axis lie side by side, and free_ holds the weights in that order.
  const std::size_t y = 2 * stride_;
  const std::size_t z = 4 * stride_;
  float* now = now_.data();
  float* before = before_.data();
  IntegrateLanes(now, now + y, now + z, before, before + y, before + z, free_.data(), 2 * stride_, keep, pull.x, pull.y,
                 pull.z);
}

void RopeLanes::Relax(bool evenFirst, float rest) {
  // Coordinate `axis` of the points of a parity, from point `offset` of that parity on.
  const auto lane = [this](Axis axis, std::size_t parity, std::size_t offset) {
    return now_.data() + (axis * 2 + parity) * stride_ + offset;
  };
  for (int half = 0; half < 2; ++half) {
    if ((half == 0) == evenFirst) {
      RelaxSegments(lane(X, 0, 0), lane(Y, 0, 0), lane(Z, 0, 0), evenA_.data(), lane(X, 1, 0), lane(Y, 1, 0),
                    lane(Z, 1, 0), evenB_.data(), half_, rest);
    } else {
      RelaxSegments(lane(X, 1, 0), lane(Y, 1, 0), lane(Z, 1, 0), oddA_.data(), lane(X, 0, 1), lane(Y, 0, 1),
                    lane(Z, 0, 1), oddB_.data(), half_, rest);
    }
  }
}

void RopeLanes::Mark() { marked_ = now_; }

bool RopeLanes::MovedFurtherThan(float distance) const {
  // Padding never moves, so whole arrays can be compared.
  const float squared = distance * distance;
  const std::size_t even = CountFurther(now_.data(), marked_.data(), 2 * stride_, half_, squared);
  const std::size_t odd = CountFurther(now_.data() + stride_, marked_.data() + stride_, 2 * stride_, half_, squared);
  return even + odd > 0;
}

void RopeLanes::Store(std::vector<Vec3>& points) const {
  points.resize(count_);
  for (std::size_t i = 0; i < count_; ++i) points[i] = At(i);
}

}  // namespace engine

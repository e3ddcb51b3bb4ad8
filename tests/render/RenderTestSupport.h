/*
 * Opens a hidden GL context for a test, draws a frame the test assembled and hands back its pixels
 * for checking. SetUp makes the context first and the renderer on it second. A test then starts
 * from Frame, adds draws made by DrawOf and perhaps a light, and passes the frame to Render, which
 * reads the result back and keeps a copy in last_. Project turns a world point into the pixel to
 * probe, and Shows compares that pixel with a colour. TearDown saves last_ where wanted, then
 * drops the renderer before the context it needs.
 */
#pragma once
// A GLES 3 renderer on an offscreen context, frames built by hand and pixels probed.
// A test that fails writes its last frame to render-failures/<test>.png beside the test
// program; SJ_RENDER_PNG_DIR=folder writes every test's last frame there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Sprite.h"
#include "engine/render/gles3/Gles3Renderer.h"
#include "tests/render/OffscreenGl.h"
#include "tests/render/PngFile.h"

namespace render_test {

using engine::Color;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

// Channels are ints, not bytes, so differences may go below zero and std::to_string prints
// numbers.
struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

// Four bytes a pixel, rows one after another from the top. At expects x in 0..width-1 and y in
// 0..height-1.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  Rgba At(int x, int y) const {
    // In a 64 wide frame the pixel (3, 2) starts at byte (2 * 64 + 3) * 4 = 524.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
  }
  // Fractions are cut off, so a result of Project such as (31.9, 12.2) probes the pixel that
  // contains it, (31, 12).
  Rgba At(Vec2 point) const { return At(static_cast<int>(point.x), static_cast<int>(point.y)); }
};

inline std::string Describe(const Rgba& p) {
  return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ", " + std::to_string(p.a) + ")";
}

// Whether a pixel shows `expected` (0..1 channels, alpha ignored) within `tolerance` of 255.
inline ::testing::AssertionResult Shows(const Rgba& pixel, Color expected, int tolerance) {
  // Rounded, not truncated: a channel of 0.5 is 127.5 and becomes 128.
  const int want[3] = {static_cast<int>(std::lround(expected.r * 255)), static_cast<int>(std::lround(expected.g * 255)),
                       static_cast<int>(std::lround(expected.b * 255))};
  const int got[3] = {pixel.r, pixel.g, pixel.b};
  for (int c = 0; c < 3; ++c) {
    // The first channel out of range ends the check, but the message gives the whole pixel so the
    // other channels can be judged too.
    if (std::abs(got[c] - want[c]) > tolerance) {
      return ::testing::AssertionFailure() << "pixel " << Describe(pixel) << ", wanted (" << want[0] << ", " << want[1]
                                           << ", " << want[2] << ") within " << tolerance;
    }
  }
  return ::testing::AssertionSuccess();
}

// Runs from 0 to 765, with alpha left out; good for telling lit from shaded without fixing an
// exact colour.
inline int Brightness(const Rgba& p) { return p.r + p.g + p.b; }

// Fields not set here keep the defaults of engine::Material.
inline engine::Material FlatMaterial(Color color, float smoothness = 0.0f) {
  engine::Material material;
  material.name = "test";
  material.color = glm::vec4(color.r, color.g, color.b, color.a);
  material.smoothness = smoothness;
  return material;
}

// A sprite whose four quarters are red, green (top), blue, white (bottom), straight alpha.
inline std::shared_ptr<engine::Sprite> Quarters(int width, int height, std::uint8_t alpha = 255) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Integer halves, so an odd size gives the extra column or row to the right or bottom: at
      // width 5 columns 0 and 1 are left, 2 to 4 right.
      const bool right = x >= width / 2, bottom = y >= height / 2;
      // White needs all three channels, so the bottom right quarter appears in each condition; red
      // is otherwise top left, green top right and blue bottom left.
      const std::uint8_t r = (!right && !bottom) || (right && bottom) ? 255 : 0;
      const std::uint8_t g = (right && !bottom) || (right && bottom) ? 255 : 0;
      const std::uint8_t b = bottom ? 255 : 0;
      std::uint8_t* texel = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
      texel[0] = r;
      texel[1] = g;
      texel[2] = b;
      texel[3] = alpha;
    }
  }
  return std::make_shared<engine::Sprite>(width, height, std::move(rgba));
}

inline std::shared_ptr<engine::Sprite> Solid(int width, int height, std::array<std::uint8_t, 4> texel) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), texel.begin(), texel.end());
  return std::make_shared<engine::Sprite>(width, height, std::move(rgba));
}

class Gles3Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log is shared by the whole process; clearing it here keeps messages of an earlier test
    // out of this one.
    engine::Log::SetEcho(false);
    engine::Log::ClearHistory();
    std::string error;
    gl_ = std::make_unique<OffscreenGl>();
    // Skipping returns from SetUp and the test body does not run, but TearDown still does, with
    // renderer_ null and last_ empty.
    if (!gl_->Open(64, 64, &error)) GTEST_SKIP() << "no OpenGL ES 3 through EGL here, nothing drawn: " << error;
    renderer_ = std::make_unique<engine::Gles3Renderer>();
    ASSERT_TRUE(renderer_->Init(&error)) << error;
  }

  void TearDown() override {
    // Empty when the test was skipped or ended before its first Render, so there is no frame to
    // save.
    if (!last_.rgba.empty()) {
      const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
      const std::string name = std::string(test->test_suite_name()) + "." + test->name() + ".png";
      if (HasFailure()) WritePng(std::filesystem::path("render-failures") / name, last_.rgba, last_.width, last_.height);
      // Independent of the failure case above: a failed test with the variable set gets its
      // picture in both folders. What WritePng returns is not looked at, so a failed write leaves
      // the test's result alone.
      if (const char* folder = std::getenv("SJ_RENDER_PNG_DIR")) {
        WritePng(std::filesystem::path(folder) / name, last_.rgba, last_.width, last_.height);
      }
    }
    // GL objects go while the context is still current.
    renderer_.reset();
    gl_.reset();
  }

  // A frame of `width` x `height` with a camera at `eye` looking at `target`, black clear.
  static engine::RenderFrame Frame(int width, int height, Vec3 eye = Vec3(0, 0, -5), Vec3 target = Vec3(0),
                                   float fieldOfView = 60) {
    engine::RenderFrame frame;
    frame.width = width;
    frame.height = height;
    frame.hasCamera = true;
    frame.camera.clearColor = Color::Black();
    // Comes after the size is set, because the projection takes its aspect ratio from the frame's
    // width and height.
    Aim(frame, eye, target, fieldOfView);
    return frame;
  }

  // The camera's conventions (Camera.h): view space x right, y up, z forwards.
  static void Aim(engine::RenderFrame& frame, Vec3 eye, Vec3 target, float fieldOfView) {
    engine::CameraData& camera = frame.camera;
    camera.position = eye;
    camera.fieldOfView = fieldOfView;
    // The line from eye to target must not be parallel to the y axis, or there is no sideways
    // direction to derive from this up vector.
    camera.view = glm::lookAtLH(eye, target, Vec3(0, 1, 0));
    // The NO variant maps depth to -1..1, the clip range of OpenGL. A test that changes the
    // frame's size or clip distances later has to call Aim again.
    camera.projection = glm::perspectiveLH_NO(glm::radians(fieldOfView),
                                              static_cast<float>(frame.width) / static_cast<float>(frame.height),
                                              camera.nearClip, camera.farClip);
  }

  // Where `world` lands on the frame, pixels from the top-left.
  static Vec2 Project(const engine::RenderFrame& frame, Vec3 world) {
    // The point must lie in front of the camera: w is its view depth here, and the division below
    // needs it above zero.
    const glm::vec4 clip = frame.camera.projection * frame.camera.view * glm::vec4(world, 1.0f);
    const Vec2 ndc = Vec2(clip) / clip.w;
    // Clip space has y up and the image has y down, hence 1 - y. The point the camera looks at has
    // ndc (0, 0) and lands on (32, 32) in a 64 x 64 frame.
    return {(ndc.x + 1) * 0.5f * static_cast<float>(frame.width), (1 - ndc.y) * 0.5f * static_cast<float>(frame.height)};
  }

  static void LightAlong(engine::RenderFrame& frame, Vec3 direction, engine::ShadowMode shadows) {
    frame.light.present = true;
    // A zero vector has no direction to normalise, so callers pass a non-zero one.
    frame.light.direction = glm::normalize(direction);
    frame.light.color = Color::White();
    frame.light.intensity = 1;
    frame.light.shadows = shadows;
  }

  // A draw of `mesh` under a fresh id unless one is given.
  engine::MeshDraw DrawOf(const engine::Mesh& mesh, const Mat4& world, const engine::Material* material,
                          std::uint64_t id = 0, std::uint64_t revision = 1) {
    engine::MeshDraw draw;
    draw.world = world;
    // The draw holds bare pointers to the mesh and the material, so both must outlive the Render
    // call that uses it.
    draw.mesh = &mesh;
    // Zero stands for "no id given". Fresh ids start at 1000, which leaves the smaller ones for
    // tests that choose their own.
    draw.meshId = id ? id : nextMeshId_++;
    draw.meshRevision = revision;
    draw.material = material;
    return draw;
  }

  Pixels Render(const engine::RenderFrame& frame) {
    renderer_->Draw(frame);
    Pixels pixels;
    // These checks do not stop the test, so the pixels are still kept for the PNG when the size is
    // wrong.
    EXPECT_TRUE(renderer_->ReadPixels(&pixels.rgba, &pixels.width, &pixels.height));
    EXPECT_EQ(pixels.width, frame.width);
    EXPECT_EQ(pixels.height, frame.height);
    // Overwritten by each Render, which is why a test that draws several frames saves just the
    // final one.
    last_ = pixels;
    return pixels;
  }

  // Declared before renderer_, so that member destruction, which runs in reverse, also takes the
  // renderer first.
  std::unique_ptr<OffscreenGl> gl_;
  std::unique_ptr<engine::Gles3Renderer> renderer_;
  Pixels last_;
  std::uint64_t nextMeshId_ = 1000;
};

}  // namespace render_test

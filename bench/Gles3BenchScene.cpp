/*
 * Fills one RenderFrame with a board scene and a flat panel, then changes it in place from step to
 * step so a renderer can be fed a moving frame. The constructor loads the material tables, sets
 * camera and light, then runs AddBoard, AddPanel and Step(0); AddBoard has to precede Step, which
 * fills the rope meshes it creates empty. The frame points at meshes and sprites by raw pointer,
 * so meshes_ and sprites_ must keep them alive while the frame is in use. Unreadable materials or
 * sprites fall back to plain defaults, leaving the draw count unchanged, while an unusable font
 * drops the text quads.
 */
#include "bench/Gles3BenchScene.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/base/ThirdPartyWarningsOff.h"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#include "engine/base/ThirdPartyWarningsOn.h"

#include "engine/render/MeshShapes.h"
#include "engine/render/MeshTube.h"

namespace bench {

using engine::Color;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

namespace {

// A file that cannot be opened gives an empty vector rather than an error, and the callers test
// for that or let the decoder reject it.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Parsing runs with exceptions off, so bad JSON becomes a discarded value for Read to judge. The
// resolver answers null for every name it is asked for, and a null table is replaced by one
// holding a single default material.
std::shared_ptr<engine::MaterialTable> ReadTable(const std::filesystem::path& path) {
  std::ifstream in(path);
  const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
  auto table = engine::MaterialTable::Read(file, path.filename().string(), [](std::string_view) { return nullptr; });
  return table ? table : std::make_shared<engine::MaterialTable>(std::vector<engine::Material>{engine::Material{}});
}

// The scale applies first and the translation last, so scaling never shifts the position.
Mat4 At(Vec3 position, Vec3 scale = Vec3(1)) { return glm::scale(glm::translate(Mat4(1), position), scale); }

// Where the board sits: the middle of the camera's view of the ground.
const Vec3 kBoard(0, 0, -1.45f);
constexpr int kSockets = 14;
constexpr int kRopes = 7;
constexpr int kInstruments = 7;
constexpr int kParticles = 40;
constexpr int kRopePoints = 24;

// Lays sockets out four to a row, with odd rows shifted by 0.35. Socket 5 is column 1, row 1: x =
// -2.1 + 1.4 + 0.35 = -0.35 and z = -1.45 - 2.0 + 1.1 = -2.35.
Vec3 SocketPlace(int i) {
  const int column = i % 4, row = i / 4;
  return kBoard + Vec3(-2.1f + 1.4f * static_cast<float>(column) + (row % 2) * 0.35f, 0.05f, -2.0f + 1.1f * static_cast<float>(row));
}

}  // namespace

Gles3BenchScene::Gles3BenchScene(int width, int height, const std::filesystem::path& assets,
                                 const std::filesystem::path& font) {
  // AddBoard picks tables by position in this list, so the order here must match its indices 0 to
  // 4.
  for (const char* name : {"Board", "Socket", "Plug", "Rope", "Instrument", "Toy"}) {
    tables_.push_back(ReadTable(assets / "Materials" / (std::string(name) + ".materials.json")));
  }
  frame_.width = width;
  frame_.height = height;
  frame_.hasCamera = true;
  engine::CameraData& camera = frame_.camera;
  // From height 9, a 50 degree downward pitch meets the ground 9 / tan(50°), about 7.55, ahead: z
  // = -9 + 7.55 = -1.45, which is kBoard. Moving or tilting the camera means recomputing kBoard.
  camera.position = Vec3(0, 9, -9);
  const Mat4 placement = glm::translate(Mat4(1), camera.position) * glm::mat4_cast(engine::QuatFromEuler(Vec3(50, 0, 0)));
  camera.view = glm::inverse(placement);
  camera.fieldOfView = 80;  // a hard board
  // Left-handed, with depth running from -1 to 1 as OpenGL ES clip space expects.
  camera.projection = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView),
                                            static_cast<float>(width) / static_cast<float>(height), 0.1f, 100.0f);
  camera.clearColor = {0.58f, 0.76f, 0.93f, 1};
  frame_.light.present = true;
  frame_.light.direction = glm::normalize(engine::QuatFromEuler(Vec3(50, -30, 0)) * Vec3(0, 0, 1));
  frame_.light.color = {1.0f, 0.965f, 0.925f, 1};
  frame_.light.intensity = 1.1f;
  frame_.light.shadows = engine::ShadowMode::Soft;
  AddBoard();
  AddPanel(assets, font);
  // The rope meshes are still empty and there are no particles until this first step.
  Step(0);
}

void Gles3BenchScene::AddBoard() {
  const auto draw = [this](const engine::Mesh* mesh, const Mat4& world, const engine::Material* material) {
    engine::MeshDraw d;
    d.world = world;
    d.mesh = mesh;
    d.meshId = NextId();  // every renderer has its own mesh, as a scene's do
    d.meshRevision = 1;
    d.material = material;
    frame_.meshes.push_back(d);
  };
  // Each mesh gets its own heap allocation, so the pointers already stored in draws stay valid
  // when meshes_ grows.
  const auto keep = [this](engine::Mesh mesh) {
    meshes_.push_back(std::make_unique<engine::Mesh>(std::move(mesh)));
    return meshes_.back().get();
  };
  const engine::MaterialTable& board = *tables_[0];
  const engine::MaterialTable& sockets = *tables_[1];
  const engine::MaterialTable& plugs = *tables_[2];
  const engine::MaterialTable& ropes = *tables_[3];
  const engine::MaterialTable& instruments = *tables_[4];

  draw(keep(engine::MakeRoundedBox(Vec3(6.6f, 0.2f, 6), 0.1f, 3)), At(kBoard - Vec3(0, 0.1f, 0)), board.At(5));
  for (int i = 0; i < kSockets; ++i) {
    const int color = 1 + i % 7;
    draw(keep(engine::MakeCylinder(0.3f, 0.1f, 24)), At(SocketPlace(i)), sockets.At(color));
    // Plugs stand in most sockets; two sockets are left free.
    if (i < kSockets - 2) {
      // Dividing by two gives neighbouring plugs the same material: plugs 0 and 1 use entry 1,
      // plugs 10 and 11 use entry 6.
      draw(keep(engine::MakeRoundedBox(Vec3(0.42f, 0.5f, 0.42f), 0.08f, 3)), At(SocketPlace(i) + Vec3(0, 0.3f, 0)),
           plugs.At(1 + (i / 2) % 7));
    }
  }
  // Starts take the even sockets and ends the odd ones, so each of the 14 sockets is used once.
  // Rope 0 joins 0 to 5, and rope 6 joins 12 to (12 + 5) % 14 = 3.
  for (int i = 0; i < kRopes; ++i) {
    ropeEnds_.emplace_back(SocketPlace(2 * i % kSockets) + Vec3(0, 0.4f, 0),
                           SocketPlace((2 * i + 5) % kSockets) + Vec3(0, 0.4f, 0));
    // Must be read before draw() appends, so that it is the index of this rope's own draw. An
    // index survives the later growth of frame_.meshes, where a pointer would not.
    ropeDraws_.push_back(frame_.meshes.size());
    ropeMeshes_.push_back(keep(engine::Mesh{}));
    // The identity matrix is right because Step builds the tube from world-space points.
    draw(ropeMeshes_.back(), Mat4(1), ropes.At(1 + i));
  }
  for (int i = 0; i < kInstruments; ++i) {
    const Vec3 place = kBoard + Vec3(-2.7f + 0.9f * static_cast<float>(i), 0.3f, 2.4f);
    draw(keep(engine::MakeSphere(0.32f, 20, 12)), At(place), instruments.At(1 + i));
    draw(keep(engine::MakeCone(0.2f, 0.35f, 16)), At(place + Vec3(0, 0.45f, 0)), board.At(2));
  }
}

void Gles3BenchScene::AddPanel(const std::filesystem::path& assets, const std::filesystem::path& font) {
  const auto sprite = [&](const char* path) {
    auto decoded = engine::Sprite::DecodePng(ReadBytes(assets / "Sprites" / (std::string(path) + ".png")));
    // The fallback is a 4 x 4 opaque white image: 4 * 4 * 4 = 64 bytes of 255.
    sprites_.push_back(decoded ? decoded : std::make_shared<engine::Sprite>(4, 4, std::vector<std::uint8_t>(64, 255)));
    return engine::TextureRef{sprites_.back().get(), NextId(), 1};
  };
  // Corners and uvs both run top left, top right, bottom right, bottom left, with y growing
  // downward; the two lists must keep the same order.
  const auto quad = [this](engine::TextureRef texture, float x, float y, float w, float h, Color color) {
    engine::UiQuad q;
    q.corners = {Vec2(x, y), Vec2(x + w, y), Vec2(x + w, y + h), Vec2(x, y + h)};
    q.uvs = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
    q.color = color;
    q.texture = texture;
    frame_.ui.quads.push_back(q);
  };
  const engine::TextureRef ribbon = sprite("UI/Ribbon"), pill = sprite("UI/Pill"), coin = sprite("Icons/Coin");
  const engine::TextureRef moves = sprite("Icons/Moves"), round = sprite("UI/ButtonRound"), home = sprite("Icons/Home");
  const engine::TextureRef retry = sprite("Icons/Retry"), gear = sprite("Icons/Gear"), bar = sprite("UI/Bar");
  const engine::TextureRef note = sprite("Icons/Note");

  // A glyph atlas of the printable ASCII set as signed distances, edge at 0.5.
  std::vector<std::uint8_t> fontBytes = ReadBytes(font);
  stbtt_fontinfo info;
  // stb_truetype keeps a pointer into fontBytes, so the bytes must outlive every use of info.
  const bool haveFont = !fontBytes.empty() && stbtt_InitFont(&info, fontBytes.data(), 0);
  if (haveFont) {
    constexpr int kAtlas = 512, kPadding = 5;
    glyphSize_ = 40;
    const float scale = stbtt_ScaleForPixelHeight(&info, glyphSize_);
    // Texels start white with alpha 0, the value for far outside a glyph; only alpha carries the
    // distance.
    std::vector<std::uint8_t> atlas(kAtlas * kAtlas * 4, 255);
    for (std::size_t i = 3; i < atlas.size(); i += 4) atlas[i] = 0;
    int penX = 0, penY = 0, rowHeight = 0;
    for (int c = ' '; c <= '~'; ++c) {
      int w = 0, h = 0, xoff = 0, yoff = 0, advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
      // The edge is stored as 128 and each pixel of distance changes it by 128 / 5 = 25.6, so the
      // value reaches 0 exactly at the 5-pixel padding. A space has no outline: field is null and
      // w and h stay 0.
      unsigned char* field = stbtt_GetCodepointSDF(&info, scale, c, kPadding, 128, 128.0f / kPadding, &w, &h, &xoff, &yoff);
      // Glyphs fill rows from left to right, and a new row starts below the tallest glyph of the
      // last. One ending exactly at 512 still fits.
      if (penX + w > kAtlas) {
        penX = 0;
        penY += rowHeight;
        rowHeight = 0;
      }
      // The second condition drops rows below the atlas instead of writing past its end.
      for (int y = 0; y < h && penY + y < kAtlas; ++y) {
        for (int x = 0; x < w; ++x) atlas[((penY + y) * kAtlas + penX + x) * 4 + 3] = field[y * w + x];
      }
      // Added even for an empty glyph, because AddText finds entries by code minus ' '. Only the
      // advance comes in font units and needs scaling; offsets and sizes are already pixels.
      glyphs_.push_back(Glyph{static_cast<float>(penX) / kAtlas, static_cast<float>(penY) / kAtlas,
                              static_cast<float>(penX + w) / kAtlas, static_cast<float>(penY + h) / kAtlas,
                              static_cast<float>(xoff), static_cast<float>(yoff), static_cast<float>(w),
                              static_cast<float>(h), static_cast<float>(advance) * scale});
      if (field) stbtt_FreeSDF(field, nullptr);
      penX += w;
      rowHeight = std::max(rowHeight, h);
    }
    sprites_.push_back(std::make_shared<engine::Sprite>(kAtlas, kAtlas, std::move(atlas)));
    glyphAtlas_ = engine::TextureRef{sprites_.back().get(), NextId(), 1};
  }

  const Color white = Color::White();
  // Both axes use the width's factor, so shapes keep their proportions: at width 1080 the factor
  // is 2 and the ribbon is 760 x 150. Backdrops are added before what lies on them, so the quads
  // run back to front.
  const float w = static_cast<float>(frame_.width) / 540.0f;  // laid out for 540 x 960
  quad(ribbon, 80 * w, 24 * w, 380 * w, 75 * w, white);
  AddText("LEVEL 40", 190 * w, 72 * w, 34 * w, {0.25f, 0.18f, 0.1f, 1});
  quad(pill, 360 * w, 120 * w, 160 * w, 56 * w, {1, 1, 1, 0.9f});
  quad(coin, 368 * w, 126 * w, 44 * w, 44 * w, white);
  AddText("1250", 420 * w, 160 * w, 30 * w, white);
  quad(pill, 20 * w, 120 * w, 200 * w, 56 * w, {1, 1, 1, 0.9f});
  quad(moves, 28 * w, 126 * w, 44 * w, 44 * w, white);
  AddText("Moves 27", 80 * w, 160 * w, 28 * w, white);
  quad(bar, 110 * w, 790 * w, 320 * w, 24 * w, white);
  // The bar's fill has an empty texture reference, only a color, and sits 4 units inside the bar.
  quad(engine::TextureRef{}, 114 * w, 794 * w, 180 * w, 16 * w, {1.0f, 0.82f, 0.25f, 1});
  quad(note, 440 * w, 776 * w, 48 * w, 48 * w, white);
  AddText("Connect every plug!", 120 * w, 760 * w, 26 * w, {1, 1, 1, 0.95f});
  const engine::TextureRef icons[] = {home, retry, gear};
  for (int i = 0; i < 3; ++i) {
    const float x = (110 + 130 * static_cast<float>(i)) * w;
    quad(round, x, 840 * w, 90 * w, 90 * w, white);
    quad(icons[i], x + 20 * w, 860 * w, 50 * w, 50 * w, white);
  }
}

// Walks a pen along the baseline, scaling atlas metrics by pixels / glyphSize_; 34 pixels from a
// 40-pixel atlas gives 0.85. Without a font it returns before dividing by a zero glyphSize_.
// Characters outside printable ASCII are skipped with no advance.
void Gles3BenchScene::AddText(const char* text, float x, float baseline, float pixels, Color color) {
  if (glyphs_.empty()) return;
  const float scale = pixels / glyphSize_;
  for (const char* c = text; *c; ++c) {
    if (*c < ' ' || *c > '~') continue;
    const Glyph& g = glyphs_[static_cast<std::size_t>(*c - ' ')];
    // A space adds no quad but still moves the pen below.
    if (g.width > 0) {
      engine::UiQuad q;
      const float left = x + g.left * scale, top = baseline + g.top * scale;
      const float right = left + g.width * scale, bottom = top + g.height * scale;
      q.corners = {Vec2(left, top), Vec2(right, top), Vec2(right, bottom), Vec2(left, bottom)};
      q.uvs = {Vec2(g.u0, g.v0), Vec2(g.u1, g.v0), Vec2(g.u1, g.v1), Vec2(g.u0, g.v1)};
      q.color = color;
      q.texture = glyphAtlas_;
      q.kind = engine::UiQuadKind::Glyph;
      frame_.ui.quads.push_back(q);
    }
    x += g.advance * scale;
  }
}

// Everything is computed from the step number, with nothing accumulated, so a given step yields
// the same geometry whatever came before it.
void Gles3BenchScene::Step(int step) {
  const float t = static_cast<float>(step) / 60.0f;
  Vec3 path[kRopePoints];
  for (std::size_t r = 0; r < ropeDraws_.size(); ++r) {
    const auto [from, to] = ropeEnds_[r];
    for (int i = 0; i < kRopePoints; ++i) {
      const float s = static_cast<float>(i) / (kRopePoints - 1);
      // Zero at both ends and one halfway. It is added to y, so the rope bows upward by up to 0.6,
      // and it also fades the x sway toward the ends.
      const float sag = std::sin(s * 3.14159f);
      // Adding r puts the ropes out of phase with one another, and 4 * s makes the sway travel
      // along each rope.
      const float sway = 0.15f * std::sin(2.0f * t + static_cast<float>(r) + 4.0f * s);
      path[i] = glm::mix(from, to, s) + Vec3(sway * sag, 0.6f * sag, 0.1f * sway);
    }
    engine::BuildTube(*ropeMeshes_[r], path, 0.06f, 8);
    engine::MeshDraw& draw = frame_.meshes[ropeDraws_[r]];
    // AddBoard set revision 1, so step 0 already gives a new one, 2, and each later step differs
    // from the one before.
    draw.meshRevision = static_cast<std::uint64_t>(step) + 2;
  }
  frame_.particles.clear();
  for (int i = 0; i < kParticles; ++i) {
    // The fraction of phase drives both rise and fade, restarting every second. Particle 3 at step
    // 30 has phase 1.11 + 0.5 = 1.61, so it has risen 0.61 and its alpha is 0.39.
    const float phase = static_cast<float>(i) * 0.37f + t;
    const Vec3 around = kBoard + Vec3(-2.7f + 0.9f * static_cast<float>(i % kInstruments), 0.9f, 2.4f);
    frame_.particles.push_back(engine::ParticleDraw{
        around + Vec3(0.3f * std::sin(phase * 3), std::fmod(phase, 1.0f), 0.3f * std::cos(phase * 2)), 0.12f,
        {1.0f, 0.9f, 0.5f, 1.0f - std::fmod(phase, 1.0f)}});
  }
}

}  // namespace bench

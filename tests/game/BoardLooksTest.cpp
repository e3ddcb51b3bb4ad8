// How a board looks: instruments grey or colourful with their animation and their one sound per
// connection, the player's plug, wire and board skins, the socket colours and the colour marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Animator.h"
#include "game/board/ColourMark.h"
#include "game/board/InstrumentPad.h"
#include "game/board/Pad.h"
#include "game/board/Rope.h"
#include "game/core/Const.h"
#include "tests/game/BoardTestSupport.h"

namespace {

using board_test::BoardFixture;

class BoardLooksTest : public BoardFixture {
 protected:
  static void MatchAll(SetPlug& set, bool match) {
    for (const engine::Ref<Plug>& plug : set.plugs) plug->IsMatch(match);
  }
  // Times the instrument `name` was sounded (the instrument names itself in the log).
  static int Sounded(const std::string& name) {
    int count = 0;
    for (const engine::LogMessage& message : engine::Log::History()) {
      if (message.level == engine::LogLevel::Info && message.text == name) ++count;
    }
    return count;
  }
  bool Colourful(const LightBulb& bulb) const {
    const std::vector<engine::MaterialRef>& slots = bulb.skinnedMeshRenderer->materials();
    return slots == bulb.SavedMaterial() && slots[0] != resources->grey;
  }
  // Plays Board1 (blue wants sockets 1 and 5, orange 2 and 4; 3 and 6 want nothing) to where
  // orange is connected and blue's second plug, parked on socket 6, is the one drop left: it
  // goes to socket 5 (holder 4).
  void PlayToOneDropFromSolved(LevelController& board) {
    Plug& blue1 = *board.plugs[0];
    Plug& blue2 = *board.plugs[1];
    Plug& orange1 = *board.plugs[2];
    Plug& orange2 = *board.plugs[3];
    DragPlug(blue1, board, 3);
    DragPlug(orange1, board, 2);
    DragPlug(blue1, board, 1);
    DragPlug(blue2, board, 6);
    DragPlug(orange2, board, 4);
  }
  bool Grey(const LightBulb& bulb) const {
    for (const engine::MaterialRef& slot : bulb.skinnedMeshRenderer->materials()) {
      if (slot != resources->grey) return false;
    }
    return true;
  }
};

TEST_F(BoardLooksTest, AnInstrumentTakesItsSetsColourInSlotZeroAndStartsGreyWithoutSmoke) {
  LevelController* board = LiveBoard("Board1");
  for (const engine::Ref<SetPlug>& set : board->setPlugs) {
    const LightBulb& bulb = *set->GetLightBulb();
    ASSERT_EQ(bulb.SavedMaterial().size(), 2u);
    EXPECT_EQ(bulb.SavedMaterial()[0], resources->instrumentMaterial[static_cast<int>(set->color)]);
    EXPECT_EQ(bulb.SavedMaterial()[1].get()->name, "Chrome") << "the other slots stay as authored";
    EXPECT_EQ(bulb.LightEffectTotal(), 1);
    EXPECT_TRUE(Grey(bulb));
    EXPECT_FALSE(bulb.particleSmoke->activeSelf());
    EXPECT_FALSE(bulb.lightEffect[0]->isEmitting());
  }
}

TEST_F(BoardLooksTest, ConnectingFadesTheInstrumentInAndSoundsItOncePerConnection) {
  AudioManager* audio = StartAudio();
  LevelController* board = LiveBoard("Board1");
  SetPlug& fanSet = *board->setPlugs[0];
  const LightBulb& fan = *fanSet.GetLightBulb();
  ASSERT_EQ(fan.instrumentType, INSTRUMENT::FAN);
  MatchAll(fanSet, true);
  game->SoundCheck();
  EXPECT_TRUE(fanSet.isConnected);
  EXPECT_EQ(fan.anim->currentState(), "Play");
  EXPECT_TRUE(Colourful(fan));
  EXPECT_TRUE(fan.particleSmoke->activeSelf());
  EXPECT_TRUE(fan.lightEffect[0]->isEmitting());
  EXPECT_EQ(Sounded("FAN"), 1);
  EXPECT_EQ(audio->PlayedCount(SFX::FAN), 1);

  // A recheck that keeps the set connected does not sound it again.
  game->SoundCheck();
  app->AdvanceSeconds(0.1);
  game->SoundCheck();
  EXPECT_EQ(Sounded("FAN"), 1);

  MatchAll(fanSet, false);
  game->SoundCheck();
  EXPECT_FALSE(fanSet.isConnected);
  EXPECT_EQ(fan.anim->currentState(), "Normal");
  EXPECT_TRUE(Grey(fan));
  EXPECT_FALSE(fan.particleSmoke->activeSelf());
  EXPECT_FALSE(fan.lightEffect[0]->isEmitting());
  MatchAll(fanSet, true);
  game->SoundCheck();
  EXPECT_EQ(Sounded("FAN"), 2) << "a new connection sounds again";
  EXPECT_EQ(audio->PlayedCount(SFX::FAN), 2);
  EXPECT_EQ(audio->PlayedTotal(), 2);
  // The other set never connected, so its instrument stayed still and silent.
  EXPECT_NE(board->setPlugs[1]->GetLightBulb()->anim->currentState(), "Play");
}

TEST_F(BoardLooksTest, HandInstrumentsAnimateAndColourButHaveNoSoundOfTheirOwn) {
  AudioManager* audio = StartAudio();
  game->UnlockableInstrument(8);
  LevelController* board = LiveBoard("Board2");
  SetPlug& maracasSet = *board->setPlugs[2];
  const LightBulb& maracas = *maracasSet.GetLightBulb();
  ASSERT_EQ(maracas.instrumentType, INSTRUMENT::MARACAS);
  MatchAll(maracasSet, true);
  engine::Log::ClearHistory();
  game->SoundCheck();
  EXPECT_EQ(maracas.anim->currentState(), "Play");
  EXPECT_TRUE(Colourful(maracas));
  EXPECT_EQ(Sounded("MARACAS"), 1) << "named in the log";
  EXPECT_EQ(audio->PlayedTotal(), 0) << "but no effect is played for it";
}

struct SoundCase {
  INSTRUMENT instrument;
  SFX sound;  // DEFAULT: none
};

TEST_F(BoardLooksTest, EachInstrumentPlaysItsOwnEffect) {
  AudioManager* audio = StartAudio();
  const std::vector<SoundCase> cases = {
      {INSTRUMENT::FAN, SFX::FAN},
      {INSTRUMENT::LAMP, SFX::BULB},
      {INSTRUMENT::WASHING, SFX::WASH_MACHINE},
      {INSTRUMENT::TOASTER, SFX::TOASTER},
      {INSTRUMENT::BLENDER, SFX::BLENDER},
      {INSTRUMENT::MARACAS, SFX::DEFAULT},
      {INSTRUMENT::TAMBOURINE, SFX::DEFAULT},
      {INSTRUMENT::TRANGLE, SFX::DEFAULT},
  };
  LightBulb* bulb = app->scene().CreateObject("Bulb")->AddComponent<LightBulb>();
  for (const SoundCase& c : cases) {
    const int before = audio->PlayedTotal();
    const int sameBefore = c.sound == SFX::DEFAULT ? 0 : audio->PlayedCount(c.sound);
    bulb->PlaySound(c.instrument);
    EXPECT_EQ(audio->PlayedTotal(), before + (c.sound == SFX::DEFAULT ? 0 : 1)) << engine::EnumName(c.instrument);
    if (c.sound != SFX::DEFAULT) {
      EXPECT_EQ(audio->PlayedCount(c.sound), sameBefore + 1) << engine::EnumName(c.instrument);
    }
  }
}

TEST_F(BoardLooksTest, InCreativeColourModeOnlyTheLightsAndTheAnimationFollowTheSet) {
  LevelController* board = LiveBoard("Board1");
  SetPlug& set = *board->setPlugs[0];
  const LightBulb& bulb = *set.GetLightBulb();
  game->CreativeInstrumentColor();
  ASSERT_TRUE(game->isCreativeInstrumentColor);
  for (const engine::Ref<SetPlug>& each : board->setPlugs) EXPECT_TRUE(Colourful(*each->GetLightBulb()));
  EXPECT_FALSE(bulb.particleSmoke->activeSelf()) << "the toggle leaves the smoke alone";

  MatchAll(set, true);
  game->SoundCheck();
  EXPECT_TRUE(bulb.lightEffect[0]->isEmitting());
  EXPECT_FALSE(bulb.particleSmoke->activeSelf());
  MatchAll(set, false);
  game->SoundCheck();
  EXPECT_FALSE(bulb.lightEffect[0]->isEmitting());
  EXPECT_TRUE(Colourful(bulb));
  EXPECT_EQ(bulb.anim->currentState(), "Normal");

  game->CreativeInstrumentColor();
  EXPECT_TRUE(Grey(bulb));
  // A board set up in creative colour mode starts colourful.
  game->CreativeInstrumentColor();
  LevelController* second = Board("Board1");
  second->Init();
  EXPECT_TRUE(Colourful(*second->setPlugs[1]->GetLightBulb()));
}

TEST_F(BoardLooksTest, AnInstrumentWithoutBodyOrLightsIsLeftAlone) {
  engine::GameObject* object = app->scene().CreateObject("Bare");
  LightBulb* bare = object->AddComponent<LightBulb>();
  bare->Init(COLOR::BLUE);
  EXPECT_EQ(bare->LightEffectTotal(), 0);
  EXPECT_TRUE(bare->SavedMaterial().empty());
  bare->ChangeMaterial(true);
  bare->CreativeChangeMaterial();
  bare->SetAnim(true);
  bare->SetAnim(false);
  EXPECT_TRUE(bare->IsPlay());
  // A body but no light effects: the lights are never touched.
  LevelController* board = LiveBoard("Board1");
  LightBulb& bulb = *board->setPlugs[0]->GetLightBulb();
  bulb.lightEffect.clear();
  bulb.Init(COLOR::BLUE);
  EXPECT_EQ(bulb.LightEffectTotal(), 0);
  bulb.ChangeMaterial(true);
  EXPECT_TRUE(Colourful(bulb));
}

TEST_F(BoardLooksTest, PlugSkinShowsOneVariantInTheSetsColour) {
  LevelController* board = LiveBoard("Board1");
  for (int skin : {3, 5, 0}) {
    game->skinUsed[0] = skin;
    board->ChangeSkinPlug(skin);
    for (const engine::Ref<Plug>& plug : board->plugs) {
      for (int s = 0; s < static_cast<int>(plug->plug.size()); ++s) {
        EXPECT_EQ(plug->plug[s]->gameObject().activeSelf(), s == skin) << "skin " << skin << " variant " << s;
      }
      EXPECT_EQ(plug->plug[skin]->materials()[0], resources->plugMaterial[static_cast<int>(plug->color)]);
    }
  }
}

struct RopeCase {
  bool shadow;
  int wire;
};

TEST_F(BoardLooksTest, WireSkinPicksTheRopeEntryForTheSetsColourFromTheShadowOrPlainTable) {
  LevelController* board = LiveBoard("Board1");
  const std::vector<RopeCase> cases = {{true, 0}, {true, 2}, {false, 2}, {false, 1}, {true, 1}};
  for (const RopeCase& c : cases) {
    game->isShadow = c.shadow;
    board->ChangeSkinRope(c.wire);
    for (const engine::Ref<SetPlug>& set : board->setPlugs) {
      const std::vector<engine::MaterialRef>& table =
          c.shadow ? resources->ropeMaterial : resources->ropeNoShadowMaterial;
      const engine::MaterialRef& expected = table[c.wire * Const::TOTAL_COLOR + static_cast<int>(set->color)];
      EXPECT_EQ(set->rope->rope->materials()[0], expected) << "shadow " << c.shadow << " wire " << c.wire;
      EXPECT_EQ(set->rope->rope->CastsShadow(0), c.shadow);
    }
  }
  // The shadow toggle reapplies the wire skin in use from the other table.
  game->skinUsed[1] = 2;
  game->isShadow = true;
  board->ChangeSkinRope(2);
  game->SetShadow();
  EXPECT_FALSE(game->isShadow);
  EXPECT_EQ(board->setPlugs[0]->rope->rope->materials()[0],
            resources->ropeNoShadowMaterial[2 * Const::TOTAL_COLOR + static_cast<int>(board->setPlugs[0]->color)]);
}

TEST_F(BoardLooksTest, BoardSkinShowsOnePadAndSkinsOrHidesTheInstrumentPad) {
  LevelController* board = LiveBoard("Board1");
  for (int skin : {4, 1}) {
    board->ChangePad(skin);
    for (int s = 0; s < static_cast<int>(board->pad->pads.size()); ++s) {
      EXPECT_EQ(board->pad->pads[s]->activeSelf(), s == skin);
    }
    EXPECT_TRUE(board->instrumentPad->gameObject().activeSelf());
    EXPECT_EQ(board->instrumentPad->instrumentPadMeshRenderer->materials()[0], resources->instrumentPadMaterial[skin]);
  }
  game->isCreativeBoard = true;
  board->ChangePad(2);
  EXPECT_FALSE(board->instrumentPad->gameObject().activeSelf());
  EXPECT_TRUE(board->pad->pads[2]->activeSelf()) << "the board pad still changes";
  EXPECT_EQ(board->instrumentPad->instrumentPadMeshRenderer->materials()[0], resources->instrumentPadMaterial[1]);
  game->isCreativeBoard = false;
  board->ChangePad(2);
  EXPECT_TRUE(board->instrumentPad->gameObject().activeSelf());
}

TEST_F(BoardLooksTest, SetUpAppliesThePlayersThreeSkins) {
  game->skinUsed = {4, 2, 5};
  game->isShadow = false;
  LevelController* board = LiveBoard("Board1");
  for (const engine::Ref<Plug>& plug : board->plugs) EXPECT_TRUE(plug->plug[4]->gameObject().activeSelf());
  for (const engine::Ref<SetPlug>& set : board->setPlugs) {
    EXPECT_EQ(set->rope->rope->materials()[0],
              resources->ropeNoShadowMaterial[2 * Const::TOTAL_COLOR + static_cast<int>(set->color)]);
  }
  EXPECT_TRUE(board->pad->pads[5]->activeSelf());
  EXPECT_EQ(board->instrumentPad->instrumentPadMeshRenderer->materials()[0], resources->instrumentPadMaterial[5]);
}

TEST_F(BoardLooksTest, SocketsShowTheirWantedColourAndNeutralOnesTheCreativeGrey) {
  LevelController* board = LiveBoard("Board1");
  for (const engine::Ref<Holder>& socket : board->holders) {
    const engine::MaterialRef expected = resources->socketMaterial[static_cast<int>(socket->needColor)];
    EXPECT_EQ(socket->socket->materials()[0], expected);
  }
  game->CreativeSocket();
  ASSERT_TRUE(game->isCreativeSocket);
  for (const engine::Ref<Holder>& socket : board->holders) {
    const engine::MaterialRef expected = socket->needColor == COLOR::NONE
                                             ? resources->secondGrey
                                             : resources->socketMaterial[static_cast<int>(socket->needColor)];
    EXPECT_EQ(socket->socket->materials()[0], expected);
  }
  // Enabling a socket frees it and colours it.
  Holder& third = *board->holders[2];
  third.isAvailable = false;
  third.gameObject().SetActive(false);
  game->isCreativeSocket = false;
  third.gameObject().SetActive(true);
  EXPECT_TRUE(third.isAvailable);
  EXPECT_EQ(third.socket->materials()[0], resources->socketMaterial[0]);
}

// The colour-blind aid: the emblem of a plug's or a socket's colour rests on its top, follows the
// colour and the plug skin, and a socket that wants no colour carries none.
TEST_F(BoardLooksTest, EachColourStampsItsOwnMarkOnThePlugsAndTheSocketsThatWantIt) {
  LevelController* board = LiveBoard("Board1");
  const auto shape = [](engine::MeshShape::Kind kind, int sides) {
    engine::MeshShape mark = engine::MeshShape::Of(kind);
    mark.sides = sides;
    mark.height = 0.06f;  // a flat emblem, as shipped
    return mark;
  };
  resources->colorMark.assign(9, engine::MeshShape{});
  for (int c = 1; c < 9; ++c) resources->colorMark[c] = shape(engine::MeshShape::Kind::Cylinder, 2 + c);
  resources->markMaterial = resources->socketMaterial;  // any table of nine entries unlike the plugs'
  // Plugs carry the mark ink of their colour; sockets the plug colour they want, on their hole.
  const auto expectMark = [&](const engine::GameObject& owner, const engine::MeshRenderer& body, COLOR color,
                              const std::vector<engine::MaterialRef>& inks) {
    SCOPED_TRACE(owner.path());
    const engine::MeshRenderer* mark = ColourMark::Find(owner);
    if (color == COLOR::NONE) {
      EXPECT_TRUE(!mark || !mark->gameObject().activeSelf());
      return;
    }
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->gameObject().activeSelf());
    EXPECT_EQ(mark->shape(), resources->colorMark[static_cast<int>(color)]);
    EXPECT_EQ(mark->materials()[0], inks[static_cast<int>(color)]);
    const bool own = &body.gameObject() == &owner;
    const float top = body.mesh()->bounds().max.y + (own ? 0.0f : body.gameObject().transform().localPosition().y);
    // Its upper face just above the body's top, its lower one at or below it: resting, not floating.
    const engine::Transform& place = mark->gameObject().transform();
    const float half = place.localScale().y * mark->mesh()->bounds().size().y * 0.5f;
    EXPECT_GT(place.localPosition().y + half, top);
    EXPECT_LT(place.localPosition().y + half, top + 0.02f);
    EXPECT_LE(place.localPosition().y - half, top);
    EXPECT_FALSE(mark->castShadows());
  };
  const auto markSize = [](const Plug& plug, int skin) {
    return ColourMark::Find(plug.plug[skin]->gameObject())->gameObject().transform().localScale().x;
  };
  // Capsule (skin 3) stands taller than the box (skin 2): the mark moves up with the skin, and
  // on the capsule's round top it is smaller and reaches down into it.
  for (int skin : {2, 3}) {
    game->skinUsed[0] = skin;
    board->ChangeSkinPlug(skin);
    for (const engine::Ref<Plug>& plug : board->plugs) {
      expectMark(plug->plug[skin]->gameObject(), *plug->plug[skin], plug->color, resources->markMaterial);
    }
  }
  const Plug& first = *board->plugs[0];
  EXPECT_LT(markSize(first, 3), markSize(first, 2) * 0.9f);
  EXPECT_GE(markSize(first, 3), markSize(first, 2) * 0.5f);
  const engine::Transform& onCapsule = ColourMark::Find(first.plug[3]->gameObject())->gameObject().transform();
  EXPECT_GT(onCapsule.localScale().y, onCapsule.localScale().x) << "deeper than its own thickness";
  for (const engine::Ref<Holder>& socket : board->holders) {
    socket->SetColor();
    expectMark(socket->gameObject(), *socket->socket, socket->needColor, resources->plugMaterial);
  }
  // A socket that changes what it wants changes its mark, and a neutral one hides it.
  Holder& socket = *board->holders[0];
  ASSERT_NE(socket.needColor, COLOR::NONE);
  socket.needColor = COLOR::YELLOW;
  socket.SetColor();
  expectMark(socket.gameObject(), *socket.socket, COLOR::YELLOW, resources->plugMaterial);
  socket.needColor = COLOR::NONE;
  socket.SetColor();
  expectMark(socket.gameObject(), *socket.socket, COLOR::NONE, resources->plugMaterial);
  // Recolouring reuses the one mark.
  Plug& plug = *board->plugs[0];
  plug.SetColor(COLOR::PINK);
  plug.SetColor(COLOR::RED);
  int marks = 0;
  for (engine::Transform* child : plug.plug[3]->gameObject().transform().children()) {
    marks += child->gameObject().name() == ColourMark::ObjectName;
  }
  EXPECT_EQ(marks, 1);
  expectMark(plug.plug[3]->gameObject(), *plug.plug[3], COLOR::RED, resources->markMaterial);
}

// The seat pop swells only the shown variant and settles exactly on its size; the plug's own
// transform (its collider, its height) never moves with it.
TEST_F(BoardLooksTest, ASeatedPlugPopsItsLookAndSettlesOnItsSize) {
  LevelController* board = LiveBoard("Board1");
  Plug& plug = *board->plugs[0];
  engine::Transform& look = plug.plug[game->skinUsed[0]]->gameObject().transform();
  const engine::Vec3 lookSize = look.localScale();
  const engine::Vec3 plugSize = plug.transform().localScale();
  PressDragRelease(plug, board->holders[2]->transform().position());
  float widest = 0;
  for (int frame = 0; frame < 90; ++frame) {
    app->AdvanceFrame();
    widest = std::max(widest, look.localScale().x);
    ASSERT_EQ(plug.transform().localScale(), plugSize) << "frame " << frame;
  }
  EXPECT_GT(widest, lookSize.x * 1.05f) << "it popped";
  EXPECT_LT(widest, lookSize.x * 1.25f) << "a small pop";
  EXPECT_EQ(look.localScale(), lookSize);
}

// Solving the board runs a wave of pops over every plug, in board order, after the last seat
// pop; each look comes back exactly to its size and the plugs' own transforms never move.
TEST_F(BoardLooksTest, ASolvedBoardCelebratesWithAWaveOfPopsAcrossItsPlugs) {
  LevelController* board = LiveBoard("Board1");
  ASSERT_EQ(board->plugs.size(), 4u);
  Plug& blue2 = *board->plugs[1];
  PlayToOneDropFromSolved(*board);
  ASSERT_FALSE(board->WinChecker());
  EXPECT_FALSE(board->Celebrated()) << "no celebration before the board is solved";
  app->AdvanceSeconds(Plug::POP_TIME);  // the last seat pop is over

  std::vector<engine::Transform*> looks;
  std::vector<engine::Vec3> rest, placed;
  for (const engine::Ref<Plug>& plug : board->plugs) {
    looks.push_back(&plug->plug[game->skinUsed[0]]->gameObject().transform());
    rest.push_back(looks.back()->localScale());
    placed.push_back(plug->transform().localScale());
  }
  PressDragRelease(blue2, board->holders[4]->transform().position());
  std::vector<int> firstSwell(looks.size(), -1);
  for (int frame = 0; frame < 150; ++frame) {
    app->AdvanceFrame();
    for (std::size_t i = 0; i < looks.size(); ++i) {
      ASSERT_EQ(board->plugs[i]->transform().localScale(), placed[i]);
      if (firstSwell[i] < 0 && looks[i]->localScale().x > rest[i].x * 1.05f) firstSwell[i] = frame;
    }
  }
  ASSERT_TRUE(board->WinChecker());
  EXPECT_TRUE(board->Celebrated());
  for (std::size_t i = 0; i < looks.size(); ++i) {
    EXPECT_GE(firstSwell[i], 0) << "plug " << i << " popped";
    EXPECT_EQ(looks[i]->localScale(), rest[i]) << "plug " << i;
  }
  // The plugs that did not just seat pop one after another, in board order.
  EXPECT_LT(firstSwell[0], firstSwell[2]);
  EXPECT_LT(firstSwell[2], firstSwell[3]);
}

}  // namespace

namespace {

// Effects of that name showing now (the particle manager's copies sit at the scene's top).
int Showing(const engine::Scene& scene, const std::string& effect) {
  int count = 0;
  for (const engine::Transform* root : scene.roots()) {
    if (root->gameObject().name() == effect + "(Clone)" && !root->gameObject().isDestroying()) ++count;
  }
  return count;
}

}  // namespace

// A set that connects throws its burst once, above its instrument (not again on the recheck of
// a set that stays connected); the drop that solves the board throws the confetti too, and all
// of it is gone before the result screen would come (2.5 s after the win).
TEST_F(BoardLooksTest, AConnectingSetBurstsOnceAndASolvedBoardThrowsConfetti) {
  LevelController* board = LiveBoard("Board1");
  ASSERT_EQ(board->plugs.size(), 4u);
  Plug& blue2 = *board->plugs[1];
  PlayToOneDropFromSolved(*board);
  ASSERT_TRUE(board->setPlugs[1]->isConnected);
  ASSERT_FALSE(board->setPlugs[0]->isConnected);
  EXPECT_EQ(Showing(app->scene(), "Connect"), 1) << "the orange set's connection";
  app->AdvanceSeconds(0.8);
  EXPECT_EQ(Showing(app->scene(), "Connect"), 0) << "the burst is over";
  DragPlug(blue2, *board, 3);  // orange stays connected: no new burst
  EXPECT_EQ(Showing(app->scene(), "Connect"), 0);
  EXPECT_EQ(Showing(app->scene(), "Solved"), 0) << "no confetti before the board is solved";

  PressDragRelease(blue2, board->holders[4]->transform().position());
  app->AdvanceSeconds(0.8);
  ASSERT_TRUE(board->WinChecker());
  EXPECT_EQ(Showing(app->scene(), "Connect"), 1) << "the blue set's connection";
  EXPECT_EQ(Showing(app->scene(), "Solved"), 1);
  const engine::GameObject* confetti = nullptr;
  for (const engine::Transform* root : app->scene().roots()) {
    if (root->gameObject().name() == "Solved(Clone)") confetti = &root->gameObject();
  }
  ASSERT_NE(confetti, nullptr);
  EXPECT_GT(confetti->transform().position().y, board->plugs[0]->transform().position().y)
      << "the confetti starts above the plugs";
  app->AdvanceSeconds(1.7);
  EXPECT_EQ(Showing(app->scene(), "Connect") + Showing(app->scene(), "Solved"), 0)
      << "effects outlast the time before the result screen";
}

namespace {

// How far apart two points of one looping pass are, as shares of the pass (0 to 0.5).
double PassDistance(double a, double b) {
  const double d = std::fmod(std::abs(a - b), 1.0);
  return std::min(d, 1.0 - d);
}

}  // namespace

// However late a set connects, its instrument's "Play" joins the beat where the board's beat
// grid is, spans its beats, and stays with the beat as it plays on.
TEST_F(BoardLooksTest, APlayingInstrumentKeepsTimeWithItsSetsBeat) {
  LevelController* board = LiveBoard("Board1");
  SetPlug& fanSet = *board->setPlugs[0];
  LightBulb& fan = *fanSet.GetLightBulb();
  ASSERT_NE(fanSet.ItemBeat(), nullptr);
  ASSERT_NE(fanSet.ItemBeat()->clip, nullptr);
  const engine::AnimationClip* play = fan.anim->Clip("Play");
  ASSERT_NE(play, nullptr);
  fan.playBeats = 2;
  const double beat = fanSet.ItemBeat()->clip->lengthSeconds() / SetPlug::BEATS_PER_LOOP;
  const double pass = 2 * beat;
  const auto where = [&] { return std::fmod(app->clock().realTime() - board->BeatGridStart(), pass) / pass; };
  for (const double late : {0.37, 1.1, 2.9}) {
    SCOPED_TRACE(late);
    app->AdvanceSeconds(late);
    MatchAll(fanSet, true);
    game->SoundCheck();
    ASSERT_EQ(fan.anim->currentState(), "Play");
    EXPECT_NEAR(fan.anim->speed, play->length / pass, 1e-4) << "one pass spans two beats";
    EXPECT_LT(PassDistance(fan.anim->normalizedTime(), where()), 0.01) << "joined off the beat";
    app->AdvanceSeconds(beat * 1.5);
    EXPECT_LT(PassDistance(fan.anim->normalizedTime(), where()), 0.02) << "drifted off the beat";
    MatchAll(fanSet, false);
    game->SoundCheck();
    EXPECT_FLOAT_EQ(fan.anim->speed, 1) << "the rest pose at its own pace";
  }
}

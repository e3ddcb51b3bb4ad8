/*
 * Builds the gallery's list of sessions on the first request and hands out that same list
 * afterwards. Each session is a set of run settings plus a script, and the script is joined from
 * shared fragments (reach the menu, start a board, solve the first board) and lines of its own.
 * The drags are fixed moves that fit one particular board, so a session's seed, level, record and
 * moves belong together. Several scripts check the state before a shot or before moving, so that a
 * changed board shows up as a failed expectation and not as a wrong picture.
 */
#include "game/gallery/GalleryPlan.h"

namespace {

// Level 1 of the campaign: a blue plug in the purple socket and a purple plug in the blue one;
// three moves through the free socket 1 connect both sets.
const std::vector<std::string> kSolveLevelOne = {"drag-plug 4 socket 1", "wait 1", "drag-plug 1 socket 3", "wait 1",
                                                 "drag-plug 4 socket 4"};

// The lines keep the order of the parts, and an empty part adds nothing. The parts are copied, so
// one fragment can serve several scripts.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const std::vector<std::string>& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Waiting for the Play button makes this usable both at start-up and on the way back from another
// screen; the extra 0.6 gives the menu time before a shot or tap.
const std::vector<std::string> kToMenu = {"wait-for Canvas/Menu(Clone)/Panel/Play", "wait 0.6"};
// Needs the menu on screen, so it follows kToMenu in each script. It ends when the campaign
// board's Retry button is there, which the other modes' boards have under a different path.
const std::vector<std::string> kPlay = {"tap-object Canvas/Menu(Clone)/Panel/Play",
                                        "wait-for Canvas/Gameplay(Clone)/Panel/Retry", "wait 1"};

// The menu and a solved first board at another aspect.
GallerySession Aspect(const std::string& name, const std::string& caption, int width, int height) {
  // Seed, level and record keep their defaults, so the run begins as a new player on the first
  // board, the one kSolveLevelOne fits.
  GallerySession session;
  session.name = name;
  session.width = width;
  session.height = height;
  // The name becomes part of the picture names, so it must differ between sessions and hold no
  // blank: "9x21" gives menu-9x21.png and solved-9x21.png.
  session.script = Join({kToMenu,
                         {"shot menu-" + name + " the menu at " + caption},
                         kPlay,
                         kSolveLevelOne,
                         {"wait 1", "expect-state /board/solved true",
                          "shot solved-" + name + " the first board solved at " + caption}});
  return session;
}

// The name also picks the expected difficulty: exactly "normal" expects NORMAL and any other name
// expects HARD. The level is what loads the map, so name and level must agree.
GallerySession Difficulty(const std::string& name, long level, const std::string& caption) {
  GallerySession session;
  session.name = "board-" + name;
  session.level = level;
  session.script = Join({kToMenu,
                         kPlay,
                         {"expect-state /board/difficulty " + std::string(name == "normal" ? "NORMAL" : "HARD"),
                          "shot board-" + name + " " + caption}});
  return session;
}

// The order of the push_back calls is the order of the index. Each call copies the session, so a
// script has to be complete before it is pushed.
std::vector<GallerySession> MakePlan() {
  std::vector<GallerySession> plan;

  // A new player: the start, the menu and its screens, the first board with the tutorial's hint,
  // solved, and its result.
  GallerySession campaign;
  campaign.name = "campaign";
  // The loading shot comes before kToMenu, which would wait until the menu has replaced that
  // screen. Each screen opened over the menu is closed again before the next one is tapped, and
  // the second kToMenu waits for the menu to return from the shop.
  campaign.script = Join({
      {"wait 0.25", "shot loading the loading screen with its bar, as the game starts"},
      kToMenu,
      {"shot menu the menu of a new player",
       "key Escape", "wait-for Canvas/Leave(Clone)/Panel/Cancel", "wait 0.6",
       "shot leave the question before leaving the game, over the menu",
       "tap-object Canvas/Leave(Clone)/Panel/Cancel", "wait 1",
       "tap-object Canvas/Menu(Clone)/Panel/Setting", "wait-for Canvas/Settings(Clone)/Panel/Accept", "wait 0.6",
       "shot settings the settings over the menu", "tap-object Canvas/Settings(Clone)/Panel/Accept", "wait 1",
       "tap-object Canvas/Menu(Clone)/Panel/Shop", "wait-for Canvas/Shop(Clone)/BackHome", "wait 0.8",
       "shot shop-pattern the shop's pattern skins",
       "tap-object Canvas/Shop(Clone)/Panels/WirePanel/Tab", "wait 0.8", "shot shop-wire the shop's wire skins",
       "tap-object Canvas/Shop(Clone)/Panels/BoardPanel/Tab", "wait 0.8", "shot shop-board the shop's board skins",
       "tap-object Canvas/Shop(Clone)/BackHome"},
      kToMenu,
      kPlay,
      {"expect-state /board/difficulty EASY",
       "shot campaign-start the first campaign board (easy) at its start, with the tutorial's hint"},
      kSolveLevelOne,
      {"wait 1", "expect-state /board/solved true",
       "shot-cvd campaign-solved the first campaign board solved, both sets connected and their instruments playing",
       "wait-for Canvas/Result(Clone)/Panel/Next 5", "wait 1",
       "expect Canvas/Result(Clone)/Panel/Offer/WatchAds/Ads3x active true",
       "shot result-offer-3x the level result offering three times the coins for a video"},
  });
  plan.push_back(campaign);

  // The other offer, then Next: the coins fly to the bar and the curtain comes down.
  GallerySession result;
  result.name = "result";
  // The offer expected below is Ads2x, while the campaign session, on the default seed 7, expects
  // Ads3x. Changing either seed means checking which offer comes up.
  result.seed = 9;
  // The last two shots are timed from the tap on Next: the coins after 0.5, the curtain after a
  // further 0.8, so 1.3 in all.
  result.script = Join({kToMenu, kPlay, kSolveLevelOne,
                        {"wait-for Canvas/Result(Clone)/Panel/Next 5", "wait 1",
                         "expect Canvas/Result(Clone)/Panel/Offer/WatchAds/Ads2x active true",
                         "shot result-offer-2x the level result offering twice the coins for a video",
                         "tap-object Canvas/Result(Clone)/Panel/Next", "wait 0.5",
                         "shot result-coins the coins flying from the reward to the coin bar", "wait 0.8",
                         "shot transition the transition curtain between two levels"}});
  plan.push_back(result);

  // Limited moves: the board at its start, solved; then lost on a retry of the same board.
  GallerySession limited;
  limited.name = "limited";
  // State paths count plugs from 0 but drag-plug counts them from 1. Plug 1 (plugs/0) starts in
  // socket 4 and plug 4 (plugs/3) in socket 3; plug 1 steps aside to socket 1, plug 4 takes socket
  // 4, and plug 1 ends in socket 3.
  limited.script = Join({kToMenu,
                         {"tap-object Canvas/Menu(Clone)/Panel/LimitedMove",
                          "wait-for Canvas/GameplayCreative(Clone)/Panel/Retry", "wait 1",
                          "expect-state /gameManager/mode limited", "expect-state /board/plugs/0/socket 4",
                          "expect-state /board/plugs/3/socket 3",
                          "shot limited-start the first limited-moves board at its start, its moves counted",
                          "drag-plug 1 socket 1", "wait 1", "drag-plug 4 socket 4", "wait 1", "drag-plug 1 socket 3",
                          "wait 1", "expect-state /board/solved true",
                          "shot limited-solved the limited-moves board solved in three of its seven moves"}});
  plan.push_back(limited);

  // A new limited-moves board lost: seven moves back and forth between two sockets.
  GallerySession lose;
  lose.name = "lose";
  // The check for 7 moves left ties the board to the loop below, which makes exactly that many
  // moves.
  lose.script = Join({kToMenu,
                      {"tap-object Canvas/Menu(Clone)/Panel/LimitedMove",
                       "wait-for Canvas/GameplayCreative(Clone)/Panel/Retry", "wait 1",
                       "expect-state /board/movesLeft 7"}});
  // Moves 0, 2, 4 and 6 go to socket 1 and moves 1, 3 and 5 to socket 2, so no drag aims at the
  // socket the previous one used. A different move limit needs a different count here.
  for (int move = 0; move < 7; ++move) {
    lose.script.push_back("drag-plug 2 socket " + std::string(move % 2 == 0 ? "1" : "2"));
    lose.script.push_back("wait 0.8");
  }
  lose.script.insert(lose.script.end(),
                     {"expect-state /board/solved false", "wait-for Canvas/Lose(Clone)/Panel/Retry 5", "wait 0.6",
                      "shot lose the lose screen after the last move, offering coins and a retry"});
  plan.push_back(lose);

  // The time trial: the seed's first board, solved, then the clock runs out.
  GallerySession trial;
  trial.name = "timetrial";
  // Plugs 1 and 8 are checked in sockets 4 and 7 because the moves below fit only the board this
  // seed deals.
  trial.script = Join({kToMenu,
                       {"tap-object Canvas/Menu(Clone)/Panel/TimeTrial",
                        "wait-for Canvas/GameplayTimeTrial(Clone)/Panel/Retry", "wait 2.5",
                        "expect-state /gameManager/mode timetrial", "expect-state /board/plugs/0/socket 4",
                        "expect-state /board/plugs/7/socket 7",
                        "shot timetrial-start the first time-trial board (normal) with its clock running"}});
  // Red and yellow round the free socket 2, then purple and orange.
  for (const char* move : {"1 socket 2", "5 socket 4", "2 socket 5", "6 socket 6", "1 socket 3", "3 socket 2",
                           "7 socket 9", "3 socket 1", "4 socket 2", "8 socket 8", "4 socket 7"}) {
    // Most drags fill a socket that an earlier one emptied, so the order cannot change: plug 1
    // leaves socket 4 for 2, plug 5 takes 4, and once plug 1 goes on to 3, socket 2 is free for
    // plug 3.
    trial.script.push_back(std::string("drag-plug ") + move);
    trial.script.push_back("wait 0.7");
  }
  // The wait for the result ends in 65, where a level's result gets 5, because this screen comes
  // only when the clock has run out. The solved shot has to be taken before that.
  trial.script.insert(trial.script.end(),
                      {"expect-state /board/solved true",
                       "shot-cvd timetrial-solved the time-trial board solved (four colours), the clock still running",
                       "wait-for Canvas/ResultTime(Clone)/Panel/Next 65", "wait 1",
                       "shot timetrial-result the time trial's result once the clock ran out"});
  plan.push_back(trial);

  // The fifth level won: its instrument is the player's. Green, orange and pink round the two
  // free sockets 5 and 8.
  GallerySession instrument;
  instrument.name = "instrument";
  // latestLevel 5 makes Play open the fifth level. The line break and blanks inside the raw string
  // fall between JSON tokens, where they mean nothing.
  instrument.record = R"({"sound": true, "vibrate": true, "BGM": true, "tutorial": false, "money": 100,
                          "latestLevel": 5, "unlockableInstrument": 1, "bestTime": 0, "bestBoard": 0})";
  // Confirms that the record was taken up before the moves, which fit only level 5, are played.
  instrument.script = Join({kToMenu, kPlay, {"expect GameManager GameManager.Level 5"}});
  for (const char* move : {"1 socket 5", "4 socket 2", "6 socket 4", "2 socket 6", "6 socket 1", "5 socket 8",
                           "3 socket 7", "5 socket 3"}) {
    // Plugs 5 and 6 move twice: 6 waits in socket 4 before it ends in 1, and 5 waits in the free
    // socket 8 before it ends in 3.
    instrument.script.push_back(std::string("drag-plug ") + move);
    instrument.script.push_back("wait 0.7");
  }
  instrument.script.insert(instrument.script.end(),
                           {"expect-state /board/solved true", "wait-for Canvas/GetInstrument(Clone)/Panel/Collect 10",
                            "wait 1", "shot instrument-reward the new instrument won with the fifth level"});
  plan.push_back(instrument);

  plan.push_back(Difficulty("normal", 20, "a normal board at its start (map 20)"));
  plan.push_back(Difficulty("hard", 30, "a hard board at its start (map 30)"));
  // The sizes follow from the ratios: 540 / 9 x 21 = 1260, and below 720 / 3 x 4 = 960.
  plan.push_back(Aspect("9x21", "9:21 (540 x 1260)", 540, 1260));
  plan.push_back(Aspect("3x4", "3:4 (720 x 960)", 720, 960));
  return plan;
}

}  // namespace

// The reference stays valid until the program ends. Call it only once main is running: a static
// initialiser in another source file could run before the script fragments above exist.
const std::vector<GallerySession>& GalleryPlan() {
  static const std::vector<GallerySession> plan = MakePlan();
  return plan;
}

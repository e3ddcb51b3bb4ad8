/*
 * Checks how ParseRichText turns a tagged string into a list of runs, and how a Text label keeps
 * its runs in step with its fields. Each parser test passes a source string and a base colour,
 * then compares the result with runs built by Plain and SpriteRun, whose defaults are that base
 * colour and no bold. A failed comparison goes through PrintTo, which googletest finds by
 * argument-dependent lookup, so it has to stay in the namespace of TextRun.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace engine {
// So a failed comparison prints the runs readably.
inline void PrintTo(const TextRun& run, std::ostream* out) {
  if (run.kind == TextRunKind::Sprite) {
    *out << "sprite " << run.spriteIndex;
  } else {
    *out << '"' << run.text << '"';
  }
  *out << " rgba(" << run.color.r << ", " << run.color.g << ", " << run.color.b << ", " << run.color.a << ")"
       << (run.bold ? " bold" : "");
}
}  // namespace engine

namespace {

const Color kBase{0.5f, 0.5f, 0.5f, 1};
const Color kRed{1, 0, 0, 1};

// Text runs are expected to carry sprite index -1, and sprite runs an empty text.
TextRun Plain(std::string text, Color color = kBase, bool bold = false) {
  return {TextRunKind::Text, std::move(text), -1, color, bold};
}
TextRun SpriteRun(int index, Color color = kBase, bool bold = false) {
  return {TextRunKind::Sprite, {}, index, color, bold};
}

TEST(RichText, ASpriteTagBeforeANumberGivesASpriteRunAndATextRun) {
  EXPECT_EQ(ParseRichText("<sprite=28> 300", kBase), (std::vector<TextRun>{SpriteRun(28), Plain(" 300")}));
}

TEST(RichText, PlainTextIsOneRunAndEmptyTextNone) {
  EXPECT_EQ(ParseRichText("Level 12", kBase), (std::vector<TextRun>{Plain("Level 12")}));
  EXPECT_TRUE(ParseRichText("", kBase).empty());
  // Tags with nothing between them leave no empty run behind.
  EXPECT_TRUE(ParseRichText("<b></b>", kBase).empty());
}

TEST(RichText, ColourTagsNestAndCloseInOrder) {
  const Color green{0, 1, 0, 1};
  // Closing the inner tag brings back the enclosing colour, so "d" is red again and only "e"
  // returns to the base.
  EXPECT_EQ(ParseRichText("a<color=#FF0000>b<color=#00ff00>c</color>d</color>e", kBase),
            (std::vector<TextRun>{Plain("a"), Plain("b", kRed), Plain("c", green), Plain("d", kRed), Plain("e")}));
  // Eight digits set the alpha; six keep the enclosing one.
  const Color faded{0.5f, 0.5f, 0.5f, 0.25f};
  // The base alpha is 0.25: hex 80 replaces it with 128/255, about 0.502, while the six-digit
  // colour leaves it at 0.25.
  const auto runs = ParseRichText("<color=#FF000080>x</color><color=#FF0000>y", faded);
  // Must stop the test here, since the lines below index both runs.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(runs[0].color.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 0.25f}));
}

TEST(RichText, BoldAppliesToTextAndSpritesInside) {
  EXPECT_EQ(ParseRichText("Win <b>x<sprite=3>2</b>!", kBase),
            (std::vector<TextRun>{Plain("Win "), Plain("x", kBase, true), SpriteRun(3, kBase, true),
                                  Plain("2", kBase, true), Plain("!")}));
  // Tag names match in either case, and the colour value may be quoted.
  EXPECT_EQ(ParseRichText("<B><color=\"#ff0000\">hot</color></B>", kBase),
            (std::vector<TextRun>{Plain("hot", kRed, true)}));
}

TEST(RichText, AnOpenTagRunsToTheEnd) {
  EXPECT_EQ(ParseRichText("<b><color=#FF0000>all", kBase), (std::vector<TextRun>{Plain("all", kRed, true)}));
}

struct LiteralCase {
  const char* source;
  const char* shown;  // the text of the single plain run it must come out as
};

// A rejected tag must not split the text: "<i>x</i>" comes out as one run, not three.
const LiteralCase kLiteralCases[] = {
    {"<sprite=>", "<sprite=>"},
    {"<sprite=abc>", "<sprite=abc>"},
    {"<sprite=-1>", "<sprite=-1>"},
    {"<sprite=1234567890>", "<sprite=1234567890>"},
    {"<sprite=28", "<sprite=28"},
    {"<sprite>", "<sprite>"},
    {"<color=#12345>x", "<color=#12345>x"},
    {"<color=#GGGGGG>x", "<color=#GGGGGG>x"},
    {"<color=red>x", "<color=red>x"},
    {"<color>x", "<color>x"},
    {"</color>x", "</color>x"},
    {"</b>x", "</b>x"},
    {"<b=1>x", "<b=1>x"},
    {"<i>x</i>", "<i>x</i>"},
    {"<>", "<>"},
    {"a < b", "a < b"},
    {"<", "<"},
    {">", ">"},
    {"1 <2 <3>", "1 <2 <3>"},
    {"<<b", "<<b"},
};

TEST(RichText, MalformedTagsShowAsTheirLiteralText) {
  for (const LiteralCase& entry : kLiteralCases) {
    SCOPED_TRACE(entry.source);
    EXPECT_EQ(ParseRichText(entry.source, kBase), (std::vector<TextRun>{Plain(entry.shown)}));
  }
}

TEST(RichText, AGoodTagAfterAMalformedOneStillApplies) {
  // The failed tag gives up only its own text, so the second "<" can still open a tag.
  EXPECT_EQ(ParseRichText("<sprite=x<sprite=5>", kBase), (std::vector<TextRun>{Plain("<sprite=x"), SpriteRun(5)}));
  EXPECT_EQ(ParseRichText("</b><b>on", kBase), (std::vector<TextRun>{Plain("</b>"), Plain("on", kBase, true)}));
}

TEST(RichText, ALabelParsesItsTextAgainWhenTextOrColourChange) {
  Text label;
  label.SetText("<sprite=28> 300");
  // Assigned as a plain field with no call after it, so runs() itself has to pick up the change.
  label.color = kRed;
  ASSERT_EQ(label.runs().size(), 2u);
  EXPECT_EQ(label.runs()[0], SpriteRun(28, kRed));
  label.SetText("<b>Go</b>");
  EXPECT_EQ(label.runs(), (std::vector<TextRun>{Plain("Go", kRed, true)}));
  label.color = kBase;
  EXPECT_EQ(label.runs(), (std::vector<TextRun>{Plain("Go", kBase, true)}));
  // With parsing off the tags show as typed, without bold, in the colour set last.
  label.richText = false;
  EXPECT_EQ(label.runs(), (std::vector<TextRun>{Plain("<b>Go</b>")}));
}

}  // namespace

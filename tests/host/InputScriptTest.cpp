// The desktop host's input script: times, commands, arguments and their errors.

#include "host/InputScript.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using host::InputEvent;
using host::parseInputScript;

TEST(InputScriptTest, ReadsEveryCommandWithItsArguments) {
  const auto parsed = parseInputScript(
      "# comment line\n"
      "1.5 tap 320 568\n"
      "f90 down 2 10.5 20   # trailing comment\n"
      "f91 move 2 11 21\n"
      "f92 up 2 12 22\n"
      "2 cancel 3\n"
      "2 key 6\n"
      "2 keydown 7\n"
      "2 keyup 7\n"
      "3 background\n"
      "3.5 foreground\n"
      "4 clock-step 900\n"
      "\n"
      "5 end\n");
  ASSERT_EQ(parsed.error, "");
  const auto& e = parsed.script.events;
  ASSERT_EQ(e.size(), 12u);
  EXPECT_EQ(e[0].kind, InputEvent::Kind::Tap);
  EXPECT_FLOAT_EQ(e[0].x, 320);
  EXPECT_FLOAT_EQ(e[0].y, 568);
  EXPECT_EQ(e[0].id, 0);
  EXPECT_EQ(e[1].kind, InputEvent::Kind::Down);
  EXPECT_TRUE(e[1].byFrame);
  EXPECT_EQ(e[1].frame, 90);
  EXPECT_EQ(e[1].id, 2);
  EXPECT_FLOAT_EQ(e[1].x, 10.5f);
  EXPECT_EQ(e[5].kind, InputEvent::Kind::Key);
  EXPECT_EQ(e[5].key, 6);
  EXPECT_EQ(e[8].kind, InputEvent::Kind::Background);
  EXPECT_DOUBLE_EQ(e[10].step, 900);
  EXPECT_EQ(e[11].kind, InputEvent::Kind::End);
  EXPECT_EQ(e[11].line, 14);
}

TEST(InputScriptTest, TypeTakesOneWord) {
  const auto parsed = parseInputScript("2 type Mika\n");
  ASSERT_EQ(parsed.error, "");
  ASSERT_EQ(parsed.script.events.size(), 1u);
  EXPECT_EQ(parsed.script.events[0].kind, InputEvent::Kind::Type);
  EXPECT_EQ(parsed.script.events[0].text, "Mika");
  EXPECT_EQ(parsed.script.events[0].describe(), "type Mika");
  EXPECT_NE(parseInputScript("2 type\n").error, "");
  EXPECT_NE(parseInputScript("2 type two words\n").error, "");
}

TEST(InputScriptTest, TimesFallOnTheFirstFrameStartingAtOrAfterThem) {
  const double dt = 1.0 / 60.0;
  const auto parsed = parseInputScript("0 key 6\n1.5 key 6\nf7 key 6\n0.001 key 6\n");
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.script.events[0].dueFrame(dt), 1);
  EXPECT_EQ(parsed.script.events[1].dueFrame(dt), 91);
  EXPECT_EQ(parsed.script.events[2].dueFrame(dt), 7);
  EXPECT_EQ(parsed.script.events[3].dueFrame(dt), 2);
  EXPECT_NEAR(parsed.script.lastSeconds(dt), 1.5, 1e-9);
}

TEST(InputScriptTest, BadLinesAreReportedWithTheirNumberAndNothingIsKept) {
  const std::pair<const char*, const char*> rows[] = {
      {"x tap 1 2", "line 1: time 'x' is not seconds >= 0 or a frame number like f90"},
      {"-1 tap 1 2", "line 1: time '-1' is not seconds >= 0 or a frame number like f90"},
      {"f0 tap 1 2", "line 1: a frame number is f1 or later, not 'f0'"},
      {"1", "line 1: a command must follow the time"},
      {"1 jump", "line 1: unknown command 'jump'"},
      {"1 tap 5", "line 1: 'tap' needs more arguments"},
      {"1 tap 5 6 7 8", "line 1: too many arguments for 'tap'"},
      {"1 down x 1 2", "line 1: touch id 'x' is not 0 to 1000"},
      {"1 key 99999", "line 1: key code '99999' is not 0 to 1000"},
      {"1 tap 1 nan", "line 1: coordinate 'nan' is not a number"},
      {"1 move 0 1e39 5", "line 1: coordinate '1e39' is not a number"},
      {"1 key 6\n2 background now", "line 2: too many arguments for 'background'"},
  };
  for (const auto& [text, error] : rows) {
    const auto parsed = parseInputScript(text);
    EXPECT_EQ(parsed.error, error) << text;
    EXPECT_TRUE(parsed.script.events.empty()) << text;
  }
  EXPECT_EQ(host::loadInputScript("/nonexistent/script").error, "cannot read script /nonexistent/script");
  EXPECT_EQ(host::loadInputScript("/").error, "cannot read script /") << "a folder";
  EXPECT_EQ(host::loadInputScript("/dev/zero").error,
            "script /dev/zero is larger than " + std::to_string(host::MaxScriptBytes) + " bytes");
}

}  // namespace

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
  // An empty error string is the parser's sign of success. The fatal checks on the error and on
  // the size come first because the indexing below would read past the end of a shorter list.
  ASSERT_EQ(parsed.error, "");
  const auto& e = parsed.script.events;
  ASSERT_EQ(e.size(), 12u);
  EXPECT_EQ(e[0].kind, InputEvent::Kind::Tap);
  EXPECT_FLOAT_EQ(e[0].x, 320);
  EXPECT_FLOAT_EQ(e[0].y, 568);
  // A tap line carries no touch id, so the event gets id 0. The down, move, up and cancel lines
  // name theirs as the first argument, before any coordinates.
  EXPECT_EQ(e[0].id, 0);
  EXPECT_EQ(e[1].kind, InputEvent::Kind::Down);
  // A time written as f90 sets byFrame and stores the number unchanged in frame, so it does not
  // depend on the frame length as a time in seconds does.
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

// The text of a type command is one piece and not a list of words, so the usual splitting at
// blanks must not reach it.
TEST(InputScriptTest, TypeTakesTheRestOfTheLine) {
  const auto parsed = parseInputScript("2 type Mika\n");
  ASSERT_EQ(parsed.error, "");
  ASSERT_EQ(parsed.script.events.size(), 1u);
  EXPECT_EQ(parsed.script.events[0].kind, InputEvent::Kind::Type);
  EXPECT_EQ(parsed.script.events[0].text, "Mika");
  EXPECT_EQ(parsed.script.events[0].describe(), "type Mika");
  // A type command without text is refused. Only the presence of an error is checked here; its
  // wording is pinned in the table of refused commands below.
  EXPECT_NE(parseInputScript("2 type\n").error, "");
  // Blanks inside the text survive, here the two between the words, while the blanks before the #
  // go together with the comment. Using at(0) makes a failed parse throw instead of reading from
  // an empty list.
  EXPECT_EQ(parseInputScript("2 type two  words  # a comment\n").script.events.at(0).text, "two  words");
}

TEST(InputScriptTest, EditNamesTheNodeOfAnEditBox) {
  const auto parsed = parseInputScript("3 edit box_4\n");
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.script.events.at(0).kind, InputEvent::Kind::Edit);
  EXPECT_EQ(parsed.script.events.at(0).describe(), "edit box_4");
  // An edit acts on the game, so it must not count as a check. That matters because wait-for
  // accepts checks only.
  EXPECT_FALSE(parsed.script.events.at(0).isCheck());
}

// Frames are numbered from 1 and frame n starts at (n - 1) * dt. With dt = 1/60, time 0 is frame 1
// and 1.5 s is 90 frame lengths in, which is the start of frame 91. Time 0.001 has already missed
// the start of frame 1, so it falls on frame 2. A frame number such as f7 is taken as it stands.
TEST(InputScriptTest, TimesFallOnTheFirstFrameStartingAtOrAfterThem) {
  const double dt = 1.0 / 60.0;
  const auto parsed = parseInputScript("0 key 6\n1.5 key 6\nf7 key 6\n0.001 key 6\n");
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.script.events[0].dueFrame(dt), 1);
  EXPECT_EQ(parsed.script.events[1].dueFrame(dt), 91);
  EXPECT_EQ(parsed.script.events[2].dueFrame(dt), 7);
  EXPECT_EQ(parsed.script.events[3].dueFrame(dt), 2);
  // The length is set by the latest event and not by the last line, which here is due at 0.001 s.
  // A gesture adds its own duration: a swipe at 1 s over 30 frames ends at 1 + 30/60 = 1.5 s.
  EXPECT_NEAR(parsed.script.lastSeconds(dt), 1.5, 1e-9);
  EXPECT_NEAR(host::parseInputScript("1 swipe 0 0 10 10 30\n").script.lastSeconds(dt), 1.5, 1e-9);
}

TEST(InputScriptTest, BadLinesAreReportedWithTheirNumberAndNothingIsKept) {
  // The messages are compared in full, so a change of wording in the parser has to be made here as
  // well. The value 1e39 is finite as a double but lies beyond the largest float, about 3.4e38,
  // and is refused with the same message as nan.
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
  // A missing file and a folder give the same message. On some systems a folder can be opened and
  // fails only when read, so checking the opening alone would not be enough. The device /dev/zero
  // never reaches an end, so loading has to stop at MaxScriptBytes instead of reading to the end
  // first. These paths assume a Unix-like system.
  EXPECT_EQ(host::loadInputScript("/nonexistent/script").error, "cannot read script /nonexistent/script");
  EXPECT_EQ(host::loadInputScript("/").error, "cannot read script /") << "a folder";
  EXPECT_EQ(host::loadInputScript("/dev/zero").error,
            "script /dev/zero is larger than " + std::to_string(host::MaxScriptBytes) + " bytes");
}

TEST(InputScriptTest, ReadsTheGestureWorldAndCheckCommands) {
  const auto parsed = parseInputScript(
      "1 tap-ui button_start\n"
      "1 back\n"
      "1 drag 10 20 30 40 50 60\n"
      "1 swipe 0 0 100 50 2\n"
      "1 pinch 320 500 100 300 2\n"
      "1 type  Dr. Amanita Ray  # the name\n"
      "1 return\n"
      "1 clock-set 2023-05-08T03:00:00Z\n"
      "1 tz America/New_York\n"
      "1 http-server backup http://127.0.0.1:8080/\n"
      "1 http backup 503 delay 4 body {\"error\": \"busy\"}\n"
      "1 http backup drop delay 2\n"
      "1 video load-failure\n"
      "1 expect-scene TitleScene\n"
      "1 expect-dialog none\n"
      "1 expect-seen log input tap 0\n"
      "1 expect-seen save ghsa.bin\n"
      "1 expect-seen share\n"
      "1 expect-state harvests 3 12\n"
      "1 expect-state flag 40 unset\n");
  ASSERT_EQ(parsed.error, "");
  const auto& e = parsed.script.events;
  ASSERT_EQ(e.size(), 20u);
  EXPECT_EQ(e[0].kind, InputEvent::Kind::TapUi);
  EXPECT_EQ(e[0].name, "button_start");
  // The command back has no kind of its own: it becomes a Key event with code 6, just as "key 6"
  // does.
  EXPECT_EQ(e[1].kind, InputEvent::Kind::Key);
  EXPECT_EQ(e[1].key, 6);
  const InputEvent::Path drag = {{10, 20}, {30, 40}, {50, 60}};
  EXPECT_EQ(e[2].path, drag);
  // A swipe is stored as a Drag with its points worked out in advance. Two frames make two equal
  // steps and so three points: x goes 0, 50, 100 and y goes 0, 25, 50.
  const InputEvent::Path swipe = {{0, 0}, {50, 25}, {100, 50}};
  EXPECT_EQ(e[3].kind, InputEvent::Kind::Drag);
  EXPECT_EQ(e[3].path, swipe);
  // A pinch takes a centre, a start distance and an end distance between the fingers, each finger
  // lying half the distance to its side. Around x = 320 the distance grows 100, 200, 300, which
  // puts the left finger at 270, 220, 170 and the right one at 370, 420, 470. The y stays at 500,
  // and both paths have one point more than the frame count.
  const InputEvent::Path left = {{270, 500}, {220, 500}, {170, 500}}, right = {{370, 500}, {420, 500}, {470, 500}};
  EXPECT_EQ(e[4].path, left);
  EXPECT_EQ(e[4].path2, right);
  EXPECT_EQ(e[5].text, "Dr. Amanita Ray");
  EXPECT_EQ(e[6].kind, InputEvent::Kind::Return);
  // The UTC date is turned into epoch seconds: 2023-05-08 is day 19485 since 1970, and 19485 *
  // 86400 + 3 * 3600 = 1683514800.
  EXPECT_EQ(e[7].value, 1683514800);
  EXPECT_EQ(e[8].name, "America/New_York");
  EXPECT_EQ(e[9].text, "http://127.0.0.1:8080/");
  EXPECT_EQ(e[10].value, 503);
  EXPECT_EQ(e[10].delayFrames, 4);
  // The body takes the rest of the line with its quotes and inner blanks, so it has to follow the
  // delay option.
  EXPECT_EQ(e[10].text, "{\"error\": \"busy\"}");
  EXPECT_TRUE(e[11].dropped);
  EXPECT_EQ(e[11].delayFrames, 2);
  EXPECT_EQ(e[12].name, "load-failure");
  EXPECT_EQ(e[15].text, "input tap 0");
  EXPECT_EQ(e[16].text, "ghsa.bin");
  EXPECT_EQ(e[18].area, 3);
  EXPECT_EQ(e[18].value, 12);
  // For a flag, the words set and unset end up in value, unset as 0.
  EXPECT_EQ(e[19].value, 0);
  // From index 13 on the script holds only expect commands, so a command added to the script above
  // must go after them or move this start index.
  for (size_t i = 13; i < e.size(); ++i) EXPECT_TRUE(e[i].isCheck()) << i;
}

TEST(InputScriptTest, WaitsTakeAnyCheckAndCountTheirTimeOutInTheLength) {
  const double dt = 1.0 / 60.0;
  const auto parsed = parseInputScript(
      "1 wait-for 2.5 expect-seen log modal shown AwardDialog\n"
      "1 wait-for 3 expect-dialog MessageDialog open\n"
      "1 expect-state queue 0\n"
      "2 back\n");
  ASSERT_EQ(parsed.error, "");
  const auto& e = parsed.script.events;
  ASSERT_EQ(e.size(), 4u);
  // The wait-for prefix makes no event of its own. The event keeps the kind and text of the check
  // behind it, and waitSeconds together with isWait tells it from a plain check.
  EXPECT_EQ(e[0].kind, InputEvent::Kind::ExpectSeen);
  EXPECT_EQ(e[0].text, "modal shown AwardDialog");
  EXPECT_DOUBLE_EQ(e[0].waitSeconds, 2.5);
  EXPECT_TRUE(e[0].isWait());
  EXPECT_EQ(e[0].describe(), "wait-for 2.5 expect-seen log modal shown AwardDialog");
  EXPECT_EQ(e[1].describe(), "wait-for 3 expect-dialog MessageDialog open");
  EXPECT_FALSE(e[2].isWait());
  EXPECT_EQ(e[2].describe(), "expect-state queue 0");
  // The back key at 2 s may come as late as the waits may hold the script.
  EXPECT_NEAR(parsed.script.lastSeconds(dt), 2 + 2.5 + 3, 1e-9);
}

TEST(InputScriptTest, CreatureCommandsNameSlotsOrWhatFits) {
  const auto parsed = parseInputScript("1 tap-mold\n1 tap-mold 7\n1 drag-morvil 0 1\n1 drag-morvil adult harvest 3\n");
  ASSERT_EQ(parsed.error, "");
  const auto& e = parsed.script.events;
  ASSERT_EQ(e.size(), 4u);
  // Without a number the slot is the marker AnySlot and not 0, because 0 is a real slot, as the
  // first drag-morvil line shows.
  EXPECT_EQ(e[0].slot, InputEvent::AnySlot);
  EXPECT_EQ(e[1].slot, 7);
  EXPECT_EQ(e[1].describe(), "tap-mold 7");
  EXPECT_EQ(e[2].slot, 0);
  EXPECT_EQ(e[2].toSlot, 1);
  // The frame count is optional and is 6 when left out.
  EXPECT_EQ(e[2].gestureFrames, 6);
  EXPECT_EQ(e[3].describe(), "drag-morvil adult harvest 3");
  // The carry lasts its frames and one more on the target.
  EXPECT_NEAR(host::parseInputScript("1 drag-morvil 0 1 3\n").script.lastSeconds(1.0 / 60.0), 1 + 4 / 60.0, 1e-9);
}

// These rows cover limits that depend on more than one argument or on earlier lines. An http line
// needs its server declared on a line before it; a later declaration does not help. A dropped
// answer may have a delay but no body. A wait-for passes on the error of the check inside it and
// cannot be nested.
TEST(InputScriptTest, BadNewCommandsAreRefusedWithTheirLine) {
  // The pinch row with 3e38 has arguments that each fit a float, but half the end distance is
  // 1e38, and 3e38 + 1e38 exceeds the float limit of about 3.4e38. The limit of 601 drag points
  // matches the longest swipe, 600 frames plus the starting point. The clock row shows that the
  // calendar is checked too, since February has no day 30.
  const std::pair<const char*, const char*> rows[] = {
      {"1 tap-ui", "line 1: 'tap-ui' takes a widget key"},
      {"1 back now", "line 1: 'back' takes no arguments"},
      {"1 drag 1 2", "line 1: 'drag' takes 2 to 601 points X Y"},
      {"1 drag 1 2 3", "line 1: 'drag' takes 2 to 601 points X Y"},
      {"1 drag 1 2 x 4", "line 1: coordinate 'x' is not a number"},
      {"1 swipe 0 0 1 1 0", "line 1: frame count '0' is not 1 to 600"},
      {"1 pinch 0 0 -5 10", "line 1: pinch distances are 0 or more"},
      {"1 pinch 3e38 0 0 2e38", "line 1: pinch fingers would lie beyond the coordinate range"},
      {"1 drag 1 2 1e39 4", "line 1: coordinate '1e39' is not a number"},
      {"1 type", "line 1: 'type' needs the text to type"},
      {"1 return 5", "line 1: too many arguments for 'return'"},
      {"1 edit", "line 1: 'edit' takes the name of the node an edit box sits on"},
      {"1 edit box box_1", "line 1: 'edit' takes the name of the node an edit box sits on"},
      {"1 clock-set 2023-02-30T00:00:00Z",
       "line 1: clock time '2023-02-30T00:00:00Z' is not epoch seconds or YYYY-MM-DDTHH:MM:SSZ up to "
       "9999-12-31T23:59:59Z"},
      {"1 tz ../../etc/passwd", "line 1: time zone '../../etc/passwd' is neither a POSIX zone nor a zone name"},
      {"1 http-server web ftp://x/", "line 1: server address 'ftp://x/' does not start with http:// or https://"},
      {"1 http web 200", "line 1: unknown server 'web' (declare it with http-server)"},
      {"1 http web 200\n1 http-server web http://x/", "line 1: unknown server 'web' (declare it with http-server)"},
      {"1 http-server web http://x/\n2 http web 99", "line 2: HTTP status '99' is not 100 to 599 or drop"},
      {"1 http-server web http://x/\n2 http web 200 slowly",
       "line 2: unknown HTTP answer option 'slowly' (delay FRAMES, body TEXT)"},
      {"1 http-server web http://x/\n2 http web drop body x",
       "line 2: unknown HTTP answer option 'body' (delay FRAMES, body TEXT)"},
      {"1 http-server web http://x/\n2 http web 200 delay -1", "line 2: delay '-1' is not 0 to 100000 frames"},
      {"1 video maybe", "line 1: unknown video outcome 'maybe' (rewarded, not-rewarded, load-failure, show-failure)"},
      {"1 expect-scene", "line 1: 'expect-scene' takes a scene name"},
      {"1 expect-seen smell roses",
       "line 1: unknown kind 'smell' for expect-seen (text, sound, event, attribution, save, share, log)"},
      {"1 expect-seen event", "line 1: 'expect-seen event' needs what to look for"},
      {"1 expect-seen share twice", "line 1: too many arguments for 'expect-seen share'"},
      {"1 expect-state gold 5",
       "line 1: unknown game state 'gold' (dr-points, rank, molds, queue, harvests, new, language, volumes, flag)"},
      {"1 expect-state language 4", "line 1: language 4 is not 0 to 3"},
      {"1 expect-state volumes 4", "line 1: 'expect-state volumes' needs an effects level"},
      {"1 expect-state volumes 4 9", "line 1: volume levels are 0 to 8"},
      {"1 expect-state new 3 1 2", "line 1: too many arguments for 'expect-state new'"},
      {"1 expect-dialog Window_small shut", "line 1: 'expect-dialog Window_small' takes nothing or open after it"},
      {"1 expect-dialog none open", "line 1: 'expect-dialog none' takes nothing or open after it"},
      {"1 wait-for 3", "line 1: 'wait-for' takes seconds and a check"},
      {"1 wait-for 0 expect-dialog none", "line 1: wait '0' is not seconds above 0 and up to 3600"},
      {"1 wait-for 4000 expect-dialog none", "line 1: wait '4000' is not seconds above 0 and up to 3600"},
      {"1 wait-for 3 back",
       "line 1: 'wait-for' waits for a check (expect-scene, expect-dialog, expect-seen, expect-state), not 'back'"},
      {"1 wait-for 3 wait-for 3 expect-dialog none",
       "line 1: 'wait-for' waits for a check (expect-scene, expect-dialog, expect-seen, expect-state), not "
       "'wait-for'"},
      {"1 wait-for 3 expect-state gold 5",
       "line 1: unknown game state 'gold' (dr-points, rank, molds, queue, harvests, new, language, volumes, flag)"},
      {"1 tap-mold 100", "line 1: slot '100' is not 0 to 99"},
      {"1 tap-mold 1 2", "line 1: 'tap-mold' takes an optional slot number"},
      {"1 drag-morvil 0", "line 1: 'drag-morvil' takes FROM (a slot or adult), TO (a slot or harvest) and [FRAMES]"},
      {"1 drag-morvil young 1", "line 1: slot 'young' is not 0 to 99"},
      {"1 drag-morvil 0 bin", "line 1: slot 'bin' is not 0 to 99"},
      {"1 drag-morvil 0 1 0", "line 1: frame count '0' is not 1 to 600"},
      {"1 expect-state rank", "line 1: 'expect-state rank' needs a value"},
      {"1 expect-state rank -1", "line 1: a value '-1' is not 0 to 4294967295"},
      {"1 expect-state harvests 3", "line 1: 'expect-state harvests' needs a count"},
      {"1 expect-state flag 40 maybe", "line 1: 'expect-state flag' needs set or unset after the number"},
      {"1 expect-state dr-points 5 6", "line 1: too many arguments for 'expect-state dr-points'"},
  };
  for (const auto& [text, error] : rows) {
    const auto parsed = parseInputScript(text);
    EXPECT_EQ(parsed.error, error) << text;
    // Rows with a valid http-server line before the bad one show that the events already read are
    // discarded as well.
    EXPECT_TRUE(parsed.script.events.empty()) << text;
  }
}

}  // namespace

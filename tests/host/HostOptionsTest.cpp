/*
 * Turns argument lists into options within the test process and checks what comes out, without
 * starting the host. The tests pass their lists through parse(), whose result carries an error
 * text and the options; an empty error means that the list was accepted. Accepted lists are then
 * checked by their fields and by frameCount, which works out the length of the run. Refused lists
 * need only some error here, whatever its wording.
 */
#include "host/HostOptions.h"

#include <gtest/gtest.h>

namespace {

host::ParseResult parse(std::vector<std::string> args) { return host::parseHostOptions(args); }

TEST(HostOptions, DefaultsRunFiveSecondsAtSixtyFrames) {
  const auto r = parse({});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.frameWidth, 1080);
  EXPECT_EQ(r.options.frameHeight, 1920);
  // 5 seconds at 60 frames a second make 300 frames.
  EXPECT_EQ(r.options.frameCount(5.0), 300);
  // An empty script has no event to stretch the run, so the default of five seconds holds here
  // too.
  EXPECT_EQ(r.options.frameCount(host::InputScript{}), 300);
  EXPECT_FALSE(r.options.writable.empty());
  EXPECT_EQ(r.options.assets, host::defaultAssetDir());
}

TEST(HostOptions, ParsesEveryOption) {
  const auto r = parse({"--assets",     "/a",
                        "--writable",   "/w",
                        "--seconds",    "2",
                        "--dt",         "0.5",
                        "--frame-size", "640x1136",
                        "--script",     "s.txt",
                        "--clock",      "2026-12-26T04:00:00Z",
                        "--tz",         "Asia/Tokyo",
                        "--seed",       "42",
                        "--verbose",    "--version-code",
                        "123",          "--offline",
                        "--no-share",   "--audio-fails",
                        "--banner",     "1080x168"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.assets, "/a");
  EXPECT_EQ(r.options.writable, "/w");
  // 2 seconds at 0.5 seconds a frame make 4 frames. The 5.0 passed in is a default length and has
  // no effect once --seconds is given.
  EXPECT_EQ(r.options.frameCount(5.0), 4);
  EXPECT_EQ(r.options.frameWidth, 640);
  EXPECT_EQ(r.options.frameHeight, 1136);
  EXPECT_EQ(r.options.script, "s.txt");
  // Reading through the optional is allowed only when it holds a value, which is why the error is
  // asserted to be empty first.
  EXPECT_EQ(*r.options.clock, 1798257600);
  EXPECT_EQ(r.options.tz, "Asia/Tokyo");
  EXPECT_EQ(*r.options.seed, 42u);
  EXPECT_EQ(r.options.verbosity, 2);
  EXPECT_EQ(*r.options.versionCode, 123);
  EXPECT_TRUE(r.options.offline);
  EXPECT_TRUE(r.options.noShare);
  EXPECT_TRUE(r.options.audioFails);
  EXPECT_EQ(r.options.bannerWidth, 1080);
  EXPECT_EQ(r.options.bannerHeight, 168);
}

TEST(HostOptions, ParsesTheRobustnessRuns) {
  const auto jitter = parse({"--dt-jitter", "0.01,0.05", "--seconds", "1", "--cut-save", "90"});
  ASSERT_EQ(jitter.error, "");
  // The smallest delta comes first and the largest second; the reversed pair is among the refused
  // values below.
  EXPECT_EQ(jitter.options.dtJitter, std::make_pair(0.01, 0.05));
  EXPECT_EQ(jitter.options.cutSaveFrame, 90);
  // Enough frames for the run even when every delta is the smallest.
  EXPECT_EQ(jitter.options.frameCount(5.0), 100);
  const auto monkey = parse({"--monkey", "4294967295"});
  ASSERT_EQ(monkey.error, "");
  // The largest value of 32 unsigned bits, which a signed int couldn't hold.
  EXPECT_EQ(monkey.options.monkey, 4294967295u);
}

TEST(HostOptions, TakesTheEdgesOfEveryRange) {
  // The last row's insets leave 1080 - 539.5 - 540 = 0.5 pixels of width and 1920 - 1919 = 1 of
  // height, which is still a safe area.
  const struct {
    std::vector<std::string> args;
    int64_t clock;
  } rows[] = {
      {{"--clock", "9999-12-31T23:59:59Z"}, 253402300799},
      {{"--clock", "253402300799"}, 253402300799},
      {{"--clock", "2024-02-29T00:00:00Z"}, 1709164800},
      {{"--clock", "1970-01-01T00:00:00Z", "--seed", "4294967295"}, 0},
      {{"--clock", "0", "--frames", "10000000"}, 0},
      {{"--clock", "0", "--insets", "539.5,0,540,1919"}, 0},
  };
  for (const auto& row : rows) {
    const auto r = parse(row.args);
    EXPECT_EQ(r.error, "") << row.args[1];
    // The -1 stands for a clock that wasn't set; no row expects it, so a missing clock can't
    // match.
    EXPECT_EQ(r.options.clock.value_or(-1), row.clock) << row.args[1];
  }
}

TEST(HostOptions, TakesPosixZoneTextsAndZonesOfTheDatabase) {
  // POSIX texts may carry a quoted name in angle brackets, minutes in the offset, rules by month
  // or by day of the year, and negative change times.
  for (const char* zone : {"JST-9", "UTC0", "EST5EDT,M3.2.0,M11.1.0", "<+0330>-3:30", "CET-1CEST,M3.5.0,M10.5.0/3",
                           "NZST-12NZDT-13,J60/2:00,300/-1", "Asia/Tokyo", "UTC", "America/Argentina/Buenos_Aires"}) {
    EXPECT_EQ(parse({"--tz", zone}).error, "") << zone;
  }
  // Among these are a name of two letters where POSIX asks for three, an offset of 25 hours, a
  // thirteenth month, and a good text with one character left over.
  for (const char* zone : {"", "Asia/", "/usr/share/zoneinfo/UTC", "Asia/./Tokyo", "JS-9", "JST-25",
                           "EST5EDT,M13.2.0,M11.1.0", "EST5EDT,M3.2.0,M11.1.0x"}) {
    EXPECT_NE(parse({"--tz", zone}).error, "") << zone;
  }
}

TEST(HostOptions, RejectsBadValues) {
  // Some lists are refused for the combination although each option is fine alone: --frames with
  // --seconds, --dt-jitter with --realtime, and --monkey with --script.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},
      {"--frames", "x"},
      {"--frames", "-1"},
      {"--dt", "0"},
      {"--frame-size", "10"},
      {"--frame-size", "0x5"},
      {"--clock", "yesterday"},
      {"--seed", "1.5"},
      {"--bogus"},
      {"--frames", "3", "--seconds", "1"},
      {"--dt-jitter", "0.05"},
      {"--dt-jitter", "0,0.05"},
      {"--dt-jitter", "0.05,0.01"},
      {"--dt-jitter", "0.01,1.5"},
      {"--dt-jitter", "0.01,0.05", "--realtime"},
      {"--monkey", "-1"},
      {"--monkey", "1", "--script", "s.txt"},
      {"--cut-save", "x"},
  };
  for (const auto& args : bad) {
    EXPECT_NE(parse(args).error, "") << args[0];
  }
}

TEST(HostOptions, HelpListsTheOptions) {
  const std::string usage = host::hostUsage();
  // "Log:" is no option; it checks that the usage text also has its part on the log.
  for (const char* opt : {"--assets",    "--writable",     "--frames",   "--seconds",  "--dt",          "--frame-size",
                          "--script",    "--clock",        "--tz",       "--seed",     "--quiet",       "--verbose",
                          "--help",      "--version-code", "--offline",  "--no-share", "--audio-fails", "--banner",
                          "--dt-jitter", "--monkey",       "--cut-save", "Log:"}) {
    EXPECT_NE(usage.find(opt), std::string::npos) << opt;
  }
}

}  // namespace

#include "host/HostOptions.h"

#include <gtest/gtest.h>

namespace {

host::ParseResult parse(std::vector<std::string> args) { return host::parseHostOptions(args); }

TEST(HostOptions, DefaultsRunFiveSecondsAtSixtyFrames) {
  const auto r = parse({});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.frameWidth, 1080);
  EXPECT_EQ(r.options.frameHeight, 1920);
  EXPECT_EQ(r.options.frameCount(5.0), 300);
  EXPECT_FALSE(r.options.writable.empty());
  EXPECT_EQ(r.options.assets, host::defaultAssetDir());
}

TEST(HostOptions, ParsesEveryOption) {
  const auto r = parse({"--assets", "/a", "--writable", "/w", "--seconds", "2", "--dt", "0.5", "--frame-size",
                        "640x1136", "--script", "s.txt", "--clock", "2026-12-26T04:00:00Z", "--tz", "Asia/Tokyo",
                        "--seed", "42", "--verbose"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.assets, "/a");
  EXPECT_EQ(r.options.writable, "/w");
  EXPECT_EQ(r.options.frameCount(5.0), 4);
  EXPECT_EQ(r.options.frameWidth, 640);
  EXPECT_EQ(r.options.frameHeight, 1136);
  EXPECT_EQ(r.options.script, "s.txt");
  EXPECT_EQ(*r.options.clock, 1798257600);
  EXPECT_EQ(r.options.tz, "Asia/Tokyo");
  EXPECT_EQ(*r.options.seed, 42u);
  EXPECT_EQ(r.options.verbosity, 2);
}

TEST(HostOptions, RejectsBadValues) {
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
  };
  for (const auto& args : bad) {
    EXPECT_NE(parse(args).error, "") << args[0];
  }
}

TEST(HostOptions, HelpListsTheOptions) {
  const std::string usage = host::hostUsage();
  for (const char* opt : {"--assets", "--writable", "--frames", "--seconds", "--dt", "--frame-size", "--script",
                          "--clock", "--tz", "--seed", "--quiet", "--verbose", "--help"}) {
    EXPECT_NE(usage.find(opt), std::string::npos) << opt;
  }
}

}  // namespace

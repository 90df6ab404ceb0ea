// The desktop host's picture options and the script's screenshot command.

#include "host/InputScript.h"
#include "host/PictureOptions.h"

#include <gtest/gtest.h>

namespace {

using host::PictureOptions;
using host::takePictureOptions;

// The parser removes each picture option together with its value and leaves unknown arguments
// alone, so the host can read the rest afterwards. The 90 after --frames stays with its option.
TEST(PictureOptionsTest, PictureOptionsAreTakenOutAndTheRestKeptInOrder) {
  const auto parsed =
      takePictureOptions({"--frames", "90", "--screenshot-at", "1,30,90", "--quiet", "--screenshot-every", "25",
                          "--screenshot-dir", "/tmp/p", "--real-font-metrics"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.rest, (std::vector<std::string>{"--frames", "90", "--quiet"}));
  EXPECT_EQ(parsed.options.at, (std::vector<int64_t>{1, 30, 90}));
  EXPECT_EQ(parsed.options.every, 25);
  EXPECT_EQ(parsed.options.dir, "/tmp/p");
  EXPECT_TRUE(parsed.options.realFontMetrics);
  // A frame is wanted if it is in the list or a multiple of the interval: 1, 30 and 90 come from
  // the list, 25 and 50 from every 25 frames, while 2 and 89 match neither.
  const struct {
    int64_t frame;
    bool wanted;
  } frames[] = {{1, true}, {2, false}, {25, true}, {30, true}, {50, true}, {89, false}, {90, true}};
  for (const auto& f : frames) EXPECT_EQ(parsed.options.wants(f.frame), f.wanted) << f.frame;
  EXPECT_FALSE(PictureOptions{}.wants(1)) << "no picture unless asked for";
  // The number is padded with zeros to six digits, which keeps the files in frame order when
  // sorted by name.
  EXPECT_EQ(PictureOptions::fileNameFor(90), "frame-000090.png");
}

TEST(PictureOptionsTest, BadValuesAreErrors) {
  // One bad item fails the whole option, and the message names only that item: "3,x" is refused
  // because of x. Frame 0 is refused since frames count from 1.
  const std::pair<std::vector<std::string>, const char*> rows[] = {
      {{"--screenshot-at"}, "--screenshot-at needs a value"},
      {{"--screenshot-at", "3,x"}, "--screenshot-at takes frame numbers >= 1, not 'x'"},
      {{"--screenshot-at", "0"}, "--screenshot-at takes frame numbers >= 1, not '0'"},
      {{"--screenshot-at", ""}, "--screenshot-at needs at least one frame"},
      {{"--screenshot-every", "0"}, "--screenshot-every takes a whole number of frames >= 1, not '0'"},
      {{"--screenshot-dir", ""}, "--screenshot-dir needs a folder"},
  };
  for (const auto& [args, error] : rows) EXPECT_EQ(takePictureOptions(args).error, error) << args[0];
}

TEST(PictureOptionsTest, ScriptScreenshotNamesArePlainFileNames) {
  const auto parsed = host::parseInputScript("f30 screenshot dialog\n2 screenshot title-2.png\n");
  ASSERT_EQ(parsed.error, "");
  ASSERT_EQ(parsed.script.events.size(), 2u);
  EXPECT_EQ(parsed.script.events[0].kind, host::InputEvent::Kind::Screenshot);
  // The ending .png is added only where it is absent, so title-2.png keeps its name.
  EXPECT_EQ(parsed.script.events[0].name, "dialog.png");
  EXPECT_EQ(parsed.script.events[1].name, "title-2.png");
  EXPECT_EQ(parsed.script.events[0].describe(), "screenshot dialog.png");
  // Path separators, a leading dot and a star are refused, so a script cannot place a picture
  // outside the picture folder. Only the fixed part of the message is looked for here.
  for (const char* bad : {"../up", "/abs", ".hidden", "a/b", "a*b"}) {
    const auto rejected = host::parseInputScript(std::string("1 screenshot ") + bad);
    EXPECT_NE(rejected.error.find("is not a plain file name"), std::string::npos) << bad << ": " << rejected.error;
  }
  EXPECT_EQ(host::parseInputScript("1 screenshot").error, "line 1: 'screenshot' needs more arguments");
}

}  // namespace

// The host program as people call it: every bad command line or script is refused with one line on
// stderr and exit status 2, before anything runs.

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A status of -1 stays when the fork fails or the host is ended by a signal, so a crash can't pass
// for one of the exit codes the tests expect.
struct Outcome {
  int status = -1;
  std::string err;
};

// A file that can't be opened reads as an empty string, the same as an empty one.
std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the host with `args`; its output goes to files in `dir`.
Outcome runHost(const std::vector<std::string>& args, const std::string& dir) {
  // The names are appended without a separator, so `dir` has to end in one. Calls with the same
  // `dir` use the same two files, which are truncated each time, so only the output of the last
  // run can be read afterwards.
  const std::string out = dir + "stdout", err = dir + "stderr";
  std::vector<std::string> argv{GLIMMER_HOST_PROGRAM};
  argv.insert(argv.end(), args.begin(), args.end());
  // execv wants a null-terminated array of mutable pointers. They point into the strings of
  // `argv`, which must not be changed or go away before the child has called execv. Building the
  // array ahead of the fork leaves the child with little more than system calls to make.
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit skips the exit handlers and the stdio buffers copied from the test process, which
    // would otherwise run and be flushed a second time in the child. 127 differs from the 0, 1 and
    // 2 that the tests expect.
    if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(127);
    execv(raw[0], raw.data());
    // Reached only when execv fails, since a successful one doesn't return.
    _exit(127);
  }
  Outcome result;
  int status = 0;
  // Waiting first also means that the host has written all of its stderr before the file is read.
  // The exit code is taken only from a normal exit; WEXITSTATUS has no meaning for a process ended
  // by a signal.
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  result.err = readAll(err);
  return result;
}

class HostCommandLineTest : public ::testing::Test {
 protected:
  // googletest builds a new fixture object for each test, so tests don't see each other's files,
  // while the rows within one test share the folder.
  testsupport::TempDir dir_;
};

TEST_F(HostCommandLineTest, BadCommandLinesAreRefusedWithOneLineAndStatusTwo) {
  const std::string aFile = dir_.path() + "a-file";
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before a host process looks at it.
  std::ofstream(aFile) << "not a folder";
  const std::string badStore = dir_.path() + "bad-store";
  std::filesystem::create_directories(badStore);
  // Well-formed JSON whose top level is an array, so it is the kind of value that is refused and
  // not the syntax.
  std::ofstream(badStore + "/backup-service.json") << "[1]";
  // A number beyond a double's range, which the JSON reader throws for.
  const std::string hugeStore = dir_.path() + "huge-store";
  std::filesystem::create_directories(hugeStore);
  // The largest double is about 1.8e308. The expected message is the same as for the array above:
  // a number that can't be read is also told as "not a JSON object".
  std::ofstream(hugeStore + "/backup-service.json") << R"({"serial": 1e400})";
  // Given in the backup rows so that the writable folder is usable and the refusal has to come
  // from the backup folder.
  const std::string writable = dir_.path() + "w";
  const std::string insets = "--insets takes LEFT,TOP,RIGHT,BOTTOM pixels >= 0, e.g. 0,96,0,48";
  // Starts with the closing quote, because the rows put the opening quote and the zone in front:
  // "--tz 'JST" + tz.
  const std::string tz = "' is neither a POSIX zone text nor a zone of the system's zone database";
  const std::string clockRange =
      "--clock takes a time from 1970-01-01T00:00:00Z (0) to 9999-12-31T23:59:59Z (253402300799)";
  // Many rows sit just past a limit: 4294967296 is 2^32, 2147483648 is 2^31, and 10000001 frames
  // is one too many. The insets 540 + 540 use up the whole width of 1080, and 500 + 460 the whole
  // height of 960. One second at a dt of 1e-300 would need 1e300 frames.
  const struct {
    // Must hold at least one argument, since the failure messages below read args[0] and
    // args.back().
    std::vector<std::string> args;
    // The message without the "glimmer-host: " prefix and the closing newline, which the
    // comparison adds.
    std::string error;
  } rows[] = {
      {{"--clock", "9223372036854775807"}, clockRange},
      {{"--clock", "-1"}, clockRange},
      {{"--clock", "1969-12-31T23:59:59Z"}, clockRange},
      {{"--clock", "2024-13-45T99:99:99Z"}, "--clock 2024-13-45T99:99:99Z is not a real UTC time"},
      {{"--clock", "2023-02-29T12:00:00Z"}, "--clock 2023-02-29T12:00:00Z is not a real UTC time"},
      {{"--clock", "2024-1-5T00:00:00Z"}, "--clock takes epoch seconds or YYYY-MM-DDTHH:MM:SSZ"},
      {{"--dt", "1e-300", "--seconds", "1"}, "--seconds with --dt makes more than 10000000 frames"},
      {{"--seconds", "1e30"}, "--seconds with --dt makes more than 10000000 frames"},
      {{"--dt", "1e-300"}, "--dt makes more than 10000000 frames of the default 5 seconds"},
      {{"--frames", "10000001"}, "--frames takes a whole number from 0 to 10000000"},
      {{"--frames", " 5"}, "--frames takes a whole number from 0 to 10000000"},
      {{"--insets", "nan,0,0,0"}, insets},
      {{"--insets", "0,inf,0,0"}, insets},
      {{"--insets", "0x10,0,0,0"}, insets},
      {{"--insets", "0,0,0"}, insets},
      {{"--insets", "0,0,0,0,0"}, insets},
      {{"--insets", "540,0,540,0"}, "--insets leave no safe area in the 1080x1920 frame"},
      {{"--insets", "0,500,0,460", "--frame-size", "640x960"}, "--insets leave no safe area in the 640x960 frame"},
      {{"--frame-size", "0x10"}, "--frame-size takes WxH from 1 to 16384, e.g. 1080x1920"},
      {{"--seed", "99999999999"}, "--seed takes a whole number from 0 to 4294967295"},
      {{"--seed", "4294967296"}, "--seed takes a whole number from 0 to 4294967295"},
      {{"--tz", "Not/AZone"}, "--tz 'Not/AZone" + tz},
      {{"--tz", "JST"}, "--tz 'JST" + tz},
      {{"--tz", "../../../etc/passwd"}, "--tz '../../../etc/passwd" + tz},
      {{"--tz", "EST5EDT,M3.2.0"}, "--tz 'EST5EDT,M3.2.0" + tz},
      {{"--version-code", "2147483648"}, "--version-code takes a whole number from 0 to 2147483647"},
      {{"--banner", "320x"}, "--banner takes WxH pixels from 1 to 16384, e.g. 1080x168"},
      {{"--lang", "en"}, "--lang takes ja, zhtw or zhcn"},
      {{"--density"}, "--density needs a value"},
      {{"--frames", "3", "--seconds", "1"}, "give --frames or --seconds, not both"},
      {{"--bogus"}, "unknown option '--bogus' (see --help)"},
      {{"--assets", dir_.path() + "none"}, "no asset pack at " + dir_.path() + "none (gd/rk.bin missing)"},
      {{"--writable", "/proc/self"}, "cannot write to the writable folder /proc/self"},
      {{"--writable", aFile}, "cannot use the writable folder " + aFile},
      {{"--backup-service"}, "--backup-service needs a value"},
      {{"--backup-service", ""}, "--backup-service needs a folder"},
      {{"--writable", writable, "--backup-service", "/proc/self"},
       "cannot write to the backup service folder /proc/self"},
      {{"--writable", writable, "--backup-service", aFile}, "cannot write to the backup service folder " + aFile},
      {{"--writable", writable, "--backup-service", badStore},
       "cannot use the backup service folder " + badStore + ": " + badStore +
           "/backup-service.json: not a JSON object"},
      {{"--writable", writable, "--backup-service", hugeStore},
       "cannot use the backup service folder " + hugeStore + ": " + hugeStore +
           "/backup-service.json: not a JSON object"},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after one has failed, and the streamed
  // arguments tell which row it was.
  for (const auto& row : rows) {
    const Outcome outcome = runHost(row.args, dir_.path());
    EXPECT_EQ(outcome.status, 2) << row.args[0] << " " << row.args.back();
    // The whole of stderr is compared, so a second line or an additional warning fails the row as
    // well.
    EXPECT_EQ(outcome.err, "glimmer-host: " + row.error + "\n") << row.args[0] << " " << row.args.back();
  }
}

TEST_F(HostCommandLineTest, BadScriptsAreRefusedWithTheirLineAndStatusTwo) {
  const std::string script = dir_.path() + "input.script";
  const struct {
    const char* text;
    // Options the row needs on top of the common ones. The 1e300 step runs with "--clock 0";
    // without a fixed clock it would be refused for that reason before its size mattered.
    std::vector<std::string> args;
    std::string error;
  } rows[] = {
      {"1 tap 1 2\n2 clock-step 900\n", {}, "line 2: clock-step needs a fixed clock (--clock)"},
      {"1 clock-step 1e300\n", {"--clock", "0"}, "line 1: clock step '1e300' is not seconds within +-253402300799"},
      {"1e30 tap 1 2\n", {}, "the last event lies more than 10000000 frames ahead"},
      {"f10000001 key 6\n", {}, "the last event lies more than 10000000 frames ahead"},
      {"0x10 tap 1 2\n", {}, "line 1: time '0x10' is not seconds >= 0 or a frame number like f90"},
      {"1 tap inf 2\n", {}, "line 1: coordinate 'inf' is not a number"},
      {"1 tap 1 2\n2 jump\n", {}, "line 2: unknown command 'jump'"},
      {"1 tap 1 2\n2 clock-set 0\n", {}, "line 2: clock-set needs a fixed clock (--clock)"},
      {"1 expect-state gold 1\n",
       {},
       "line 1: unknown game state 'gold' (dr-points, rank, molds, queue, harvests, new, language, volumes, flag)"},
      {"1 http backup 200\n", {}, "line 1: unknown server 'backup' (declare it with http-server)"},
      {"1 tap 1 2\n\n3 swipe 1 2 3 x\n", {}, "line 3: coordinate 'x' is not a number"},
  };
  for (const auto& row : rows) {
    // Opening the stream truncates the script left by the row before, and the end of the statement
    // closes it before the host starts.
    std::ofstream(script) << row.text;
    std::vector<std::string> args{"--script", script, "--writable", dir_.path() + "w"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const Outcome outcome = runHost(args, dir_.path());
    EXPECT_EQ(outcome.status, 2) << row.text;
    // Script errors name the script's path between the program's prefix and the message.
    EXPECT_EQ(outcome.err, "glimmer-host: " + script + ": " + row.error + "\n") << row.text;
  }
}

TEST_F(HostCommandLineTest, TheBackupServiceIsLoggedByItsNameAndFolderNeverByItsPort) {
  const std::string service = dir_.path() + "service";
  const Outcome outcome = runHost(
      {"--frames", "2", "--clock", "0", "--writable", dir_.path() + "w", "--backup-service", service}, dir_.path());
  // A run that failed has no log worth searching, so the test stops here and shows what the host
  // wrote to stderr.
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // runHost returns only stderr; its stdout is still in the folder because no other run has
  // followed.
  const std::string out = readAll(dir_.path() + "stdout");
  EXPECT_NE(out.find("] config backup-service loopback, kept in " + service + "\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("127.0.0.1"), std::string::npos) << "no address and no port: they change from run to run";
  EXPECT_TRUE(std::filesystem::is_directory(service)) << "created when missing";
}

TEST_F(HostCommandLineTest, AFailedCheckEndsTheRunWithItsFileAndLineAndStatusOne) {
  const std::string script = dir_.path() + "checks.script";
  std::ofstream(script)
      << "# the launch screen shows first\nf2 expect-scene LaunchScreen\nf3 expect-dialog Window_big\n";
  const Outcome outcome = runHost({"--script", script, "--writable", dir_.path() + "w", "--quiet"}, dir_.path());
  // Status 1 is a run that started and then failed a check, as opposed to the 2 of a refused
  // command line or script.
  EXPECT_EQ(outcome.status, 1);
  // The engine's and the sanitizer's own lines may surround the host's.
  std::istringstream lines(outcome.err);
  std::vector<std::string> told;
  for (std::string line; std::getline(lines, line);) {
    // rfind with position 0 can match only at the start, so this keeps the lines that begin with
    // the prefix.
    if (line.rfind("glimmer-host: ", 0) == 0) told.push_back(line);
  }
  // Comparing the whole list also proves that the failure is told exactly once.
  EXPECT_EQ(told,
            std::vector<std::string>{"glimmer-host: " + script + ":3: expect-dialog Window_big: no dialog is open"});
}

}  // namespace

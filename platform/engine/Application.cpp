/*
 * Holds the process-wide state behind the application base: the current instance, the screen
 * density and a log of recent lines. The log has its own mutex, taken for adding, copying and
 * clearing lines.
 */
#include "platform/engine/Application.h"

#include "platform/engine/Director.h"
#include "platform/engine/Scheduler.h"
#include "platform/os/Browser.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
Application* currentApplication = nullptr;

int& dpi() {
  static int value = 160;
  return value;
}

struct LogLines {
  std::mutex mutex;
  std::vector<std::string> lines;
};

LogLines& logLines() {
  // Allocated once and never freed, so a line logged while static objects are being destroyed
  // still finds a live mutex and vector.
  static LogLines* lines = new LogLines();
  return *lines;
}
}  // namespace

Application::Application() { currentApplication = this; }

Application::~Application() {
  // Timers set up with the delegate as target must not outlive it.
  Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
  // A newer application may have taken over as the instance; its pointer must then stay.
  if (currentApplication == this) currentApplication = nullptr;
}

Application* Application::getInstance() { return currentApplication; }

bool Application::openURL(const std::string& url) {
  openedURLs_.push_back(url);
  if (url.empty()) return false;
  return os::openURL(url);
}

int Device::getDPI() { return dpi(); }

void Device::setDPI(int value) {
  if (value > 0) dpi() = value;
}

void androidLog(LogPriority priority, const std::string& tag, const std::string& text) {
  // Indexed by the priority's value: WARN is 5 and picks 'W', giving "W/tag: text". Values outside
  // 2 to 6 give '?'.
  static const char kLetters[] = "??VDIWE";
  const int index = static_cast<int>(priority);
  const char letter = index >= 2 && index <= 6 ? kLetters[index] : '?';
  const std::string line = std::string(1, letter) + "/" + tag + ": " + text;
  std::fprintf(stderr, "%s\n", line.c_str());
  LogLines& log = logLines();
  std::lock_guard<std::mutex> lock(log.mutex);
  if (log.lines.size() >= 1000) log.lines.erase(log.lines.begin());
  log.lines.push_back(line);
}

std::vector<std::string> getAndroidLogLines() {
  LogLines& log = logLines();
  std::lock_guard<std::mutex> lock(log.mutex);
  return log.lines;
}

void clearAndroidLogLines() {
  LogLines& log = logLines();
  std::lock_guard<std::mutex> lock(log.mutex);
  log.lines.clear();
}

}  // namespace engine

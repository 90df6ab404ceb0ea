#pragma once
// The application base: the engine calls its delegate at launch, on entering the background and before
// returning to the foreground. One instance at a time; the newest constructed is the instance.
// Destroying a delegate unschedules the keyed callbacks that have it as target.

#include <string>
#include <vector>

namespace engine {

class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Null when none exists.
  static Application* getInstance();

  // Before the GL view is created: set the context attributes (GLView::setGLContextAttrs).
  virtual void initGLContextAttrs() {}
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  // Hands the address to the system browser (os::openURL, whose handler is the seam). Every call is
  // recorded. False for an empty address or when the browser refuses.
  bool openURL(const std::string& url);
  const std::vector<std::string>& getOpenedURLs() const { return openedURLs_; }
  void clearOpenedURLs() { openedURLs_.clear(); }

 private:
  std::vector<std::string> openedURLs_;
};

// Screen density in dots per inch; the host sets it (default 160).
class Device {
 public:
  static int getDPI();
  static void setDPI(int dpi);
};

enum class LogPriority { VERBOSE = 2, DEBUG = 3, INFO = 4, WARN = 5, ERROR = 6 };

// The Android log stand-in: "<letter>/<tag>: <text>" on stderr, also kept (last 1000 lines) for tests.
void androidLog(LogPriority priority, const std::string& tag, const std::string& text);
std::vector<std::string> getAndroidLogLines();
void clearAndroidLogLines();

}  // namespace engine

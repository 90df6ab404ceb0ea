#pragma once
// Copying a test's standard output while it still reaches the terminal.

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>

namespace testsupport {

// Passes what the process prints on stdout through to it as it comes (so nothing is lost if a test
// dies) and keeps a copy to search.
class StdoutTee {
 public:
  StdoutTee() = default;
  StdoutTee(const StdoutTee&) = delete;
  StdoutTee& operator=(const StdoutTee&) = delete;
  ~StdoutTee() { stop(); }

  void start() {
    int fds[2];
    std::fflush(stdout);
    if (::pipe(fds) != 0) return;
    saved_ = ::dup(STDOUT_FILENO);
    if (saved_ < 0 || ::dup2(fds[1], STDOUT_FILENO) < 0) {
      ::close(fds[0]);
      ::close(fds[1]);
      if (saved_ >= 0) ::close(saved_);
      saved_ = -1;
      return;
    }
    ::close(fds[1]);
    reader_ = std::thread([this, in = fds[0]] {
      char buf[4096];
      for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text_.append(buf, static_cast<size_t>(n));
        for (ssize_t done = 0; done < n;) {
          const ssize_t w = ::write(saved_, buf + done, static_cast<size_t>(n - done));
          if (w <= 0) break;
          done += w;
        }
      }
      ::close(in);
    });
  }

  // Restores stdout and gives everything printed since start().
  std::string stop() {
    if (saved_ < 0) return {};
    std::fflush(stdout);
    ::dup2(saved_, STDOUT_FILENO);  // drops the pipe's last writer: the reader sees the end
    reader_.join();
    ::close(saved_);
    saved_ = -1;
    return std::move(text_);
  }

 private:
  int saved_ = -1;
  std::thread reader_;
  std::string text_;  // the reader's until stop() has joined it
};

}  // namespace testsupport

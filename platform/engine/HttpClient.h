#pragma once
// HTTP over libcurl. Transfers run on one worker thread of the client (many at once); every request's
// callback runs exactly once, on the main thread, whatever happens: an answer of any status, or the
// no-answer status (0 by default) when the host is unknown, the connection is refused or reset, a
// time-out runs out, the body passes the cap, or the address is not http:// or https:// (refused at
// once, delivered like any answer). https verifies the peer's certificate and host name. No cookies,
// no redirects followed, no retries.
// Answers reach the main thread through the director's scheduler (performFunctionInMainThread), so they
// run in a frame's main-thread queue step; tests may install another poster. Every member is safe to call
// from any thread.

#include "platform/engine/HttpRequest.h"
#include "platform/engine/HttpResponse.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class HttpClient {
 public:
  using Poster = std::function<void(std::function<void()>)>;

  static HttpClient* getInstance();

  // Starts the request; the client keeps its own reference until the callback has run.
  void send(HttpRequest* request);

  // Seconds allowed to connect, and then to send the request and receive the whole answer. They apply
  // to requests sent afterwards and stay until changed. Defaults 30 and 60.
  void setTimeoutForConnect(int seconds);
  int getTimeoutForConnect() const;
  void setTimeoutForRead(int seconds);
  int getTimeoutForRead() const;

  // Largest answer body accepted; a larger one fails the request (no answer). Default 32 MiB.
  void setResponseBodyLimit(size_t bytes);
  size_t getResponseBodyLimit() const;
  static constexpr size_t kDefaultResponseBodyLimit = size_t{32} << 20;

  // Status reported when there was no answer: 0 by default, or -1.
  void setNoAnswerStatus(long status);

  // How callbacks reach the main thread; an empty poster restores the director's scheduler.
  void setMainThreadPoster(Poster poster);

  // Requests sent and not yet handed to the poster: once it is 0, every answer so far is queued.
  size_t getInFlightCount() const;

  // Test double: while a script is set, requests whose address starts with a prefix get its canned
  // answer (after the given number of main-thread queue runs, i.e. frames) and never reach the
  // network; other requests get no answer. The first matching prefix wins; an answer given once is
  // used up by the request it answers.
  struct ScriptedAnswer {
    std::string urlPrefix;
    long status = 200;
    std::vector<uint8_t> body;
    int delayFrames = 0;
    bool once = false;
    bool dropped = false;  // the connection drops: the no-answer status, after the delay
  };
  void setScriptedAnswers(std::vector<ScriptedAnswer> answers);
  // Appends one answer to the script (starting one when none is set).
  void addScriptedAnswer(ScriptedAnswer answer);
  void clearScriptedAnswers();
  // Addresses starting with one of these reach the network even while a script is set (a loopback
  // peer the host runs), unless the first scripted answer that matches has a prefix at least as long
  // as theirs. Empty by default.
  void setNetworkPrefixes(std::vector<std::string> prefixes);

  // Ordered log of sent requests and of deliveries, for tests.
  struct LoggedRequest {
    std::string method;  // "GET" or "POST"
    std::string url;
    std::vector<std::string> headers;
    std::vector<uint8_t> body;  // empty unless body logging is on
  };
  // POST bodies can carry credentials, so they are kept only when a test asks for them. Default off.
  void setBodyLogging(bool on) { bodyLogging_.store(on, std::memory_order_relaxed); }
  struct LoggedDelivery {
    std::string url;
    long status;
  };
  std::vector<LoggedRequest> getRequestLog() const;
  std::vector<LoggedDelivery> getDeliveryLog() const;
  void clearLogs();

 private:
  class Worker;

  HttpClient();
  ~HttpClient();  // never runs: the client lives as long as the process

  // Sends the finished answer to the main thread; the response owns its request reference.
  void deliver(std::unique_ptr<HttpResponse> response, int delayFrames = 0);
  void postDelivery(std::shared_ptr<HttpResponse> response, int delayFrames);
  void post(std::function<void()> fn);
  void runDelivery(const std::shared_ptr<HttpResponse>& response);
  void failNow(HttpRequest* request, const std::string& error);
  long noAnswerStatus() const { return noAnswerStatus_.load(std::memory_order_relaxed); }
  friend class Worker;

  std::atomic<int> connectTimeout_{30};
  std::atomic<int> readTimeout_{60};
  std::atomic<size_t> bodyLimit_{kDefaultResponseBodyLimit};
  std::atomic<long> noAnswerStatus_{0};
  std::atomic<size_t> inFlight_{0};
  std::atomic<bool> bodyLogging_{false};

  mutable std::mutex mutex_;  // guards everything below
  Poster poster_;
  bool scripted_ = false;
  std::vector<ScriptedAnswer> script_;
  std::vector<std::string> networkPrefixes_;
  std::vector<LoggedRequest> requestLog_;
  std::vector<LoggedDelivery> deliveryLog_;
  std::unique_ptr<Worker> worker_;
};

}  // namespace engine

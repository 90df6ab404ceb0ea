/*
 * Runs the engine's HTTP client against peers on the loopback address: a cpp-httplib server for
 * well-formed answers and a bare socket for broken ones. The fixture points the client's poster at
 * a queue, so a test sends, runs that queue on its own thread and then checks what the callback
 * copied out. The client is a singleton whose settings outlive a test, so the fixture resets
 * limits, scripted answers and logs beforehand and waits for requests in flight afterwards. The
 * last test takes the poster away and lets the engine's Director run the answer instead.
 */
#include "platform/engine/Director.h"
#include "platform/engine/HttpClient.h"
#include "platform/engine/Scheduler.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

// Stands in for the engine's run-on-main-thread queue: workers post, the test thread runs.
class MainQueue {
 public:
  // May be called from any thread. It takes the same mutex as the two runners below, so a function
  // is either in the batch being taken or waits for the next one.
  void post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(fn));
    cv_.notify_all();
  }
  // Runs what is queued, one batch per "frame", until `done` holds or the deadline passes.
  bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = 60s) {
    // One deadline covers the whole pump. New posts do not extend it.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      std::deque<std::function<void()>> batch;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // When the deadline passes with nothing queued, `done` is asked one last time and its
        // answer becomes the result.
        if (!cv_.wait_until(lock, deadline, [&] { return !queue_.empty(); })) return done();
        // Taking the batch out under the lock lets the functions run with the mutex free. One of
        // them may then post again without deadlocking on this non-recursive mutex, and what it
        // posts waits for the next batch.
        batch.swap(queue_);
      }
      for (auto& fn : batch) fn();
    }
    return true;
  }
  // One frame's run of the queue; returns how many functions ran.
  size_t runOnce() {
    // A function posted while the batch runs stays queued for the next call. The scripted-answers
    // test relies on this to count frames one by one.
    std::deque<std::function<void()>> batch;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      batch.swap(queue_);
    }
    for (auto& fn : batch) fn();
    return batch.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> queue_;
};

// cpp-httplib (plain, or TLS when given an SSLServer) on an ephemeral 127.0.0.1 port.
class LoopbackServer {
 public:
  explicit LoopbackServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>(),
                          std::string scheme = "http")
      : server_(std::move(server)), scheme_(std::move(scheme)) {
    // One request per connection, so an idle kept-alive connection does not hold up the join in
    // the destructor.
    server_->set_keep_alive_max_count(1);
    // The port is known from here on, so url() gives the right address even before start().
    port_ = server_->bind_to_any_port("127.0.0.1");
  }
  ~LoopbackServer() {
    // stop() ends the accept loop, and the join then waits for the thread, which uses this object.
    // A server that was never started has no thread to join.
    server_->stop();
    if (thread_.joinable()) thread_.join();
  }
  httplib::Server& server() { return *server_; }
  void start() {
    // Already listening since bind_to_any_port: early connections wait in the backlog.
    thread_ = std::thread([this] {
      server_->listen_after_bind();
      // Also reached when listening fails at once. Without this flag, start() would wait forever
      // for is_running().
      ended_ = true;
    });
    // A stop() before the loop runs would be missed and the join would wait forever.
    while (!server_->is_running() && !ended_) std::this_thread::yield();
  }
  std::string url(const std::string& path) const { return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::string scheme_;
  int port_ = 0;
  std::atomic<bool> ended_{false};
  std::thread thread_;
};

// A bare listening socket that closes every connection at once, holds it without a word, or reads the
// request and starts a 200 answer whose body it cuts off.
class RawServer {
 public:
  enum class Mode { CloseAtOnce, Silent, CutOff };
  explicit RawServer(Mode mode) : mode_(mode) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so bind() picks a free one and getsockname() below reads back which.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), len);
    ::listen(listener_, 16);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, because run() uses the listening socket at once.
    thread_ = std::thread([this] { run(); });
  }
  // On Linux, shutting the listener down wakes a blocked accept() with an error, and that is how
  // run() ends. The descriptor is closed only after the join, so accept() cannot meet a reused
  // number. held_ needs no lock here, as its one writer has finished.
  ~RawServer() {
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
    for (int fd : held_) ::close(fd);
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int accepted() const { return accepted_; }

 private:
  void run() {
    for (;;) {
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      // Counted before the connection is dealt with, so a client that has seen the close or the
      // cut-off answer finds itself already counted.
      ++accepted_;
      if (mode_ == Mode::CloseAtOnce) {
        ::close(fd);
      } else if (mode_ == Mode::CutOff) {
        cutOff(fd);
      } else {
        // Kept open on purpose: a closed descriptor would show the client an end of stream instead
        // of silence.
        held_.push_back(fd);
      }
    }
  }
  static void cutOff(int fd) {
    std::string request;
    char buf[1024];
    // The blank line that ends the headers can be split across two reads, so the search covers the
    // text gathered so far. Reading the request first also matters for the close: closing a socket
    // with unread data can reset the connection and lose the answer on its way.
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    // The header promises 1000 bytes and exactly 10 follow, so the client gets a valid 200 status
    // and then a body that ends 990 bytes short.
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nonly ten b";
    ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);  // a client already gone sees the cut-off too
    ::close(fd);
  }

  Mode mode_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<int> accepted_{0};
  std::vector<int> held_;
  std::thread thread_;
};

// A port nothing listens on.
int unusedPort() {
  // The socket is bound to get a port number but never listens, so a connect to the returned port
  // is refused.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// What the callback in send() copies out of a response. The request carries a plain pointer to it,
// so it has to stay at the same address until the answer is delivered.
struct Answer {
  int calls = 0;
  // A start value that no test expects, so an answer that never came cannot pass for the no-answer
  // codes 0 or -1.
  long code = -100;
  bool succeed = false;
  std::vector<uint8_t> body;
  std::string error;
  void* userData = nullptr;
  std::thread::id thread;
};

// Values 0 to 255 in order. The zero byte would expose handling as a C string, and those above 127
// a text conversion.
std::vector<uint8_t> everyByte() {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<uint8_t>(i));
  return bytes;
}

// Requests may finish on worker threads, but callbacks run when the test thread pumps queue_. That
// is why the tests read their Answer objects without a lock.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client()->setMainThreadPoster([this](std::function<void()> fn) { queue_.post(std::move(fn)); });
    // Several tests lower these limits, and the singleton would carry the low values into the next
    // test.
    client()->setTimeoutForConnect(30);
    client()->setTimeoutForRead(60);
    client()->setResponseBodyLimit(HttpClient::kDefaultResponseBodyLimit);
    client()->clearScriptedAnswers();
    client()->clearLogs();
  }
  // The poster captures this fixture, so it is taken away only once nothing is in flight. The
  // count reaches zero when answers have been queued, not when they have run, hence the extra
  // frame before the poster goes.
  void TearDown() override {
    queue_.pumpUntil([] { return client()->getInFlightCount() == 0; });
    queue_.runOnce();
    client()->setMainThreadPoster(nullptr);
  }
  static HttpClient* client() { return HttpClient::getInstance(); }

  // Sends and releases the sender's reference at once, as the game does.
  void send(const std::string& url, Answer& answer, HttpRequest::Type type = HttpRequest::Type::GET,
            const std::vector<uint8_t>& body = {}, const std::vector<std::string>& headers = {}) {
    // The new request belongs to this function until release() below. After that it lives by the
    // reference the client holds while the request is pending.
    auto* request = new HttpRequest();
    request->setUrl(url);
    request->setRequestType(type);
    request->setRequestData(body.data(), body.size());
    request->setHeaders(headers);
    request->setUserData(&answer);
    request->setResponseCallback([](HttpClient*, HttpResponse* response) {
      auto* a = static_cast<Answer*>(response->getUserData());
      // Counted rather than flagged, so a second delivery shows up as 2.
      ++a->calls;
      a->code = response->getResponseCode();
      a->succeed = response->isSucceed();
      a->body = response->getResponseData();
      a->error = response->getErrorBuffer();
      a->userData = response->getUserData();
      a->thread = std::this_thread::get_id();
    });
    client()->send(request);
    request->release();
  }
  bool waitFor(const Answer& answer) {
    // Other answers that arrive meanwhile are delivered too, so tests can send several requests
    // and wait for them in any order.
    return queue_.pumpUntil([&] { return answer.calls > 0; });
  }

  MainQueue queue_;
};

TEST_F(HttpClientTest, GetDeliversABinaryBodyOnTheMainThreadOnce) {
  LoopbackServer server;
  std::string seenHeader;
  server.server().Get("/bin", [&](const httplib::Request& req, httplib::Response& res) {
    // Written on a server thread. The test reads it after the answer has arrived, when the handler
    // is done.
    seenHeader = req.get_header_value("X-Probe");
    const auto bytes = everyByte();
    res.set_content(std::string(bytes.begin(), bytes.end()), "application/octet-stream");
  });
  server.start();

  Answer answer;
  send(server.url("/bin"), answer, HttpRequest::Type::GET, {}, {"X-Probe: 42"});
  ASSERT_TRUE(waitFor(answer));
  EXPECT_EQ(answer.code, 200);
  EXPECT_TRUE(answer.succeed);
  EXPECT_EQ(answer.body, everyByte());
  EXPECT_EQ(answer.userData, &answer);
  EXPECT_EQ(answer.thread, std::this_thread::get_id());
  EXPECT_EQ(seenHeader, "42");
  // One more frame gives a duplicate delivery the chance to raise the count to 2.
  queue_.runOnce();
  EXPECT_EQ(answer.calls, 1);

  // SetUp cleared both logs, so the exact sizes below belong to this one request.
  const auto log = client()->getRequestLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].method, "GET");
  EXPECT_EQ(log[0].headers, std::vector<std::string>{"X-Probe: 42"});
  ASSERT_EQ(client()->getDeliveryLog().size(), 1u);
  EXPECT_EQ(client()->getDeliveryLog()[0].status, 200);
}

TEST_F(HttpClientTest, PostSendsBinaryBodiesWithTheCallersHeadersOnly) {
  LoopbackServer server;
  std::mutex m;
  std::vector<std::pair<std::string, std::string>> seen;  // content type, body
  server.server().Post("/up", [&](const httplib::Request& req, httplib::Response& res) {
    // cpp-httplib runs handlers on its own worker threads, so the shared vector is guarded.
    std::lock_guard<std::mutex> lock(m);
    seen.emplace_back(req.get_header_value("Content-Type"), req.body);
    res.status = 204;
  });
  server.start();

  const std::string contentType = "Content-Type: application/x-probe";
  std::vector<uint8_t> big(3 << 20);
  // The pattern repeats after 256 bytes and wraps on the way: index 36 gives 252, and index 37
  // gives 259, stored as 3. A lost or shifted piece of the 3 MiB would break the comparison.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
  Answer binary, plain, empty;
  send(server.url("/up"), binary, HttpRequest::Type::POST, big, {contentType});
  // Each answer is awaited before the next send, which fixes the order of `seen` and of the
  // request log that the indexes below rely on.
  ASSERT_TRUE(waitFor(binary));
  client()->setBodyLogging(true);
  // Sent without headers, so the content type that arrives is one the client chose itself.
  send(server.url("/up"), plain, HttpRequest::Type::POST, {'{', '}'});
  ASSERT_TRUE(waitFor(plain));
  client()->setBodyLogging(false);
  send(server.url("/up"), empty, HttpRequest::Type::POST);
  ASSERT_TRUE(waitFor(empty));

  // Bodies may carry credentials: the log keeps one only while a test asks for it.
  const auto log = client()->getRequestLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_TRUE(log[0].body.empty());
  EXPECT_EQ(log[1].body, (std::vector<uint8_t>{'{', '}'}));

  EXPECT_EQ(binary.code, 204);
  EXPECT_TRUE(binary.succeed);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].first, "application/x-probe");
  EXPECT_EQ(seen[0].second, std::string(big.begin(), big.end()));
  EXPECT_EQ(seen[1].second, "{}");
  EXPECT_FALSE(seen[1].first.empty());  // the client's default content type
  EXPECT_EQ(seen[2].second, "");
}

// An HTTP error still counts as an answer: its code and body are delivered, and only the success
// flag is false.
TEST_F(HttpClientTest, ErrorStatusesAreAnswersWithTheirBodies) {
  LoopbackServer server;
  server.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("not here", "text/plain");
  });
  // Nothing serves the target path, so a client that followed the redirect would report 404
  // instead of 302.
  server.server().Get("/redirect",
                      [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/elsewhere"); });
  server.start();
  Answer missing, redirect;
  send(server.url("/missing"), missing);
  send(server.url("/redirect"), redirect);
  ASSERT_TRUE(waitFor(missing));
  ASSERT_TRUE(waitFor(redirect));
  EXPECT_EQ(missing.code, 404);
  EXPECT_FALSE(missing.succeed);
  EXPECT_EQ(std::string(missing.body.begin(), missing.body.end()), "not here");
  EXPECT_EQ(redirect.code, 302);  // not followed
}

// Five ways to end without a complete answer, which must look alike to the caller: status 0, no
// success, an empty body and an error text. The cut-off case is the sharpest, as a 200 status and
// ten body bytes did arrive and must not be shown.
TEST_F(HttpClientTest, NoAnswerGivesStatusZeroOnce) {
  RawServer closing(RawServer::Mode::CloseAtOnce);
  RawServer cutting(RawServer::Mode::CutOff);
  client()->setTimeoutForConnect(5);
  client()->setTimeoutForRead(5);
  struct Case {
    const char* what;
    std::string url;
  };
  // The last two never reach a peer: names under `.invalid` are reserved and do not resolve, and
  // the last address opens a bracket that it never closes.
  const Case cases[] = {
      {"connection closed without a word", closing.url("/x")},
      {"200 answer cut off in its body", cutting.url("/x")},
      {"connection refused", "http://127.0.0.1:" + std::to_string(unusedPort()) + "/x"},
      {"unknown host", "http://host.invalid/x"},
      {"malformed address", "http://[::1/x"},
  };
  // Sized in advance, because send() keeps the address of each element and a growing vector would
  // move them.
  std::vector<Answer> answers(std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) send(cases[i].url, answers[i]);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    ASSERT_TRUE(waitFor(answers[i]));
    EXPECT_EQ(answers[i].code, 0);
    EXPECT_FALSE(answers[i].succeed);
    EXPECT_TRUE(answers[i].body.empty());
    EXPECT_FALSE(answers[i].error.empty());
  }
  // Shows that these two failures came from the peers themselves and not from an error before
  // connecting.
  EXPECT_GE(closing.accepted(), 1);
  EXPECT_GE(cutting.accepted(), 1);
  queue_.runOnce();
  for (const auto& a : answers) EXPECT_EQ(a.calls, 1);
}

// The TCP connection succeeds, so it is the wait for an answer that runs out, and the error text
// has to say so.
TEST_F(HttpClientTest, SilentServerTimesOut) {
  RawServer silent(RawServer::Mode::Silent);
  client()->setTimeoutForConnect(1);
  client()->setTimeoutForRead(1);
  EXPECT_EQ(client()->getTimeoutForConnect(), 1);
  EXPECT_EQ(client()->getTimeoutForRead(), 1);
  Answer answer;
  send(silent.url("/never"), answer);
  ASSERT_TRUE(waitFor(answer));
  EXPECT_EQ(answer.code, 0);
  EXPECT_NE(answer.error.find("timed out"), std::string::npos) << answer.error;
}

// The peer accepts the TCP connection but never answers the first TLS message.
TEST_F(HttpClientTest, AnUnansweredTlsHelloFailsAtTheConnectLimit) {
  RawServer silent(RawServer::Mode::Silent);
  client()->setTimeoutForConnect(1);
  client()->setTimeoutForRead(10);
  std::string url = silent.url("/hello");
  url.replace(0, 4, "https");
  Answer answer;
  // Taken before the send, so the measured time covers the whole request.
  const auto sent = std::chrono::steady_clock::now();
  send(url, answer);
  ASSERT_TRUE(waitFor(answer));
  const auto took = std::chrono::steady_clock::now() - sent;
  EXPECT_EQ(answer.code, 0);
  EXPECT_GE(silent.accepted(), 1);
  // The handshake belongs to connecting: the 1 s limit ends it, not the 11 s total.
  EXPECT_GT(took, 500ms);
  EXPECT_LT(took, 3s);
}

TEST_F(HttpClientTest, NoAnswerStatusCanBeMinusOne) {
  client()->setNoAnswerStatus(-1);
  Answer answer;
  send("http://127.0.0.1:" + std::to_string(unusedPort()) + "/x", answer);
  ASSERT_TRUE(waitFor(answer));
  // SetUp does not reset this value, so it is put back here. That has to come after the wait,
  // while the code is checked on the copy in `answer`.
  client()->setNoAnswerStatus(0);
  EXPECT_EQ(answer.code, -1);
}

// The cap is inclusive: 1,048,576 bytes are delivered, and one byte more turns the whole answer
// into a failure with no partial body.
TEST_F(HttpClientTest, BodiesOverTheCapFailInsteadOfFillingMemory) {
  constexpr size_t kLimit = 1 << 20;
  LoopbackServer server;
  server.server().Get("/exact", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(kLimit, 'a'), "application/octet-stream");
  });
  server.server().Get("/sized", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(kLimit + 1, 'b'), "application/octet-stream");
  });
  server.server().Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
    // No length announced: the cap must hold while the body streams in.
    res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
      // The offset counts the bytes written so far. At 64 KiB a chunk, 16 chunks reach the cap
      // exactly and the 17th goes over it. The provider would go on to 64 chunks, so a client that
      // ignored the cap would receive 4 MiB.
      if (offset >= 4 * kLimit) {
        sink.done();
        return true;
      }
      const std::string chunk(64 * 1024, 'c');
      // write() fails once the client has hung up, and passing that result on ends the stream
      // early.
      return sink.write(chunk.data(), chunk.size());
    });
  });
  server.start();
  client()->setResponseBodyLimit(kLimit);
  Answer exact, sized, chunked;
  send(server.url("/exact"), exact);
  send(server.url("/sized"), sized);
  send(server.url("/chunked"), chunked);
  for (Answer* a : {&exact, &sized, &chunked}) ASSERT_TRUE(waitFor(*a));
  EXPECT_EQ(exact.code, 200);
  EXPECT_EQ(exact.body.size(), kLimit);
  for (Answer* a : {&sized, &chunked}) {
    EXPECT_EQ(a->code, 0);
    EXPECT_FALSE(a->succeed);
    EXPECT_TRUE(a->body.empty());
    EXPECT_NE(a->error.find("larger than"), std::string::npos) << a->error;
  }
}

TEST_F(HttpClientTest, OnlyWebAddressesAreAcceptedAndRefusalsArriveOnTheMainThread) {
  LoopbackServer server;
  server.server().Get("/ok",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  server.start();
  const std::string refused[] = {"ftp://127.0.0.1/x", "file:///etc/passwd", "javascript:alert(1)", "",
                                 "127.0.0.1/x",       "gopher://127.0.0.1/"};
  std::vector<Answer> answers(std::size(refused));
  for (size_t i = 0; i < std::size(refused); ++i) send(refused[i], answers[i]);
  for (const auto& a : answers) EXPECT_EQ(a.calls, 0);  // never inside send()
  // A single frame is enough without waiting, as refusals are queued during send() and involve no
  // worker.
  queue_.runOnce();
  for (size_t i = 0; i < std::size(refused); ++i) {
    SCOPED_TRACE(refused[i]);
    EXPECT_EQ(answers[i].calls, 1);
    EXPECT_EQ(answers[i].code, 0);
    EXPECT_EQ(answers[i].thread, std::this_thread::get_id());
  }
  std::string upper = server.url("/ok");
  upper.replace(0, 4, "HTTP");
  Answer ok;
  send(upper, ok);
  ASSERT_TRUE(waitFor(ok));
  EXPECT_EQ(ok.code, 200);
}

TEST_F(HttpClientTest, HundredConcurrentRequestsFromManyThreadsAreEachDeliveredOnce) {
  LoopbackServer server;
  server.server().Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.get_param_value("i"), "text/plain");
  });
  server.start();
  constexpr int kCount = 100;
  std::vector<Answer> answers(kCount);
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t) {
    senders.emplace_back([&, t] {
      // Each thread takes every fourth index, thread 1 for example 1, 5, 9 up to 97. No two
      // threads touch the same Answer, and the vector keeps its size while they run.
      for (int i = t; i < kCount; i += 4) send(server.url("/echo?i=" + std::to_string(i)), answers[i]);
    });
  }
  for (auto& s : senders) s.join();
  // Sums deliveries, not requests, so duplicates can reach 100 too early. The drain below and the
  // check of each single count settle that.
  auto delivered = [&] {
    int n = 0;
    for (const auto& a : answers) n += a.calls;
    return n;
  };
  ASSERT_TRUE(queue_.pumpUntil([&] { return delivered() >= kCount; }));
  queue_.pumpUntil([] { return client()->getInFlightCount() == 0; });
  queue_.runOnce();
  for (int i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(answers[i].calls, 1);
    EXPECT_EQ(answers[i].code, 200);
    // Each request asked for its own index, so an answer handed to the wrong request shows up
    // here.
    EXPECT_EQ(std::string(answers[i].body.begin(), answers[i].body.end()), std::to_string(i));
  }
  EXPECT_EQ(client()->getDeliveryLog().size(), static_cast<size_t>(kCount));
}

// A reference-counted target as the engine's objects are.
struct CountedTarget {
  // The first reference is the creator's.
  unsigned references = 1;
  std::vector<std::thread::id> releasedOn;
  int answers = 0;
  void retain() { ++references; }
  // Unlike a real counted object it does not delete itself at zero. The test keeps it on the stack
  // and can still inspect it afterwards.
  void release() {
    --references;
    releasedOn.push_back(std::this_thread::get_id());
  }
  void onAnswer(HttpClient*, HttpResponse*) { ++answers; }
};

TEST_F(HttpClientTest, PendingRequestKeepsItsTargetAliveUntilDeliveryOnTheMainThread) {
  LoopbackServer server;
  server.server().Get("/t",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("t", "text/plain"); });
  server.start();
  CountedTarget target;
  auto* request = new HttpRequest();
  request->setUrl(server.url("/t"));
  request->setResponseCallback(&target, &CountedTarget::onAnswer);
  // Setting the callback takes the second reference at once, before the request is sent.
  EXPECT_EQ(target.references, 2u);
  client()->send(request);
  request->release();
  ASSERT_TRUE(queue_.pumpUntil([&] { return target.answers > 0; }));
  // Back to the creator's reference alone. One entry in releasedOn means it was dropped once, and
  // its thread id shows that this happened on the test thread and not on a worker.
  EXPECT_EQ(target.references, 1u);
  ASSERT_EQ(target.releasedOn.size(), 1u);
  EXPECT_EQ(target.releasedOn[0], std::this_thread::get_id());
}

TEST_F(HttpClientTest, ScriptedAnswersArriveAfterTheirFramesWithoutTheNetworkUntilCleared) {
  const std::string prefix = "https://storage.test/mrvqz-info/hollow/hollow_and_ja.txt?ignoreCache=";
  // The first address fits both prefixes, and the entry that must answer it is listed first and is
  // also the longer one. Its final 2 is a delay: the answer passes over two frames and arrives in
  // the third.
  client()->setScriptedAnswers({{prefix, 200, {'k', ',', 'u'}, 2}, {"https://storage.test/", 404, {}, 0}});
  Answer info, other, unscripted;
  send(prefix + "123", info);
  send("https://storage.test/other", other);
  send("https://elsewhere.test/", unscripted);
  // All three requests have a function in this frame. The delayed one runs as well but does not
  // deliver yet, so the count is 3 while info.calls stays 0.
  EXPECT_EQ(queue_.runOnce(), 3u);  // frame 1
  EXPECT_EQ(other.code, 404);
  EXPECT_EQ(unscripted.calls, 1);
  EXPECT_EQ(unscripted.code, 0);
  EXPECT_EQ(info.calls, 0);
  queue_.runOnce();  // frame 2
  EXPECT_EQ(info.calls, 0);
  queue_.runOnce();  // frame 3
  EXPECT_EQ(info.calls, 1);
  EXPECT_EQ(info.code, 200);
  EXPECT_EQ(std::string(info.body.begin(), info.body.end()), "k,u");

  client()->clearScriptedAnswers();
  LoopbackServer server;
  server.server().Get("/real", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  server.start();
  Answer real;
  send(server.url("/real"), real);
  ASSERT_TRUE(waitFor(real));
  EXPECT_EQ(real.code, 204);  // cleared: back on the network
}

TEST_F(HttpClientTest, WhileScriptedOnlyNetworkPrefixesReachTheNetworkAndAMatchingAnswerStillWins) {
  LoopbackServer server;
  server.server().Get("/peer", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  server.start();
  // This address also begins with the network prefix set on the next line, so the two rules
  // compete for it and the scripted 404 has to win over the server's 204.
  client()->setScriptedAnswers({{server.url("/peer?scripted"), 404, {}, 0}});
  client()->setNetworkPrefixes({server.url("/peer")});
  Answer peer, scripted, other;
  send(server.url("/peer"), peer);
  send(server.url("/peer?scripted"), scripted);
  send(server.url("/other"), other);
  ASSERT_TRUE(queue_.pumpUntil([&] { return peer.calls > 0 && scripted.calls > 0 && other.calls > 0; }));
  EXPECT_EQ(peer.code, 204);
  EXPECT_EQ(scripted.code, 404);
  EXPECT_EQ(other.code, 0) << "no answer: neither scripted nor a network prefix";
  // An answer for every address (the host's "no network") leaves the network prefix's peer reachable.
  client()->setScriptedAnswers({{"", 0, {}, 0, false, true}});
  Answer peerAgain, dropped;
  send(server.url("/peer"), peerAgain);
  send(server.url("/other"), dropped);
  ASSERT_TRUE(queue_.pumpUntil([&] { return peerAgain.calls > 0 && dropped.calls > 0; }));
  EXPECT_EQ(peerAgain.code, 204);
  EXPECT_EQ(dropped.code, 0);
  // SetUp clears scripted answers but not network prefixes, so they are emptied here for the tests
  // that follow.
  client()->setNetworkPrefixes({});
  client()->clearScriptedAnswers();
}

TEST_F(HttpClientTest, ARequestCountsAsInFlightUntilItsAnswerIsQueued) {
  std::vector<size_t> countsWhenQueued;
  // Reads the count at the moment the answer is handed over. It must still be 1 there: if it fell
  // first, TearDown could see zero and drop the poster before the answer was queued.
  client()->setMainThreadPoster([this, &countsWhenQueued](std::function<void()> fn) {
    countsWhenQueued.push_back(client()->getInFlightCount());
    queue_.post(std::move(fn));
  });
  client()->setScriptedAnswers({{"https://storage.test/", 200, {}, 0}});
  Answer answer;
  send("https://storage.test/a", answer);
  // Checked right after send(): the scripted answer was posted once, on this thread, and the count
  // had dropped to 0 by the time send() returned.
  EXPECT_EQ(countsWhenQueued, std::vector<size_t>{1});
  EXPECT_EQ(client()->getInFlightCount(), 0u);
  EXPECT_EQ(queue_.runOnce(), 1u);
  EXPECT_EQ(answer.code, 200);
  client()->clearScriptedAnswers();
  // The poster above refers to a local vector, so the fixture's own is restored before that vector
  // goes away.
  client()->setMainThreadPoster([this](std::function<void()> fn) { queue_.post(std::move(fn)); });
}

// A self-signed certificate for 127.0.0.1, made fresh: no certificate authority vouches for it.
struct SelfSignedIdentity {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  SelfSignedIdentity() {
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from a minute ago until an hour from now, so a small difference in time does not make
    // the certificate look not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    // This points into the certificate, so the entry added next changes it in place. Using the
    // same name as issuer makes it self-signed.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // The address the client connects to is named here, so the refusal comes from missing trust
    // and not from a name that does not match.
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(cert, san, -1);
    // X509_add_ext stored a copy, so this one is still ours to free.
    X509_EXTENSION_free(san);
    // Signing comes last because the signature covers the fields set above. A later change would
    // invalidate it.
    X509_sign(cert, key, EVP_sha256());
  }
  ~SelfSignedIdentity() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
};

TEST_F(HttpClientTest, HttpsRefusesAPeerWhoseCertificateNobodyVouchesFor) {
  // Declared before the server, so the key and certificate outlive it.
  SelfSignedIdentity identity;
  ASSERT_TRUE(identity.key);
  auto tls = std::make_unique<httplib::SSLServer>(identity.cert, identity.key);
  ASSERT_TRUE(tls->is_valid());
  LoopbackServer server(std::move(tls), "https");
  // Stays 0 if the client breaks off during the handshake, before it has sent the request.
  std::atomic<int> served{0};
  server.server().Get("/secret", [&](const httplib::Request&, httplib::Response& res) {
    ++served;
    res.set_content("secret", "text/plain");
  });
  server.start();

  Answer answer;
  send(server.url("/secret"), answer);
  ASSERT_TRUE(waitFor(answer));
  EXPECT_EQ(answer.code, 0);
  EXPECT_TRUE(answer.body.empty());
  EXPECT_NE(answer.error.find("certificate"), std::string::npos) << answer.error;
  EXPECT_EQ(served, 0);
}

TEST(HttpClientDirectorTest, WithoutAPosterAnswersRunInTheDirectorsMainThreadQueue) {
  auto* client = HttpClient::getInstance();
  client->setMainThreadPoster(nullptr);
  auto* scheduler = engine::Director::getInstance()->getScheduler();
  // Other code may have queued functions already, so the test compares with this length instead of
  // expecting 1.
  const size_t queued = scheduler->getMainThreadQueueLength();
  Answer answer;
  auto* request = new HttpRequest();
  // A refused scheme needs no network and no worker, so the answer is already queued when send()
  // returns.
  request->setUrl("ftp://x/");
  request->setUserData(&answer);
  request->setResponseCallback([](HttpClient*, HttpResponse* r) { ++static_cast<Answer*>(r->getUserData())->calls; });
  client->send(request);
  request->release();
  EXPECT_EQ(answer.calls, 0);
  EXPECT_EQ(scheduler->getMainThreadQueueLength(), queued + 1);
  // One frame of the engine's loop runs the queue and with it the callback.
  engine::Director::getInstance()->mainLoop(1.0f / 60);
  EXPECT_EQ(answer.calls, 1);
}

}  // namespace

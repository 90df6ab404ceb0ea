/*
 * Takes HTTP requests, gets an answer for each from a script or from libcurl, and hands it to the
 * request's callback through the main-thread queue. send retains, counts and logs the request,
 * then takes one of three ways: a scripted answer, an immediate failure, or the worker thread,
 * which is started on first need. All three meet in deliver, which posts the response and lowers
 * the count; runDelivery later runs the callback and drops the reference. mutex_ guards the
 * script, logs, poster and worker pointer, and is released before posting or calling back, because
 * those paths lock it again.
 */
#include "platform/engine/HttpClient.h"

#include "platform/engine/Director.h"
#include "platform/engine/Scheduler.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <optional>
#include <thread>
#include <utility>

namespace engine {
namespace {

bool hasWebScheme(const std::string& url) {
  auto startsWith = [&](const char* prefix) {
    const size_t n = std::char_traits<char>::length(prefix);
    if (url.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
      // The cast matters: std::tolower is undefined for a negative char, which a non-ASCII byte
      // can be.
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

// The logs keep the latest entries only, so a long run does not keep every body it sent.
constexpr size_t kMaxLogEntries = 1000;

template <typename T>
void appendBounded(std::vector<T>& log, T entry) {
  // Drops the older half in one go, so the costly erase at the front is rare: at 1000 entries 500
  // go, and the push leaves 501.
  if (log.size() >= kMaxLogEntries) log.erase(log.begin(), log.begin() + static_cast<long>(log.size() / 2));
  log.push_back(std::move(entry));
}

// A long because curl_multi_setopt is variadic and reads this option as a long.
constexpr long kMaxConnectionsPerHost = 8;

const char* methodName(HttpRequest::Type type) { return type == HttpRequest::Type::POST ? "POST" : "GET"; }

}  // namespace

// The transfer thread: one curl multi handle driving every request at once.
class HttpClient::Worker {
 public:
  explicit Worker(HttpClient* client) : client_(client), multi_(curl_multi_init()) {}

  bool start() {
    if (!multi_) return false;
    // A burst of requests queues inside curl instead of opening a connection each.
    curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxConnectionsPerHost);
    try {
      // The detached thread uses this object for as long as the process runs, so a started Worker
      // must never be destroyed. After a failed start no thread refers to it and the caller may
      // drop it.
      std::thread([this] { run(); }).detach();
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }

  // Called on the sender's thread. The wakeup ends the poll in run, or the next one if none is
  // waiting, so a request queued just after run emptied the queue does not sit out the one-second
  // poll.
  void add(HttpRequest* request, int connectTimeout, int readTimeout, size_t bodyLimit) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      incoming_.push_back({request, connectTimeout, readTimeout, bodyLimit});
    }
    curl_multi_wakeup(multi_);
  }

 private:
  // The limits travel with the request, so later changes to the client's settings do not touch one
  // already sent.
  struct Incoming {
    HttpRequest* request;
    int connectTimeout;
    int readTimeout;
    size_t bodyLimit;
  };
  // State of one running transfer. curl keeps raw pointers to it (write data, error buffer,
  // private pointer), so it lives behind a unique_ptr and keeps its address when transfers_ grows
  // or shrinks.
  struct Transfer {
    std::unique_ptr<HttpResponse> response;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    size_t bodyLimit = 0;
    bool overLimit = false;
    char error[CURL_ERROR_SIZE] = {};
  };

  static size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    auto& body = t->response->data_;
    // Subtracts instead of adding so that the sum cannot overflow. With a limit of 100 and 90
    // bytes held, 10 are left: a chunk of 10 is stored, one of 11 stops the transfer.
    if (n > t->bodyLimit - std::min(t->bodyLimit, body.size())) {
      // curl reports the abort as a plain write error; this flag lets finish name the real cause.
      t->overLimit = true;
      return 0;  // aborts the transfer
    }
    body.insert(body.end(), reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + n);
    return n;
  }

  // Sets up one transfer on the worker thread. Failures go through finish as well, so the request
  // still gets its callback and its reference is still dropped.
  void begin(const Incoming& in) {
    auto t = std::make_unique<Transfer>();
    t->response.reset(new HttpResponse(in.request));
    t->bodyLimit = in.bodyLimit;
    HttpRequest* r = in.request;
    CURL* e = curl_easy_init();
    if (!e) {
      t->response->error_ = "cannot create a transfer";
      finish(std::move(t), CURLE_FAILED_INIT);
      return;
    }
    t->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, r->getUrl().c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for time-outs, which are not usable with several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // A 3xx answer is therefore delivered as it is, with succeed_ false.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(in.connectTimeout) * 1000L);
    // This option covers the whole transfer including the connect phase, hence the sum: 30 and 60
    // seconds give 90000 ms in total.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, (static_cast<long>(in.connectTimeout) + in.readTimeout) * 1000L);
    // Refuses early when the server announces a larger size; onBody enforces the cap when no size
    // is known beforehand.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(in.bodyLimit));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (r->getRequestType() == HttpRequest::Type::POST) {
      const auto& body = r->getRequestData();
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
      // curl does not copy these bytes. They stay valid because the client's reference keeps the
      // request alive until after the handle is cleaned up. An empty vector may return a null
      // pointer, which would make curl ask its read callback for a body.
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.empty() ? "" : reinterpret_cast<const char*>(body.data()));
    } else {
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    for (const auto& h : r->getHeaders()) t->headers = curl_slist_append(t->headers, h.c_str());
    // No "Expect: 100-continue" round trip before a large body.
    t->headers = curl_slist_append(t->headers, "Expect:");
    // curl keeps using this list during the transfer, so it is freed only in finish.
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
      t->response->error_ = "cannot start the transfer";
      finish(std::move(t), CURLE_FAILED_INIT);
      return;
    }
    transfers_.push_back(std::move(t));
  }

  // Ends a transfer, good or failed, and passes its response on. The easy handle leaves the multi
  // handle before it is cleaned up, and deliver comes last: the main thread may release the
  // request at once, while curl still pointed into its body until the cleanup.
  void finish(std::unique_ptr<Transfer> t, CURLcode result) {
    HttpResponse& response = *t->response;
    if (result == CURLE_OK) {
      long code = 0;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
      response.code_ = code;
      // Any complete answer counts as CURLE_OK, so a 404 keeps its code and body but is no
      // success.
      response.succeed_ = code >= 200 && code < 300;
    } else {
      response.code_ = client_->noAnswerStatus();
      response.succeed_ = false;
      // A partly received body is never handed out.
      response.data_.clear();
      response.data_.shrink_to_fit();
      if (t->overLimit || result == CURLE_FILESIZE_EXCEEDED) {
        // The most telling message wins: the cap first, then text set by begin, then curl's
        // detailed buffer, then its generic text for the code.
        response.error_ = "answer body larger than " + std::to_string(t->bodyLimit) + " bytes";
      } else if (response.error_.empty()) {
        response.error_ = t->error[0] ? t->error : curl_easy_strerror(result);
      }
    }
    if (t->easy) {
      curl_multi_remove_handle(multi_, t->easy);
      curl_easy_cleanup(t->easy);
    }
    curl_slist_free_all(t->headers);
    client_->deliver(std::move(t->response));
  }

  // Loops forever: take new requests, let curl move data, collect finished transfers, sleep until
  // there is something to do.
  void run() {
    for (;;) {
      std::deque<Incoming> fresh;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping keeps the lock short, so senders do not wait while transfers are set up.
        fresh.swap(incoming_);
      }
      for (const auto& in : fresh) begin(in);
      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Read before finish, because removing the easy handle makes msg invalid.
        const CURLcode result = msg->data.result;
        Transfer* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
        auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t.get() == raw; });
        if (it == transfers_.end()) continue;
        std::unique_ptr<Transfer> t = std::move(*it);
        transfers_.erase(it);
        finish(std::move(t), result);
      }
      // Returns early on socket activity, a curl timer or the wakeup from add; 1000 ms is only the
      // upper bound.
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  HttpClient* client_;
  CURLM* multi_;
  std::mutex mutex_;
  std::deque<Incoming> incoming_;
  std::vector<std::unique_ptr<Transfer>> transfers_;  // worker thread only
};

// Allocated and never deleted, so the detached worker cannot outlive the client during process
// exit.
HttpClient* HttpClient::getInstance() {
  static HttpClient* instance = new HttpClient();
  return instance;
}

// Runs before the first Worker exists, so curl is set up before any handle is created.
HttpClient::HttpClient() { curl_global_init(CURL_GLOBAL_DEFAULT); }

// Defined here because unique_ptr needs the complete Worker type to destroy it.
HttpClient::~HttpClient() = default;

void HttpClient::setTimeoutForConnect(int seconds) { connectTimeout_.store(std::max(seconds, 0)); }
int HttpClient::getTimeoutForConnect() const { return connectTimeout_.load(); }
void HttpClient::setTimeoutForRead(int seconds) { readTimeout_.store(std::max(seconds, 0)); }
int HttpClient::getTimeoutForRead() const { return readTimeout_.load(); }
void HttpClient::setResponseBodyLimit(size_t bytes) { bodyLimit_.store(bytes); }
size_t HttpClient::getResponseBodyLimit() const { return bodyLimit_.load(); }
void HttpClient::setNoAnswerStatus(long status) { noAnswerStatus_.store(status); }
size_t HttpClient::getInFlightCount() const { return inFlight_.load(); }

void HttpClient::send(HttpRequest* request) {
  if (!request) return;
  // Balanced by the release in runDelivery, as the count below is by deliver; every path out of
  // this method from here on must end in one deliver.
  request->retain();
  inFlight_.fetch_add(1);
  const std::string& url = request->getUrl();
  bool scripted = false;
  std::optional<ScriptedAnswer> canned;
  auto startsWith = [&url](const std::string& prefix) { return url.compare(0, prefix.size(), prefix) == 0; };
  {
    std::lock_guard<std::mutex> lock(mutex_);
    appendBounded(requestLog_, LoggedRequest{methodName(request->getRequestType()), url, request->getHeaders(),
                                             request->getRequestType() == HttpRequest::Type::POST &&
                                                     bodyLogging_.load(std::memory_order_relaxed)
                                                 ? request->getRequestData()
                                                 : std::vector<uint8_t>{}});
    scripted = scripted_;
    if (scripted) {
      // The longer of the matching answer's prefix and the longest matching network prefix wins.
      std::optional<size_t> network;
      for (const std::string& prefix : networkPrefixes_) {
        // The optional tells a match by an empty prefix, length 0, from no match at all.
        if (startsWith(prefix)) network = std::max(network.value_or(0), prefix.size());
      }
      const auto a = std::find_if(script_.begin(), script_.end(),
                                  [&](const ScriptedAnswer& answer) { return startsWith(answer.urlPrefix); });
      // Only the first matching answer is compared, and a tie goes to it. With an answer prefix of
      // 20 characters, a network prefix of 25 sends the request out, while one of 20 or 12 leaves
      // it scripted.
      if (a != script_.end() && !(network && *network > a->urlPrefix.size())) {
        // Copied before the erase below, which destroys the entry.
        canned = *a;
        if (a->once) script_.erase(a);
      } else {
        // No usable answer: a matching network prefix lets the request through, otherwise it stays
        // scripted and fails below.
        scripted = !network;
      }
    }
  }
  if (scripted) {
    if (!canned) return failNow(request, "no scripted answer for this address");
    std::unique_ptr<HttpResponse> response(new HttpResponse(request));
    if (canned->dropped) {
      response->code_ = noAnswerStatus();
      response->error_ = "the connection dropped";
      return deliver(std::move(response), canned->delayFrames);
    }
    response->code_ = canned->status;
    response->succeed_ = canned->status >= 200 && canned->status < 300;
    response->data_ = canned->body;
    return deliver(std::move(response), canned->delayFrames);
  }
  // Checked only for requests bound for the network, so a scripted answer can serve an address of
  // any form.
  if (!hasWebScheme(url)) return failNow(request, "only http and https addresses are accepted");

  Worker* worker = nullptr;
  {
    // Held across the start so that two senders cannot each create a worker. If the start fails,
    // worker_ stays empty and the next send tries again.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!worker_) {
      auto fresh = std::make_unique<Worker>(this);
      if (fresh->start()) worker_ = std::move(fresh);
    }
    worker = worker_.get();
  }
  if (!worker) return failNow(request, "cannot start the transfer thread");
  worker->add(request, getTimeoutForConnect(), getTimeoutForRead(), getResponseBodyLimit());
}

void HttpClient::failNow(HttpRequest* request, const std::string& error) {
  std::unique_ptr<HttpResponse> response(new HttpResponse(request));
  response->code_ = noAnswerStatus();
  response->error_ = error;
  deliver(std::move(response));
}

// Turns the response into a shared_ptr because std::function needs copyable captures.
void HttpClient::deliver(std::unique_ptr<HttpResponse> response, int delayFrames) {
  // Counted until queued: a count of 0 then means no answer can still reach the queue late.
  postDelivery(std::shared_ptr<HttpResponse>(std::move(response)), delayFrames);
  inFlight_.fetch_sub(1);
}

void HttpClient::postDelivery(std::shared_ptr<HttpResponse> response, int delayFrames) {
  // Work queued during a queue run waits for the next run, so each hop is one frame.
  post([this, response, delayFrames] {
    // With a delay of 2, the first run posts again with 1, the second with 0, and the third
    // delivers.
    if (delayFrames <= 0) {
      runDelivery(response);
    } else {
      postDelivery(response, delayFrames - 1);
    }
  });
}

void HttpClient::post(std::function<void()> fn) {
  Poster poster;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Copied so that it is called without the lock: a poster that runs the function at once would
    // otherwise deadlock in runDelivery.
    poster = poster_;
  }
  if (poster) {
    poster(std::move(fn));
  } else {
    Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(fn));
  }
}

void HttpClient::runDelivery(const std::shared_ptr<HttpResponse>& response) {
  HttpRequest* request = response->getHttpRequest();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Logged before the callback, which can thus find its own delivery in the log.
    appendBounded(deliveryLog_, LoggedDelivery{request->getUrl(), response->getResponseCode()});
  }
  {
    // Destroyed here, on the main thread, with whatever the callback holds.
    HttpRequest::Callback callback = request->takeResponseCallback();
    // Runs without the lock, so the callback may call send or change the script.
    if (callback) callback(this, response.get());
  }
  // Cleared first, as the release may delete the request while the posted function still holds the
  // response.
  response->request_ = nullptr;
  request->release();
}

void HttpClient::setMainThreadPoster(Poster poster) {
  std::lock_guard<std::mutex> lock(mutex_);
  poster_ = std::move(poster);
}

void HttpClient::setScriptedAnswers(std::vector<ScriptedAnswer> answers) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Even an empty list turns scripting on: requests matching no network prefix then fail instead
  // of reaching the network.
  scripted_ = true;
  script_ = std::move(answers);
}

void HttpClient::addScriptedAnswer(ScriptedAnswer answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  scripted_ = true;
  script_.push_back(std::move(answer));
}

void HttpClient::setNetworkPrefixes(std::vector<std::string> prefixes) {
  std::lock_guard<std::mutex> lock(mutex_);
  networkPrefixes_ = std::move(prefixes);
}

void HttpClient::clearScriptedAnswers() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Network prefixes are kept, but they have no effect until a script is set again.
  scripted_ = false;
  script_.clear();
}

std::vector<HttpClient::LoggedRequest> HttpClient::getRequestLog() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requestLog_;
}

std::vector<HttpClient::LoggedDelivery> HttpClient::getDeliveryLog() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return deliveryLog_;
}

void HttpClient::clearLogs() {
  std::lock_guard<std::mutex> lock(mutex_);
  requestLog_.clear();
  deliveryLog_.clear();
}

}  // namespace engine

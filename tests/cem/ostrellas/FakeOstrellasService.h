// A fake hosted memorial service on 127.0.0.1 for the client's tests.
//
// It answers SOAP requests per a script: for each operation a queue of
// replies, then a default reply (a "processed" status word, the number 1).
// A reply may be a result text, a SOAP fault, a dropped connection or a
// late answer. Every request is recorded. While it lives, the process's
// service settings point at it (restored when it goes).
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "cem/ostrellas/OstrellasSoap.h"
#include "support/TestHttpServer.h"

namespace ostreltest {

inline constexpr const char* kNamespace = "http://memorials.test/";

struct Reply {
  enum class Kind { kResult, kFault, kDrop, kHttpError };
  Kind kind = Kind::kResult;
  std::string text;  // the result, or the fault's reason
  int delay_ms = 0;

  static Reply Result(std::string text, int delay_ms = 0) { return {Kind::kResult, std::move(text), delay_ms}; }
  static Reply Fault(std::string reason) { return {Kind::kFault, std::move(reason), 0}; }
  static Reply Drop() { return {Kind::kDrop, {}, 0}; }
  static Reply HttpError() { return {Kind::kHttpError, {}, 0}; }
};

class FakeOstrellasService {
 public:
  explicit FakeOstrellasService(long total_timeout_ms = 3000) {
    cem::TOstrellasSettings settings;
    settings.ServiceHost = server_.Url("");
    settings.ServiceNamespace = kNamespace;
    settings.WebHost = "memorials.test";
    settings.ConnectTimeoutMs = 2000;
    settings.TotalTimeoutMs = total_timeout_ms;
    previous_ = cem::SetOstrellasSettings(settings);
    server_.SetHandler([this](const testsupport::RecordedRequest& request) { return Answer(request); });
  }
  ~FakeOstrellasService() { cem::SetOstrellasSettings(previous_); }
  FakeOstrellasService(const FakeOstrellasService&) = delete;
  FakeOstrellasService& operator=(const FakeOstrellasService&) = delete;

  // Replies of the next calls of `operation`, in order.
  void Script(const std::string& operation, std::vector<Reply> replies) {
    std::lock_guard lock(mutex_);
    for (auto& reply : replies) scripts_[operation].push_back(std::move(reply));
  }
  // The reply of every call of `operation` once its script is used up.
  void SetDefault(const std::string& operation, Reply reply) {
    std::lock_guard lock(mutex_);
    defaults_[operation] = std::move(reply);
  }

  std::vector<testsupport::RecordedRequest> Requests() { return server_.Recorded(); }
  // The operation of a request, from its SOAP action.
  static std::string Operation(const testsupport::RecordedRequest& request) {
    const std::string type = request.Header("Content-Type");
    const size_t at = type.find(std::string("action=\"") + kNamespace);
    if (at == std::string::npos) return {};
    const size_t from = at + 8 + std::string(kNamespace).size();
    return type.substr(from, type.find('"', from) - from);
  }
  std::vector<std::string> Operations() {
    std::vector<std::string> names;
    for (const auto& request : Requests()) names.push_back(Operation(request));
    return names;
  }
  // The text of element `name` in the body of a request ("" when absent).
  static std::string Field(const testsupport::RecordedRequest& request, const std::string& name) {
    const std::string open = "<" + name + ">";
    const size_t at = request.body.find(open);
    if (at == std::string::npos) return {};
    const size_t from = at + open.size();
    return request.body.substr(from, request.body.find("</" + name + ">", from) - from);
  }

  static std::string Envelope(const std::string& inner) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>" +
           inner + "</soap:Body></soap:Envelope>";
  }

 private:
  testsupport::Route Answer(const testsupport::RecordedRequest& request) {
    const std::string operation = Operation(request);
    Reply reply;
    {
      std::lock_guard lock(mutex_);
      auto& queue = scripts_[operation];
      if (!queue.empty()) {
        reply = queue.front();
        queue.pop_front();
      } else if (defaults_.contains(operation)) {
        reply = defaults_[operation];
      } else {
        reply = Reply::Result(operation == "GetId" || operation == "CheckValid" ? "1" : "processed");
      }
    }
    testsupport::Route route;
    route.delay_ms = reply.delay_ms;
    switch (reply.kind) {
      case Reply::Kind::kDrop:
        route.drop = true;
        break;
      case Reply::Kind::kHttpError:
        route.status = 503;
        route.reason = "Service Unavailable";
        route.body = "busy";
        break;
      case Reply::Kind::kFault:
        route.status = 500;
        route.reason = "Internal Server Error";
        route.body = Envelope("<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code>"
                              "<soap:Reason><soap:Text xml:lang=\"en\">" +
                              reply.text + "</soap:Text></soap:Reason></soap:Fault>");
        break;
      case Reply::Kind::kResult:
        route.body = Envelope("<" + operation + "Response xmlns=\"" + kNamespace + "\"><" + operation + "Result>" +
                              reply.text + "</" + operation + "Result></" + operation + "Response>");
        break;
    }
    return route;
  }

  cem::TOstrellasSettings previous_;
  std::mutex mutex_;
  std::map<std::string, std::deque<Reply>> scripts_;
  std::map<std::string, Reply> defaults_;
  // Last, so that its thread ends before the script goes.
  testsupport::TestHttpServer server_;
};

}  // namespace ostreltest

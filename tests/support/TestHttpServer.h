// A small HTTP/1.1 server on 127.0.0.1 for tests of HTTP clients: it serves
// fixed bodies by path, answers "Range: bytes=N-" with 206, can announce a
// body and cut the connection after part of it (for a number of requests),
// and can leave out the Content-Length. It records every request (method,
// path, headers, body); a handler, when set, chooses the answer of each
// request in place of the fixed routes, and may drop the connection without
// an answer or answer late. It runs on its own thread from construction to
// destruction, one connection at a time; every wait is bounded.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct Route {
  int status = 200;
  std::string reason = "OK";
  std::string body;
  long cut_after = -1;  // bytes sent before the connection is cut; -1: all
  int cut_times = 0;    // how many requests are cut (-1: every one)
  bool announce_length = true;
  bool drop = false;  // close the connection without answering
  int delay_ms = 0;   // wait this long before answering (ended early by the server's end)
};

struct RecordedRequest {
  std::string method;
  std::string path;
  std::string headers;  // the header lines as received, without the request line
  std::string body;
  // The value of the first header of that name (case-insensitive), or empty.
  std::string Header(const std::string& name) const {
    size_t line = 0;
    while (line < headers.size()) {
      const size_t end = headers.find("\r\n", line);
      const std::string text = headers.substr(line, end == std::string::npos ? std::string::npos : end - line);
      const size_t colon = text.find(':');
      if (colon == name.size()) {
        bool same = true;
        for (size_t i = 0; i < colon; ++i)
          same = same && std::tolower(static_cast<unsigned char>(text[i])) ==
                             std::tolower(static_cast<unsigned char>(name[i]));
        if (same) {
          size_t from = colon + 1;
          while (from < text.size() && text[from] == ' ') ++from;
          return text.substr(from);
        }
      }
      if (end == std::string::npos) break;
      line = end + 2;
    }
    return {};
  }
};

using RequestHandler = std::function<Route(const RecordedRequest&)>;

class TestHttpServer {
 public:
  TestHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      throw std::runtime_error("TestHttpServer: cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TestHttpServer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  void Set(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
  }
  int Requests() const { return requests_; }
  // Chooses the answer of every later request (empty: the fixed routes).
  void SetHandler(RequestHandler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
  }
  std::vector<RecordedRequest> Recorded() {
    std::lock_guard lock(mutex_);
    return recorded_;
  }
  std::string LastRange() {
    std::lock_guard lock(mutex_);
    return last_range_;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (::poll(&waiting, 1, 50) <= 0) continue;
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      timeval timeout{5, 0};
      ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
      Answer(client);
      ::close(client);
    }
  }

  void Answer(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.append(buffer, static_cast<size_t>(n));
    }
    const size_t head_end = request.find("\r\n\r\n");
    RecordedRequest recorded;
    recorded.method = request.substr(0, request.find(' '));
    const size_t path_start = request.find(' ') + 1;
    const std::string path = request.substr(path_start, request.find(' ', path_start) - path_start);
    recorded.path = path;
    const size_t first_line_end = request.find("\r\n");
    recorded.headers = request.substr(first_line_end + 2, head_end - first_line_end - 2);
    recorded.body = request.substr(head_end + 4);
    const std::string length = recorded.Header("Content-Length");
    const size_t wanted = length.empty() ? 0 : std::stoul(length);
    while (recorded.body.size() < wanted) {
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      recorded.body.append(buffer, static_cast<size_t>(n));
    }
    RequestHandler handler;
    {
      std::lock_guard lock(mutex_);
      recorded_.push_back(recorded);
      handler = handler_;
    }
    ++requests_;
    if (handler) {
      const Route scripted = handler(recorded);
      for (int waited = 0; waited < scripted.delay_ms && !stop_; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (scripted.drop || stop_) return;
      std::string answer = "HTTP/1.1 " + std::to_string(scripted.status) + " " + scripted.reason + "\r\n" +
                           "Content-Type: application/soap+xml; charset=utf-8\r\nContent-Length: " +
                           std::to_string(scripted.body.size()) + "\r\nConnection: close\r\n\r\n" + scripted.body;
      ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      return;
    }
    long from = 0;
    std::string range;
    const size_t range_at = request.find("Range: bytes=");
    if (range_at != std::string::npos) {
      range = request.substr(range_at + 13, request.find("\r\n", range_at) - range_at - 13);
      from = std::stol(range);
    }
    Route route;
    {
      std::lock_guard lock(mutex_);
      last_range_ = range;
      auto found = routes_.find(path);
      if (found == routes_.end()) {
        route.status = 404;
        route.reason = "Not Found";
        route.body = "missing";
      } else {
        route = found->second;
        if (found->second.cut_times > 0) --found->second.cut_times;
      }
    }
    int status = route.status;
    std::string reason = route.reason;
    std::string body = route.body;
    std::string extra;
    if (status == 200 && from > 0) {
      status = 206;
      reason = "Partial Content";
      extra = "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(body.size() - 1) + "/" +
              std::to_string(body.size()) + "\r\n";
      body = body.substr(static_cast<size_t>(from));
    }
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" + extra;
    if (route.announce_length) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    std::string answer = head + body;
    if (route.cut_times != 0 && route.cut_after >= 0 && route.cut_after < static_cast<long>(body.size()))
      answer = head + body.substr(0, static_cast<size_t>(route.cut_after));
    ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::string last_range_;
  RequestHandler handler_;
  std::vector<RecordedRequest> recorded_;
  std::thread thread_;
};

}  // namespace testsupport

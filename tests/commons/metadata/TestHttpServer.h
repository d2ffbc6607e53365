// A small HTTP/1.1 server on 127.0.0.1 for the download tests: it serves
// fixed bodies by path, answers "Range: bytes=N-" with 206, can announce a
// body and cut the connection after part of it (for a number of requests),
// and can leave out the Content-Length. It runs on its own thread from
// construction to destruction; every wait is bounded.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace metatest {

// Tests fill this by position, as in Route{200, "OK", body, 1000, -1}, so the order of the fields
// is part of its use. A field put in the middle would shift the values after it.
struct Route {
  int status = 200;
  std::string reason = "OK";
  std::string body;
  long cut_after = -1;  // bytes sent before the connection is cut; -1: all
  int cut_times = 0;    // how many requests are cut (-1: every one)
  bool announce_length = true;
};

class TestHttpServer {
 public:
  TestHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port was left at zero, so bind takes a free one and getsockname reads back which it was.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      throw std::runtime_error("TestHttpServer: cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    // The thread starts last, once the listener and the port are set, because Serve uses the
    // listener at once.
    thread_ = std::thread([this] { Serve(); });
  }
  ~TestHttpServer() {
    // Serve looks at the flag between clients, at the latest after its 50 ms poll when idle. The
    // join comes before the close, so the thread never polls a closed descriptor.
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  void Set(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    // Setting a path again replaces its whole route, including what was left of its cut count.
    routes_[path] = std::move(route);
  }
  int Requests() const { return requests_; }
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
      // A client that connects and sends nothing gives up its turn after five seconds, so it
      // cannot hold up the join in the destructor.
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
    // Counted once the whole head has arrived; a connection that closes or times out earlier is
    // not a request.
    ++requests_;
    const size_t path_start = request.find(' ') + 1;
    const std::string path = request.substr(path_start, request.find(' ', path_start) - path_start);
    long from = 0;
    std::string range;
    const size_t range_at = request.find("Range: bytes=");
    if (range_at != std::string::npos) {
      // 13 is the length of "Range: bytes=". From "Range: bytes=5000-" the text kept is "5000-",
      // and stol stops at the dash, giving 5000.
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
        // The copy is taken before the count goes down, so a route with cut_times 1 still cuts
        // this answer and sends the next one whole. A count of -1 is never lowered.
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
      // For a body of 10 bytes asked for from 4, this gives "bytes 4-9/10" and the last six bytes
      // are sent.
      extra = "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(body.size() - 1) + "/" +
              std::to_string(body.size()) + "\r\n";
      body = body.substr(static_cast<size_t>(from));
    }
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" + extra;
    if (route.announce_length) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    std::string answer = head + body;
    // The head already announces the uncut length, which is how the client can tell that bytes are
    // missing. cut_after counts within the part being sent, after a range has been applied.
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
  std::thread thread_;
};

}  // namespace metatest

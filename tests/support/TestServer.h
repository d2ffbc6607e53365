// A database server of a test's own on a free loopback port, for tests that
// need what only a server gives: user names and passwords checked for real,
// or two processes working on one database at once.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

struct ServerUser {
  std::string name;
  std::string password;
};

// The server runs with its own configuration, security database (SYSDBA with
// `admin_password`, then `users`) and lock folder under `root`, and may open
// databases under `root` only; it is stopped when the object goes.
class TcpServer {
 public:
  TcpServer() = default;
  TcpServer(const TcpServer&) = delete;
  TcpServer& operator=(const TcpServer&) = delete;
  ~TcpServer();

  // Empty when the server runs, else why it could not start (a test skips
  // then: a machine without the server program cannot run it).
  std::string Start(const std::string& root, const std::string& admin_password,
                    const std::vector<ServerUser>& users = {});
  // "127.0.0.1/<port>", the server part of a connection string.
  std::string Server() const { return "127.0.0.1/" + std::to_string(port_); }
  // Stops the server at once, as a crash would: no page it holds in memory
  // reaches its files any more.
  void Kill();

 private:
  std::string Read(const std::string& name) const;

  std::string root_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace testsupport

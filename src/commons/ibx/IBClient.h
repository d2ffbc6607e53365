// The client-library plumbing shared by the classes of this layer.
//
// The layer's own headers include this for its handle types; code outside
// the layer never calls it. It names the client library's interfaces by
// forward declaration (so that no header of the layer pulls in the library's
// own headers), owns each interface in a
// move-only `Handle` that releases it on every path, builds parameter blocks,
// and turns a failed call's status into `EIBInterBaseError`. Handles and
// statuses belong to one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Firebird {
class IMaster;
class IProvider;
class IUtil;
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
class IMetadataBuilder;
class IBlob;
class IService;
class IEvents;
class IXpbBuilder;
class CheckStatusWrapper;
}  // namespace Firebird

namespace rtl {
class TStringList;
}  // namespace rtl

namespace ibx {
class EIBInterBaseError;
}  // namespace ibx

namespace ibx::client {

Firebird::IMaster* Master();
Firebird::IProvider* Provider();
Firebird::IUtil* Util();

// A status vector for a sequence of calls; `Check` raises when the last call failed.
class Status {
 public:
  Status();
  ~Status();
  Status(const Status&) = delete;
  Status& operator=(const Status&) = delete;

  Firebird::CheckStatusWrapper* get() const { return wrapper_.get(); }
  operator Firebird::CheckStatusWrapper*() const { return wrapper_.get(); }

  bool Failed() const;
  // Raises EIBInterBaseError with the server's formatted message when the last
  // call failed; `context` (such as the SQL text) goes in Context().
  void Check(std::string_view context = {});
  [[noreturn]] void Raise(std::string_view context = {});
  // Checks the call that produced `value`, then returns it:
  // `status.Checked(meta->getCount(status))`. Each call clears the failure of
  // the one before, so every call is checked on its own, before its result is
  // used (a failed call returns null or 0).
  template <class T>
  T Checked(T value, std::string_view context = {}) {
    Check(context);
    return value;
  }
  // The error of the last failed call, not thrown; clears the status.
  EIBInterBaseError Error(std::string_view context = {});
  // The formatted message of the last failure.
  std::string Message() const;
  void Clear();

 private:
  struct Deleter {
    void operator()(Firebird::CheckStatusWrapper* wrapper) const noexcept;
  };
  std::unique_ptr<Firebird::CheckStatusWrapper, Deleter> wrapper_;
};

// How each interface is let go when its owner drops it without a proper end:
// an attachment is detached, a transaction rolled back, a statement freed, a
// cursor closed, a blob cancelled, a service detached, an event request
// cancelled; each falls back to a plain release when that fails. Never throws.
void Dispose(Firebird::IAttachment* handle) noexcept;
void Dispose(Firebird::ITransaction* handle) noexcept;
void Dispose(Firebird::IStatement* handle) noexcept;
void Dispose(Firebird::IResultSet* handle) noexcept;
void Dispose(Firebird::IMessageMetadata* handle) noexcept;
void Dispose(Firebird::IMetadataBuilder* handle) noexcept;
void Dispose(Firebird::IBlob* handle) noexcept;
void Dispose(Firebird::IService* handle) noexcept;
void Dispose(Firebird::IEvents* handle) noexcept;
void Dispose(Firebird::IXpbBuilder* handle) noexcept;

// Owns one interface of the client library.
template <class T>
class Handle {
 public:
  Handle() = default;
  explicit Handle(T* handle) : handle_(handle) {}
  ~Handle() { Reset(); }
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  T* get() const { return handle_; }
  T* operator->() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

  // Gives up ownership; used after a call that released the interface itself
  // (a successful commit, detach, close or free).
  T* Release() noexcept { return std::exchange(handle_, nullptr); }
  void Reset(T* handle = nullptr) noexcept {
    if (handle_ != nullptr) Dispose(handle_);
    handle_ = handle;
  }

 private:
  T* handle_ = nullptr;
};

// A database, service or transaction parameter block.
class ParameterBlock {
 public:
  enum class Kind { kDatabase, kServiceAttach, kServiceStart, kTransaction };
  explicit ParameterBlock(Kind kind);
  ~ParameterBlock();
  ParameterBlock(const ParameterBlock&) = delete;
  ParameterBlock& operator=(const ParameterBlock&) = delete;

  void AddTag(unsigned char tag);
  void AddInt(unsigned char tag, int value);
  // A one-byte value (the service manager's mode items).
  void AddByte(unsigned char tag, unsigned char value);
  void AddString(unsigned char tag, std::string_view value);
  const unsigned char* Data() const;
  unsigned Length() const;

 private:
  mutable Status status_;
  Handle<Firebird::IXpbBuilder> builder_;
};

// The user embedded connections run as when the parameters name none.
inline constexpr std::string_view kEmbeddedUser = "SYSDBA";

// The connection parameters of a database or service, read from name=value
// lines (names in any case, with or without the "isc_dpb_"/"isc_spb_" prefix).
struct ConnectionParams {
  std::string user_name;
  std::string password;
  std::string role;
  std::string character_set{"UTF8"};
  int connect_timeout = 0;
};

// Raises EIBClientError for an unknown name or a bad timeout; `kind` names the
// list in that message ("database", "service"). Roles and character sets are
// accepted only for a database.
ConnectionParams ReadConnectionParams(const rtl::TStringList& lines, int connect_timeout,
                                      std::string_view kind = "database");

// Reads a little-endian integer of `length` bytes (the client library's format
// in information buffers and event blocks).
std::int64_t ReadVaxInteger(const unsigned char* data, unsigned length);

}  // namespace ibx::client

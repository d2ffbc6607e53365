// The errors of the Firebird access layer.
//
// `EIBError` is the base of every error this layer raises; it derives from
// `rtl::EDatabaseError`, so callers that catch database errors catch these.
// `EIBInterBaseError` is an error the server (or the client library) reported:
// it keeps the SQLCODE and every status (GDS) code beside the server's own
// formatted message; the SQL text of the failing statement goes in
// `Context()`, never in the message. `EIBClientError` is a misuse of this
// layer (a query opened on a closed database, an unknown parameter name).
// Errors are values: copyable and safe to hand between threads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rtl/Exceptions.h"

namespace ibx {

class EIBError : public rtl::EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
  const char* ClassName() const noexcept override { return "EIBError"; }
};

class EIBInterBaseError : public EIBError {
 public:
  // `gds_codes` lists the status codes in the order the server gave them.
  EIBInterBaseError(std::string message, int sql_code, std::vector<std::int64_t> gds_codes);
  const char* ClassName() const noexcept override { return "EIBInterBaseError"; }

  // The SQLCODE of the error (for example -204 for an unknown table); 0 when the
  // status maps to none.
  int SQLCode() const noexcept { return sql_code_; }
  // The main status code (the first in the status vector).
  std::int64_t IBErrorCode() const noexcept { return gds_codes_.empty() ? 0 : gds_codes_.front(); }
  // Every status code of the vector, main code first.
  const std::vector<std::int64_t>& GDSCodes() const noexcept { return gds_codes_; }
  // True when `code` is one of the status codes.
  bool HasGDSCode(std::int64_t code) const noexcept;

 private:
  int sql_code_;
  std::vector<std::int64_t> gds_codes_;
};

RTL_DECLARE_EXCEPTION(EIBClientError, EIBError);

}  // namespace ibx

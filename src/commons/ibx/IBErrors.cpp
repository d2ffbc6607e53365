/*
 * Keeps the SQLCODE and status codes of a reported error, and finds a code wherever it stands in
 * the list, not just first.
 */
#include "commons/ibx/IBErrors.h"

#include <algorithm>

namespace ibx {

EIBInterBaseError::EIBInterBaseError(std::string message, int sql_code,
                                     std::vector<std::int64_t> gds_codes)
    : EIBError(std::move(message)), sql_code_(sql_code), gds_codes_(std::move(gds_codes)) {}

bool EIBInterBaseError::HasGDSCode(std::int64_t code) const noexcept {
  return std::find(gds_codes_.begin(), gds_codes_.end(), code) != gds_codes_.end();
}

}  // namespace ibx

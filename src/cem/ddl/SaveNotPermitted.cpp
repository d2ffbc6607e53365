/*
 * Turns the server's missing-privilege error into ESaveNotPermitted with a message for the user;
 * any other exception makes the check return, so the caller still has to handle it.
 */
#include "cem/ddl/SaveNotPermitted.h"

#include <cstdint>

#include "commons/ibx/IBErrors.h"

namespace cem {
namespace {

// "no permission for <access> access to <object>".
constexpr std::int64_t kIscNoPriv = 335544352;

constexpr const char* kMessage =
    "You do not have the right to save these changes. Ask an administrator to give you the right "
    "to edit records.";

}  // namespace

void ThrowIfNotPermitted(const std::exception& error) {
  const auto* database_error = dynamic_cast<const ibx::EIBInterBaseError*>(&error);
  if (database_error == nullptr || !database_error->HasGDSCode(kIscNoPriv)) return;
  ESaveNotPermitted refused(kMessage);
  // Keeps the server's text, which kMessage leaves out.
  refused.SetContext(database_error->Message());
  throw refused;
}

}  // namespace cem

/*
 * Builds the error for a save that met a deleted or changed row. The constructor is private, so an
 * instance starts from `Deleted` or `Changed`, which compose the user's message and keep the same
 * facts as fields for handlers.
 */
#include "commons/ddl/UpdateConflict.h"

#include <utility>

#include <fmt/format.h>

#include "rtl/FormatSettings.h"

namespace zin {

namespace {

// Continues a sentence after a semicolon in both messages, hence the lower-case start.
constexpr const char* kNotSaved =
    "your changes were not saved. Open the record again to see it as it is now and make your "
    "changes there.";

}  // namespace

EUpdateConflict::EUpdateConflict(std::string message, std::string table, std::string key,
                                 bool deleted, std::optional<LastEdit> last_edit)
    : rtl::EDatabaseError(std::move(message)),
      table_(std::move(table)),
      key_(std::move(key)),
      deleted_(deleted),
      last_edit_(std::move(last_edit)) {}

EUpdateConflict EUpdateConflict::Deleted(std::string table, std::string key) {
  // The message is formatted first because the return statement moves `table` and `key` away.
  std::string message =
      fmt::format("The {} record with {} was deleted by another user after you opened it; {}",
                  table, key, kNotSaved);
  return EUpdateConflict(std::move(message), std::move(table), std::move(key), true, std::nullopt);
}

EUpdateConflict EUpdateConflict::Changed(std::string table, std::string key,
                                         std::optional<LastEdit> last_edit) {
  // Without a recorded edit the text falls back to "another user". The text is built before
  // `last_edit` is moved into the error.
  const std::string by = last_edit ? fmt::format("{} at {}", last_edit->user,
                                                 rtl::FormatDateTime("ddddd t", last_edit->date))
                                   : std::string("another user");
  std::string message = fmt::format(
      "The {} record with {} was changed by {} after you opened it; {}", table, key, by, kNotSaved);
  return EUpdateConflict(std::move(message), std::move(table), std::move(key), false,
                         std::move(last_edit));
}

}  // namespace zin

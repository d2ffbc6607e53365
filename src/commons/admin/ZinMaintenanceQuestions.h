// The questions and reports of the maintenance actions that replace or close
// the open database: each question goes through the dialog service with No
// as the button Enter presses, so that a hurried Enter changes nothing.
// UI thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zin {

// "Replace the database <alias> with the backup of <stamp> (<file>)?"; true on Yes.
bool AskReplaceDatabase(const std::string& alias, const std::string& stamp,
                        const std::string& file);
// Asks whether the open database <alias> may be closed so that `action`
// ("optimise it", "create a new database") can run; true on Yes.
bool AskCloseDatabase(const std::string& alias, const std::string& action);
// "<bytes> bytes" below a kilobyte, else kilobytes, megabytes or gigabytes
// with one decimal ("2.5 MB").
std::string ByteSizeText(std::uintmax_t bytes);
// The line a finished backup adds: where it wrote and, when the file can be
// read from here, its size.
std::string BackupWrittenText(const std::string& file, std::optional<std::uintmax_t> size);

}  // namespace zin

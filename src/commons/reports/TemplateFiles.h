// Saving a report template's text in place of its file.
//
// The file is never left half-written: the new text goes to a temporary file
// in the template's own folder, is flushed to the disk and then renamed over
// the template in one step. The text the file held before is kept beside it
// as "<file>.bak", written the same way before the template is replaced.
// Plain C++ over POSIX files; callers on any thread, one save per file at a
// time.
#pragma once

#include <string>

namespace zin::reports {

// "<file_name>.bak": where a save keeps the template's previous text.
std::string TemplateBackupName(const std::string& file_name);

// Replaces the template's text, keeping its previous text (when the file
// existed) in TemplateBackupName. A new file takes the folder's default mode,
// a replaced one keeps its mode. Throws EReportError naming the file when
// either file cannot be written; the template is then as it was.
void SaveTemplateText(const std::string& file_name, const std::string& text);

}  // namespace zin::reports

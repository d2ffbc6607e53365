// The steps of the web exporter program QVWebExp.
//
// One run: read the arguments (name=value lines; "@file" replaces the lines
// so far by the file's lines), print the banner, then in the protected
// section close the data store, set its connection parameters (database,
// user, password; a missing or empty one prints the usage line and ends the
// run with exit code 0 without connecting), install the web model classes,
// open the store and let `TQVWebExport` write the script. An error in the
// protected section prints "ClassName: message" and gives exit code 1.
//
// Everything prints to the stream given. The password is passed to the
// connection only; nothing here prints or traces it. One thread.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "rtl/StringList.h"

namespace cem {
class TStorage;
}  // namespace cem

namespace webexport {

// Clears `list`, then adds each argument as one line; an argument that
// begins with "@" replaces every line so far with the lines of the file it
// names (lines of the file that begin with "@" are kept as they are). Raises
// the file's read error (EFOpenError) when the file cannot be read.
void ReadArguments(const std::vector<std::string>& arguments, rtl::TStringList& list);
// The banner: description, ", Build ", the four-part version; the copyright;
// an empty line.
void WriteBanner(std::ostream& out);
// "Usage: " + program file name + text.
void WriteUsage(std::ostream& out, const std::string& program, const std::string& text);
void ShowUsage(std::ostream& out, const std::string& program);
// False at the first of database, user, password that is missing or empty;
// otherwise sets the database name, appends "user_name=" and "password="
// parameters, switches the login prompt off and returns true.
bool SetConnectionParameters(const rtl::TStringList& list, cem::TStorage& store);
// The whole run on `store` (which it closes at the end); returns the exit
// code. `arguments` are the command-line arguments without the program name.
// Errors of reading the arguments propagate.
int RunWebExport(const std::string& program, const std::vector<std::string>& arguments,
                 cem::TStorage& store, std::ostream& out);

}  // namespace webexport

// The program's local settings: the application, machine and user INI files,
// their folders and their numbered migration scripts.
//
// Three `TKestalIniFile` objects live from `InitializeOptionFiles` (called once
// at start-up) to `FinalizeOptionFiles`: `AppIni` (the installation),
// `MacIni` (the machine) and `UsrIni` (the user). Each is brought up to date
// at start-up by its migration script ("App.ism", "Mac.ism", "Usr.ism" in the
// program's data folder, PlatformEnvironment::ProgramDataFolder): one statement per line, each run
// once per file, in order. Every part of the system reads and writes the files through the three
// accessors; the file objects lock themselves, so threads may share them.
// The in-memory INI class `TZINMemIniFile` is in ZinOptionsMemIni.h.
//
// Folders (see PlatformEnvironment.h for the system folders they start from):
// - application: the common application data folder + "kestal/<program>/<a_b_c>/",
//   or the program's folder with the argument "-INIINPROGRAMDIR";
// - machine: the machine configuration folder (GetWindowsFolder);
// - user: the user's configuration folder + "kestal/" (an older "Kestal/"
//   folder there is merged into it once, see UserDataFolder).
#pragma once

#include <functional>
#include <string>

#include "commons/utils/IniFiles.h"
#include "commons/utils/ZinOptionsMemIni.h"
#include "rtl/StringList.h"

namespace zin {

class TKestalIniFile : public TIniFile {
 public:
  // Keeps the file name and the schema word and creates the file's folder
  // with every missing parent (a folder that cannot be made shows up as an
  // EIniFileException at the first write).
  TKestalIniFile(std::string file_name, std::string schema);

  // The word that names the migration script ("App", "Mac", "Usr").
  const std::string& Schema() const { return FSchema; }
  void SetSchema(std::string schema) { FSchema = std::move(schema); }

  // Erases the section when it holds no values.
  virtual void EraseEmptySection(const std::string& section);
  // Erases the section, then writes each name=value line of the list (the
  // value of a name is that of its first line; lines without a name are skipped).
  void WriteSectionValues(const std::string& section, const rtl::TStringList& strings);
  // Splits the value at "&" (SplitQuoted) into the list, cleared first.
  void ReadStrings(const std::string& section, const std::string& ident, rtl::TStringList& strings);
  // Writes the lines joined by "&" (JoinStrings, no quoting).
  void WriteStrings(const std::string& section, const std::string& ident,
                    const rtl::TStringList& strings);

  // Runs the migration script Schema + ".ism" of the program's data folder against
  // this file: statements above the counter "HighestStatementNumber" of
  // section "INI Schema Manager" run, and the counter follows each one that
  // succeeds. A missing script does nothing. Raises rtl::Exception "Unknown
  // verb (<verb>) in <file path without extension> on line <n>" for an
  // unknown verb and "Missing operand (<verb>) in <...> on line <n>" for a
  // statement without its operands; the counter then keeps the last success.
  void ApplySchemaUpdates();

 private:
  std::string FSchema;
};

// Splits "section.key" at its first "."; a text without "." is a section with an empty key.
void SplitSectionKey(const std::string& text, std::string& section, std::string& key);

// The folders and file names of the three files.
// The user configuration folder + "kestal/". The first call of a process
// moves what an older version kept in the folder "Kestal/" there into it.
std::string UserDataFolder();
std::string UserAppVersionFolder();  // UserDataFolder + "<program>/<a_b_c>/"
std::string AppIniFileName();        // GetIniFolder + "<program file>.INI"
std::string MachineIniFileName();    // GetWindowsFolder + "<program file>.INI"
std::string UserIniFileName();       // UserDataFolder + "<program file>.INI"
// The folder of the open AppIni with "/"; empty before start-up and after the end.
std::string AppIniFolder();

// Opens and migrates AppIni, MacIni and UsrIni in that order. The first
// exception stops the sequence, is handed to the start-up error reporter, and
// leaves the files after it unopened; it is not raised to the caller.
void InitializeOptionFiles();
// Releases UsrIni, MacIni and AppIni in that order and clears AppIniFolder.
void FinalizeOptionFiles();
// Shows a start-up failure to the user (default: "Error: <message>" on stderr;
// the desktop puts a message box in place).
void SetStartupErrorReporter(std::function<void(const std::string& message)> reporter);

// The open files; raise rtl::Exception when the file is not open.
TKestalIniFile& AppIni();
TKestalIniFile& MacIni();
TKestalIniFile& UsrIni();
bool AppIniOpen();
bool MacIniOpen();
bool UsrIniOpen();

}  // namespace zin

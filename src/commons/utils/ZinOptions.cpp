/*
 * Keeps the program's three INI files (application, machine and user) open for the whole process
 * and brings each one up to date by running a small script language against it.
 * InitializeOptionFiles opens each file and runs its script before it opens the next; the
 * accessors then hand out references until FinalizeOptionFiles closes the files. A script's
 * progress is stored as a counter inside the INI file it changes, so a later start runs just the
 * statements added since. The folder functions decide where the files live, and the first request
 * for the user folder also merges an older folder into it.
 */
#include "commons/utils/ZinOptions.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinFiles.h"
#include "commons/utils/ZinStringsLists.h"
#include "commons/utils/ZinWindows.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace zin {
namespace {

constexpr char kSchemaSection[] = "INI Schema Manager";
constexpr char kCounterKey[] = "HighestStatementNumber";

// A null pointer means that the file is not open. The reporter lives beside the files but is not
// reset by FinalizeOptionFiles, so it survives closing and reopening.
struct OptionFiles {
  std::unique_ptr<TKestalIniFile> app;
  std::unique_ptr<TKestalIniFile> mac;
  std::unique_ptr<TKestalIniFile> usr;
  std::string app_ini_folder;
  std::function<void(const std::string&)> reporter;
};

OptionFiles& Files() {
  static OptionFiles files;
  return files;
}

// The program's own file name with its extension replaced: a program "/opt/x/tool" gives
// "tool.INI". All three files share this name and differ just in their folders.
std::string ProgramFileIniName() {
  return rtl::ChangeFileExt(rtl::ExtractFileName(PlatformEnvironment::ProgramPath()), ".INI");
}

std::string ProgramVersionFolderPart() {
  const std::string program = PlatformEnvironment::ProgramPath();
  return FileBaseName(program) + "/" + GetFileVersionStr(program, '_', 3) + "/";
}

// The lines of a script; CR LF, LF and CR end a line, and a last line
// without a line break is still a line.
std::vector<std::string> ReadScriptLines(const std::string& file_name) {
  // Binary mode passes the line ends on unchanged, so that SetText does the splitting.
  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw rtl::EFOpenError("Cannot open file \"" + file_name + "\"");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  rtl::TStringList lines;
  lines.SetText(text);
  return lines.ToVector();
}

// Runs the statements of one migration script against one file.
class SchemaMigration {
 public:
  explicit SchemaMigration(TKestalIniFile& ini) : ini_(ini) {}

  // The statements and their counter reach the file in one write at the end,
  // also when a statement fails: the counter then names the last success.
  void Run(const std::string& script) {
    // The script is read before BeginUpdate, so a script that cannot be opened throws while no
    // update is pending.
    const std::vector<std::string> lines = ReadScriptLines(script);
    ini_.BeginUpdate();
    try {
      RunLines(lines);
    } catch (...) {
      ini_.EndUpdate();
      throw;
    }
    ini_.EndUpdate();
  }

 private:
  // Statements are numbered from 1, not counting blank and "rem" lines, and those up to the stored
  // counter are skipped. With a counter of 3 and five statements, 4 and 5 run and the counter ends
  // at 5; if 5 throws, it stays at 4 and the next run starts with 5. New statements therefore
  // belong at the end of a script: one inserted among those already run shifts the numbers, so it
  // is skipped itself and an old one runs again.
  void RunLines(const std::vector<std::string>& lines) {
    if (!ini_.ValueExists(kSchemaSection, kCounterKey)) {
      ini_.WriteInteger(kSchemaSection, kCounterKey, 0);
    }
    int counter = ini_.ReadInteger(kSchemaSection, kCounterKey, 0);
    int statement = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      SplitQuoted(lines[i], " ", tokens_);
      for (int t = 0; t < tokens_.Count(); ++t) {
        // Blanks separate the tokens, so scripts write "_" for a blank inside a name: "del
        // My_Section.Key" deletes "Key" in "My Section". The replacement comes after the split, or
        // such names would fall apart into several tokens.
        tokens_.SetStrings(t, rtl::StringReplace(tokens_[t], "_", " ", rtl::rfReplaceAll));
      }
      if (tokens_.Count() == 0 || rtl::SameText(tokens_[0], "rem")) continue;
      ++statement;
      if (statement <= counter) continue;
      line_number_ = static_cast<int>(i) + 1;
      Execute();
      // Written after Execute, so a statement that throws is not counted. Statements that return
      // early without doing anything are counted and are not tried again.
      ini_.WriteInteger(kSchemaSection, kCounterKey, statement);
      counter = statement;
    }
  }

  // The message names the INI file being changed, without its extension, but the line number is
  // that of the script, counted from 1 with blank and "rem" lines included.
  std::string Where() const {
    return " in " + rtl::ChangeFileExt(ini_.FileName(), "") + " on line " +
           std::to_string(line_number_);
  }

  // Index 0 is the verb. Execute runs just for lines with at least one token, so tokens_[0] exists
  // when the message is built.
  const std::string& Operand(int index) const {
    if (index >= tokens_.Count()) {
      throw rtl::Exception("Missing operand (" + tokens_[0] + ")" + Where());
    }
    return tokens_[index];
  }

  void Execute() {
    const std::string verb = rtl::LowerCase(tokens_[0]);
    if (verb == "assign") {
      Assign();
    } else if (verb == "copy") {
      Copy(Operand(1), Operand(2));
    } else if (verb == "del") {
      Delete(Operand(1));
    } else if (verb == "move") {
      Move(Operand(1), Operand(2));
    } else if (verb == "import") {
      Import();
    } else if (verb == "impall") {
      ImportAll(Operand(1));
    } else {
      throw rtl::Exception("Unknown verb (" + tokens_[0] + ")" + Where());
    }
  }

  // The tokens after the operand are joined with single blanks: "assign Main.Title My new_name"
  // stores "My new name". Without such tokens the value becomes empty, and an operand without a
  // key changes nothing.
  void Assign() {
    std::string section, key;
    SplitSectionKey(Operand(1), section, key);
    if (key.empty()) return;
    std::string value;
    for (int t = 2; t < tokens_.Count(); ++t) {
      if (t > 2) value += ' ';
      value += tokens_[t];
    }
    ini_.WriteString(section, key, value);
  }

  // With a source key one value is copied, under its old name when the destination has no key:
  // "copy A.x B" writes x in section B. A source key that does not exist writes an empty value.
  // Without a source key every key of the section is copied, a destination key is ignored, and
  // other keys already in the target section remain.
  void Copy(const std::string& source, const std::string& destination) {
    std::string source_section, source_key, target_section, target_key;
    SplitSectionKey(source, source_section, source_key);
    SplitSectionKey(destination, target_section, target_key);
    if (!source_key.empty()) {
      ini_.WriteString(target_section, target_key.empty() ? source_key : target_key,
                       ini_.ReadString(source_section, source_key, ""));
      return;
    }
    rtl::TStringList keys;
    ini_.ReadSection(source_section, keys);
    for (int i = 0; i < keys.Count(); ++i) {
      ini_.WriteString(target_section, keys[i], ini_.ReadString(source_section, keys[i], ""));
    }
  }

  void Delete(const std::string& operand) {
    std::string section, key;
    SplitSectionKey(operand, section, key);
    // "del Main" erases the whole section, and so does "del Main.", because the text after the dot
    // is empty.
    if (key.empty()) {
      ini_.EraseSection(section);
    } else {
      ini_.DeleteKey(section, key);
    }
  }

  void Move(const std::string& source, const std::string& destination) {
    Copy(source, destination);
    // A move onto itself would delete what it just copied.
    std::string source_section, source_key, target_section, target_key;
    SplitSectionKey(source, source_section, source_key);
    SplitSectionKey(destination, target_section, target_key);
    // Works out the key that Copy really wrote to: none for a whole section, the source's name
    // when the destination gives no key. "move A.x A" thus compares x with x and is recognised as
    // a move onto itself.
    if (source_key.empty() || target_key.empty()) target_key = source_key;
    // Case and outer blanks are ignored, so "move Main.Path main.PATH" also counts as a move onto
    // itself and deletes nothing.
    if (rtl::AnsiSameText(rtl::Trim(source_section), rtl::Trim(target_section)) &&
        rtl::AnsiSameText(rtl::Trim(source_key), rtl::Trim(target_key))) {
      return;
    }
    Delete(source);
  }

  // The other INI file of import and impall; empty when it does not exist.
  std::string SourceFile(const std::string& operand) const {
    // Undoes the "_" replacement of RunLines, because file names keep their underscores.
    // "My_Tool.1.2" arrives as "My Tool.1.2" and gives product "My_Tool" and version "1.2", split
    // at the first dot.
    const std::string product_version = rtl::StringReplace(operand, " ", "_", rtl::rfReplaceAll);
    const size_t dot = product_version.find('.');
    const std::string product = product_version.substr(0, dot);
    const std::string version = dot == std::string::npos ? "" : product_version.substr(dot + 1);
    const std::string app_folder = AppIniFolder();
    std::string file;
    // A file in the application INI folder imports from "My_Tool1.2.ini" beside it; any other file
    // imports from "My_Tool/1.2/My_Tool.ini" under the user folder. This relies on
    // InitializeOptionFiles storing the folder before it runs the application script.
    if (!app_folder.empty() &&
        rtl::AnsiSameText(rtl::ExtractFilePath(ini_.FileName()), app_folder)) {
      file = app_folder + product + version + ".ini";
    } else {
      file = UserDataFolder() + product + "/" + version + "/" + product + ".ini";
    }
    return rtl::FileExists(file) ? file : std::string();
  }

  void Import() {
    // Three tokens import a section, four a single key. Another number of tokens, or a source file
    // that does not exist, makes the statement do nothing.
    if (tokens_.Count() != 3 && tokens_.Count() != 4) return;
    const std::string file = SourceFile(tokens_[1]);
    if (file.empty()) return;
    TIniFile source(file);
    const std::string& section = tokens_[2];
    rtl::TStringList values;
    if (tokens_.Count() == 3) {
      if (section.find('#') == std::string::npos) {
        source.ReadSectionValues(section, values);
        // Without "#" the target section is replaced as a whole; the "#" forms below go through
        // WriteValues, which leaves other keys in place.
        ini_.WriteSectionValues(section, values);
        return;
      }
      const std::string pattern = rtl::StringReplace(section, "#", "", rtl::rfReplaceAll);
      rtl::TStringList sections;
      source.ReadSections(sections);
      for (int s = 0; s < sections.Count(); ++s) {
        // "#" is no positional wildcard: it is removed and the rest is searched for anywhere in
        // the name, with case respected. "Opt#" matches "Options" and "MyOpt", and "#" alone
        // matches nothing.
        if (pattern.empty() || sections[s].find(pattern) == std::string::npos) continue;
        source.ReadSectionValues(sections[s], values);
        WriteValues(sections[s], values, std::nullopt);
      }
      return;
    }
    const std::string& key = tokens_[3];
    if (key.find('#') == std::string::npos) {
      ini_.WriteString(section, key, source.ReadString(section, key, ""));
      return;
    }
    source.ReadSectionValues(section, values);
    // The pattern is compared with the whole "name=value" line, so "Dir#" also picks
    // "Home=Directory".
    WriteValues(section, values, rtl::StringReplace(key, "#", "", rtl::rfReplaceAll));
  }

  // Writes the name=value lines (those containing the pattern, when one is
  // given; an empty pattern is found nowhere).
  void WriteValues(const std::string& section, const rtl::TStringList& values,
                   const std::optional<std::string>& pattern) {
    for (int i = 0; i < values.Count(); ++i) {
      if (pattern && (pattern->empty() || values[i].find(*pattern) == std::string::npos)) continue;
      const std::string name = values.Names(i);
      if (!name.empty()) ini_.WriteString(section, name, values.ValueFromIndex(i));
    }
  }

  void ImportAll(const std::string& operand) {
    const std::string file = SourceFile(operand);
    if (file.empty()) return;
    TIniFile source(file);
    rtl::TStringList sections, values;
    source.ReadSections(sections);
    for (int s = 0; s < sections.Count(); ++s) {
      const std::string name = rtl::StringReplace(sections[s], "_", " ", rtl::rfReplaceAll);
      // The section holds the other file's own counter; WriteSectionValues would erase this file's
      // counter and put that one in its place.
      if (rtl::AnsiSameText(rtl::Trim(name), kSchemaSection)) continue;
      source.ReadSectionValues(name, values);
      ini_.WriteSectionValues(name, values);
    }
  }

  TKestalIniFile& ini_;
  // Refilled for each script line; references returned by Operand are valid until the next split.
  rtl::TStringList tokens_;
  int line_number_ = 0;
};

TKestalIniFile& OpenFile(const std::unique_ptr<TKestalIniFile>& file, const char* what) {
  if (!file) throw rtl::Exception(std::string("The ") + what + " INI file is not open");
  return *file;
}

}  // namespace

// ---------------------------------------------------------------------------
// TKestalIniFile

TKestalIniFile::TKestalIniFile(std::string file_name, std::string schema)
    : TIniFile(std::move(file_name)), FSchema(std::move(schema)) {
  // The parameter has been moved from by now, so the path is taken from the base class's field.
  const std::string folder = rtl::ExtractFilePath(FFileName);
  if (!folder.empty()) ForceDirectoryPath(folder);
}

void TKestalIniFile::EraseEmptySection(const std::string& section) {
  rtl::TStringList keys;
  ReadSection(section, keys);
  if (keys.Count() == 0) EraseSection(section);
}

// Replaces the section: keys missing from the list are gone afterwards, and lines without a name
// are dropped. The value is looked up by name, so a repeated name gets the one value that lookup
// finds.
void TKestalIniFile::WriteSectionValues(const std::string& section,
                                        const rtl::TStringList& strings) {
  EraseSection(section);
  for (int i = 0; i < strings.Count(); ++i) {
    const std::string name = strings.Names(i);
    if (!name.empty()) WriteString(section, name, strings.Values(name));
  }
}

void TKestalIniFile::ReadStrings(const std::string& section, const std::string& ident,
                                 rtl::TStringList& strings) {
  SplitQuoted(ReadString(section, ident, ""), "&", strings);
}

void TKestalIniFile::WriteStrings(const std::string& section, const std::string& ident,
                                  const rtl::TStringList& strings) {
  WriteString(section, ident, JoinStrings(strings, "&"));
}

// The schema name picks the script: "App" runs "App.ism" from the program data folder. Having no
// script is normal and leaves the file as it is.
void TKestalIniFile::ApplySchemaUpdates() {
  const std::string script =
      rtl::IncludeTrailingPathDelimiter(PlatformEnvironment::ProgramDataFolder()) + FSchema +
      ".ism";
  if (!rtl::FileExists(script)) return;
  SchemaMigration(*this).Run(script);
}

// ---------------------------------------------------------------------------
// Folders and the global files

void SplitSectionKey(const std::string& text, std::string& section, std::string& key) {
  // Just the first dot separates: "Main.a.b" gives section "Main" and key "a.b". Text without a
  // dot is all section, and callers take the empty key to mean the whole section.
  const size_t dot = text.find('.');
  section = text.substr(0, dot);
  key = dot == std::string::npos ? std::string() : text.substr(dot + 1);
}

// The switch, compared without regard to case, selects the program's own folder, which also serves
// when there is no common data folder.
std::string GetIniFolder() {
  bool in_program_folder = false;
  for (const auto& argument : PlatformEnvironment::Arguments()) {
    if (rtl::SameText(argument, "-INIINPROGRAMDIR")) in_program_folder = true;
  }
  std::string common = CommonAppDataFolder();
  if (!in_program_folder && !common.empty()) {
    AddTrailingBackslash(common);
    return common + "kestal/" + ProgramVersionFolderPart();
  }
  return rtl::ExtractFilePath(PlatformEnvironment::ProgramPath());
}

namespace {

// Moves every entry of `from` into `to` that `to` does not hold yet (folders
// held by both are merged the same way), then removes `from` when nothing is
// left in it. An entry `to` already holds stays in `from`: the newer file wins.
void MergeFolderInto(const std::filesystem::path& from, const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(to, error);
  // The entries are collected first because the loop moves them out of the folder, and changing a
  // directory while iterating over it gives unspecified results.
  std::vector<fs::directory_entry> entries;
  for (const auto& entry : fs::directory_iterator(from, error)) entries.push_back(entry);
  for (const auto& entry : entries) {
    const fs::path target = to / entry.path().filename();
    // symlink_status does not follow links, so a link whose target is missing still counts as
    // present. The check matters because rename would replace an existing file.
    if (!fs::exists(fs::symlink_status(target, error))) {
      fs::rename(entry.path(), target, error);
    } else if (entry.is_directory(error) && !entry.is_symlink(error) &&
               fs::is_directory(fs::symlink_status(target, error))) {
      MergeFolderInto(entry.path(), target);
    }
  }
  fs::remove(from, error);  // fails, as meant, while anything is left in it
}

// Earlier versions kept the user's files in "<config>/Kestal/", beside the
// machine files in "<config>/kestal/machine/": two folders whose names differ
// only in letter case. Both now live under "<config>/kestal/"; the old folder
// is merged into it the first time this process asks for the user folder.
// A move that fails leaves the file where it was (the migration is tried
// again at the next start); the program goes on with the new folder.
void MigrateOldUserFolder(const std::string& config) {
  static std::mutex mutex;
  static std::set<std::string> done;
  std::lock_guard lock(mutex);
  // Entered before the work starts, so one process tries each folder once, whatever the outcome.
  // The lock is held during the merge, so a second thread waits until the files have been moved.
  if (!done.insert(config).second) return;
  namespace fs = std::filesystem;
  const fs::path old_folder = fs::path(config) / "Kestal";
  const fs::path new_folder = fs::path(config) / "kestal";
  std::error_code error;
  if (!fs::is_directory(fs::symlink_status(old_folder, error))) return;
  // On a file system that ignores case the two names are one folder.
  if (fs::exists(new_folder, error) && fs::equivalent(old_folder, new_folder, error)) return;
  MergeFolderInto(old_folder, new_folder);
}

}  // namespace

std::string UserDataFolder() {
  std::string folder = PlatformEnvironment::UserAppData();
  AddTrailingBackslash(folder);
  MigrateOldUserFolder(folder);
  return folder + "kestal/";
}

std::string UserAppVersionFolder() { return UserDataFolder() + ProgramVersionFolderPart(); }

std::string AppIniFileName() { return GetIniFolder() + ProgramFileIniName(); }

std::string MachineIniFileName() { return GetWindowsFolder() + ProgramFileIniName(); }

std::string UserIniFileName() { return UserDataFolder() + ProgramFileIniName(); }

std::string AppIniFolder() { return Files().app_ini_folder; }

// The first exception ends the sequence. If the application script fails, that file stays open
// with the statements done so far, but the machine and user files are not opened and MacIni and
// UsrIni throw.
void InitializeOptionFiles() {
  OptionFiles& files = Files();
  try {
    files.app = std::make_unique<TKestalIniFile>(AppIniFileName(), "App");
    files.app_ini_folder = rtl::ExtractFilePath(files.app->FileName());
    files.app->ApplySchemaUpdates();
    files.mac = std::make_unique<TKestalIniFile>(MachineIniFileName(), "Mac");
    files.mac->ApplySchemaUpdates();
    files.usr = std::make_unique<TKestalIniFile>(UserIniFileName(), "Usr");
    files.usr->ApplySchemaUpdates();
  } catch (const std::exception& e) {
    // Start-up goes on without the files not yet opened; the user is told why.
    if (files.reporter) {
      files.reporter(e.what());
    } else {
      std::cerr << "Error: " << e.what() << std::endl;
    }
  }
}

// References obtained earlier from AppIni, MacIni or UsrIni dangle after this call.
void FinalizeOptionFiles() {
  OptionFiles& files = Files();
  files.usr.reset();
  files.mac.reset();
  files.app.reset();
  files.app_ini_folder.clear();
}

// Must be called before InitializeOptionFiles to receive its errors; without a reporter they go to
// standard error.
void SetStartupErrorReporter(std::function<void(const std::string& message)> reporter) {
  Files().reporter = std::move(reporter);
}

TKestalIniFile& AppIni() { return OpenFile(Files().app, "application"); }
TKestalIniFile& MacIni() { return OpenFile(Files().mac, "machine"); }
TKestalIniFile& UsrIni() { return OpenFile(Files().usr, "user"); }
// Lets callers test for an open file first, since the accessors above throw when it is closed.
bool AppIniOpen() { return Files().app != nullptr; }
bool MacIniOpen() { return Files().mac != nullptr; }
bool UsrIniOpen() { return Files().usr != nullptr; }

}  // namespace zin

// An INI object held only in memory, the base of option files kept elsewhere.
//
// `TZINMemIniFile` keeps an ordered list of sections, each owning its own
// ordered list of name=value lines; section names and line names compare
// under one case-sensitivity setting (off by default). A descendant fills the
// sections from its backing store in `LoadSections` and saves them in
// `UpdateFile`. Create descendants with `TZINMemIniFile::Create<T>(...)`, which
// runs `LoadSections` once the object is whole. Values are kept exactly as
// written (no trimming, no quote removal). Not safe to change from two threads.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commons/utils/IniFiles.h"
#include "rtl/StringList.h"

namespace zin {

class TZINMemIniFile : public TCustomIniFile {
 public:
  TZINMemIniFile();
  ~TZINMemIniFile() override;

  // Makes a descendant and fills it through its LoadSections.
  template <class T, class... Args>
  static std::unique_ptr<T> Create(Args&&... args) {
    auto ini = std::make_unique<T>(std::forward<Args>(args)...);
    ini->LoadSections();
    return ini;
  }

  // Releases every section.
  void Clear();
  // Adds a section (also when one of that name exists) with an empty line
  // list of the current case sensitivity and returns that list.
  rtl::TStringList& AddSection(const std::string& section);

  // The text after the name and "=" in the first line of that name of the
  // first section of that name; default_value when either is missing.
  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& default_value) override;
  // Creates the section when missing; replaces the line of that name by
  // ident=value or adds that line at the end.
  void WriteString(const std::string& section, const std::string& ident,
                   const std::string& value) override;
  void ReadSection(const std::string& section, rtl::TStringList& strings) override;
  void ReadSections(rtl::TStringList& strings) override;
  void ReadSectionValues(const std::string& section, rtl::TStringList& strings) override;
  void EraseSection(const std::string& section) override;
  void DeleteKey(const std::string& section, const std::string& ident) override;

  bool CaseSensitive() const { return FSections.CaseSensitive(); }
  // Changes the section list and every line list.
  void SetCaseSensitive(bool case_sensitive);

  // Appends the content as INI text: "[name]", the lines, an empty line per section.
  void GetStrings(rtl::TStringList& list) const;
  // Clears, then reads INI text: lines are trimmed; empty lines and ";" lines
  // are skipped; "[name]" opens a new section; lines before the first section
  // are ignored; a line without "=" is kept as it is; other lines become
  // trimmed name + "=" + trimmed value.
  void SetStrings(const rtl::TStringList& list);

  // Fills the sections from the backing store.
  virtual void LoadSections() = 0;

 private:
  // The index of the first section of that name, or -1.
  int IndexOfSection(const std::string& section) const;

  rtl::TStringList FSections;                             // names, same order as FLines
  std::vector<std::unique_ptr<rtl::TStringList>> FLines;  // one line list per section
};

}  // namespace zin

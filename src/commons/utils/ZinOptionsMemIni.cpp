/*
 * Stores INI data as two parallel sequences: the name at an index of FSections belongs to the line
 * list at the same index of FLines. Reads, writes and deletions first turn a section name into
 * that index with a linear search, then search the line list by name. Nothing here touches a
 * backing store; whole texts come in through SetStrings and go out through GetStrings.
 */
#include "commons/utils/ZinOptionsMemIni.h"

#include "rtl/SysUtils.h"

namespace zin {

TZINMemIniFile::TZINMemIniFile() : TCustomIniFile(std::string()) {}

TZINMemIniFile::~TZINMemIniFile() { Clear(); }

void TZINMemIniFile::Clear() {
  FSections.Clear();
  FLines.clear();
}

rtl::TStringList& TZINMemIniFile::AddSection(const std::string& section) {
  auto lines = std::make_unique<rtl::TStringList>();
  // Set before any line goes in, so that name lookups in a new section follow the same rule as in
  // the older ones.
  lines->SetCaseSensitive(CaseSensitive());
  FSections.Add(section);
  FLines.push_back(std::move(lines));
  // The list lives on the heap, so this reference survives later growth of FLines and ends only
  // when its section is erased or cleared.
  return *FLines.back();
}

int TZINMemIniFile::IndexOfSection(const std::string& section) const {
  return FSections.IndexOf(section);
}

std::string TZINMemIniFile::ReadString(const std::string& section, const std::string& ident,
                                       const std::string& default_value) {
  const int s = IndexOfSection(section);
  if (s < 0) return default_value;
  const rtl::TStringList& lines = *FLines[static_cast<size_t>(s)];
  const int i = lines.IndexOfName(ident);
  return i < 0 ? default_value : lines.ValueFromIndex(i);
}

void TZINMemIniFile::WriteString(const std::string& section, const std::string& ident,
                                 const std::string& value) {
  const int s = IndexOfSection(section);
  rtl::TStringList& lines = s < 0 ? AddSection(section) : *FLines[static_cast<size_t>(s)];
  const std::string line = ident + "=" + value;
  const int i = lines.IndexOfName(ident);
  if (i >= 0) {
    // Replacing in place keeps the line's position; a later line of the same name stays but is
    // hidden by this one.
    lines.SetStrings(i, line);
  } else {
    lines.Add(line);
  }
}

void TZINMemIniFile::ReadSection(const std::string& section, rtl::TStringList& strings) {
  strings.Clear();
  const int s = IndexOfSection(section);
  if (s < 0) return;
  const rtl::TStringList& lines = *FLines[static_cast<size_t>(s)];
  for (int i = 0; i < lines.Count(); ++i) strings.Add(lines.Names(i));
}

void TZINMemIniFile::ReadSections(rtl::TStringList& strings) {
  strings.Clear();
  strings.AddStrings(FSections);
}

void TZINMemIniFile::ReadSectionValues(const std::string& section, rtl::TStringList& strings) {
  strings.Clear();
  const int s = IndexOfSection(section);
  if (s >= 0) strings.AddStrings(*FLines[static_cast<size_t>(s)]);
}

void TZINMemIniFile::EraseSection(const std::string& section) {
  const int s = IndexOfSection(section);
  if (s < 0) return;
  // Both deletions must use the same index, or every later name would point at another section's
  // lines. With duplicate names only the first section goes, and the next one becomes visible to
  // lookups.
  FSections.Delete(s);
  FLines.erase(FLines.begin() + s);
}

void TZINMemIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  const int s = IndexOfSection(section);
  if (s < 0) return;
  rtl::TStringList& lines = *FLines[static_cast<size_t>(s)];
  const int i = lines.IndexOfName(ident);
  if (i >= 0) lines.Delete(i);
}

void TZINMemIniFile::SetCaseSensitive(bool case_sensitive) {
  FSections.SetCaseSensitive(case_sensitive);
  for (auto& lines : FLines) lines->SetCaseSensitive(case_sensitive);
}

// Text written here and read back by SetStrings can differ: a value " x " returns as "x", and a
// line starting with ";" is dropped.
void TZINMemIniFile::GetStrings(rtl::TStringList& list) const {
  for (int s = 0; s < FSections.Count(); ++s) {
    list.Add("[" + FSections[s] + "]");
    list.AddStrings(*FLines[static_cast<size_t>(s)]);
    list.Add("");
  }
}

void TZINMemIniFile::SetStrings(const rtl::TStringList& list) {
  Clear();
  rtl::TStringList* lines = nullptr;
  for (int i = 0; i < list.Count(); ++i) {
    const std::string line = rtl::Trim(list[i]);
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      // Front and back differ, so the line has at least two characters and size() - 2 cannot wrap;
      // "[ A ]" gives "A" and "[]" an empty name.
      lines = &AddSection(rtl::Trim(line.substr(1, line.size() - 2)));
      continue;
    }
    if (lines == nullptr) continue;  // lines before the first section belong nowhere
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      lines->Add(line);
    } else {
      // Only the first "=" splits, so "a = b = c" becomes "a=b = c".
      lines->Add(rtl::Trim(line.substr(0, equals)) + "=" + rtl::Trim(line.substr(equals + 1)));
    }
  }
}

}  // namespace zin

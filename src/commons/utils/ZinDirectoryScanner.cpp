/*
 * Walks folders on disk and reports the files whose names match a list of masks. Execute turns
 * each search path into a folder text ending in "/" and hands it to ScanFolder, which reads the
 * folder into a sorted list, passes matches to the result list and the event handlers, then calls
 * itself for subfolders. Names are appended to folder texts by plain concatenation, so the closing
 * "/" must hold at every level. FindFiles wraps one such scan for callers that only want the list.
 */
#include "commons/utils/ZinDirectoryScanner.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

#include "commons/utils/ZinStringsLists.h"

namespace zin {
namespace {

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// "*" matches any run of characters, "?" one character; case is ignored.
bool MatchesMask(std::string_view name, std::string_view mask) {
  // The matcher below would demand a dot for "*.*", so a file such as README would be missed.
  if (mask == "*.*" || mask == "*") return true;
  size_t n = 0, m = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || FoldCase(mask[m]) == FoldCase(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      // The star first takes no characters; on a later mismatch the next branch lets it take one
      // more and retries from there. For "aab" against "*ab", the mask's b fails at the second a,
      // resume moves to 1, and "ab" then matches the rest.
      star = m++;
      resume = n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

struct FolderEntry {
  std::string name;
  // True for anything stat finds that is not a folder, links to files included; a dangling link
  // has neither flag set.
  bool is_file = false;
  bool is_folder = false;  // a real folder, not a link to one
  TZinFileAttributes attributes = 0;
};

// The entries of the folder sorted by name; false when it cannot be read.
bool ReadFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  while (const dirent* item = ::readdir(dir)) {
    const std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + name;
    FolderEntry entry{name};
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
      entry.is_file = !S_ISDIR(info.st_mode);
      if ((info.st_mode & S_IWUSR) == 0) entry.attributes |= rfaReadOnly;
    }
    struct stat link_info {};
    entry.is_folder = ::lstat(path.c_str(), &link_info) == 0 && S_ISDIR(link_info.st_mode);
    if (name[0] == '.') entry.attributes |= rfaHidden;
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  // readdir promises no order, so this sort is what makes the scan order repeatable.
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return true;
}

}  // namespace

TZinDirectoryScanner::TZinDirectoryScanner() {
  FSearchPaths.Add(".");
  FFileSearchMasks.Add("*.*");
}

void TZinDirectoryScanner::Execute() {
  FScanResults.Clear();
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  for (int i = 0; i < FSearchPaths.Count(); ++i) {
    std::filesystem::path path(FSearchPaths[i]);
    if (path.is_relative()) path = current / path;
    std::string folder = path.lexically_normal().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    ScanFolder(folder);
  }
}

void TZinDirectoryScanner::ScanFolder(const std::string& folder) {
  std::vector<FolderEntry> entries;
  // The listing is complete and the folder handle closed before a handler runs or a subfolder is
  // entered, so deep trees do not pile up open handles. A file that a handler deletes may still be
  // reported afterwards.
  if (!ReadFolder(folder, entries)) return;  // a folder we cannot enter is skipped
  if (OnDirectory) OnDirectory(*this, folder);
  const bool want_hidden = (FFileSearchAttributes & rfaHidden) != 0;
  for (int m = 0; m < FFileSearchMasks.Count(); ++m) {
    const std::string& mask = FFileSearchMasks[m];
    for (const auto& entry : entries) {
      if (!entry.is_file || (!want_hidden && (entry.attributes & rfaHidden) != 0)) continue;
      if (!MatchesMask(entry.name, mask)) continue;
      const std::string path = folder + entry.name;
      if (FCacheScanResults) FScanResults.Add(path);
      if (OnFileName) OnFileName(*this, path, entry.attributes);
    }
  }
  if (!FRecurseIntoDirectories) return;
  for (const auto& entry : entries) {
    // is_folder comes from lstat, so a link back to a parent cannot make the recursion endless.
    if (!entry.is_folder || (!want_hidden && (entry.attributes & rfaHidden) != 0)) continue;
    ScanFolder(folder + entry.name + "/");
  }
}

void FindFiles(const std::string& search_paths, const std::string& masks,
               TZinFileAttributes attributes, bool recurse, rtl::TStringList& result) {
  result.Clear();
  TZinDirectoryScanner scanner;
  rtl::TStringList list;
  SplitQuoted(search_paths, ";", list);
  scanner.SetSearchPaths(list);
  SplitQuoted(masks, ";", list);
  scanner.SetFileSearchMasks(list);
  scanner.SetFileSearchAttributes(attributes);
  scanner.SetRecurseIntoDirectories(recurse);
  scanner.Execute();
  result.AddStrings(scanner.ScanResults());
}

}  // namespace zin

// A recursive file search: search paths, file masks, attribute filter.
//
// `TZinDirectoryScanner` walks each search path in order: it reports the
// folder, then, mask by mask, the files of the folder that match the mask,
// then descends into the subfolders (depth first, by name). Masks use "*" and
// "?" and match without regard to case ("*.*" matches every name). Linux has
// no file attributes: a file is read-only when its owner may not write it and
// hidden when its name starts with "."; no file is a system file, and none
// carries the archive mark. Hidden files and hidden subfolders are visited
// only when rfaHidden is in FileSearchAttributes; symbolic links to folders
// are not followed. Relative search paths start from the current folder,
// which the scan does not change. Folders that cannot be read are skipped.
// A scanner is used from one thread at a time.
#pragma once

#include <functional>
#include <string>

#include "rtl/StringList.h"

namespace zin {

enum TZinFileAttribute : unsigned {
  rfaReadOnly = 1,
  rfaHidden = 2,
  rfaSysFile = 4,
  rfaArchive = 32,
};
// A set of TZinFileAttribute bits.
using TZinFileAttributes = unsigned;
inline constexpr TZinFileAttributes kAllZinFileAttributes =
    rfaReadOnly | rfaHidden | rfaSysFile | rfaArchive;

class TZinDirectoryScanner;
using TZinDirectoryEvent =
    std::function<void(TZinDirectoryScanner& sender, const std::string& directory)>;
using TZinFileNameEvent = std::function<void(
    TZinDirectoryScanner& sender, const std::string& file_name, TZinFileAttributes attributes)>;

class TZinDirectoryScanner {
 public:
  // Search path ".", mask "*.*", all attributes, recursing, caching results.
  TZinDirectoryScanner();
  TZinDirectoryScanner(const TZinDirectoryScanner&) = delete;
  TZinDirectoryScanner& operator=(const TZinDirectoryScanner&) = delete;

  const rtl::TStringList& SearchPaths() const { return FSearchPaths; }
  void SetSearchPaths(const rtl::TStringList& paths) { FSearchPaths.Assign(paths); }
  const rtl::TStringList& FileSearchMasks() const { return FFileSearchMasks; }
  void SetFileSearchMasks(const rtl::TStringList& masks) { FFileSearchMasks.Assign(masks); }
  TZinFileAttributes FileSearchAttributes() const { return FFileSearchAttributes; }
  void SetFileSearchAttributes(TZinFileAttributes attributes) {
    FFileSearchAttributes = attributes;
  }
  bool RecurseIntoDirectories() const { return FRecurseIntoDirectories; }
  void SetRecurseIntoDirectories(bool recurse) { FRecurseIntoDirectories = recurse; }
  bool CacheScanResults() const { return FCacheScanResults; }
  void SetCacheScanResults(bool cache) { FCacheScanResults = cache; }
  // The full paths found by the last Execute (when CacheScanResults is set).
  const rtl::TStringList& ScanResults() const { return FScanResults; }

  TZinDirectoryEvent OnDirectory;
  TZinFileNameEvent OnFileName;

  // Clears ScanResults and scans every search path in order. A file that
  // matches two masks is reported twice.
  void Execute();

 private:
  void ScanFolder(const std::string& folder);

  rtl::TStringList FSearchPaths;
  rtl::TStringList FFileSearchMasks;
  TZinFileAttributes FFileSearchAttributes = kAllZinFileAttributes;
  bool FRecurseIntoDirectories = true;
  bool FCacheScanResults = true;
  rtl::TStringList FScanResults;
};

// Clears result and fills it with the files found in the search paths and
// masks (each text split at ";" with SplitQuoted) with the given attributes.
void FindFiles(const std::string& search_paths, const std::string& masks,
               TZinFileAttributes attributes, bool recurse, rtl::TStringList& result);

}  // namespace zin

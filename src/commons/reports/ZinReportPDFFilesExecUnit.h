// The PDF files a run writes to open them at once ("PDF and show"). They go
// to one folder below the temporary folder, each under a new unique name, and
// the ones still there when the program ends are deleted; a file a viewer
// still holds open elsewhere simply stays. UI thread only.
#pragma once

#include <string>
#include <vector>

namespace zin::reports {

class TZinReportPDFFilesExec {
 public:
  // The folder "ReportPDFs" below `temp_folder` (the user's temporary folder
  // when empty), created with its parents; a folder that cannot be made is
  // reported by the first NewPDFFileIs.
  explicit TZinReportPDFFilesExec(const std::string& temp_folder = {});
  TZinReportPDFFilesExec(const TZinReportPDFFilesExec&) = delete;
  TZinReportPDFFilesExec& operator=(const TZinReportPDFFilesExec&) = delete;
  // Deletes every listed file that still exists.
  ~TZinReportPDFFilesExec();

  // The folder, with a trailing "/".
  const std::string& TempDir() const { return FTempDir; }
  // The files handed out, oldest first, each once.
  const std::vector<std::string>& PDFFilesList() const { return FFiles; }

  // A new empty file "___<unique>.pdf" in the folder, listed for deletion.
  // Raises EReportError naming the folder when no file can be made there.
  std::string NewPDFFileIs();

 private:
  std::string FTempDir;
  std::vector<std::string> FFiles;
};

// The program's one list, deleted at shut-down.
TZinReportPDFFilesExec& ReportPDFFiles();

}  // namespace zin::reports

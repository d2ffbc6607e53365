/*
 * Hands out new, empty PDF files in one folder and keeps their paths, so that the destructor can
 * remove them. The shared list is built on the first call of ReportPDFFiles and destroyed with the
 * program's other statics.
 */
#include "commons/reports/ZinReportPDFFilesExecUnit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <algorithm>

#include "commons/reports/ReportModel.h"
#include "commons/utils/ZinFiles.h"

namespace zin::reports {

TZinReportPDFFilesExec::TZinReportPDFFilesExec(const std::string& temp_folder) {
  QString root = QString::fromStdString(temp_folder.empty() ? zin::GetTempFolder() : temp_folder);
  if (!root.endsWith('/')) root += '/';
  FTempDir = (root + "ReportPDFs/").toStdString();
  QDir().mkpath(QString::fromStdString(FTempDir));
}

TZinReportPDFFilesExec::~TZinReportPDFFilesExec() {
  // A file that cannot be removed is passed over, and the folder itself stays.
  for (const std::string& file : FFiles) QFile::remove(QString::fromStdString(file));
}

std::string TZinReportPDFFilesExec::NewPDFFileIs() {
  const QString folder = QString::fromStdString(FTempDir);
  // Creating the file is what makes the name unique, also against another
  // copy of the program writing into the same folder.
  QTemporaryFile file(folder + "___XXXXXX.pdf");
  // Otherwise Qt would delete the file on return, and its name would be free again before the
  // caller writes to it.
  file.setAutoRemove(false);
  if (!QDir(folder).exists() || !file.open()) {
    throw EReportError("Unable to make a PDF file in " + FTempDir + ".\r" +
                       file.errorString().toStdString());
  }
  const std::string name = file.fileName().toStdString();
  file.close();
  if (std::find(FFiles.begin(), FFiles.end(), name) == FFiles.end()) FFiles.push_back(name);
  return name;
}

TZinReportPDFFilesExec& ReportPDFFiles() {
  static TZinReportPDFFilesExec files;
  return files;
}

}  // namespace zin::reports

/*
 * Checks the object that hands out PDF files for reports: each request creates a new file in the
 * ReportPDFs folder below a given root and adds its path to a list. The object's destructor
 * deletes the files on that list. The tests therefore take the names inside an inner scope and
 * look at the disk after it closes.
 */
#include "commons/reports/ZinReportPDFFilesExecUnit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

#include "commons/reports/ReportModel.h"

namespace zin::reports {
namespace {

bool PdfFilesTestExists(const std::string& file) {
  return QFileInfo::exists(QString::fromStdString(file));
}

TEST(ReportPdfFilesTest, EachRunGetsANewFileAndTheListedOnesGoAtShutDown) {
  QTemporaryDir root;
  // Only the path is built here; the file is opened later, once the folder holds the two PDFs.
  const std::string stranger = root.filePath("ReportPDFs/kept.pdf").toStdString();
  std::string first, second;
  {
    // The root passed in has no trailing slash, while TempDir() ends in one, which the path
    // comparisons below rely on.
    TZinReportPDFFilesExec files(root.path().toStdString());
    EXPECT_EQ(files.TempDir(), root.path().toStdString() + "/ReportPDFs/");
    first = files.NewPDFFileIs();
    second = files.NewPDFFileIs();
    EXPECT_NE(first, second);
    for (const std::string& file : {first, second}) {
      const QFileInfo info(QString::fromStdString(file));
      EXPECT_EQ(info.absolutePath().toStdString() + "/", files.TempDir());
      EXPECT_TRUE(info.fileName().startsWith("___")) << file;
      EXPECT_TRUE(info.fileName().endsWith(".pdf")) << file;
      EXPECT_TRUE(info.exists()) << file;
    }
    EXPECT_EQ(files.PDFFilesList(), (std::vector<std::string>{first, second}));
    // A file the user removed already is no trouble at shut-down; a file
    // the program did not make is not its to delete.
    QFile::remove(QString::fromStdString(first));
    QFile stray(QString::fromStdString(stranger));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
  }
  EXPECT_FALSE(PdfFilesTestExists(first));
  EXPECT_FALSE(PdfFilesTestExists(second));
  EXPECT_TRUE(PdfFilesTestExists(stranger));
}

TEST(ReportPdfFilesTest, AFolderThatCannotBeMadeIsReportedByName) {
  QTemporaryDir root;
  // A file where the folder should go: no one can make the folder, root or not.
  const QString blocker = root.filePath("blocked");
  QFile file(blocker);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  TZinReportPDFFilesExec files(blocker.toStdString());
  // Constructing the object does not throw although the folder cannot exist; the failure surfaces
  // at the first request for a file.
  EXPECT_FALSE(QFileInfo(QString::fromStdString(files.TempDir())).isDir());
  try {
    files.NewPDFFileIs();
    FAIL() << "a file was made in " << files.TempDir();
  } catch (const EReportError& e) {
    EXPECT_NE(std::string(e.what()).find(files.TempDir()), std::string::npos) << e.what();
  }
  // The failed request must leave no entry behind, or shut-down would try to delete a file that
  // was never made.
  EXPECT_TRUE(files.PDFFilesList().empty());
}

}  // namespace
}  // namespace zin::reports

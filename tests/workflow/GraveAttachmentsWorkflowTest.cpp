// A grave's attachments and map on the demo database as a new user first
// tries them: a picture and a PDF imported from a folder of the user's, a
// page scanned, all kept with the grave in the demo's image folder; and the
// grave's scanned map opened in the workspace.
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTableView>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "commons/ddl/ZinBusinessRules.h"
#include "workflow/WorkflowSession.h"

namespace workflow {
namespace {

namespace fs = std::filesystem;

// The first grave of Oak Hill, on the survey map of sections 1 and 2.
constexpr const char* kGrave =
    "CODE = 'OAK' and LEVEL2 = '0000000000001' and LEVEL3 = '0000000000001' and "
    "LEVEL4 = '0000000000001'";
constexpr const char* kImagesOfGrave =
    "from CEMIMAGE i join CEMPLOT p on p.CODE = i.IMGCEMCODE and p.IMGCODE = i.IMGCODE "
    "where p.CODE = 'OAK' and p.LEVEL2 = '0000000000001' and p.LEVEL3 = '0000000000001' and "
    "p.LEVEL4 = '0000000000001'";

// SANE reads its configuration once per process, at its first use: only its
// test backend, for every scan of this program.
class SaneTestBackend {
 public:
  explicit SaneTestBackend(const fs::path& folder) : folder_(folder) {
    fs::create_directories(folder_);
    std::ofstream(folder_ / "dll.conf") << "test\n";
    if (const char* old = std::getenv("SANE_CONFIG_DIR")) saved_ = old;
    ::setenv("SANE_CONFIG_DIR", folder_.c_str(), 1);
  }
  ~SaneTestBackend() {
    if (saved_) {
      ::setenv("SANE_CONFIG_DIR", saved_->c_str(), 1);
    } else {
      ::unsetenv("SANE_CONFIG_DIR");
    }
  }
  SaneTestBackend(const SaneTestBackend&) = delete;
  SaneTestBackend& operator=(const SaneTestBackend&) = delete;

 private:
  fs::path folder_;
  std::optional<std::string> saved_;
};

class GraveAttachmentsWorkflowTest : public WorkflowTest {
 protected:
  // The demo's image folder of this test's copy.
  std::string ImageFolder() const { return Sql("select IMGSEARCHPATH from CEMIMGSP"); }

  void OpenTheGrave() {
    LogIn();
    OpenGraveOfOwner("Oak Hill Cemetery", "O'Brien", "OAKHILL-1-1-1");
  }

  void EditTheImages() {
    ClickItem("lbSteps", "Images/Documents");
    ClickAction("actEdit");
    WaitFor([this] { return ImportEnabled(); }, "the grave's images in edit mode");
  }

  bool ImportEnabled() {
    for (QAction* action : Find<QWidget>("frameImages").findChildren<QAction*>("actImport"))
      if (action->isEnabled()) return true;
    return false;
  }

  void Save() {
    ClickAction("actSave");
    WaitFor([this] { return !ImportEnabled(); }, "the grave saved");
  }
};

TEST_F(GraveAttachmentsWorkflowTest, AnImportedPictureAndPdfAreKeptInTheDemoImageFolder) {
  const fs::path incoming = fs::path(Folder()) / "incoming";
  fs::create_directories(incoming);
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  ASSERT_TRUE(picture.save(QString::fromStdString((incoming / "headstone.png").string())));
  std::ofstream(incoming / "deed-scan.pdf") << "%PDF-1.4\n%%EOF\n";

  OpenTheGrave();
  EditTheImages();
  for (const char* name : {"headstone.png", "deed-scan.pdf"}) {
    Answer("", zin::mrOk, (incoming / name).string());
    ClickAction("actImport");
  }
  auto& grid = Find<QTableView>("cxgImages");
  WaitFor([&] { return grid.model()->rowCount() == 2; }, "both files in the grid");
  Save();

  ASSERT_EQ(Sql(std::string("select count(*) ") + kImagesOfGrave), "2");
  const std::string folder = ImageFolder();
  EXPECT_EQ(fs::path(folder).parent_path().parent_path(), fs::path(DatabasePath()).parent_path())
      << folder;
  for (const char* extension : {".png", ".pdf"}) {
    const std::string stored = Sql(std::string("select i.IMGFILENAME ") + kImagesOfGrave +
                                   " and lower(i.IMGFILENAME) like '%" + extension + "'");
    ASSERT_NE(stored, "<no row>") << extension;
    // Copied in, under a name relative to the image folder.
    EXPECT_NE(stored.front(), '/') << stored;
    std::string disk = stored;
    for (char& c : disk)
      if (c == '\\') c = '/';
    EXPECT_TRUE(fs::exists(folder + disk)) << folder << disk;
  }

  // Opened again, the grave lists both.
  ClickItem("lbSteps", "General");
  ClickItem("lbSteps", "Images/Documents");
  EXPECT_EQ(Find<QTableView>("cxgImages").model()->rowCount(), 2);
}

TEST_F(GraveAttachmentsWorkflowTest, APageScannedFromTheGraveIsKeptInTheDemoImageFolder) {
  const SaneTestBackend sane(fs::path(Folder()) / "sane");
  OpenTheGrave();
  EditTheImages();
  // The scan's progress box closes by itself when the page is read.
  WhenModal("dlgScanProgress", [](QWidget&) {});
  ClickAction("actAcquireImage");
  auto& grid = Find<QTableView>("cxgImages");
  WaitFor([&] { return grid.model()->rowCount() == 1; }, "the scanned page in the grid");
  Save();

  const std::string stored = Sql(std::string("select i.IMGFILENAME ") + kImagesOfGrave);
  ASSERT_NE(stored, "<no row>");
  std::string disk = stored;
  for (char& c : disk)
    if (c == '\\') c = '/';
  EXPECT_TRUE(fs::exists(ImageFolder() + disk)) << ImageFolder() << disk;
}

TEST_F(GraveAttachmentsWorkflowTest, TheGravesScannedMapOpensInTheWorkspace) {
  OpenTheGrave();
  ASSERT_EQ(Sql(std::string("select MAPCODE from CEMPLOT where ") + kGrave), "2");
  ClickItem("lbSteps", "View Map");
  WaitFor([this] { return Shown("frameMap"); }, "the map shown");
  EXPECT_FALSE(Shown("frameMap/memoMsg"))
      << Find<QPlainTextEdit>("frameMap/memoMsg").toPlainText().toStdString();
  ASSERT_TRUE(Shown("frameMap/scrMap"));
  // The whole height of the plan shows, not a strip of it.
  auto& view = Find<QScrollArea>("frameMap/scrMap");
  WaitFor([&] { return view.widget() != nullptr && view.widget()->height() > 0; },
          "the map picture in its view");
  EXPECT_GE(view.viewport()->height(), view.widget()->height());
}

}  // namespace
}  // namespace workflow

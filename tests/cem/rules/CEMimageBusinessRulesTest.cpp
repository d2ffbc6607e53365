// Image rows: the stored name resolved against the cemetery's image folder,
// the secured mark, the publishing flag, and new files taken into the
// cemetery's folder as the options say.
#include "cem/rules/CEMimageBusinessRules.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cem/ddl/CemimageStore.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/RulesTestSupport.h"

namespace cem {
namespace {

// Tests how an image row's stored name becomes a path, and how a new file is taken into the
// cemetery's folder. The path is worked out on reading, from the row's cemetery code, that
// cemetery's folder number and the folder's path row. Assignment copies, moves or leaves the file
// as the options say and then updates name and title. A moved file's original is only noted for
// deletion, and goes when the caller reports that the save succeeded.
class CEMimageBusinessRulesTest : public RulesStoreTest {};

TEST_F(CEMimageBusinessRulesTest, FileNameIsResolvedAgainstTheCemeteryFolder) {
  // The entry class is chosen before the store opens and rows are added, since the cast below
  // needs the cache to create TCEMimg rows.
  UseEntryClass(kCemimageTable, TCEMimg::StaticClassInfo());
  Database().RunSql(
      "insert into CEMIMGSP (IMGSEARCHPATHNBR, IMGSEARCHPATH) values (1, '/srv/images');"
      "insert into CEMCF (CODE, NAME, LEVEL1NAME, DEFAULTIMGSEARCHPATHNBR) values"
      " ('OAK', 'Oak', 'Oak', 1);");
  TStorage& store = OpenStore();
  auto& image = *static_cast<TCEMimg*>(CemimageCache(store)->Add());
  image.SetImgcemcode("OAK");
  EXPECT_EQ(image.GetImageFileName(), "") << "no file";
  struct Case {
    const char* stored;
    const char* resolved;
  };
  // The first two names are relative, with either kind of slash, and are joined to the folder. The
  // others start at a root, a drive or a network share and come back unchanged, backslashes
  // included.
  constexpr Case kCases[] = {{"graves/a.jpg", "/srv/images/graves/a.jpg"},
                             {"graves\\a.jpg", "/srv/images/graves/a.jpg"},
                             {"/home/x/a.jpg", "/home/x/a.jpg"},
                             {"C:\\img\\a.jpg", "C:\\img\\a.jpg"},
                             {"\\\\server\\share\\a.jpg", "\\\\server\\share\\a.jpg"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.stored);
    image.SetImageFileName(c.stored);
    EXPECT_EQ(image.GetImgfilename(), c.stored);
    EXPECT_EQ(image.GetImageFileName(), c.resolved);
  }
  // The setter takes the name as it is; the check is made on reading, once the steps upward have
  // been resolved against the folder.
  image.SetImageFileName("..\\..\\etc\\passwd");
  EXPECT_THROW(image.GetImageFileName(), EZinImageStoreError) << "a name leaving the folder";

  EXPECT_FALSE(image.IsSecure());
  // A row counts as secured as soon as it has a secured folder number; a new row has none.
  image.SetSecuredimgsearchpathnbr(1);
  EXPECT_TRUE(image.IsSecure());
  image.SetWebPublishingBool(true);
  EXPECT_EQ(image.GetWebPublishingyn(), "y");
  image.SetWebPublishingyn("YES");
  EXPECT_TRUE(image.GetWebPublishingBool());
}

TEST_F(CEMimageBusinessRulesTest, AMissingCemeteryFolderRaises) {
  // The cemetery has no folder number, so a relative name has nothing to be joined to. The getter
  // raises instead of handing back the bare name.
  Database().RunSql("insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('OAK', 'Oak', 'Oak');");
  OpenStore();
  TCemimage list(nullptr, TCEMimg::StaticClassInfo());
  auto& image = *static_cast<TCEMimg*>(list.Add());
  image.SetImgcemcode("OAK");
  image.SetImgfilename("a.jpg");
  EXPECT_THROW(image.GetImageFileName(), EDefaultImagePathNotFoundException);
}

class CEMimageAssignmentTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    // mkdtemp replaces the X's in place, so it needs a writable string, and afterwards pattern
    // holds the name of the directory it created.
    std::string pattern = (std::filesystem::temp_directory_path() / "cemimgXXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // The closing slash is part of base_, because the paths below are made by plain concatenation.
    base_ = pattern + "/";
    std::filesystem::create_directories(base_ + "images");
    std::filesystem::create_directories(base_ + "scans");
    UseEntryClass(kCemimageTable, TCEMimg::StaticClassInfo());
    Database().RunSql("insert into CEMIMGSP (IMGSEARCHPATHNBR, IMGSEARCHPATH) values (1, '" +
                      base_ +
                      "images');"
                      "insert into CEMCF (CODE, NAME, LEVEL1NAME, DEFAULTIMGSEARCHPATHNBR) values"
                      " ('OAK', 'Oak', 'Oak', 1);");
  }
  void TearDown() override {
    std::filesystem::remove_all(base_);
    RulesStoreTest::TearDown();
  }

  std::string Scan(const std::string& name) {
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before its path is used.
    std::ofstream(base_ + "scans/" + name) << name;
    return base_ + "scans/" + name;
  }

  TCEMimg& NewImage(TStorage& store) {
    auto& image = *static_cast<TCEMimg*>(CemimageCache(store)->Add());
    image.SetImgcemcode("OAK");
    // A known title shows later whether an assignment replaced it.
    image.SetImgtitle("title");
    return image;
  }

  std::string base_;
};

TEST_F(CEMimageAssignmentTest, FilesAreCopiedMovedOrLeftAsTheOptionsSay) {
  TStorage& store = OpenStore();
  TCEMSetup* oak = TCEMSetup::FindByPK("OAK");
  ASSERT_NE(oak, nullptr);
  TCEMOption& options = *TCEMOption::find();
  // Images and documents get different modes, so the .jpg and the .pdf below show that the mode is
  // chosen by the kind of file.
  options.SetCopyModeForImages(TZINCopyMode::cmCopy);
  options.SetCopyModeForDocuments(TZINCopyMode::cmLeave);

  TCEMimg& copied = NewImage(store);
  // The copy gets a new name, 1.jpg for photo.jpg, which also becomes the title. The name is
  // stored relative to the folder with backslashes, and reading it gives the path with forward
  // slashes.
  copied.AssignImageFileForCemetery(Scan("photo.jpg"), oak, false);
  EXPECT_EQ(copied.GetImgfilename(), "cemeteries\\Oak\\1.jpg");
  EXPECT_EQ(copied.GetImgtitle(), "1.jpg");
  EXPECT_EQ(copied.GetImageFileName(), base_ + "images/cemeteries/Oak/1.jpg");
  EXPECT_TRUE(std::filesystem::exists(copied.GetImageFileName()));

  TCEMimg& left = NewImage(store);
  // A file left in place keeps its full path as the stored name, and the title is not touched.
  left.AssignImageFileForCemetery(Scan("deed.pdf"), oak, false);
  EXPECT_EQ(left.GetImgfilename(), base_ + "scans/deed.pdf");
  EXPECT_EQ(left.GetImgtitle(), "title");

  // A taken name gives the new name as title; the original goes only when
  // the save has committed.
  options.SetCopyModeForImages(TZINCopyMode::cmMove);
  // The older file occupies the name, so the moved one becomes plan(1).jpg. Writing it here relies
  // on the copy above having created cemeteries/Oak, as SetUp makes only the images folder.
  std::ofstream(base_ + "images/cemeteries/Oak/plan.jpg") << "older";
  TCEMimg& moved = NewImage(store);
  const std::string plan = Scan("plan.jpg");
  moved.AssignImageFileForCemetery(plan, oak, false);
  EXPECT_EQ(moved.GetImgfilename(), "cemeteries\\Oak\\plan(1).jpg");
  EXPECT_EQ(moved.GetImgtitle(), "plan(1).jpg");
  // The original is so far only listed for deletion, so a save that fails can still leave it in
  // place.
  ASSERT_EQ(moved.FilesToDeleteAfterSave().size(), 1u);
  moved.KeepFilesAfterFailedSave();
  EXPECT_TRUE(std::filesystem::exists(plan)) << "a failed save keeps the original";
  // The file is assigned again after the failed save, and this time the save counts as done: the
  // original is deleted and the list emptied.
  moved.AssignImageFileForCemetery(plan, oak, false);
  moved.DeleteFilesAfterSave();
  EXPECT_FALSE(std::filesystem::exists(plan));
  EXPECT_TRUE(moved.FilesToDeleteAfterSave().empty());
}

TEST_F(CEMimageAssignmentTest, AFailedAssignmentLeavesTheRowAsItWas) {
  TStorage& store = OpenStore();
  TCEMOption::find()->SetCopyModeForImages(TZINCopyMode::cmCopy);
  TCEMimg& image = NewImage(store);
  // Name and title hold known values before the call, so a change made before the missing file is
  // noticed would show in the checks below.
  image.SetImgfilename("cemeteries\\Oak\\1.jpg");
  EXPECT_THROW(image.AssignImageFileForCemetery(base_ + "scans/missing.jpg",
                                                TCEMSetup::FindByPK("OAK"), false),
               EZinImageStoreError);
  EXPECT_EQ(image.GetImgfilename(), "cemeteries\\Oak\\1.jpg");
  EXPECT_EQ(image.GetImgtitle(), "title");
  EXPECT_TRUE(image.FilesToDeleteAfterSave().empty());
}

}  // namespace
}  // namespace cem

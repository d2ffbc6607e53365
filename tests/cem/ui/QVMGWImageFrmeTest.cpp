// The graves workspace's images page: files imported into a grave are
// numbered and taken into the cemetery's image folder when the grave is
// saved, removed files are deleted only after the save, and scanned pages
// land in the store at once.
#include "cem/ui/graves/QVMGWImageFrme.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "cem/ddl/CemimageModels.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMimageBusinessRules.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinImageView.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/ui/ZinScannerHooks.h"
#include "commons/ui/ZinSecondaryForm.h"

namespace cem {
namespace {

namespace fs = std::filesystem;

// Each test gets a temporary folder of its own: images is registered as search path 1 and is the
// default of cemetery OAK, while incoming holds files the store does not know yet. Plot 1 starts
// without an image code, so the first save has to give it one.
class QVMGWImageFrmeTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    // mkdtemp replaces the XXXXXX inside the buffer it is given, so the pattern must be a writable
    // string and base_ may be set only after the call has succeeded.
    std::string pattern = (fs::temp_directory_path() / "gravimgXXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
    fs::create_directories(base_ + "/images");
    fs::create_directories(base_ + "/incoming");
    Database().RunSql(
        "insert into CEMIMGSP (IMGSEARCHPATHNBR, IMGSEARCHPATH) values (1, '" + base_ +
        "/images');"
        "insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, DEFAULTIMGSEARCHPATHNBR)"
        " values ('OAK', 'Oakwood', 'OAKHILL', 'Sec', 1);"
        "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID)"
        " values ('OAK', 'OAKHILL', '0000000000001', '0000000000000', '0000000000000',"
        " '0000000000000', 1);");
    UseEntryClass(kCemplotTable, TCEMGrave::StaticClassInfo());
    UseEntryClass(kCemimageTable, TCEMimg::StaticClassInfo());
    OpenStore();
    // The setter hands back the scanner that was installed before. It is kept so TearDown can put
    // it back, and null stands for a machine without a scanner.
    previous_scanner_ = zin::SetImageScanner(nullptr);
  }
  void TearDown() override {
    // The scanner and the form runner are global hooks, so a lambda left in place would reach the
    // next test. The frame goes before its folder and before the base fixture's TearDown, because
    // it was built on a reference to the store.
    zin::SetImageScanner(previous_scanner_);
    zin::SetModalFormRunner(nullptr);
    frame_.reset();
    fs::remove_all(base_);
    LookupStoreTest::TearDown();
  }

  // The frame over grave 1, as the workspace shows it, in edit mode.
  TQVMGWImageFrame& EditGrave() {
    // Each call finds the grave again and builds a new frame, which destroys the former one. A
    // reference returned by an earlier call must not be used after this.
    grave_ = TCEMGrave::FindById(Store(), 1);
    frame_ = std::make_unique<TQVMGWImageFrame>(nullptr, Store());
    frame_->SetCemCode("OAK");
    frame_->SetImageCode(grave_->GetImgcode());
    frame_->SetCemGrave(grave_);
    frame_->DisplayData(grave_->GetCemImage());
    // Edit comes last, once the cemetery, the image code, the grave and its rows are set.
    frame_->Edit();
    return *frame_;
  }
  // A picture file outside the store.
  std::string Picture(const std::string& name) {
    // The size of 8 x 6 matters: the tests compare it with the shown picture, and the unequal
    // sides make a quarter turn visible.
    const std::string path = base_ + "/incoming/" + name;
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
  }
  void Import(const std::string& file) {
    // The answer is queued first because trigger runs the import before it returns. The recorded
    // dialog then hands over this path as the chosen file.
    dialogs_->Answer(zin::mrOk, false, file);
    zin::uitest::Action(*frame_, "actImport").trigger();
  }
  // Writes the page back and saves it as the workspace does.
  void Save() {
    // The order matters. The page is written back and BeforeSave prepares the grave, then the
    // frame lets go of the grave and its rows before the store applies the changes. Files are
    // deleted last, so a save that fails with an exception never gets as far as removing one.
    frame_->UpdateData();
    frame_->BeforeSave(*grave_);
    // Read here because grave_ is not touched again once the updates are applied; the tests
    // compare this copy.
    attachments_ = grave_->GetAttachmentsYn();
    frame_->SetCemGrave(nullptr);
    frame_->ClearImages();
    Store().ApplyUpdates();
    frame_->DeleteFilesAfterSave();
  }

  zin::uitest::ScopedOptions options_;
  zin::ScopedRecordingDialogs dialogs_;
  std::string base_;
  // Found through the store and not deleted here; the next EditGrave overwrites it.
  TCEMGrave* grave_ = nullptr;
  std::unique_ptr<TQVMGWImageFrame> frame_;
  std::string attachments_;
  zin::ImageScanner previous_scanner_;
};

TEST_F(QVMGWImageFrmeTest, ImportedImagesAreNumberedAndTakenIntoTheGravesFolder) {
  TQVMGWImageFrame& frame = EditGrave();
  Import(Picture("front.jpg"));
  EXPECT_FALSE(frame.ShownImage().isNull()) << "an imported picture shows at once";
  Import(Picture("back.jpg"));
  ASSERT_EQ(frame.RowCount(), 2);
  EXPECT_EQ(frame.Cell(1, TZinImg32Frame::kTitle), "back.jpg");
  Save();
  EXPECT_EQ(attachments_, "y");
  // Two imports into an empty grave give the sequence numbers 1 and 2, in the order of import.
  EXPECT_EQ(Committed("select IMGSEQ from CEMIMAGE where IMGCEMCODE = 'OAK' order by IMGSEQ"),
            (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Committed("select IMGCODE from CEMPLOT where PLOT_ID = 1"),
            (std::vector<std::string>{"1"}));
  const std::vector<std::string> names =
      Committed("select IMGFILENAME from CEMIMAGE order by IMGSEQ");
  // The loop below would pass without checking anything if no names came back, so the count is
  // asserted first.
  ASSERT_EQ(names.size(), 2u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(name.find(base_), std::string::npos) << "recorded relative to the image root";
    // DiskPathOf turns the recorded name into a path below the image root, so both the record and
    // the copied file are checked.
    EXPECT_TRUE(fs::exists(base_ + "/images/" + TZinImageUtils::DiskPathOf(name)));
  }

  // One more image on the saved grave continues the sequence.
  TQVMGWImageFrame& again = EditGrave();
  // The two saved rows must be listed before the third import, which then gets number 3 instead of
  // starting again at 1. From here on the reference named frame is dangling.
  ASSERT_EQ(again.RowCount(), 2);
  Import(Picture("side.jpg"));
  Save();
  EXPECT_EQ(Committed("select IMGSEQ from CEMIMAGE where IMGCEMCODE = 'OAK' order by IMGSEQ"),
            (std::vector<std::string>{"1", "2", "3"}));
}

// The counterpart of the "y" above: saving an untouched page marks the grave "n" and writes no
// image row.
TEST_F(QVMGWImageFrmeTest, AGraveWithoutRowsHasNoAttachments) {
  EditGrave();
  Save();
  EXPECT_EQ(attachments_, "n");
  EXPECT_TRUE(Committed("select IMGSEQ from CEMIMAGE").empty());
}

TEST_F(QVMGWImageFrmeTest, AFileRemovedWithItsRowIsDeletedOnlyAfterTheSave) {
  EditGrave();
  Import(Picture("stone.jpg"));
  Save();
  const std::string stored = Committed("select IMGFILENAME from CEMIMAGE").at(0);
  const std::string on_disk = base_ + "/images/" + TZinImageUtils::DiskPathOf(stored);
  ASSERT_TRUE(fs::exists(on_disk));
  // The question is answered Yes with "Also delete file" ticked.
  zin::SetModalFormRunner([](zin::TZinSecondaryForm& form) {
    // The runner stays installed for both deletions in this test, the cancelled one and the saved
    // one, until TearDown removes it.
    zin::uitest::Child<QCheckBox>(form, "chkDeleteFile").setChecked(true);
    return zin::mrYes;
  });

  TQVMGWImageFrame& cancelled = EditGrave();
  zin::uitest::Action(cancelled, "actDelete").trigger();
  EXPECT_EQ(cancelled.RowCount(), 0);
  // Both sides have to be undone: the frame drops its edit and the store drops its pending
  // changes. Otherwise the next EditGrave could still find the row deleted.
  cancelled.Cancel();
  Store().CancelUpdates();
  EXPECT_TRUE(fs::exists(on_disk)) << "a cancelled edit deletes nothing";

  TQVMGWImageFrame& saved = EditGrave();
  ASSERT_EQ(saved.RowCount(), 1);
  zin::uitest::Action(saved, "actDelete").trigger();
  // The steps of Save are written out here because the file has to be checked between BeforeSave
  // and ApplyUpdates.
  saved.UpdateData();
  saved.BeforeSave(*grave_);
  EXPECT_TRUE(fs::exists(on_disk)) << "nothing is deleted before the commit";
  saved.SetCemGrave(nullptr);
  saved.ClearImages();
  Store().ApplyUpdates();
  saved.DeleteFilesAfterSave();
  EXPECT_FALSE(fs::exists(on_disk));
  EXPECT_TRUE(Committed("select IMGSEQ from CEMIMAGE").empty());
}

TEST_F(QVMGWImageFrmeTest, DocumentsShowNoPictureAndProgramsAreRefused) {
  TQVMGWImageFrame& frame = EditGrave();
  const std::string document = base_ + "/incoming/deed.pdf";
  // The temporary stream closes at the end of the statement, so the text is on disk before Import
  // reads the file.
  std::ofstream(document) << "%PDF";
  Import(document);
  ASSERT_EQ(frame.RowCount(), 1);
  EXPECT_TRUE(frame.ShownImage().isNull());
  EXPECT_FALSE(zin::uitest::Action(frame, "actZoomIn").isEnabled());
  EXPECT_EQ(zin::uitest::Action(frame, "actFullScreen").toolTip(), "Open Attachment");
  EXPECT_EQ(zin::uitest::Action(frame, "actEditFile").toolTip(), "Edit Attachment");
  EXPECT_EQ(zin::uitest::Action(frame, "actDelete").toolTip(), "Remove Attachment");

  for (const char* name : {"run.sh", "start.desktop"}) {
    SCOPED_TRACE(name);
    const std::string program = base_ + "/incoming/" + name;
    std::ofstream(program) << "#!/bin/sh\n";
    // Import itself opens one recorded dialog, so a refused file must raise the count by two and
    // an accepted one would raise it only by one.
    const int before = dialogs_->Count();
    Import(program);
    EXPECT_EQ(frame.RowCount(), 1) << "the refused file gets no row";
    EXPECT_EQ(dialogs_->Count(), before + 2) << "the file dialog, then the refusal";
  }
}

TEST_F(QVMGWImageFrmeTest, ScannedPagesLandInTheStoreAtOnce) {
  TQVMGWImageFrame& frame = EditGrave();
  EXPECT_FALSE(zin::uitest::Action(frame, "actAcquireImage").isEnabled()) << "no scanner installed";
  zin::SetImageScanner([](QWidget*) {
    QImage page(20, 30, QImage::Format_RGB32);
    page.fill(Qt::white);
    return std::vector<QImage>{page};
  });
  // The action was disabled while no scanner was there; after the hook has changed, UpdateActions
  // works out its state again.
  frame.UpdateActions();
  ASSERT_TRUE(zin::uitest::Action(frame, "actAcquireImage").isEnabled());
  zin::uitest::Action(frame, "actAcquireImage").trigger();
  ASSERT_EQ(frame.RowCount(), 1);
  EXPECT_EQ(frame.Cell(0, TZinImg32Frame::kIsScan), "y");
  const std::string scanned = frame.Cell(0, TZinImg32Frame::kFileName);
  // rfind with position 0 looks only at the start of the string, so a result of 0 means the path
  // begins with the image folder. The scan lies there before anything has been saved.
  EXPECT_EQ(scanned.rfind(base_ + "/images/", 0), 0u) << scanned;
  EXPECT_TRUE(fs::exists(scanned));
  Save();
  const std::string stored = Committed("select IMGFILENAME from CEMIMAGE").at(0);
  EXPECT_EQ(base_ + "/images/" + TZinImageUtils::DiskPathOf(stored), scanned)
      << "the scan is recorded where it lies, not copied again";

  // A failing scanner is reported and adds nothing.
  TQVMGWImageFrame& failing = EditGrave();
  zin::SetImageScanner([](QWidget*) -> std::vector<QImage> {
    // The exception's text must reappear after the fixed part of the message, which ties the
    // report to this failure.
    throw std::runtime_error("no document in the feeder");
  });
  failing.UpdateActions();
  zin::uitest::Action(failing, "actAcquireImage").trigger();
  // The one row is the page saved above, so the failed scan has added none.
  EXPECT_EQ(failing.RowCount(), 1);
  EXPECT_EQ(dialogs_->LastText(),
            "Error occurred while acquiring image from scanner: no document in the feeder");
}

TEST_F(QVMGWImageFrmeTest, TheTitleColumnKeepsThePersonsChoice) {
  options_.User().WriteBool("IMAGES", "NewTitle", false);
  {
    // The frame lives in a block of its own, so it is destroyed before the option is read. The
    // check holds whether the choice is written at the click or when the frame closes.
    TQVMGWImageFrame frame(nullptr, Store());
    EXPECT_FALSE(frame.ColumnVisible(TZinImg32Frame::kNewTitle));
    frame.SetColumnVisible(TZinImg32Frame::kNewTitle, true);
  }
  // The default passed here is false, so true can only come from a stored value.
  EXPECT_TRUE(options_.User().ReadBool("IMAGES", "NewTitle", false));
}

TEST_F(QVMGWImageFrmeTest, RowsShowTheirPictureOrWhyNot) {
  const std::string photo = Picture("photo.jpg");
  const std::string gone = base_ + "/incoming/gone.jpg";
  // A bitmap header of 20000 x 10000 pixels (200 megapixels); no pixels follow.
  const std::string huge = base_ + "/incoming/huge.bmp";
  {
    const auto le = [](std::ofstream& out, std::uint32_t value, int bytes) {
      // Writes the lowest byte first, as the bitmap format wants: 20000 is 0x4E20 and goes out as
      // 20 4E 00 00.
      for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    std::ofstream out(huge, std::ios::binary);
    out << "BM";
    // 54 header bytes plus 20000 * 10000 * 3 make 600,000,054, which still fits an unsigned 32-bit
    // field.
    le(out, 54 + 20000u * 10000u * 3u, 4);  // file size
    le(out, 0, 4);
    le(out, 54, 4);  // pixel offset
    for (const std::uint32_t field : {40u, 20000u, 10000u}) le(out, field, 4);
    le(out, 1, 2);   // planes
    le(out, 24, 2);  // bits per pixel
    // Six zero fields complete the 40-byte info header; with the 14 bytes before it the file is 54
    // bytes long, which is the pixel offset given above.
    for (int i = 0; i < 6; ++i) le(out, 0, 4);
  }
  // Rows named by full path, outside the store.
  TCemimage rows(nullptr, TCEMimg::StaticClassInfo());
  // The file member is a reference, so the path strings above must outlive this table.
  const struct {
    const char* title;
    const std::string& file;
    int secured;
  } kRows[] = {
      {"n/a", photo, 0}, {"photo.jpg", photo, 0}, {"gone.jpg", gone, 1}, {"huge.bmp", huge, 0}};
  for (const auto& sample : kRows) {
    auto* row = static_cast<TCEMimg*>(rows.Add());
    row->SetImgtitle(sample.title);
    row->SetImgfilename(sample.file);
    row->SetSecuredimgsearchpathnbr(sample.secured);
  }
  TQVMGWImageFrame frame(nullptr, Store());
  frame.DisplayData(&rows);
  // Four rows go in and the one titled n/a is left out, so the grid rows are 0 for photo.jpg, 1
  // for gone.jpg and 2 for huge.bmp.
  ASSERT_EQ(frame.RowCount(), 3) << "a row titled n/a is not listed";
  EXPECT_EQ(frame.Cell(0, TZinImg32Frame::kTitle), "photo.jpg");
  // The first listed row shows its picture without a call to FocusRow.
  EXPECT_EQ(frame.ShownImage().size(), QSize(8, 6));

  frame.FocusRow(1);
  EXPECT_TRUE(frame.ShownImage().isNull());
  const auto& memo = zin::uitest::Child<QPlainTextEdit>(frame, "memoMessage");
  EXPECT_EQ(memo.toPlainText().toStdString(),
            "Cannot open file gone.jpg.  The system cannot find the file specified\n\n"
            "Please use Import Image, Acquire Image, or Paste button to change the file name for "
            "this image.");

  // Too large for the reader's allocation limit: the memory message.
  frame.FocusRow(2);
  // At three bytes a pixel the announced picture would need 600,000,000 bytes, so the reader gives
  // up on the size in the header and the missing pixels never matter.
  EXPECT_TRUE(frame.ShownImage().isNull());
  EXPECT_EQ(memo.toPlainText().toStdString(),
            "Not enough memory to load this image.\n\n"
            "Please use Import Image, Acquire Image, or Paste button to change the file name for "
            "this image.");
}

TEST_F(QVMGWImageFrmeTest, RotatingTurnsTheViewAndCroppingStoresANewFile) {
  TQVMGWImageFrame& frame = EditGrave();
  const std::string original = Picture("wide.jpg");
  Import(original);
  // Taken before any change, to prove at the end that cropping left the imported file as it was.
  const auto original_size = fs::file_size(original);
  zin::uitest::Action(frame, "actRotateClockwise").trigger();
  EXPECT_EQ(frame.ShownImage().size(), QSize(6, 8));
  zin::uitest::Action(frame, "actRotateCounterClockwise").trigger();
  EXPECT_EQ(frame.ShownImage().size(), QSize(8, 6));

  frame.SetShowCropButton(true);
  frame.SetCanCropImage(true);
  frame.resize(900, 500);
  // The view needs a real size and position before mouse points on it mean anything, so the frame
  // is enlarged and shown first.
  frame.show();
  auto& view = zin::uitest::Child<zin::TZinImageView>(frame, "img32");
  // At scale 10 the 8 x 6 picture covers 80 x 60 view pixels, so both drag points, at offsets (50,
  // 40) and (10, 10), lie inside it.
  view.SetScale(10.0);
  zin::uitest::Action(frame, "actSelect").trigger();
  ASSERT_TRUE(zin::uitest::Action(frame, "actSelect").isChecked());
  // Dragged from the lower right to the upper left.
  const QRect shown = view.ImageRect();
  const QPoint from = shown.topLeft() + QPoint(50, 40);
  const QPoint to = shown.topLeft() + QPoint(10, 10);
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
  // Built by hand so that the event reports the left button as held during the move, which is what
  // makes it a drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(view.viewport()->mapToGlobal(to)),
                   Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(view.viewport(), &move);
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
  // The end point is the upper left corner, so the expected rectangle is already in order although
  // the drag ran backwards. QRect counts both corners, so its size is 41 x 31.
  const QRect drawn(to, from);
  EXPECT_EQ(view.Selection(), drawn);
  ASSERT_TRUE(zin::uitest::Action(frame, "actCrop").isEnabled());
  zin::uitest::Action(frame, "actCrop").trigger();
  // The cropped picture is expected to have the size drawn on the view, 41 x 31, and not the
  // roughly 4 x 3 picture pixels that lie beneath it.
  EXPECT_EQ(frame.ShownImage().size(), drawn.size());
  EXPECT_EQ(frame.Cell(0, TZinImg32Frame::kImageChanged), "y");
  const std::string cropped = frame.Cell(0, TZinImg32Frame::kFileName);
  EXPECT_EQ(cropped.rfind(base_ + "/images/", 0), 0u) << cropped;
  EXPECT_EQ(fs::file_size(original), original_size) << "the attached file is not written over";
}

}  // namespace
}  // namespace cem

/*
 * Fills in the hooks of the base image grid with rows of the store's CEMIMAGE cache. Rows added
 * while editing carry temporary negative sequence numbers; BeforeSave swaps them for database
 * numbers and collects the file deletions of the rows in FStoreDeletions. The outcome of the save
 * then decides whether DeleteFilesAfterSave carries these out or KeepFilesAfterFailedSave drops
 * them. The cemetery code, image code and grave are shared by nearly all steps, so they must be
 * set before rows are added.
 */
#include "cem/ui/graves/QVMGWImageFrme.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemimageStore.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/CEMimageBusinessRules.h"
#include "cem/rules/CEMstypeBusinessRules.h"
#include "cem/rules/QVUtils.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinLockWindow.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

constexpr const char* kImagesSection = "IMAGES";
constexpr const char* kNewTitleKey = "NewTitle";

// The base frame passes rows as plain BO pointers. A null pointer fails the cast just as a row of
// another type does, so both raise here and callers can use the reference without a check.
TCEMimg& Img(TZinImg32Frame::BO* bo) {
  auto* image = dynamic_cast<TCEMimg*>(bo);
  if (image == nullptr)
    throw rtl::EAssertionFailed("An image row is not a TCEMimg (QVMGWImageFrme)");
  return *image;
}

// Accepts both kinds of separator: "a/b\c.jpg" gives "c.jpg", and a name without a separator comes
// back whole.
std::string NameWithoutFolder(const std::string& name) {
  const auto slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

TQVMGWImageFrame::TQVMGWImageFrame(QWidget* parent, TStorage& store)
    : TZinImg32Frame(parent), FStore(store) {
  setObjectName("frameImages");
  SetShowSecuredImages(false);
  SetShowCropButton(false);
  SetCanCropImage(false);
  SetColumnVisible(kWebPublishingYn, false);
  SetPageTabsVisible(false);
  LoadNewTitleVisible();
}

// Reads the column's state at closing time, so a change made in the grid is kept without being
// tracked while the frame is open.
TQVMGWImageFrame::~TQVMGWImageFrame() { SaveNewTitleVisible(ColumnVisible(kNewTitle)); }

bool TQVMGWImageFrame::LoadNewTitleVisible() {
  const auto service = zin::UserINIOptionsService();
  const bool visible =
      service ? service->GetINI().ReadBool(kImagesSection, kNewTitleKey, true) : true;
  SetColumnVisible(kNewTitle, visible);
  return visible;
}

// Called from the destructor, where an escaping exception would end the program, so the whole
// write sits inside the try.
void TQVMGWImageFrame::SaveNewTitleVisible(bool visible) noexcept {
  try {
    if (const auto service = zin::UserINIOptionsService()) {
      service->GetINI().WriteBool(kImagesSection, kNewTitleKey, visible);
      service->GetINI().UpdateFile();
    }
  } catch (const std::exception&) {
    // A column layout that cannot be stored is not worth a message on close.
  }
}

// Restarts the temporary numbering, so the next added row gets -1 again, and drops deletions still
// queued from the previous record. The cemetery code and the grave are left as they were.
void TQVMGWImageFrame::New() {
  TZinImg32Frame::New();
  FTempImgSeq = 0;
  FImageCode = 0;
  FStoreDeletions.clear();
}

void TQVMGWImageFrame::ClearImages() {
  ClearRows();
  EnableControls(false);
}

void TQVMGWImageFrame::FocusFirstRow() {
  if (RowCount() > 0 && FocusedRow() < 0) FocusRow(0);
}

// Rows.

void TQVMGWImageFrame::DeleteBO(BO* bo) { CemimageCache(StoreOf(Img(bo)))->DeletePK(&Img(bo)); }

TStorage& TQVMGWImageFrame::Store() const {
  return FCemGrave != nullptr ? StoreOf(*FCemGrave) : FStore;
}

TZinImg32Frame::BO* TQVMGWImageFrame::AddNewBO(int) {
  auto* image = dynamic_cast<TCEMimg*>(CemimageCache(Store())->Add());
  if (image == nullptr)
    throw rtl::EAssertionFailed("CEMIMAGE rows are not TCEMimg (QVMGWImageFrme)");
  image->SetImgcemcode(FCemCode);
  image->SetImgcode(FImageCode);
  // Counts down before use, giving -1, -2, -3 to successive rows. New rows of one grave thus
  // differ in sequence number until BeforeSave assigns the final ones.
  image->SetImgseq(--FTempImgSeq);
  return image;
}

std::string TQVMGWImageFrame::GetBOTitle(BO* bo) { return Img(bo).GetImgtitle(); }
std::string TQVMGWImageFrame::GetBONewTitle(BO* bo) { return Img(bo).GetNewImgtitle(); }
std::string TQVMGWImageFrame::GetBOCaption(BO* bo) { return Img(bo).GetImgcaption(); }
std::string TQVMGWImageFrame::GetBOFileName(BO* bo) { return Img(bo).GetImgfilename(); }
// There is no separate secure flag here: the number of the secured search path stands for it, and
// 0 means not secured.
bool TQVMGWImageFrame::GetBOIsSecure(BO* bo) { return Img(bo).GetSecuredimgsearchpathnbr() > 0; }
bool TQVMGWImageFrame::GetBOWebPublishing(BO* bo) { return Img(bo).GetWebPublishingBool(); }
void TQVMGWImageFrame::SetBOTitle(BO* bo, const std::string& text) { Img(bo).SetImgtitle(text); }
void TQVMGWImageFrame::SetBONewTitle(BO* bo, const std::string& text) {
  Img(bo).SetNewImgtitle(text);
}
void TQVMGWImageFrame::SetBOCaption(BO* bo, const std::string& text) {
  Img(bo).SetImgcaption(text);
}
void TQVMGWImageFrame::SetBOWebPublishing(BO* bo, bool value) {
  Img(bo).SetWebPublishingBool(value);
}

void TQVMGWImageFrame::SetBOIsSecure(BO* bo, bool value) {
  // Turning security on looks up the number by the frame's cemetery code, while turning it off
  // needs no lookup and writes 0.
  Img(bo).SetSecuredimgsearchpathnbr(
      value ? TCemDefaultImagePath::GetSecuredImageNbrForCemcode(StoreOf(Img(bo)), FCemCode) : 0);
}

void TQVMGWImageFrame::SetBOFileName(BO* bo, const std::string& file_name, bool assign) {
  TCEMimg& image = Img(bo);
  // The row's own handler is kept aside so that, for the length of this call, an existing file is
  // reported by this frame's message. Restore puts it back on each way out, also when assigning
  // the file raises; otherwise the row would keep a lambda that points to this frame.
  const TZINOnFileExists saved = image.OnFileExists();
  image.SetOnFileExists(
      [this](rtl::TObject*, const std::string& existing) { OnFileExists(existing); });
  struct Restore {
    TCEMimg& image;
    TZINOnFileExists saved;
    ~Restore() { image.SetOnFileExists(saved); }
  } restore{image, saved};
  // With `assign` the row also takes the cemetery code, and the file is placed with regard to the
  // grave and the secure flag; without it only the name is set.
  if (assign) {
    image.SetImgcemcode(FCemCode);
    image.AssignImageFileForGrave(file_name, FCemGrave, SecureFlagToggled());
  } else {
    image.SetImageFileName(file_name);
  }
}

std::string TQVMGWImageFrame::GetDefaultImagePath() {
  FDefaultImagePath = TCemDefaultImagePath::GetDefaultImagePathForCemCode(Store(), FCemCode);
  return FDefaultImagePath;
}

std::string TQVMGWImageFrame::GetSecuredImagePath() {
  return TCemDefaultImagePath::GetSecuredImagePathForCemcode(Store(), FCemCode);
}

TZINCopyMode TQVMGWImageFrame::GetCopyMode() {
  const TCEMOption* options = TCEMOption::find();
  // Files are copied when no options record is found.
  return options != nullptr ? options->GetCopyModeForImages() : TZINCopyMode::cmCopy;
}

void TQVMGWImageFrame::RemoveEmptyBOs() {
  TCemimage& images = *CemimageCache(Store());
  // Walks from the end, so that taking out a row does not shift the ones still to be visited. The
  // cache can hold images of other graves, hence the match on both cemetery and image code before
  // the test for a blank title and caption.
  for (int i = images.Count() - 1; i >= 0; --i) {
    TCustomCemimage* row = images.Items(i);
    if (row->GetImgcemcode() != FCemCode || row->GetImgcode() != FImageCode) continue;
    if (rtl::Trim(row->GetImgtitle()).empty() && rtl::Trim(row->GetImgcaption()).empty()) {
      images.DeletePK(row);
    }
  }
}

void TQVMGWImageFrame::AfterImageImported() {
  // No option asks for the file name as the title yet; the title stays
  // the person's to type.
}

void TQVMGWImageFrame::AfterSecureFlagToggled(BO* bo) {
  TCEMimg& image = Img(bo);
  const std::int32_t secured_nbr =
      TCemDefaultImagePath::GetSecuredImageNbrForCemcode(StoreOf(image), image.GetImgcemcode());
  const bool now_secure = image.IsSecure();
  // Exactly one of the last two arguments carries the secured number and the other is 0. With
  // number 7, a row that has become secure passes 7 and 0, and one that is no longer secure passes
  // 0 and 7.
  StoreOf(image).QvFixOtherGravesImages(image.GetImgcemcode(), image.GetImgtitle(),
                                        image.NewFileName(), image.OldFileName(),
                                        now_secure ? secured_nbr : 0, now_secure ? 0 : secured_nbr);
}

void TQVMGWImageFrame::PrepareImageUtils(TZinImageUtils& store) {
  auto generator = std::make_unique<TQvGraveImageRelativeFilePathGenerator>();
  // The generator gets the grave held at this moment; a later SetCemGrave does not reach a
  // generator already handed over.
  generator->CemGrave = FCemGrave;
  store.SetImageRelativeFilePathGenerator(std::move(generator));
}

void TQVMGWImageFrame::OnFileExists(const std::string& file_name) {
  const std::string text = "The image file " + NameWithoutFolder(file_name) +
                           " already exists in the image directory.  The file will not be "
                           "copied again.";
  // The window lock is lifted for the message. Relock takes it again when the function ends, also
  // when the dialog raises, so lifting and locking stay paired.
  zin::ZinLockWindow().UnlockForDialog();
  struct Relock {
    ~Relock() { zin::ZinLockWindow().RelockAfterDialog(); }
  } relock;
  zin::ShowMessageDialog(text, zin::TMsgDlgType::mtInformation, {zin::TMsgDlgBtn::mbOK});
  zin::LogMessage(text);
}

// Saving.

void TQVMGWImageFrame::BeforeSave(TCEMGrave& cem_grave) {
  TZinImg32Frame::BeforeSave();
  TStorage& store = StoreOf(cem_grave);
  int with_files = 0;
  for (int row = 0; row < RowCount(); ++row) {
    if (!rtl::Trim(Cell(row, kFileName)).empty()) ++with_files;
  }
  // An image code of 0 means none has been drawn yet. A new one is taken only when at least one
  // row names a file, so a grave without files uses up no code.
  if (with_files > 0 && FImageCode == 0) {
    FImageCode = store.CemimageNewId(FCemCode, 1);
    cem_grave.SetImgcode(FImageCode);
  }
  // CheckPlotImageCode works on a local copy and may change it, so the result is written back to
  // the frame, the grave and then each row. Numbering the new rows has to come after this, since
  // it asks for the next number under the final code.
  std::int32_t image_code = FImageCode;
  CheckPlotImageCode(store, cem_grave.GetLevel1(), cem_grave.GetLevel2(), cem_grave.GetLevel3(),
                     cem_grave.GetLevel4(), cem_grave.GetLevel5(), image_code);
  FImageCode = image_code;
  cem_grave.SetImgcode(FImageCode);
  for (int row = 0; row < RowCount(); ++row) {
    if (BO* bo = RowBO(row)) Img(bo).SetImgcode(FImageCode);
  }
  std::vector<int> new_rows;
  for (int row = 0; row < RowCount(); ++row) {
    const std::string is_new = rtl::LowerCase(Cell(row, kIsNew));
    // A blank cell counts as new, the same as "y". The rows are collected first so that the
    // database is not asked for a number when there are none.
    if (is_new == "y" || is_new.empty()) new_rows.push_back(row);
  }
  if (!new_rows.empty()) {
    std::int32_t seq = store.CemimageNewPk(FCemCode, FImageCode);
    // When adding, or when the database answers 0, numbering starts one higher. An answer of 0
    // gives three new rows 1, 2 and 3; an answer of 4 while editing gives 4, 5 and 6.
    if (InAddMode() || seq == 0) ++seq;
    for (int row : new_rows) {
      TCEMimg& image = Img(RowBO(row));
      image.SetImgcemcode(cem_grave.GetCode());
      image.SetImgcode(FImageCode);
      image.SetImgseq(seq++);
    }
  }
  // Each row counts here, also one without a file name, unlike the count that decides on a new
  // image code.
  cem_grave.SetAttachmentsYn(RowCount() > 0 ? "y" : "n");
  FTempImgSeq = 0;
  // The store's left-behind files are deleted once the save has committed;
  // the rows are gone by then.
  for (int row = 0; row < RowCount(); ++row) {
    TCEMimg& image = Img(RowBO(row));
    FStoreDeletions.insert(FStoreDeletions.end(), image.FilesToDeleteAfterSave().begin(),
                           image.FilesToDeleteAfterSave().end());
    // Comes after the copy, because from here on FStoreDeletions answers for these files and no
    // longer the row.
    image.KeepFilesAfterFailedSave();
  }
}

void TQVMGWImageFrame::DeleteFilesAfterSave() {
  TZinImg32Frame::DeleteFilesAfterSave();
  // The list is taken out of the member before any file is deleted, so a second call, or one after
  // a failure halfway, does not go through the same deletions again.
  const std::vector<TZinFileDeletion> deletions = std::move(FStoreDeletions);
  FStoreDeletions.clear();
  cem::DeleteFilesAfterSave(deletions);
}

void TQVMGWImageFrame::KeepFilesAfterFailedSave() { FStoreDeletions.clear(); }

}  // namespace cem

/*
 * Resolves the file name of an attached image and takes new files into the image store for a grave
 * or a cemetery. The two public assign methods differ only in the path generator they build, and
 * AssignImageFile does the rest. It hands the row's folders, flags and handler to a TZinImageUtils
 * and copies the outcome back into the row. Files that have to go are gathered over several
 * assignments and deleted by a separate call after the save.
 */
#include "cem/rules/CEMimageBusinessRules.h"

#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/CEMstypeBusinessRules.h"
#include "commons/utils/ZinStrings.h"

namespace cem {

namespace {

using Image = TCEMimg;

std::vector<rtl::PropInfo> ImageProps() {
  return Image::RuleProps(
      {rtl::Prop("ImageFileName", &Image::GetImageFileName, &Image::SetImageFileName)});
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TCEMimg, TCustomCemimage, ImageProps())

bool TCEMimg::NamesADrive(const std::string& file_name) {
  // The second character alone decides, so "C:\a.jpg" stands on its own while "plots/a.jpg" is
  // relative to the image folder.
  if (file_name.size() >= 2 && file_name[1] == ':') return true;
  if (file_name.rfind("\\\\", 0) == 0) return true;
  // On this platform an absolute path is what a drive path is elsewhere.
  return !file_name.empty() && file_name[0] == '/';
}

const std::string& TCEMimg::DefaultImagePath() const {
  // An empty member means not looked up yet. The folder is then kept for the life of the row, so a
  // later change of Imgcemcode does not change it.
  if (FDefaultImagePath.empty()) {
    FDefaultImagePath =
        TCemDefaultImagePath::GetDefaultImagePathForCemCode(StoreOf(*this), GetImgcemcode());
  }
  return FDefaultImagePath;
}

const std::string& TCEMimg::SecuredImagePath() const {
  if (FSecuredImagePath.empty()) {
    FSecuredImagePath =
        TCemDefaultImagePath::GetSecuredImagePathForCemcode(StoreOf(*this), GetImgcemcode());
  }
  return FSecuredImagePath;
}

std::string TCEMimg::GetImageFileName() const {
  const std::string name = GetImgfilename();
  if (name.empty()) return {};
  if (NamesADrive(name)) return name;
  return DefaultImagePath() + TZinImageUtils::DiskPathOf(name);
}

// The generator only borrows the grave, so the grave must live until this call returns.
void TCEMimg::AssignImageFileForGrave(const std::string& file_name, TCEMGrave* cem_grave,
                                      bool secure_flag_toggled) {
  auto generator = std::make_unique<TQvGraveImageRelativeFilePathGenerator>();
  generator->CemGrave = cem_grave;
  AssignImageFile(file_name, std::move(generator), secure_flag_toggled);
}

void TCEMimg::AssignImageFileForCemetery(const std::string& file_name, TCEMSetup* cemetery,
                                         bool secure_flag_toggled) {
  auto generator = std::make_unique<TQvCemeteryImageRelativeFilePathGenerator>();
  generator->Cemetery = cemetery;
  AssignImageFile(file_name, std::move(generator), secure_flag_toggled);
}

void TCEMimg::AssignImageFile(const std::string& file_name,
                              std::unique_ptr<TZinImageRelativeFilePathGenerator> generator,
                              bool secure_flag_toggled) {
  TZinImageUtils store(DefaultImagePath(), SecuredImagePath());
  store.SetOnFileExists(FOnFileExists);
  store.SetIsSecure(IsSecure());
  store.SetSecureFlagToggled(secure_flag_toggled);
  store.SetImageRelativeFilePathGenerator(std::move(generator));

  const bool image = TZinImageUtils::IsImage(file_name);
  // These are the modes when no options row is found: images are copied and other documents stay
  // where they are.
  TZINCopyMode mode = image ? TZINCopyMode::cmCopy : TZINCopyMode::cmLeave;
  if (const TCEMOption* options = TCEMOption::find()) {
    mode = image ? options->GetCopyModeForImages() : options->GetCopyModeForDocuments();
  }

  store.SetDoCheckFileNamesHaveChanged(FDoCheckFileNamesHaveChanged);
  // The current name goes in and the resulting name comes out through the same variable. The row
  // is written only after the call, so an exception leaves its name and title as they were.
  std::string new_file_name = GetImgfilename();
  bool file_was_renamed = false;
  store.AssignImageFile(file_name, new_file_name, mode, file_was_renamed);

  if (file_was_renamed) {
    // The title becomes the bare file name, cut after the last slash of either kind:
    // "plots\a1\photo.jpg" gives "photo.jpg".
    const auto slash = new_file_name.find_last_of("\\/");
    SetImgtitle(slash == std::string::npos ? new_file_name : new_file_name.substr(slash + 1));
  }
  SetImgfilename(new_file_name);
  if (secure_flag_toggled) {
    FOldFileName = file_name;
    FNewFileName = new_file_name;
  }
  // Appending keeps the files listed by earlier assignments that have not been saved yet.
  const auto& deletions = store.FilesToDeleteAfterSave();
  FFilesToDeleteAfterSave.insert(FFilesToDeleteAfterSave.end(), deletions.begin(), deletions.end());
}

void TCEMimg::DeleteFilesAfterSave() {
  // The list is emptied before the deletion starts, so a failure does not leave the files listed
  // for a second try. The qualified name below is needed because this method hides the free
  // function.
  const std::vector<TZinFileDeletion> files = std::move(FFilesToDeleteAfterSave);
  FFilesToDeleteAfterSave.clear();
  cem::DeleteFilesAfterSave(files);
}

}  // namespace cem

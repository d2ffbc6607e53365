// An attached image or document: one CEMIMAGE row, key (Imgcemcode, Imgcode,
// Imgseq), linked to a grave or a cemetery by its image code.
//
// `TCEMimg` is the desktop's entry class of CEMIMAGE. It resolves the stored
// file name against the cemetery's image folder, tells whether the image is
// secured and takes a new file into the image store (copy, move or leave, as
// the options say) in the grave's or the cemetery's folder. The cemetery's
// folders are looked up once, on first use (the lookups raise when the
// cemetery or its folder is missing). Files the store no longer needs are
// only listed: the owner deletes them with DeleteFilesAfterSave once the save
// that records the new names has committed, so a failed save loses no file.
// Rows belong to the store. One thread, the store's.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cem/ddl/CemimageModels.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMimgColumns.h"
#include "cem/rules/ZinImageUtils.h"
#include "rtl/ClassInfo.h"

namespace cem {

class TCEMGrave;
class TCEMSetup;

class TCEMimg : public CEMimgColumns {
  RTL_DECLARE_CLASS(TCEMimg)

  TCEMimg() = default;

  // True for a file name that stands on its own: an absolute path, a drive
  // letter ("C:") or a network share ("\\server" or "//server").
  static bool NamesADrive(const std::string& file_name);

  bool IsSecure() const { return GetSecuredimgsearchpathnbr() > 0; }
  const std::string& OldFileName() const { return FOldFileName; }
  const std::string& NewFileName() const { return FNewFileName; }
  bool DoCheckFileNamesHaveChanged() const { return FDoCheckFileNamesHaveChanged; }
  void SetDoCheckFileNamesHaveChanged(bool value) { FDoCheckFileNamesHaveChanged = value; }
  const TZINOnFileExists& OnFileExists() const { return FOnFileExists; }
  void SetOnFileExists(TZINOnFileExists handler) { FOnFileExists = std::move(handler); }

  // Takes the file (a full name, or one relative to the image folder) into
  // the grave's or the cemetery's image folder and records the name it got;
  // the row changes only when the store succeeded.
  void AssignImageFileForGrave(const std::string& file_name, TCEMGrave* cem_grave,
                               bool secure_flag_toggled);
  void AssignImageFileForCemetery(const std::string& file_name, TCEMSetup* cemetery,
                                  bool secure_flag_toggled);
  // Files to delete once the save has committed (originals of a move, files
  // left in the other root).
  const std::vector<TZinFileDeletion>& FilesToDeleteAfterSave() const {
    return FFilesToDeleteAfterSave;
  }
  // Deletes them and forgets them; raises the first failure to report.
  void DeleteFilesAfterSave();
  // Forgets them without deleting (the save failed or was cancelled).
  void KeepFilesAfterFailedSave() { FFilesToDeleteAfterSave.clear(); }

  // The cemetery's default and secured image folders (ending in "/").
  const std::string& DefaultImagePath() const;
  const std::string& SecuredImagePath() const;

  // Empty without a file name; a name that names a drive unchanged; else the
  // default image folder followed by the name, its "\" mapped to "/" (a
  // name leading out of the folder raises). Writing stores the text.
  std::string GetImageFileName() const;
  void SetImageFileName(const std::string& value) { SetImgfilename(value); }

 private:
  mutable std::string FDefaultImagePath;
  mutable std::string FSecuredImagePath;
  TZINOnFileExists FOnFileExists;
  bool FDoCheckFileNamesHaveChanged = true;
  std::string FOldFileName;
  std::string FNewFileName;
  std::vector<TZinFileDeletion> FFilesToDeleteAfterSave;

  void AssignImageFile(const std::string& file_name,
                       std::unique_ptr<TZinImageRelativeFilePathGenerator> generator,
                       bool secure_flag_toggled);
};

}  // namespace cem

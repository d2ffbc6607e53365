// An attached image or document: one CEMIMAGE row, key (Imgcemcode, Imgcode,
// Imgseq), linked to a grave or a cemetery by its image code.
//
// `TCEMimg` is the desktop's entry class of CEMIMAGE. It resolves the stored
// file name against the cemetery's image folder and tells whether the image
// is secured. The cemetery's folders are looked up once, on first use (the
// lookups raise when the cemetery or its folder is missing). Rows belong to
// the store. One thread, the store's.
#pragma once

#include <functional>
#include <string>

#include "cem/ddl/CemimageModels.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMimgColumns.h"
#include "rtl/ClassInfo.h"

namespace cem {

// Told the full name of a file that already exists where a new one goes.
using TZINOnFileExists = std::function<void(rtl::TObject* sender, const std::string& file_name)>;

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

  // The cemetery's default and secured image folders (ending in "/").
  const std::string& DefaultImagePath() const;
  const std::string& SecuredImagePath() const;

  // Empty without a file name; a name that names a drive unchanged; else the
  // default image folder followed by the name. Writing stores the text.
  std::string GetImageFileName() const;
  void SetImageFileName(const std::string& value) { SetImgfilename(value); }

 private:
  mutable std::string FDefaultImagePath;
  mutable std::string FSecuredImagePath;
  TZINOnFileExists FOnFileExists;
  bool FDoCheckFileNamesHaveChanged = true;
  std::string FOldFileName;
  std::string FNewFileName;
};

}  // namespace cem

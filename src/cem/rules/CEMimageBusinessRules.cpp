#include "cem/rules/CEMimageBusinessRules.h"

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
  if (file_name.size() >= 2 && file_name[1] == ':') return true;
  if (file_name.rfind("\\\\", 0) == 0) return true;
  // On this platform an absolute path is what a drive path is elsewhere.
  return !file_name.empty() && file_name[0] == '/';
}

const std::string& TCEMimg::DefaultImagePath() const {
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
  return DefaultImagePath() + name;
}

}  // namespace cem

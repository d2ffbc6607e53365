/*
 * Looks up site types, builds the relative folders for new image files and resolves a cemetery's
 * default image folder. The folder generators share one virtual call: with a grave or cemetery
 * attached they name the folder after it, otherwise they fall back to the date. The default folder
 * is reached in steps, from cemetery code to setup to search path row to folder text, and a
 * missing step raises one of two exception types. MissingImageFolderLines runs that same
 * resolution for each cemetery and turns those exceptions into report lines.
 */
#include "cem/rules/CEMstypeBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemimgspModels.h"
#include "cem/ddl/CemimgspStore.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/CemstypeModels.h"
#include "cem/ddl/CemstypeStore.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "commons/ibx/IBQuery.h"
#include "commons/utils/ZinFiles.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsSql.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

std::vector<rtl::PropInfo> StypProps() { return TCEMstyp::RuleProps({}); }

// Turns a failed setup lookup into an exception, so callers can use the reference without a null
// test. CemeteryImageFolder makes the other choice and falls back to a fixed name.
TCEMSetup& NeedSetup(TStorage& store, const std::string& cem_code) {
  TCEMSetup* setup = TCEMSetup::FindByPK(store, cem_code);
  if (setup == nullptr) {
    throw EDefaultImagePathNotFoundException(
        "Cemetery setup not found for cemetery code " + cem_code +
        ".  Please make sure this cemetery code is correct in the cemetery setup primary task.");
  }
  return *setup;
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TCEMstyp, TCustomCemstype, StypProps())

TCEMstyp* TCEMstyp::FindByPK(TStorage& store, std::int32_t id) {
  if (TCemstype* cache = CemstypeCache(store)) {
    if (TCustomCemstype* row = cache->FindItemPK(id)) return RuleRow<TCEMstyp>(row);
  }
  return RuleRow<TCEMstyp>(TCustomCemstype_ByPK(store, id));
}

TCEMstyp* TCEMstyp::FindByName(TStorage& store, const std::string& name) {
  if (TCemstype* cache = CemstypeCache(store)) {
    // Only an exact-case match ends the search here; a name that differs in case goes on to the
    // upper-cased query.
    for (int i = 0; i < cache->Count(); ++i) {
      if (cache->GetItem(i)->GetSitetypename() == name) return RuleRow<TCEMstyp>(cache->GetItem(i));
    }
  }
  TCemstype* rows = TCemstype_ByCreateFirstPage(
      store, kAllRows, "SiteTypeName_Upper = " + zin::SqlQuote(rtl::UpperCase(name)), "");
  return rows != nullptr && rows->Count() > 0 ? RuleRow<TCEMstyp>(rows->GetItem(0)) : nullptr;
}

std::string TZinImageRelativeFilePathGenerator::Execute() {
  int year = 0, month = 0, day = 0;
  rtl::DecodeDate(rtl::Date(), year, month, day);
  // The numbers are not padded: 5 March 2024 gives "2024/3/5/".
  return rtl::IntToStr(year) + "/" + rtl::IntToStr(month) + "/" + rtl::IntToStr(day) + "/";
}

std::string CemeteryImageFolder(TStorage& store, const std::string& cem_code) {
  const TCEMSetup* setup = TCEMSetup::FindByPK(store, cem_code);
  // The replacement keeps the name one folder deep, since a "/" in it would otherwise start a
  // subfolder. Cemeteries whose cleaned names are equal share a folder.
  return setup == nullptr ? std::string("unassigned")
                          : zin::ReplaceInvalidFileNameChars(setup->GetName(), "_");
}

std::string TQvGraveImageRelativeFilePathGenerator::Execute() {
  if (CemGrave == nullptr) return TZinImageRelativeFilePathGenerator::Execute();
  TStorage& store = StoreOf(*CemGrave);
  // The unpacked location is cleaned as one text, not level by level, so the whole grave location
  // forms a single folder below "graves/".
  const std::string location = TCEMGraveUtils::GetUnPackedLocation(
      store, CemGrave->GetLevel1(), CemGrave->GetLevel2(), CemGrave->GetLevel3(),
      CemGrave->GetLevel4(), CemGrave->GetLevel5());
  return "cemeteries/" + CemeteryImageFolder(store, CemGrave->GetCode()) + "/graves/" +
         zin::ReplaceInvalidFileNameChars(location, "_") + "/";
}

std::string TQvCemeteryImageRelativeFilePathGenerator::Execute() {
  if (Cemetery == nullptr) return TZinImageRelativeFilePathGenerator::Execute();
  // Only the code is taken from the attached cemetery; the folder name comes from a fresh setup
  // lookup by that code.
  return "cemeteries/" + CemeteryImageFolder(StoreOf(*Cemetery), Cemetery->GetCode()) + "/";
}

std::string TCemDefaultImagePath::GetDefaultImagePathForCemCode(TStorage& store,
                                                                const std::string& cem_code) {
  const TCEMSetup& setup = NeedSetup(store, cem_code);
  TCemimgsp* paths = TCemimgsp_ByPK(store, setup.GetDefaultimgsearchpathnbr());
  if (paths == nullptr || paths->Count() == 0) {
    throw EDefaultImagePathNotFoundException(
        "Default image path has not been set for cemetery " + setup.GetName() +
        ".  Please set the default image path in the cemetery setup primary task.");
  }
  std::string folder = paths->GetItem(0)->GetImgsearchpath();
  // The separator is added before the tests, so they compare with it included: a stored "N/A"
  // becomes "N/A/" and matches "n/a/" once lower-cased.
  zin::AddTrailingBackslash(folder);
  if (folder == "/" || rtl::LowerCase(folder) == "n/a/") {
    throw EDefaultImagePathException(
        "The default image path for this cemetery is not set. You will not be able to add or "
        "edit graves until the image paths are set in cemetery setup. Please go to cemetery "
        "setup and select a default image path.");
  }
  return folder;
}

std::string TCemDefaultImagePath::GetSecuredImagePathForCemcode(TStorage& store,
                                                                const std::string& cem_code) {
  return GetDefaultImagePathForCemCode(store, cem_code);
}

std::int32_t TCemDefaultImagePath::GetSecuredImageNbrForCemcode(TStorage& store,
                                                                const std::string& cem_code) {
  // Returns the number as stored, without checking that a search path row exists for it.
  return NeedSetup(store, cem_code).GetSecuredimgsearchpathnbr();
}

std::string MissingImageFolderLines(TStorage& store) {
  // Each entry begins with its own line break, so the result can be appended straight to a
  // heading.
  std::string missing;
  auto query = store.GetNewQuery();
  query->SetSQLText("select CODE, NAME from CEMCF order by CODE");
  query->Open();
  for (; !query->Eof(); query->Next()) {
    const std::string code = query->Fields(0).AsString();
    // The returned folder is discarded; only whether the call raises matters. The try sits inside
    // the loop so that a failure at one cemetery does not keep the rest from being checked.
    try {
      TCemDefaultImagePath::GetDefaultImagePathForCemCode(store, code);
    } catch (const EDefaultImagePathException&) {
      missing += "\r\nCemetery: " + query->Fields(1).AsString() + " - Image Directory";
    } catch (const EDefaultImagePathNotFoundException&) {
      // The two exception classes are siblings, so neither handler would catch the other's type.
      missing += "\r\nCemetery: " + query->Fields(1).AsString() + " - Image Directory";
    } catch (const std::exception&) {
      // Any other failure of the lookup says nothing about a missing folder.
    }
  }
  return missing;
}

}  // namespace cem

/*
 * Converts grave addresses between the typed, the stored and the displayed form. Packing takes its
 * widths from the domain catalogue, so the catalogue must be loaded before a level or a deed
 * number is packed. Location texts are built from the levels, either guided by the level names of
 * the cemetery's setup or without a setup. Splitting goes the other way: a typed text is matched
 * against the cemetery names, cut at "-" and, for comparison with stored columns, packed.
 */
#include "cem/rules/CEMGraveUtils.h"

#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemcfModels.h"
#include "cem/ddl/CemcfStore.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsLists.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

int RequiredDomainSize(const char* domain_name) {
  const int size = zin::GlobalZinDaoDomains().GetDomainSize(domain_name);
  // A size of 0 or less stops here, because padding to such a width would lose the value.
  if (size <= 0) {
    const std::string message = std::string("The size of domain ") + domain_name +
                                " is not known: the domain catalogue is not loaded";
    rtl::AssertionFailed(message.c_str(), __FILE__, __LINE__);
  }
  return size;
}

namespace {

// The width is not kept between calls, so a catalogue loaded later takes effect.
int LevelWidth() { return RequiredDomainSize("TQvPlotLevelDomain"); }
int DeedWidth() { return RequiredDomainSize("TVx4Alpha16Domain"); }

}  // namespace

std::string TCEMGraveUtils::PackCemLevel(const std::string& value) {
  // Trimming comes before the test, so a text of blanks counts as a blank level. With a width of
  // 5, " 12 " becomes "00012" and " B " becomes "b".
  const std::string trimmed = rtl::Trim(value);
  if (trimmed.empty()) return BlankCemLevel();
  return rtl::LowerCase(zin::ZeroPad(trimmed, LevelWidth()));
}

// Pads "0" to the full width, which is also what PackCemLevel makes of a typed "0": zero and blank
// are the same level.
std::string TCEMGraveUtils::BlankCemLevel() { return zin::ZeroPad("0", LevelWidth()); }

std::string TCEMGraveUtils::UnPackCemLevel(const std::string& value) {
  return zin::StripLeadingZerosNA(value);
}

std::string TCEMGraveUtils::UnPackCemLevelUpper(const std::string& value) {
  return rtl::UpperCase(UnPackCemLevel(value));
}

std::string TCEMGraveUtils::PackDeedOrCertNbr(const std::string& value) {
  // Blanks around the value stay part of it, unlike in PackCemLevel, so callers must pass the
  // number already trimmed if it is to match.
  return zin::ZeroPad(value, DeedWidth());
}

std::string TCEMGraveUtils::UnpackDeedOrCertNbr(const std::string& value) {
  return zin::StripLeadingZeros(value);
}

std::string TCEMGraveUtils::GetPackedLocation(const std::string& l1, const std::string& l2,
                                              const std::string& l3, const std::string& l4,
                                              const std::string& l5) {
  // Levels 2 and 3 keep their place even when empty, while 4 and 5 vanish. "Oak", "001", "",
  // "002", "" gives "Oak-001--002".
  std::string location = l1 + "-" + l2 + "-" + l3;
  if (!l4.empty()) location += "-" + l4;
  if (!l5.empty()) location += "-" + l5;
  return location;
}

std::string TCEMGraveUtils::GetUnPackedLocation(TStorage& store, const std::string& l1,
                                                const std::string& l2, const std::string& l3,
                                                const std::string& l4, const std::string& l5) {
  const TCustomCemcf* setup = TCEMSetup::FindRowByLevel(store, l1);
  // An unknown cemetery gives an empty text, not a partial location.
  if (setup == nullptr) return {};
  return UnPackedLocationOfNamedLevels(l1,
                                       {setup->GetLevel2name(), setup->GetLevel3name(),
                                        setup->GetLevel4name(), setup->GetLevel5name()},
                                       {&l2, &l3, &l4, &l5});
}

std::string TCEMGraveUtils::UnPackedLocationOfNamedLevels(
    const std::string& l1, const std::array<std::string, 4>& level_names,
    const std::array<const std::string*, 4>& levels) {
  std::string location = l1;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // The level's name decides, not its value: a named level with an empty value still adds its
    // "-", and an unnamed one is skipped whatever it holds. With names for levels 2 and 3 only,
    // "Oak", "00012", "b" gives "Oak-12-B". Index 0 of both arrays is level 2.
    if (!level_names[i].empty()) location += "-" + UnPackCemLevelUpper(*levels[i]);
  }
  return location;
}

std::string TCEMGraveUtils::GetUnPackedLocationOptional(const std::string& l1,
                                                        const std::string& l2,
                                                        const std::string& l3,
                                                        const std::string& l4,
                                                        const std::string& l5) {
  // Level 1 keeps its case. Blank parts leave no gap, so the text does not tell which level was
  // missing: "Oak" with level 2 "5" and level 4 "7" gives "Oak-5-7".
  return zin::JoinNonBlank({UnPackCemLevel(l1), UnPackCemLevelUpper(l2), UnPackCemLevelUpper(l3),
                            UnPackCemLevelUpper(l4), UnPackCemLevelUpper(l5)},
                           "-");
}

std::string TCEMGraveUtils::BlankCemLocation(TStorage& store, const std::string& l1) {
  const std::string blank = BlankCemLevel();
  return GetUnPackedLocation(store, l1, blank, blank, blank, blank);
}

TCemLevels TCEMGraveUtils::GetCemLevels(const std::string& location) {
  TCemLevels levels;
  if (rtl::Trim(location).empty()) return levels;

  std::size_t name_length = 0;
  // The whole cemetery name is matched before anything is split, so a name that itself holds a "-"
  // stays in one piece. The first match in list order ends the search.
  if (TCemcf* setups = TCemcf_All(DefaultStore())) {
    const std::string lower_location = rtl::LowerCase(location);
    for (int i = 0; i < setups->Count(); ++i) {
      const std::string name = setups->GetItem(i)->GetLevel1name();
      if (lower_location.compare(0, name.size(), rtl::LowerCase(name)) == 0) {
        // Takes the setup's spelling, not the typed one, so that later lookups by level 1 find it.
        levels.Level1 = name;
        name_length = name.size();
        break;
      }
    }
  }

  rtl::TStringList parts;
  std::string* targets[5];
  int first_target = 0;
  // For the name "Oak Hill" and the text "oak hill-A-12", name_length is 8 and the rest starts at
  // 9: "A-12", which fills levels 2 and 3. The length test matters for a text that ends with the
  // name, where substr would throw.
  if (!rtl::Trim(levels.Level1).empty()) {
    // Skip the name and the separator after it.
    const std::string rest =
        name_length + 1 < location.size() ? location.substr(name_length + 1) : std::string();
    zin::SplitQuoted(rtl::Trim(rest), "-", parts);
    first_target = 1;
  } else {
    // Without a known cemetery the first part becomes level 1 as typed.
    zin::SplitQuoted(location, "-", parts);
  }
  targets[0] = &levels.Level1;
  targets[1] = &levels.Level2;
  targets[2] = &levels.Level3;
  targets[3] = &levels.Level4;
  targets[4] = &levels.Level5;
  // Parts beyond level 5 are dropped, and levels without a part stay empty.
  for (int i = 0; i < parts.Count() && first_target + i < 5; ++i) {
    *targets[first_target + i] = parts[i];
  }
  return levels;
}

TCemLevels TCEMGraveUtils::GetPackedCemLevels(const std::string& location) {
  TCemLevels levels = GetCemLevels(location);
  // Level 1 is stored unpacked and stays as it is. Levels missing from the text become zeros here,
  // which is how a blank level is stored.
  levels.Level2 = PackCemLevel(levels.Level2);
  levels.Level3 = PackCemLevel(levels.Level3);
  levels.Level4 = PackCemLevel(levels.Level4);
  levels.Level5 = PackCemLevel(levels.Level5);
  return levels;
}

bool TCEMGraveUtils::GraveLevelsHaveDash(const std::string& l2, const std::string& l3,
                                         const std::string& l4, const std::string& l5) {
  // Such a level cannot be read back from a location text, because GetCemLevels would cut it in
  // two at its dash.
  for (const std::string* level : {&l2, &l3, &l4, &l5}) {
    if (level->find('-') != std::string::npos) return true;
  }
  return false;
}

void TCEMGraveUtils::OccLevelsForGrave(TStorage& store, const std::string& l1,
                                       const std::string& l2, const std::string& l3,
                                       const std::string& l4, const std::string& l5,
                                       rtl::TStringList& occ_levels) {
  // Cleared before the query, so a null result leaves an empty list and not the previous grave's
  // levels.
  occ_levels.Clear();
  const std::string where = " CEMOCCLEVEL1_DN = " + zin::SqlQuote(l1) +
                            " and CEMOccLevel2_Dn = " + zin::SqlQuote(PackCemLevel(l2)) +
                            " and CEMOccLevel3_Dn = " + zin::SqlQuote(PackCemLevel(l3)) +
                            " and CEMOccLevel4_Dn = " + zin::SqlQuote(PackCemLevel(l4)) +
                            " and CEMOccLevel5_Dn = " + zin::SqlQuote(PackCemLevel(l5));
  TCemocc* rows = TCemocc_ByCreateFirstPage(store, kAllRows, where, "");
  if (rows == nullptr) return;
  for (int i = 0; i < rows->Count(); ++i) {
    const std::string level = rtl::IntToStr(rows->GetItem(i)->GetOcclevel());
    // Occupants on levels 1, 2 and 1 give "1" and "2".
    if (occ_levels.IndexOf(level) < 0) occ_levels.Add(level);
  }
}

std::string TCEMGraveUtils::CemAbbrForLevel1(TStorage& store, const std::string& level1) {
  const TCustomCemcf* setup = TCEMSetup::FindRowByLevel(store, level1);
  return setup == nullptr ? std::string() : setup->GetCode();
}

}  // namespace cem

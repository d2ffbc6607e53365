// How a grave address is stored, compared and shown.
//
// A grave address is a cemetery code plus five levels: level 1 holds the
// cemetery's Level1name and is never packed; levels 2 to 5 are stored
// packed: blank as W zeros, a number zero-filled to W, any other text
// trimmed and lower-cased (W: the size of the level domain
// "TQvPlotLevelDomain", asked of the global domain catalogue on every call).
// Deed and certificate numbers are zero-filled to the size of
// "TVx4Alpha16Domain".
//
// `TCEMGraveUtils` has class functions only and keeps no state. The
// location splitting and the occupant-level list read through the global
// store; database errors propagate. One thread, the store's.
#pragma once

#include <array>
#include <string>

#include "rtl/StringList.h"

namespace cem {

class TStorage;

// Levels 1 to 5 of a grave address.
struct TCemLevels {
  std::string Level1, Level2, Level3, Level4, Level5;
  bool operator==(const TCemLevels&) const = default;
};

class TCEMGraveUtils {
 public:
  TCEMGraveUtils() = delete;

  // Packing and unpacking. The packing functions raise EAssertionFailed
  // while the domain catalogue is not loaded (a width of 0 would turn every
  // number into an empty text).
  static std::string PackCemLevel(const std::string& value);
  static std::string BlankCemLevel();
  // Leading zeros of a number stripped; "n/a" becomes empty; case kept.
  static std::string UnPackCemLevel(const std::string& value);
  static std::string UnPackCemLevelUpper(const std::string& value);
  // Zero-filled to the deed-number width, not trimmed.
  static std::string PackDeedOrCertNbr(const std::string& value);
  // Leading zeros of a number stripped; "n/a" stays.
  static std::string UnpackDeedOrCertNbr(const std::string& value);

  // Location texts ("-" between the parts).
  // Level1-Level2-Level3, then -Level4 and -Level5 when not empty.
  static std::string GetPackedLocation(const std::string& l1, const std::string& l2,
                                       const std::string& l3, const std::string& l4,
                                       const std::string& l5);
  // Level1, then each level the cemetery's setup names, unpacked and
  // upper-cased; empty without a setup whose Level1name is l1.
  static std::string GetUnPackedLocation(TStorage& store, const std::string& l1,
                                         const std::string& l2, const std::string& l3,
                                         const std::string& l4, const std::string& l5);
  // Level1, then each of l2 to l5 whose level name is not empty, unpacked
  // and upper-cased.
  static std::string UnPackedLocationOfNamedLevels(const std::string& l1,
                                                   const std::array<std::string, 4>& level_names,
                                                   const std::array<const std::string*, 4>& levels);
  // The unpacked parts that are not blank, without consulting a setup.
  static std::string GetUnPackedLocationOptional(const std::string& l1, const std::string& l2,
                                                 const std::string& l3, const std::string& l4,
                                                 const std::string& l5);
  // The location of a cemetery with every level blank.
  static std::string BlankCemLocation(TStorage& store, const std::string& l1);

  // Splits a typed location; the first setup whose Level1name starts the
  // text (ignoring case) gives level 1 as stored, the rest is split at "-".
  // Levels are returned as typed.
  static TCemLevels GetCemLevels(const std::string& location);
  // GetCemLevels with levels 2 to 5 packed.
  static TCemLevels GetPackedCemLevels(const std::string& location);

  // True when any of the four levels holds a "-".
  static bool GraveLevelsHaveDash(const std::string& l2, const std::string& l3,
                                  const std::string& l4, const std::string& l5);
  // Clears `occ_levels` and fills it with the distinct occupant levels of the
  // grave (levels 2 to 5 packed here), in first-seen order.
  static void OccLevelsForGrave(TStorage& store, const std::string& l1, const std::string& l2,
                                const std::string& l3, const std::string& l4, const std::string& l5,
                                rtl::TStringList& occ_levels);
  // The code of the cemetery whose Level1name is `level1`; empty when none.
  static std::string CemAbbrForLevel1(TStorage& store, const std::string& level1);
};

// The size of a text domain of the global catalogue; raises
// EAssertionFailed naming the domain when the catalogue does not know it.
int RequiredDomainSize(const char* domain_name);

}  // namespace cem

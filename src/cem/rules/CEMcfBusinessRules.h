// The cemetery setup: the business object of one CEMCF row.
//
// `TCEMSetup` is the entry class of CEMCF in the desktop; every business
// object reaches a cemetery through its finders, which look in the global
// store's working cache before they query. It adds converted properties
// (from the table file's rules section: texts stored as "n/a" when empty,
// 'Y'/'N' and 'y'/'n' flags as Booleans, NULL-integer numbers as 0), the
// address and level-name forms, the image
// folders, the cemetery's map row and a Dateestablished setter that clears
// the estimated flag when the date is blanked. The publisher, when attached
// (borrowed, never owned), hears of those side effects.
//
// Rows belong to their list or to the store's caches. One thread, the store's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cem/ddl/CemcfModels.h"
#include "cem/rules/CEMSetupColumns.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"

namespace zin {
class TZINUIPublisher;
}  // namespace zin

namespace cem {

class TCEMempl;
class TCemimage;
class TCustomQvMapCemetery;
class TQVMapCemeteryLayerConfiguration;
class TQvMapCemeteryLayers;
class TQvMapLayers;
class TStorage;

class TCEMSetup : public CEMSetupColumns {
  RTL_DECLARE_CLASS(TCEMSetup)

  TCEMSetup() = default;

  // The working-cache row with that code, else the row read by key; nullptr
  // when none.
  // For the search, report and remote-registry code, which has no store at
  // hand yet: the same on the default store.
  static TCEMSetup* FindByPK(const std::string& code);
  static TCEMSetup* FindByPK(TStorage& store, const std::string& code);
  // The first working-cache row whose Level1name equals `level` exactly, else
  // the first row of the database with that Level1name; nullptr when none.
  static TCEMSetup* FindByLevel(TStorage& store, const std::string& level);
  // FindByLevel for any CEMCF row class (the grave address rules also run
  // where the setup class is not installed).
  static TCustomCemcf* FindRowByLevel(TStorage& store, const std::string& level);
  // The first working-cache row whose trimmed NameUpper equals `name`
  // upper-cased and trimmed, else the first database row whose Name_Upper
  // equals `name` upper-cased (untrimmed); nullptr when none.
  static TCEMSetup* FindByName(TStorage& store, const std::string& name);
  // Code and Name of the primary cemetery (working cache first, then every
  // row); empty when no cemetery is primary.
  // For the search, report and remote-registry code, which has no store at
  // hand yet: the same on the default store.
  static std::string PrimaryCemCode();
  static std::string PrimaryCemCode(TStorage& store);
  static std::string PrimaryCemName(TStorage& store);

  zin::TZINUIPublisher* Publisher() const { return FPublisher; }
  void SetPublisher(zin::TZINUIPublisher* publisher) { FPublisher = publisher; }
  // 5 when Level5name is set, else 4, 3, 2 by the same rule, else 1.
  int UsedLevelCount() const;

  // Stores the date; blanking it on an editable row clears Dateestablishedest.
  void SetDateestablished(rtl::TDateTime value) override;

  // Showssn empty becomes "N"; a negative PrimaryContact becomes 0.
  void SwapBlankWithNA();
  void SwapNAWithBlank() {}

  // Empty for no date (the blank date or 0); an empty text stores the blank
  // date; other text must be a date (EConvertError otherwise).
  std::string GetDateEstablishedString() const;
  void SetDateEstablishedString(const std::string& value);
  // Empty for 0; written as a floating-point number (EConvertError otherwise).
  std::string GetAcreageString() const;
  void SetAcreageString(const std::string& value);
  // Empty for 0; written through the currency text reading (0 for non-numbers).
  std::string GetNbrplotsStr() const;
  void SetNbrplotsStr(const std::string& value);

  // "City, ST Zip"; empty when all three are.
  std::string GetCitySTZip() const;
  // The level names joined by ", " (with or without Level1name).
  std::string GetAddressNumbering() const;
  std::string GetAddressNumberNoCode() const;

  // The primary contact employee; nullptr when none.
  TCEMempl* GetCemContact() const;
  // A new store-owned list of the cemetery's images on every read.
  TCemimage* GetCemImages() const;
  // The folders of the default and secured image search paths; empty when
  // the path row is missing. Writing takes a generator number when the
  // setup has none and adds the path row when it is missing.
  std::string GetImagePath() const;
  void SetImagePath(const std::string& value);
  std::string GetSecuredImagePath() const;
  void SetSecuredImagePath(const std::string& value);
  // The cemetery's QV_MAP_CEMETERY row: found on first read, or added to the
  // working cache; kept afterwards.
  TCustomQvMapCemetery* GetMapCemetery() const;
  std::string GetAuxMapFile() const;
  void SetAuxMapFile(const std::string& value);
  // The cemetery's map-layer configuration, made on first use and following
  // the cemetery's code; the setup's publisher hears of its changes.
  TQVMapCemeteryLayerConfiguration& MapLayers();
  TQvMapCemeteryLayers& MapLayersLayers();
  TQvMapLayers& MapLayersAvailableLayers();
  std::int32_t GetMapLayersQVMapID();
  void SetMapLayersQVMapID(std::int32_t value);

 private:
  // Writes an image folder into the search path numbered by the column
  // `number` (0: a new generator number stored through `store_number`).
  void SetSearchPath(std::int32_t number, void (TCustomCemcf::*store_number)(std::int32_t),
                     const std::string& value);

  zin::TZINUIPublisher* FPublisher = nullptr;
  mutable TCustomQvMapCemetery* FMapCemetery = nullptr;
  std::shared_ptr<TQVMapCemeteryLayerConfiguration> FMapLayers;
};

// The level-name address forms: the names joined by ", " (the first three
// always, levels 4 and 5 when named), trimmed, one trailing comma dropped;
// with or without Level1name.
std::string AddressNumberingOf(const std::string& l1, const std::string& l2, const std::string& l3,
                               const std::string& l4, const std::string& l5);
std::string AddressNumberNoCodeOf(const std::string& l2, const std::string& l3,
                                  const std::string& l4, const std::string& l5);
// A new store-owned list of the cemetery's images of that image code (the
// secured ones only for users who may see them).
TCemimage* CemeteryImages(TStorage& store, const std::string& code, std::int32_t img_code);

}  // namespace cem

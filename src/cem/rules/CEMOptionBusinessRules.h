// The options record: the one row of QV_OPTIONS with converted properties.
//
// `TCEMOption` is a row class of QV_OPTIONS (a TCustomQvOption) that a
// program installs as the table's entry class; it publishes the options as
// typed properties over the row's columns: texts that store "n/a" for
// empty and "y"/"n" flags as Booleans (from the table file's rules
// section), one-letter choices as enumerations, the
// composed mailing address, deed (certificate) numbering on the generator
// "qv_certificate_ids", and the duplicate-contact switch and clean-ups that
// live in server procedures. An optional publisher (borrowed, never
// owned) hears of the properties a setter changes as a side effect.
//
// `CurrentOption` and `TCEMOption::find` reach the row through the store
// they are given; their forms without one use the default store (the
// installed one, else the global one). A row's own methods use the store the
// row came from. The row belongs to the store's working cache,
// which the store empties after every committed save, so callers fetch it
// again rather than keep it. One thread, the store's.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "cem/ddl/QvOptionsModels.h"
#include "cem/rules/CEMOptionColumns.h"
#include "commons/ddl/QVTypes.h"
#include "commons/utils/ZinStringsUrl.h"
#include "rtl/DateTime.h"

namespace zin {
class TZINUIPublisher;
}  // namespace zin

namespace cem {

// What the image store does with a file attached to a record; stored in the
// options as "C", "M" or "L".
enum class TZINCopyMode { cmCopy, cmMove, cmLeave, cmLeaveButUseRelativePath };

class TCEMOption : public CEMOptionColumns {
  RTL_DECLARE_CLASS(TCEMOption)

  TCEMOption() = default;
  TCEMOption(const TCEMOption&) = delete;
  TCEMOption& operator=(const TCEMOption&) = delete;

  // The options row as a TCEMOption: the working cache's row when it holds
  // exactly one; otherwise the row read from the database; otherwise a new
  // row added to the working cache with the creation values (the next save
  // inserts it). Raises EAssertionFailed when there is no global store or
  // the store's QV_OPTIONS entry class is not TCEMOption; database errors
  // propagate.
  static TCEMOption* find();
  static TCEMOption* find(TStorage& store);

  // Reads the certificate generator's current value (without advancing it)
  // and remembers the deed number format as loaded; the two numbering
  // properties become read-only while automatic numbering is off.
  void DataInitialized() override;

  // The publisher told of side effects; borrowed, may be nullptr (the default).
  zin::TZINUIPublisher* Publisher() const { return FPublisher; }
  void SetPublisher(zin::TZINUIPublisher* publisher) { FPublisher = publisher; }

  // Advances the generator "qv_certificate_ids" by `nbr_to_increment` at once
  // (outside any save) and keeps its new value as the current number.
  void IncrementNextCertNbr(int nbr_to_increment);

  // Whether contacts with the same name and address may exist; read and
  // written through the server procedures, each call in the store's
  // procedure bracket (committed also when the call fails, models kept).
  // Writing does nothing unless the administrator check answers true.
  // Database errors propagate.
  bool GetAllowDuplicateContacts() const;
  void SetAllowDuplicateContacts(bool value);
  // The duplicate-contact clean-ups, in the same bracket.
  void RemoveDuplicateContacts();
  void UpdateDuplicateContacts();
  // Whether the current user holds the administrator right. The data layer
  // has no rights module of its own: the default answers false (as in the
  // console exporter). Returns the check it replaces. Installed only by tests
  // today: no screen of the desktop sets the switch.
  static std::function<bool()> SetAuthAdminCheck(std::function<bool()> check);

  // "City, ST Zip" (one trailing hyphen of the zip dropped); empty when all are.
  std::string GetCitySTZip() const;
  // The address block: organisation, then title and primary contact when
  // present (each moves the lines below it down), the two address lines and
  // CitySTZip; lines beyond the block are empty.
  std::string GetMailingLine1() const;
  std::string GetMailingLine2() const;
  std::string GetMailingLine3() const;
  std::string GetMailingLine4() const;
  std::string GetMailingLine5() const;
  std::string GetMailingLine6() const;

  // Deed (certificate) numbering.
  bool GetAutoIncrementDeedBool() const;
  void SetAutoIncrementDeedBool(bool enabled);
  std::string GetDeedNumberFormatStr() const;
  void SetDeedNumberFormatStr(const std::string& value);
  int GetNextCertNumber() const;
  // Keeps a number above 0 that differs from the current one; writes nothing.
  void SetNextCertNumber(int value);
  std::string GetDefaultCertificateNbr() const;

  std::string GetOccLevelCaption() const;
  void SetOccLevelCaption(const std::string& value);
  bool GetManualAssignOccupantLevel() const;
  void SetManualAssignOccupantLevel(bool value);

  TZINCopyMode GetCopyModeForImages() const;
  void SetCopyModeForImages(TZINCopyMode value);
  TZINCopyMode GetCopyModeForDocuments() const;
  void SetCopyModeForDocuments(TZINCopyMode value);

  // Raises EConvertError when the stored colour is not six hexadecimal digits.
  zin::TColor GetGIS_DefaultHighlight_Color() const;
  void SetGIS_DefaultHighlight_Color(zin::TColor value);
  std::string GetGisBubbleInfoStr() const;
  void SetGisBubbleInfoStr(const std::string& value);
  std::string GetGisDefaultLabelStr() const;
  void SetGisDefaultLabelStr(const std::string& value);

  bool GetGraveSearchByOwnerBool() const;
  void SetGraveSearchByOwnerBool(bool value);
  bool GetGraveSearchByOccBool() const;
  void SetGraveSearchByOccBool(bool value);
  bool GetDefaultAddressBool() const;
  void SetDefaultAddressBool(bool value);

  zin::TCleanupCharCaseType GetAutoCorrectCaseEnum() const;
  bool GetNoAutoCorrectBool() const;
  void SetNoAutoCorrectBool(bool value);
  bool GetUpperCaseBool() const;
  void SetUpperCaseBool(bool value);
  bool GetProperCaseBool() const;
  void SetProperCaseBool(bool value);

  std::string GetIntermentFormatStr() const;
  void SetIntermentFormatStr(const std::string& value);
  bool GetUniqueGlobally() const;
  void SetUniqueGlobally(bool value);
  bool GetUniqueToCemetery() const;
  void SetUniqueToCemetery(bool value);

  zin::TColor GetRequiredBgColorVal() const;
  void SetRequiredBgColorVal(zin::TColor value);
  zin::TColor GetAlertBgColorVal() const;
  void SetAlertBgColorVal(zin::TColor value);

 private:
  // Tells the publisher, when one is attached, of the changed properties and
  // of changed metadata, then has it update the user interface.
  void Publish(std::initializer_list<const char*> props);

  zin::TZINUIPublisher* FPublisher = nullptr;
  std::int32_t FOldNextCertNumber = 0;
  std::int32_t FCurrentCertNumber = 0;
  std::string FOldDeedNumberFormatstr;
};

// The options row: the working cache's first row, else the row read from the
// database. Never creates one: raises EAssertionFailed when the table is
// empty (or there is no store at all); database errors propagate.
TCustomQvOption* CurrentOption();
TCustomQvOption* CurrentOption(TStorage& store);

}  // namespace cem

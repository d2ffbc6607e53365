// The plot: a second business view of a CEMPLOT row.
//
// `TCEMPlt` is used where a grave is handled without the grave workspace
// (mass entry, assigning a contact as occupant, the data module's
// renumbering, list rows and reports). It gives the grave's texts in
// display form and its related rows; unlike `TCEMGrave` it has no deed view,
// no questions and no side effects in its setters, and several text setters
// store "n/a" for an empty value (the table file's rules section names them). Any CEMPLOT row can
// be viewed as one
// (`TCEMPlt::View`), since the store's entry class of CEMPLOT is the grave.
//
// `TCemPlotPKInfo` describes a grave's key as SQL condition text. One
// thread, the store's.
#pragma once

#include <cstdint>
#include <string>

#include "cem/ddl/CemplotModels.h"
#include "cem/rules/CEMPltColumns.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "rtl/ClassInfo.h"

namespace cem {

class TCEMded;
class TCustomCemdeed;
class TCEMSetup;
class TCemocc;
class TCemimage;
class TQvContactsDeeds;
class TCustomQvContact;
class TCustomCemmemco;
class TStorage;

class TCEMPlt : public CEMPltColumns {
  RTL_DECLARE_CLASS(TCEMPlt)

  TCEMPlt() = default;

  // Always asks the database (levels in stored form, compared lower-case).
  static TCEMPlt* FindByPK(TStorage& store, const std::string& l1, const std::string& l2,
                           const std::string& l3, const std::string& l4, const std::string& l5);

  std::string GetLevel1Str() const;
  std::string GetLevelStr(int n) const;  // N 2 to 5
  void SetLevelStr(int n, const std::string& value);
  std::string GetLevelStrZP(int n) const;
  std::string GetPurchasePriceStr() const;
  void SetPurchasePriceStr(const std::string& value);
  std::string GetAnnualMaintFeeStr() const;
  void SetAnnualMaintFeeStr(const std::string& value);
  std::string GetMemorialPriceStr() const;
  void SetMemorialPriceStr(const std::string& value);
  TCEMSetup* GetCemCf() const;
  TCustomCemdeed* GetCemDeed() const;
  TQvContactsDeeds* GetContactDeeds() const;
  TCustomQvContact* GetCemContact() const;
  TCemocc* GetCemOcc() const;
  TCemimage* GetCemImage() const;
  TCustomCemmemco* GetCemMemCo() const;
  std::string GetSiteTypeName() const;
  std::string GetSiteTypeDesc() const;
  std::string GetStatusName() const;
  std::string GetStatusDesc() const;
  std::string GetMemTypeName() const;
  std::string GetMemTypeDesc() const;
  std::string GetPurchasePlanName() const;
  double GetPurchasePlanPrice() const;
  std::string GetPurchasePlanDesc() const;
  std::string GetPerpetualCareName() const;
  rtl::Currency GetPerpetualCareFee() const;
  std::string GetPerpetualCareDesc() const;
  std::string GetMapTitle() const;
  std::string GetGeoIDs() const;
  std::string GetLocation() const;
  std::string GetLocationWithSpaces() const;
  std::string GetLocationNoLevel1() const;
  std::string GetMemInscriptionStr() const { return GetMeminscription(); }
  void SetMemInscriptionStr(const std::string& value);
  std::string GetCertificateNbrStr() const;
};

// The texts of TCEMPlt for any CEMPLOT row, whatever its class.
// Levels and user-defined dates are numbered as in their column names (levels
// 2 to 5, dates 1 to 4); another number raises EAssertionFailed.
std::string PlotLevel(const TCustomCemplot& row, int n);  // as stored
std::string PlotLevelStr(const TCustomCemplot& row, int n);
void SetPlotLevelStr(TCustomCemplot& row, int n, const std::string& value);
bool PlotUddEst(const TCustomCemplot& row, int n);
void SetPlotUddEst(TCustomCemplot& row, int n, bool value);
std::string PlotLevel1Str(const TCustomCemplot& row);
std::string PlotLocation(const TCustomCemplot& row);
std::string PlotLocationNoLevel1(const TCustomCemplot& row);
std::string PlotLocationWithSpaces(const TCustomCemplot& row);
std::string PlotMapTitle(const TCustomCemplot& row);
// The geo ids of the grave's five stored levels, joined with ",".
std::string PlotGeoIDs(const TCustomCemplot& row);
// The grave's occupants, a new result list of the store.
TCemocc* PlotOccupants(const TCustomCemplot& row);
// "Lower(Level1) = '<l1>' and ... Lower(Level5) = '<l5>'" (values lower-cased).
std::string PlotLevelsWhere(const std::string& l1, const std::string& l2, const std::string& l3,
                            const std::string& l4, const std::string& l5);

class TCemPlotPKInfo : public TZinPKInfo {
 public:
  TCemPlotPKInfo(std::string cemetery_code, std::string l1, std::string l2, std::string l3,
                 std::string l4, std::string l5)
      : TZinPKInfo(""),
        FLevel4(std::move(l4)),
        FLevel5(std::move(l5)),
        FLevel3(std::move(l3)),
        FCemetryCode(std::move(cemetery_code)),
        FLevel2(std::move(l2)),
        FLevel1(std::move(l1)) {}
  const std::string& CemeteryCode() const { return FCemetryCode; }
  const std::string& Level1() const { return FLevel1; }
  const std::string& Level2() const { return FLevel2; }
  const std::string& Level3() const { return FLevel3; }
  const std::string& Level4() const { return FLevel4; }
  const std::string& Level5() const { return FLevel5; }
  // "code = '<code>' and level2 = '<packed>' ... and level5 = '<packed>'".
  std::string ToString() const override;

 private:
  std::string FLevel4, FLevel5, FLevel3, FCemetryCode, FLevel2, FLevel1;
};

}  // namespace cem

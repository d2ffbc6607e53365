// The web model classes: the row classes the web exporter installs in the
// data store as the entry classes of the exported tables.
//
// Each class derives from the generated row model TCustom<X> of its table and
// only publishes properties: exactly the columns of the web copy's table, with
// the web copy's column names, in the web copy's column order (none of the
// base's properties is published, so a consumer that walks the published
// properties sees only these). A property either reads and writes the base
// column of the same name (letter case aside) or, under a name of the web
// copy's own form (Last_Name, CemOccLevel1_Dn ...), reads a base column and has
// no setter. The two currency columns of CEMOCC are published as floating
// point numbers. TZivIZUMap is never installed: it only carries the column
// list of the web copy's map table (the store's CEMMAP rows are TCEMmap).
//
// The classes hold no state of their own; their rows belong to the store
// like any other row. One thread, as the store.
#pragma once

#include <cstdint>
#include <string>

#include "cem/ddl/CemcfModels.h"
#include "cem/ddl/CemdeedModels.h"
#include "cem/ddl/CemethbgModels.h"
#include "cem/ddl/CemfaithModels.h"
#include "cem/ddl/CemfnrlModels.h"
#include "cem/ddl/CemmapModels.h"
#include "cem/ddl/CemmemcoModels.h"
#include "cem/ddl/CemmtypeModels.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/CemplotWithGeoidModels.h"
#include "cem/ddl/CemplotWithMapjoinsModels.h"
#include "cem/ddl/CemsbrchModels.h"
#include "cem/ddl/CemstatModels.h"
#include "cem/ddl/CemstypeModels.h"
#include "cem/ddl/QvContactsDeedsModels.h"
#include "cem/ddl/QvContactsModels.h"
#include "cem/ddl/QvOccupantLinksModels.h"
#include "cem/ddl/QvRelationshipsModels.h"
#include "cem/ddl/QvServiceErasModels.h"
#include "rtl/ClassInfo.h"
#include "rtl/DateTime.h"

namespace cem {

class TZivIzuStat : public TCustomCemstat {
  RTL_DECLARE_CLASS(TZivIzuStat)
};

class TZivIzuSBrch : public TCustomCemsbrch {
  RTL_DECLARE_CLASS(TZivIzuSBrch)
};

class TZivIzuFnrl : public TCustomCemfnrl {
  RTL_DECLARE_CLASS(TZivIzuFnrl)
};

class TZivIzuFaith : public TCustomCemfaith {
  RTL_DECLARE_CLASS(TZivIzuFaith)
};

class TZivIzuEthBg : public TCustomCemethbg {
  RTL_DECLARE_CLASS(TZivIzuEthBg)
};

class TZivIzuDeed : public TCustomCemdeed {
  RTL_DECLARE_CLASS(TZivIzuDeed)
};

class TZivIzuCf : public TCustomCemcf {
  RTL_DECLARE_CLASS(TZivIzuCf)
};

class TWebQvRelationship : public TCustomQvRelationship {
  RTL_DECLARE_CLASS(TWebQvRelationship)
  std::string GetRelationship_Code() const { return GetRelationshipCode(); }
};

class TWebQvServiceEra : public TCustomQvServiceEra {
  RTL_DECLARE_CLASS(TWebQvServiceEra)
  std::string GetService_Era_Code() const { return GetServiceEraCode(); }
  std::string GetService_Era_Code_Upper() const { return GetServiceEraCodeUpper(); }
};

class TWebQvContact : public TCustomQvContact {
  RTL_DECLARE_CLASS(TWebQvContact)
  std::int32_t GetContact_ID() const { return GetContactId(); }
  std::string GetLast_Name() const { return GetLastName(); }
  std::string GetFirst_Name() const { return GetFirstName(); }
  std::string GetLast_Name_Upper() const { return GetLastNameUpper(); }
  std::string GetFirst_Name_Upper() const { return GetFirstNameUpper(); }
  std::string GetSuffix_Upper() const { return GetSuffixUpper(); }
};

class TWebQvContactsDeed : public TCustomQvContactsDeed {
  RTL_DECLARE_CLASS(TWebQvContactsDeed)
  std::int32_t GetContact_ID() const { return GetContactId(); }
};

class TZivIZUOcc : public TCustomCemocc {
  RTL_DECLARE_CLASS(TZivIZUOcc)
  // Amounts stay exact: NUMERIC(18,4) has more digits than a double.
  rtl::Currency GetOpening_Cost() const { return GetOpeningCost(); }
  rtl::Currency GetClosing_Cost() const { return GetClosingCost(); }
  rtl::TDateTime GetCremation_Date() const { return GetCremationDate(); }
  std::string GetCremation_Date_Est() const { return GetCremationDateEst(); }
  std::string GetCemOccLevel1_Dn() const { return GetCemocclevel1Dn(); }
  std::string GetCemOccLevel2_Dn() const { return GetCemocclevel2Dn(); }
  std::string GetCemOccLevel3_Dn() const { return GetCemocclevel3Dn(); }
  std::string GetCemOccLevel4_Dn() const { return GetCemocclevel4Dn(); }
  std::string GetCemOccLevel5_Dn() const { return GetCemocclevel5Dn(); }
  std::string GetCemOccCertificateNbr_Dn() const { return GetCemocccertificatenbrDn(); }
  std::string GetOccLName_Upper() const { return GetOcclnameUpper(); }
  std::string GetOccFName_Upper() const { return GetOccfnameUpper(); }
  std::string GetSuffix_Upper() const { return GetSuffixUpper(); }
  std::string GetOccLevelDescription_Upper() const { return GetOccleveldescriptionUpper(); }
  std::string GetCemOccCertificateNbr_Upper_Dn() const { return GetCemocccertificatenbrUpperDn(); }
  std::string GetOccTitle_Upper() const { return GetOcctitleUpper(); }
  std::string GetGenealogy_Notes() const { return GetGenealogyNotes(); }
};

class TZivIzuPlot : public TCustomCemplot {
  RTL_DECLARE_CLASS(TZivIzuPlot)
};

class TZivIzuMType : public TCustomCemmtype {
  RTL_DECLARE_CLASS(TZivIzuMType)
};

class TZivIzuSType : public TCustomCemstype {
  RTL_DECLARE_CLASS(TZivIzuSType)
};

class TZivIzuMemCo : public TCustomCemmemco {
  RTL_DECLARE_CLASS(TZivIzuMemCo)
};

class TZivIZUMap : public TCustomCemmap {
  RTL_DECLARE_CLASS(TZivIZUMap)
};

class TWebQVOccupantLink : public TCustomQvOccupantLink {
  RTL_DECLARE_CLASS(TWebQVOccupantLink)
  std::int32_t GetLink_Id() const { return GetLinkId(); }
  std::string GetLink_Caption() const { return GetLinkCaption(); }
  std::string GetLink_Url() const { return GetLinkUrl(); }
};

// The grave rows of the web copy, read from the two plot views; both publish
// the same columns.
class TZivIzuPlotWithGeoid : public TCustomCemplotWithGeoid {
  RTL_DECLARE_CLASS(TZivIzuPlotWithGeoid)
};

class TZivIzuPlotWithMapjoin : public TCustomCemplotWithMapjoin {
  RTL_DECLARE_CLASS(TZivIzuPlotWithMapjoin)
};

class TStorage;

// Installs the web model classes as the store's entry classes of the
// exported tables and views (TCEMmap for CEMMAP). The store uses them for
// the caches it makes at its next Open and for every result list from now on.
void SetWebEntryClasses(TStorage& store);

}  // namespace cem

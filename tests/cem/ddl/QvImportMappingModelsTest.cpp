// The import mapping tables QV_IMPORTFIELDS, QV_MAPPINGNAMES and
// QV_MAPPINGFIELDS on a fresh database: new rows and their Validate lines,
// the generated keys of mapping names and entries, and their statements.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvImportfieldsModels.h"
#include "cem/ddl/QvImportfieldsStore.h"
#include "cem/ddl/QvMappingfieldsModels.h"
#include "cem/ddl/QvMappingfieldsStore.h"
#include "cem/ddl/QvMappingnamesModels.h"
#include "cem/ddl/QvMappingnamesStore.h"
#include "cem/ddl/TracingStoreTest.h"
#include "rtl/StringList.h"

namespace cem {
namespace {

using QvImportMappingModelsTest = TracingStoreTest;

// New rows of the three tables are checked before any save: import fields start at key 0, mapping
// names and entries at a temporary -1. Validate gives one line for each text that may not be
// blank.
TEST_F(QvImportMappingModelsTest, NewRowsTakeTheirKeysAndFailValidateOnTheirBlankTexts) {
  TStorage& store = OpenStore();
  TCustomQvImportfield* field = QvImportfieldsCache(store)->Add();
  TCustomQvImportfield* second = QvImportfieldsCache(store)->Add();
  EXPECT_EQ(field->GetFieldid(), 0) << "the caller's key";
  // Both new fields have key 0 until the caller sets one, and the search returns the first match
  // in the list.
  EXPECT_EQ(QvImportfieldsCache(store)->FindItemPK(std::int32_t{0}), field)
      << "the first of the two";
  EXPECT_EQ(second->GetAllowmultipleclientfieldsyn(), "n");
  EXPECT_EQ(ValidateLines(*field), (Lines{Blank("Tablename"), Blank("Fieldname"),
                                          Blank("Fieldalias"), Blank("Fielddatatype")}));
  field->SetAllowmultipleclientfieldsyn("Y");
  // The message comes fourth, between Fieldalias and Fielddatatype, because Validate goes through
  // the fields in column order. Only the lower-case letter is allowed.
  EXPECT_EQ(ValidateLines(*field).at(3),
            "'Y' is not in the list of allowed Allowmultipleclientfieldsyn values.");

  TCustomQvMappingname* name = QvMappingnamesCache(store)->Add();
  EXPECT_EQ(name->GetMappingnameid(), -1);
  EXPECT_EQ(ValidateLines(*name), (Lines{Blank("Mappingname"), Blank("Mappingdescr")}));
  TCustomQvMappingfield* entry = QvMappingfieldsCache(store)->Add();
  // Each table counts its temporary keys by itself, so this -1 does not clash with the mapping
  // name's.
  EXPECT_EQ(entry->GetMappingfieldid(), -1);
  // The entry names no mapping yet, and Validate does not report that 0.
  EXPECT_EQ(entry->GetMappingnameid(), 0);
  EXPECT_EQ(ValidateLines(*entry), Lines{Blank("Clientfieldname")});
}

// The mapping name is saved first, so the entry can name its final key at once and no cascade is
// needed.
TEST_F(QvImportMappingModelsTest, MappingNameAndEntryDrawTheirKeysAndEntryNamesAKeyedMapping) {
  TStorage& store = OpenStore();
  TCustomQvMappingname* name = QvMappingnamesCache(store)->Add();
  name->SetMappingname("Old system");
  name->SetMappingdescr("Export of the old system");
  store.ApplyUpdates();
  // TakeStatements also empties the trace, so each later check sees only the statements of its own
  // save.
  EXPECT_EQ(TakeStatements(),
            Lines{"insert into QV_MAPPINGNAMES     (MAPPINGNAMEID,MAPPINGNAME,MAPPINGDESCR)values "
                  "(1,'Old system','Export of the old system')"});

  // The name has its key now; an entry names it.
  TCustomQvMappingfield* entry = QvMappingfieldsCache(store)->Add();
  // In a fresh database the first mapping name drew 1, as the insert above shows.
  entry->SetMappingnameid(1);
  entry->SetClientfieldname("Last Name");
  entry->SetDestinationfield(7);
  store.ApplyUpdates();
  EXPECT_EQ(TakeStatements(),
            Lines{"insert into QV_MAPPINGFIELDS     (MAPPINGFIELDID,MAPPINGNAMEID,CLIENTFIELDNAME,"
                  "DESTINATIONFIELD)values (1,1,'Last Name',7)"});

  TCustomQvMappingfield* read = TCustomQvMappingfield_ByPK(store, 1);
  ASSERT_NE(read, nullptr);
  // Changing the mapping of a stored entry leaves its key alone. The statement below names the old
  // mapping, 1, next to the key in its where part.
  read->SetMappingnameid(2);
  store.ApplyUpdates();
  EXPECT_EQ(TakeStatements(),
            Lines{"update QV_MAPPINGFIELDS    set MAPPINGNAMEID = 2  where  MAPPINGFIELDID = 1 "
                  "and MAPPINGNAMEID = 1"});
}

// Import fields draw no key, so the 40 set here must reach the insert unchanged.
TEST_F(QvImportMappingModelsTest, ImportFieldIsWrittenWithTheKeyTheCallerGives) {
  TStorage& store = OpenStore();
  TCustomQvImportfield* field = QvImportfieldsCache(store)->Add();
  field->SetFieldid(40);
  field->SetTablename("CEMOCC");
  field->SetFieldname("OCCLNAME");
  field->SetFieldalias("Last name");
  field->SetFielddatatype("Text");
  store.ApplyUpdates();
  EXPECT_EQ(TakeStatements(),
            Lines{"insert into QV_IMPORTFIELDS     (FIELDID,TABLENAME,FIELDNAME,FIELDALIAS,"
                  "ALLOWMULTIPLECLIENTFIELDSYN,FIELDDATATYPE)values (40,'CEMOCC','OCCLNAME',"
                  "'Last name','n','Text')"});
  // The filter is raw SQL, so the quotes around the value are the caller's.
  EXPECT_EQ(TQvImportfields_ByCreateFirstPage(store, 10, "TABLENAME = 'CEMOCC'", "")->Count(), 1);
}

}  // namespace
}  // namespace cem

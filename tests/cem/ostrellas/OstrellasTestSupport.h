// The store fixture of the memorial service client's tests: the global store
// opened on a fresh database holding one cemetery with a service id (OAK),
// one without (ELM), the customer id in the options, two statuses (one mapped
// to the service's status 1), a service era and branch, a geo id, a grave
// without occupant and an occupied grave with its occupant. The fake service
// answers, the process arguments are replaced and the reconnect wait is
// short; all is restored in TearDown.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cem/ddl/CemplotStore.h"
#include "cem/ostrellas/FakeOstrellasService.h"
#include "cem/ostrellas/QvOstrellasUtils.h"
#include "cem/rules/RulesTestSupport.h"

namespace ostreltest {

inline constexpr const char* kSeed = R"(
update QV_OPTIONS set OSTRELLA_CUSTOMER_ID = 'CUST-9';
insert into QV_OSTREL_STATUS_CODES (QV_OSTREL_STATUS_CODES_ID, STATUS_CODE, OSTREL_ID) values (5, 'Buried', 1);
insert into CEMSTAT (STATUSCODE, STATUSNAME, QV_OSTREL_STATUS_CODES_ID) values (1, 'Occupied', 5);
insert into CEMSTAT (STATUSCODE, STATUSNAME) values (2, 'Available');
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME, LEVEL5NAME, OSTRELLAID)
  values ('OAK', 'Oak', 'Oak Hill', 'Section', 'Lot', 'Grave', 'Tier', 12);
insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('ELM', 'Elm', 'Elm Park');
insert into QV_SERVICE_ERAS (SERVICE_ERA_CODE, DESCRIPTION) values ('WW2', 'World War II');
insert into CEMSBRCH (SERVICEBRANCHCODE, SERVICEBRANCHNAME, SERVICEBRANCHDESCRIPTION) values (3, 'Navy', 'US Navy');
insert into QV_GIS_GEO_IDS (GIS_GEO_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, QV_GIS_GEO_ID)
  values (77, 'Oak Hill', '0000000000001', '0000000000002', '0000000000003', '0000000000000', 1);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, STATUSCODE, LATITUDE, LONGITUDE)
  values ('OAK', 'Oak Hill', '0000000000001', '0000000000002', '0000000000003', '0000000000000', 0, 2, '41.5', '-72.1');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, STATUSCODE, LATITUDE, LONGITUDE)
  values ('OAK', 'Oak Hill', '0000000000001', '0000000000002', '0000000000004', '0000000000000', 1, 1, '41.6', '-72.2');
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCDOB, OCCDOBEST, OCCDOD,
  OCCDATEOFBURIAL, CEMOCCLEVEL1_DN, CEMOCCLEVEL2_DN, CEMOCCLEVEL3_DN, CEMOCCLEVEL4_DN)
  values ('OAK', 1, 1, 'Smith', 'John, Paul', '0100-01-01', 'Y', '0100-01-01', '0100-01-01', 'Oak Hill',
  '0000000000001', '0000000000002', '0000000000004');
)";

class OstrellasStoreTest : public cem::RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    previous_arguments_ =
        cem::TQvOstrellasUtils::SetArgumentsForTesting(std::vector<std::string>{"program"});
    previous_delay_ = cem::TQvOstrellasUtils::SetReconnectDelayMs(1);
  }
  void TearDown() override {
    cem::TQvOstrellasUtils::SetArgumentsForTesting(previous_arguments_);
    cem::TQvOstrellasUtils::SetReconnectDelayMs(previous_delay_);
    RulesStoreTest::TearDown();
  }

  // Seeds the database (the fixture's rows, then `more`) and opens the store.
  cem::TStorage& Open(const std::string& more = {}) {
    Database().RunSql(std::string(kSeed) + more);
    return OpenStore();
  }
  void SetArguments(std::vector<std::string> arguments) {
    cem::TQvOstrellasUtils::SetArgumentsForTesting(std::move(arguments));
  }
  cem::TCustomCemplot* Grave(const std::string& level4) {
    return TCustomCemplot_ByPK(Store(), "Oak Hill", "0000000000001", "0000000000002", level4,
                               "0000000000000");
  }
  cem::TCEMoc* Occupant(int id_nbr = 1, int level = 1) {
    return cem::TCEMoc::FindByPK("OAK", id_nbr, level);
  }

  FakeOstrellasService service_;

 private:
  std::optional<std::vector<std::string>> previous_arguments_;
  int previous_delay_ = 500;
};

}  // namespace ostreltest

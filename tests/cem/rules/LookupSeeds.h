// Rows for the lookup-combo tests: a few graves in two cemeteries, and
// statements that make exactly n causes of death, service items or contacts
// (the tests sit on either side of each list's threshold).
#pragma once

#include <string>

namespace cem::lookup_seeds {

// MAIN (code MN, levels Row and Grave named) with graves MAIN-12-1 to
// MAIN-12-3, MAIN-7-1 and its blank row; EAST (code ES) with EAST-1-1. Deed
// D1 of MN covers MAIN-12-1 and MAIN-12-2 and belongs to contact 1 (Ann
// Baker); contact 2 (Carl Dunn) has MAIN-7-1 reserved.
inline constexpr const char* kGraves = R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, ISPRIMARYCEMETERY, ISACTIVE)
  values ('MN', 'Main Cemetery', 'MAIN', 'Row', 'Grave', 'Y', 'Y');
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, ISPRIMARYCEMETERY, ISACTIVE)
  values ('ES', 'East Field', 'EAST', 'Row', 'Grave', 'N', 'Y');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, DEEDNBR)
  values ('MN', 'MAIN', '0000000000012', '0000000000001', '0000000000000', '0000000000000', 1, 'D1');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, DEEDNBR)
  values ('MN', 'MAIN', '0000000000012', '0000000000002', '0000000000000', '0000000000000', 2, 'D1');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID)
  values ('MN', 'MAIN', '0000000000012', '0000000000003', '0000000000000', '0000000000000', 3);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID)
  values ('MN', 'MAIN', '0000000000007', '0000000000001', '0000000000000', '0000000000000', 4);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID)
  values ('MN', 'MAIN', '0000000000000', '0000000000000', '0000000000000', '0000000000000', 5);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID)
  values ('ES', 'EAST', '0000000000001', '0000000000001', '0000000000000', '0000000000000', 6);
insert into CEMDEED (DEEDCEMCODE, DEEDNBR) values ('MN', 'D1');
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, ADDRESS1, CITY, STATE, ZIPCODE)
  values (1, 'Baker', 'Ann', '1 Elm St', 'Salem', 'OR', '97301');
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (2, 'Dunn', 'Carl');
insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values (1, 'MN', 'D1', 'Y');
insert into QV_PLOT_RESERVED_CONTACTS (QV_PLOT_RESERVED_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5,
                                       CONTACT_ID)
  values (1, 'MAIN', '0000000000007', '0000000000001', '0000000000000', '0000000000000', 2);
)SQL";

// n causes of death: "PNEUMONIA 001", ... below a third of them, the rest
// "CANCER 001", ...
inline std::string Causes(int n) {
  return "set term ^ ;\n"
         "execute block as declare i integer = 1; begin while (i <= " +
         std::to_string(n) +
         ") do begin insert into QV_CAUSE_OF_DEATH_CODES (CAUSE_OF_DEATH) values "
         "(trim(iif(:i <= " +
         std::to_string(n / 3) +
         ", 'Pneumonia', 'Cancer')) || ' ' || lpad(cast(:i as varchar(3)), 3, '0')); i = i + 1; "
         "end "
         "end^\n"
         "set term ; ^\n";
}

// n contacts, ids 101 to 100 + n, all named Smith (first names Person001 ...).
inline std::string Contacts(int n) {
  return "set term ^ ;\n"
         "execute block as declare i integer = 1; begin while (i <= " +
         std::to_string(n) +
         ") do begin insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values "
         "(100 + :i, 'Smith', 'Person' || lpad(cast(:i as varchar(3)), 3, '0')); i = i + 1; end "
         "end^\n"
         "set term ; ^\n";
}

// n service items, ids 1 to n, "Service 001" ...; item 2 is inactive.
inline std::string ServiceItems(int n) {
  return "set term ^ ;\n"
         "execute block as declare i integer = 1; begin while (i <= " +
         std::to_string(n) +
         ") do begin insert into QV_SERVICE_ITEMS (QV_SERVICE_ITEM_ID, SERVICE_NAME, ACTIVE_YN) "
         "values (:i, 'Service ' || lpad(cast(:i as varchar(3)), 3, '0'), iif(:i = 2, 'n', 'y')); "
         "i = i + 1; end "
         "end^\n"
         "set term ; ^\n";
}

}  // namespace cem::lookup_seeds

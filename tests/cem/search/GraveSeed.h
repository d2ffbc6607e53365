// A thousand graves for the paged-search tests.
//
// Grave i (0 to 999) has PLOT_ID i + 1, lies in OAKHILL (cemetery OAK) for
// i < 500 and in STMARY (STM) otherwise, at level 2 = (i mod 500) / 20 + 1
// and level 3 = i mod 20 + 1 (zero-filled), levels 4 and 5 blank; its
// memorial maker cycles through seven names, so the maker sort has many
// equal values; its status is i mod 3. Both cemeteries have a setup naming
// levels 2 and 3.
#pragma once

namespace cem {

inline constexpr int kSeededGraves = 1000;

// The rows a page shows in the paged-search tests: far fewer than the seed
// holds, so that a walk through the graves spans many pages.
inline constexpr int kShown = 40;

inline constexpr const char* kGraveSeed = R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, ISPRIMARYCEMETERY, ISACTIVE)
  values ('OAK', 'Oak Hill', 'OAKHILL', 'Section', 'Lot', 'Y', 'Y');
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, ISPRIMARYCEMETERY, ISACTIVE)
  values ('STM', 'St. Mary', 'STMARY', 'Block', 'Row', 'N', 'Y');
set term ^ ;
execute block as
declare i integer = 0;
begin
  while (i < 1000) do
  begin
    insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, MEMMANUFACTURER,
                         STATUSCODE)
      values (iif(:i < 500, 'OAK', 'STM'), iif(:i < 500, 'OAKHILL', 'STMARY'),
              lpad(cast(mod(:i, 500) / 20 + 1 as varchar(13)), 13, '0'),
              lpad(cast(mod(:i, 20) + 1 as varchar(13)), 13, '0'),
              '0000000000000', '0000000000000', :i + 1,
              decode(mod(:i, 7), 0, 'Rock', 1, 'Stone', 2, 'Granite', 3, 'Marble', 4, 'Bronze',
                     5, 'Iron', 'Slate'),
              mod(:i, 3));
    i = i + 1;
  end
end^
set term ; ^
)SQL";

}  // namespace cem

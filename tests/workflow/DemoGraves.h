// Graves of the demo database that several roads work on.
#pragma once

namespace workflow {

// The sold grave of the demo: Oak Hill 1-2-1, owned by José Núñez, nobody
// buried in it yet; its key condition on CEMPLOT and its occupants'
// condition on CEMOCC.
constexpr const char* kSoldGrave = "OAKHILL-1-2-1";
constexpr const char* kSoldGraveKey =
    "CODE = 'OAK' and LEVEL2 = '0000000000001' and LEVEL3 = '0000000000002' and "
    "LEVEL4 = '0000000000001'";
constexpr const char* kSoldGraveOccupants =
    "OCCCEMCODE = 'OAK' and CEMOCCLEVEL2_DN = '0000000000001' and "
    "CEMOCCLEVEL3_DN = '0000000000002' and CEMOCCLEVEL4_DN = '0000000000001'";

}  // namespace workflow

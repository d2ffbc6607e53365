// The cemetery data's table observers and their alerter.
//
// Same shape as the framework's family in ZinTableObserver.h, but a family of
// its own: the cemetery data module keeps one `TCEMTableAlerter`, passes it
// the database events it receives, and the lookup lists register
// `TCEMObserver`s with it. A framework observer cannot be registered here.
// Same ownership and threading rules as the framework family.
#pragma once

#include "commons/ddl/ZinTableObserver.h"

namespace zin {

class TCEMObserver : public TableObserver<TCEMObserver> {};
using TCEMTableAlerter = TableAlerter<TCEMObserver>;

}  // namespace zin

// The cemetery data's table observers and their alerter.
//
// Same shape as the framework's family in ZinTableObserver.h, but a family of
// its own: the cemetery data module keeps one `TCEMTableAlerter`, passes it
// the database events it receives, and the lookup lists register
// `TCEMObserver`s with it. A framework observer cannot be registered here.
// A cemetery observer is also an object of the run-time class system, so
// that a screen told of a change by an observer (as a plain object) can ask
// it for its event name. Same ownership and threading rules as the
// framework family.
#pragma once

#include "commons/ddl/ZinTableObserver.h"
#include "rtl/ClassInfo.h"

namespace zin {

class TCEMObserver : public rtl::TObject, public TableObserver<TCEMObserver> {
  RTL_DECLARE_CLASS(TCEMObserver)
};
using TCEMTableAlerter = TableAlerter<TCEMObserver>;

}  // namespace zin

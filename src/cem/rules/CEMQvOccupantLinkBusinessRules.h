// A captioned web link of an occupant.
//
// `TQVOccupantLink` is one QV_OCCUPANT_LINKS row, the store's entry class of
// that table in the desktop (an occupant's memorial page is such a link),
// with its save rule: a caption and an address. Rows belong to the store.
// One thread, the store's.
#pragma once

#include "cem/rules/QVOccupantLinkColumns.h"
#include "rtl/ClassInfo.h"

namespace cem {

class TQVOccupantLink : public QVOccupantLinkColumns {
  RTL_DECLARE_CLASS(TQVOccupantLink)

  static constexpr const char* kCaptionRequired =
      "You must enter a Caption before you may save this row.";
  static constexpr const char* kUrlRequired = "You must enter a URL before you may save this row.";

  TQVOccupantLink() = default;

  void DataInitialized() override {}
  // Replaces the column validation: clears `results`, then requires a caption
  // and an address that are not blank after trimming, both tested, in this
  // order. True when nothing was added.
  bool Validate(rtl::TStringList* results) override;
};

}  // namespace cem

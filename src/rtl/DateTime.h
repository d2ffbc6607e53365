// Date and time as days since 30 December 1899.
//
// The integral part counts days from 30 December 1899, the fraction is the
// time of day. Negative values before that date keep the time as a positive
// fraction of the absolute value (so the blank date 01/01/0100 is -657434.0).
// Whole-day truncation is toward zero, which keeps such values exact.
#pragma once

namespace rtl {

using TDateTime = double;
using TDate = double;
using TTime = double;

}  // namespace rtl

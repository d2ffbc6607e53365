// The desktop's business objects as the global store's entry classes.
//
// `SetDesktopEntryClasses` makes every row the store reads or adds for the
// tables below an instance of the table's business object; the main window
// calls it on every connection, before the store opens. Tables whose
// business object is not built yet keep their generated default class.
#pragma once

namespace cem {

void SetDesktopEntryClasses();

}  // namespace cem

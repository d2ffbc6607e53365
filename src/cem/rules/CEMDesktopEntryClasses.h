// The desktop's business objects as a store's entry classes.
//
// `SetDesktopEntryClasses` makes every row the store reads or adds for the
// tables below an instance of the table's business object; the main window
// calls it on every connection with its context's store, before the store
// opens.
// Tables whose business object is not built yet keep their generated default
// class.
#pragma once

namespace cem {

class TStorage;

void SetDesktopEntryClasses(TStorage& store);

}  // namespace cem

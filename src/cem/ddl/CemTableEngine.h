// The table engine's names as the cemetery code uses them.
//
// The table engine lives in the framework (commons/ddl, namespace zin); the
// cemetery store, its generated tables and its rules name its types all the
// time, so they are brought into namespace cem here, once, rather than
// qualified at every use. Declarations only; nothing to share or lock.
#pragma once

#include "commons/ddl/IStoreHooks.h"
#include "commons/ddl/NullableFields.h"
#include "commons/ddl/TableDescriptor.h"
#include "commons/ddl/TableSql.h"
#include "commons/ddl/ValidatorFamilies.h"

namespace zin {
class IKeyCascade;
class KeysetPage;
class TableEntryState;
class TableEnumerator;
class TableFinders;
class TableMutator;
class ViewEnumerator;
class ViewFinders;
class ViewSql;
}  // namespace zin

namespace cem {

using zin::ColumnDefault;
using zin::ColumnGetter;
using zin::ColumnKind;
using zin::ColumnSetter;
using zin::ColumnValidator;
using zin::ColumnValue;
using zin::FilterArgument;
using zin::FinderKind;
using zin::ForeignKeyFinder;
using zin::HoldsKind;
using zin::IKeyCascade;
using zin::IStoreHooks;
using zin::KeyPass;
using zin::KeysetPage;
using zin::NamedFilter;
using zin::NullableFieldAsDateTime;
using zin::NullableFieldAsInteger;
using zin::NullableFieldAsString;
using zin::NullDateTime;
using zin::NullInteger;
using zin::NullString;
using zin::PageKind;
using zin::PageRequest;
using zin::TableColumn;
using zin::TableDescriptor;
using zin::TableEntryState;
using zin::TableEnumerator;
using zin::TableFinders;
using zin::TableModel;
using zin::TableModels;
using zin::TableMutator;
using zin::TableSql;
using zin::TemporaryKeyCounter;
using zin::ValidateAcceptAll;
using zin::ValidateAllowedValue;
using zin::ValidateNotBlank;
using zin::ViewEnumerator;
using zin::ViewFinders;
using zin::ViewSql;
using zin::ZeroValue;

}  // namespace cem

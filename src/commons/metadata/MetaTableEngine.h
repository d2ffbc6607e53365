// The table engine's names as the metadata code uses them.
//
// The metadata tables are described in the schema language of every database
// (schema/metadata) and served by the framework's table engine (commons/ddl,
// namespace zin); their generated classes, and the metadata store and
// services, name the engine's types in namespace meta through this header.
// Declarations only; nothing to share or lock.
#pragma once

#include "commons/ddl/IStoreHooks.h"
#include "commons/ddl/NullableFields.h"
#include "commons/ddl/TableDescriptor.h"
#include "commons/ddl/TableSql.h"
#include "commons/ddl/ValidatorFamilies.h"

namespace zin {
class TableEntryState;
class TableEnumerator;
class TableFinders;
class TableModel;
class TableModels;
class TableMutator;
}  // namespace zin

namespace meta {

using zin::ColumnDefault;
using zin::ColumnKind;
using zin::ColumnValue;
using zin::FilterArgument;
using zin::FinderKind;
using zin::ForeignKeyFinder;
using zin::IStoreHooks;
using zin::KeyPass;
using zin::NamedFilter;
using zin::StatementStyle;
using zin::TableColumn;
using zin::TableDescriptor;
using zin::TableEntryState;
using zin::TableEnumerator;
using zin::TableFinders;
using zin::TableModel;
using zin::TableModels;
using zin::TableMutator;
using zin::TableSql;
using zin::ValidateAcceptAll;
using zin::ValidateAllowedValue;
using zin::ValidateNotBlank;

// The hooks of the metadata lists and rows that no store made: those of the
// one metadata store once it is made (KmdStorage), so that a list with
// SyncCache set mirrors into its working cache; until then hooks without a
// store. Defined with the store (KMDDao.cpp).
IStoreHooks& MetadataStoreHooks();

}  // namespace meta

// The results of the server procedures that answer with more than one value.
//
// A single-row result object holds one value per output column of its
// procedure, read once by the store's wrapper; a result set is a collection
// with one item per row. The store owns every result it hands out in its
// current result scope (see ZinIbxModels.h), so callers borrow them and never
// free them. Values are kept as the database delivered them; a NULL reads as
// an empty text or 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "commons/ibx/SqlValue.h"
#include "rtl/ClassInfo.h"
#include "rtl/Collections.h"

namespace cem {

// The values of a fixed list of output columns, by position.
template <std::size_t N>
class ProcedureValues {
 public:
  // The value is taken by value and moved into its slot. at() checks the index, so a position of N
  // or more throws std::out_of_range instead of writing past the array.
  void Set(std::size_t index, ibx::SqlValue value) { FValues.at(index) = std::move(value); }
  // The conversion runs on each call and nothing is cached. The caller gets its own string, which
  // stays valid after the result object is gone.
  std::string Text(std::size_t index) const { return FValues.at(index).AsString(); }
  std::int32_t Integer(std::size_t index) const { return FValues.at(index).AsInteger(); }

 private:
  // One slot per output column, in column order. A slot that was never set holds a
  // default-constructed SqlValue.
  std::array<ibx::SqlValue, N> FValues;
};

// The accessors below read by fixed position, so the order of kColumns and the numbers passed to
// Values must change together. For example, LAST_OWNERNAME is the fourth name and is read with
// Text(3). Nothing checks this at compile time: swapping two names would make two accessors return
// each other's text.
class TCemoccOwnersResult : public rtl::TObject {
  RTL_DECLARE_CLASS(TCemoccOwnersResult)
  static constexpr std::array<std::string_view, 6> kColumns = {
      "OWNER_NAMES", "OWNER_NAMES_WITH_CRLF", "FIRST_OWNERNAME", "LAST_OWNERNAME",
      "FIRST_OWNERMAILNAME", "LAST_OWNERMAILNAME"};
  // Sized from kColumns, so a column added there gets its slot without further change: six names
  // give positions 0 to 5, and position 6 throws. The member is public because the values are
  // stored from outside the class through Set.
  ProcedureValues<kColumns.size()> Values;
  std::string OwnerNames() const { return Values.Text(0); }
  std::string OwnerNamesWithCrlf() const { return Values.Text(1); }
  std::string FirstOwnername() const { return Values.Text(2); }
  std::string LastOwnername() const { return Values.Text(3); }
  std::string FirstOwnermailname() const { return Values.Text(4); }
  std::string LastOwnermailname() const { return Values.Text(5); }
};

// The first four columns follow the pattern of TCemoccOwnersResult: all names, the same with line
// breaks, first, last. The fifth is a separate small text and not a mail name.
class TCemplotOccupantsResult : public rtl::TObject {
  RTL_DECLARE_CLASS(TCemplotOccupantsResult)
  static constexpr std::array<std::string_view, 5> kColumns = {
      "OCC_NAMES", "OCC_NAMES_WITH_CRLF", "FIRST_OCCNAME", "LAST_OCCNAME", "OCC_NAMES_SMALL"};
  ProcedureValues<kColumns.size()> Values;
  std::string OccNames() const { return Values.Text(0); }
  std::string OccNamesWithCrlf() const { return Values.Text(1); }
  std::string FirstOccname() const { return Values.Text(2); }
  std::string LastOccname() const { return Values.Text(3); }
  std::string OccNamesSmall() const { return Values.Text(4); }
};

// The positions differ from those of the single-purpose results, so indexes cannot be carried
// over: OCC_NAMES_SMALL is at 3 here but at 4 in TCemplotOccupantsResult.
class TCemplotOwnersAndOccupantsResult : public rtl::TObject {
  RTL_DECLARE_CLASS(TCemplotOwnersAndOccupantsResult)
  static constexpr std::array<std::string_view, 4> kColumns = {
      "OWNER_NAMES", "OCCUPANT_NAMES", "OWNER_NAMES_SMALL", "OCC_NAMES_SMALL"};
  ProcedureValues<kColumns.size()> Values;
  std::string OwnerNames() const { return Values.Text(0); }
  // The column is spelled OCCUPANT_NAMES in this result, while TCemplotOccupantsResult has
  // OCC_NAMES.
  std::string OccupantNames() const { return Values.Text(1); }
  std::string OwnerNamesSmall() const { return Values.Text(2); }
  std::string OccNamesSmall() const { return Values.Text(3); }
};

// Laid out position for position like TCemplotOccupantsResult, with reserved names in place of
// occupant names.
class TCemplotReservednamesResult : public rtl::TObject {
  RTL_DECLARE_CLASS(TCemplotReservednamesResult)
  static constexpr std::array<std::string_view, 5> kColumns = {
      "RESERVED_NAMES", "RESERVED_NAMES_WITH_CRLF", "FIRST_RESERVED_NAME", "LAST_RESERVED_NAME",
      "RESERVED_NAMES_SMALL"};
  ProcedureValues<kColumns.size()> Values;
  std::string ReservedNames() const { return Values.Text(0); }
  std::string ReservedNamesWithCrlf() const { return Values.Text(1); }
  std::string FirstReservedName() const { return Values.Text(2); }
  std::string LastReservedName() const { return Values.Text(3); }
  std::string ReservedNamesSmall() const { return Values.Text(4); }
};

// NAME takes position 0 and there is no column for level 1, so the description of level n sits at
// position n - 1: LEVEL2DESC at 1, up to LEVEL5DESC at 4. The three location texts follow at 5 to
// 7.
class TQvGraveAliasesExecResult : public rtl::TObject {
  RTL_DECLARE_CLASS(TQvGraveAliasesExecResult)
  static constexpr std::array<std::string_view, 8> kColumns = {
      "NAME",     "LEVEL2DESC",       "LEVEL3DESC",    "LEVEL4DESC", "LEVEL5DESC",
      "LOCATION", "LOCATIONWITHCODE", "LOCATIONNOCODE"};
  ProcedureValues<kColumns.size()> Values;
  std::string Name() const { return Values.Text(0); }
  std::string Level2desc() const { return Values.Text(1); }
  std::string Level3desc() const { return Values.Text(2); }
  std::string Level4desc() const { return Values.Text(3); }
  std::string Level5desc() const { return Values.Text(4); }
  std::string Location() const { return Values.Text(5); }
  std::string Locationwithcode() const { return Values.Text(6); }
  std::string Locationnocode() const { return Values.Text(7); }
};

// One row of the census.
class TQvRptCensusExecResult : public rtl::TCollectionItem {
  RTL_DECLARE_CLASS(TQvRptCensusExecResult)
  static constexpr std::array<std::string_view, 8> kColumns = {
      "CEMETERYCODE", "CEMETERYNAME", "NBRLOCATIONS", "NBROCCUPANTS",
      "STATSTYPE",    "STATSORDER",   "DESCRIPTION",  "NBROFLOCATIONS"};
  ProcedureValues<kColumns.size()> Values;
  std::string Cemeterycode() const { return Values.Text(0); }
  std::string Cemeteryname() const { return Values.Text(1); }
  // NBRLOCATIONS at position 2 and NBROFLOCATIONS at position 7 are two different columns with
  // nearly the same name. Nbroflocations() reads the other one, so take care not to exchange them.
  std::int32_t Nbrlocations() const { return Values.Integer(2); }
  std::int32_t Nbroccupants() const { return Values.Integer(3); }
  std::string Statstype() const { return Values.Text(4); }
  std::int32_t Statsorder() const { return Values.Integer(5); }
  std::string Description() const { return Values.Text(6); }
  std::int32_t Nbroflocations() const { return Values.Integer(7); }
};

// One row per item, pairing a contact's key with its old and new last name.
class TQvUpdateDuplicateContactsResult : public rtl::TCollectionItem {
  RTL_DECLARE_CLASS(TQvUpdateDuplicateContactsResult)
  static constexpr std::array<std::string_view, 3> kColumns = {"CONTACT_ID", "OLDLASTNAME",
                                                               "NEWLASTNAME"};
  ProcedureValues<kColumns.size()> Values;
  // Because a NULL reads as 0, a result of 0 does not tell a NULL apart from a stored 0.
  std::int32_t ContactId() const { return Values.Integer(0); }
  std::string Oldlastname() const { return Values.Text(1); }
  std::string Newlastname() const { return Values.Text(2); }
};

// Each row carries a single text, so kColumns has one entry and position 0 is the only valid one.
class TSyAthPrivilegeGrantsResult : public rtl::TCollectionItem {
  RTL_DECLARE_CLASS(TSyAthPrivilegeGrantsResult)
  static constexpr std::array<std::string_view, 1> kColumns = {"SQL_LINE"};
  ProcedureValues<kColumns.size()> Values;
  std::string SqlLine() const { return Values.Text(0); }
};

// Has the same single column as TSyAthPrivilegeGrantsResult but is a class of its own, which keeps
// the two result sets distinct types.
class TSyAthUsersRightsGrantsResult : public rtl::TCollectionItem {
  RTL_DECLARE_CLASS(TSyAthUsersRightsGrantsResult)
  static constexpr std::array<std::string_view, 1> kColumns = {"SQL_LINE"};
  ProcedureValues<kColumns.size()> Values;
  std::string SqlLine() const { return Values.Text(0); }
};

// A collection of one item class with typed access.
template <class Item>
class TProcedureResultSet : public rtl::TCollection {
 public:
  using ItemType = Item;
  // The base collection is told which class its items have, so the items it makes are of type
  // Item. The casts below depend on this.
  TProcedureResultSet() : rtl::TCollection(Item::StaticClassInfo()) {}
  // The class passed in must be Item or a descendant of it. It is not checked here, and the
  // static_casts below would be undefined behaviour for an item of an unrelated class.
  explicit TProcedureResultSet(const rtl::ClassInfo& item_class) : rtl::TCollection(item_class) {}
  // Hides the base method of the same name to return the typed item. The item is a borrowed
  // pointer to a member of this collection.
  Item* Add() { return static_cast<Item*>(rtl::TCollection::Add()); }
  Item* Insert(int index) { return static_cast<Item*>(rtl::TCollection::Insert(index)); }
  // A null pointer from the base stays null through the cast.
  Item* FindItemID(int id) const { return static_cast<Item*>(rtl::TCollection::FindItemID(id)); }
  // The call is qualified with the base class because Items below hides the base's Items and calls
  // back into GetItem; unqualified, the two would recurse without end.
  Item* GetItem(int index) const { return static_cast<Item*>(rtl::TCollection::Items(index)); }
  Item* Items(int index) const { return GetItem(index); }
};

// A named class instead of an alias, so that the set has its own run-time class information. The
// using line brings in the constructor that takes an item class; the default one makes rows of
// TQvRptCensusExecResult.
class TQvRptCensusExecResultSet : public TProcedureResultSet<TQvRptCensusExecResult> {
  RTL_DECLARE_CLASS(TQvRptCensusExecResultSet)
  using TProcedureResultSet::TProcedureResultSet;
};
class TQvUpdateDuplicateContactsResultSet
    : public TProcedureResultSet<TQvUpdateDuplicateContactsResult> {
  RTL_DECLARE_CLASS(TQvUpdateDuplicateContactsResultSet)
  using TProcedureResultSet::TProcedureResultSet;
};
// Differs from TSyAthUsersRightsGrantsResultSet only in its item class, yet neither converts to
// the other.
class TSyAthPrivilegeGrantsResultSet : public TProcedureResultSet<TSyAthPrivilegeGrantsResult> {
  RTL_DECLARE_CLASS(TSyAthPrivilegeGrantsResultSet)
  using TProcedureResultSet::TProcedureResultSet;
};
class TSyAthUsersRightsGrantsResultSet : public TProcedureResultSet<TSyAthUsersRightsGrantsResult> {
  RTL_DECLARE_CLASS(TSyAthUsersRightsGrantsResultSet)
  using TProcedureResultSet::TProcedureResultSet;
};

}  // namespace cem

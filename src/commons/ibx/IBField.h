// One column of the current row of a statement or query.
//
// A `TIBField` belongs to its statement and keeps the value of the row last
// fetched (after the end of the rows, the last row's value). Text columns
// arrive as UTF-8 (converted here from ISO 8859-1 when the connection reads
// the database's own bytes); fixed-length CHAR values keep their blank padding
// up to the declared length. A text BLOB (memo) is read the first time it is asked for,
// through the statement's transaction, which must still be active; a binary
// BLOB reads as its raw bytes. Conversions are those of `SqlValue`. One thread
// at a time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "commons/ibx/SqlValue.h"

namespace ibx {

// Reads a blob's contents into `bytes` (replacing what it held, reusing its
// room); implemented by the statement that fetched it.
class BlobReader {
 public:
  virtual ~BlobReader() = default;
  virtual void ReadBlob(const std::array<unsigned char, 8>& blob_id, std::string& bytes) = 0;
};

// Each field starts a cache line that holds what every fetched row sets and
// reads (the value and its flags); the name and the blob's bytes come after.
// Between two rows the server's work leaves little of a wide row's fields in
// the cache, so the lines a field spans are what decoding it costs.
class alignas(64) TIBField {
 public:
  TIBField(std::string name, BlobReader* reader) : FName(std::move(name)), FReader(reader) {}

  // The column's name or alias as the server reports it.
  const std::string& FieldName() const { return FName; }
  bool IsNull() const { return FValue.IsNull() && !FIsBlob; }
  bool IsBlob() const { return FIsBlob; }

  std::string AsString() { return Value().AsString(); }
  std::int32_t AsInteger() { return Value().AsInteger(); }
  std::int64_t AsInt64() { return Value().AsInt64(); }
  double AsFloat() { return Value().AsFloat(); }
  rtl::Currency AsCurrency() { return Value().AsCurrency(); }
  rtl::TDateTime AsDateTime() { return Value().AsDateTime(); }
  bool AsBoolean() { return Value().AsBoolean(); }
  // The value, reading a blob's contents when that has not happened yet.
  const SqlValue& Value() {
    if (FIsBlob) ReadBlobValue();
    return FValue;
  }

  // For the statements of this layer.
  void Assign(SqlValue value);
  // The fetched value, set in place (see SqlValue): the statements decode
  // every column of every row through these.
  SqlValue& FetchedValue() {
    FIsBlob = false;
    return FValue;
  }
  // A fetched text, converted when the column is ISO 8859-1; the field's
  // text buffer is reused from row to row.
  void AssignText(std::string_view text) {
    if (FLatin1) {
      FValue.AssignLatin1Text(text);
    } else {
      FValue.AssignText(text);
    }
    FIsBlob = false;
  }
  void AssignBlob(const std::array<unsigned char, 8>& blob_id);
  // Set once per statement: the column's texts (or text BLOB) arrive as
  // ISO 8859-1 bytes.
  void SetLatin1Text(bool latin1) { FLatin1 = latin1; }

 private:
  void ReadBlobValue();

  SqlValue FValue;
  bool FIsBlob = false;
  bool FLatin1 = false;
  std::string FName;
  BlobReader* FReader;
  std::array<unsigned char, 8> FBlobId{};
  std::string FBlobBytes;  // a text BLOB's bytes as read, reused
};
static_assert(sizeof(SqlValue) + 2 <= 64, "a field's value and flags share its first cache line");

}  // namespace ibx

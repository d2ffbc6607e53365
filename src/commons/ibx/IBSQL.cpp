/*
 * Runs one SQL statement against the server, from its source text to decoded rows. EnsureParams
 * parses the text locally; Prepare sends it and records the layout of inputs and outputs; Execute
 * packs the parameter values into a message, then opens a cursor or runs the statement once; Fetch
 * reads the next row into out_buffer, and DecodeRow spreads it over the fields. This state lives
 * in Impl, to which the public methods forward. The database and the transaction call back when
 * they end or are freed, and those calls drop the cursor or the prepared handles.
 */
#include "commons/ibx/IBSQL.h"

#include <firebird/Interface.h>

#include <cstring>
#include <optional>
#include <vector>

#include "commons/ibx/IBCharset.h"
#include "commons/ibx/IBClient.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBDateTime.h"
#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/ibx/SqlPasswordMask.h"
#include "rtl/SysUtils.h"

namespace ibx {

namespace {

constexpr unsigned kCharsetNone = static_cast<unsigned>(TCharset::None);
constexpr unsigned kCharsetUtf8 = static_cast<unsigned>(TCharset::Utf8);
constexpr std::size_t kBlobSegment = 65535;  // the largest segment the server hands out
constexpr unsigned kCharsetLatin1 = static_cast<unsigned>(TCharset::Latin1);

// What the server said about one column or parameter.
struct ColumnInfo {
  unsigned type = 0;
  int sub_type = 0;
  unsigned length = 0;
  int scale = 0;
  unsigned charset = 0;
  // Byte positions of the value and of its null indicator within the message buffer.
  unsigned offset = 0;
  unsigned null_offset = 0;
  // Text (or a text BLOB) that arrives as ISO 8859-1 bytes: converted here.
  bool latin1 = false;
};

std::vector<ColumnInfo> DescribeColumns(Firebird::IMessageMetadata* meta, client::Status& status) {
  std::vector<ColumnInfo> columns;
  // No metadata means no columns, which callers treat as a statement without inputs or outputs.
  if (meta == nullptr) return columns;
  const unsigned count = status.Checked(meta->getCount(status.get()));
  for (unsigned i = 0; i < count; ++i) {
    ColumnInfo c;
    // The low bit of a type code marks a nullable column; it is cleared so that the code compares
    // equal to the SQL_ constants.
    c.type = status.Checked(meta->getType(status.get(), i)) & ~1u;
    c.sub_type = status.Checked(meta->getSubType(status.get(), i));
    c.length = status.Checked(meta->getLength(status.get(), i));
    c.scale = status.Checked(meta->getScale(status.get(), i));
    // The low byte is the character set; the bits above it carry the collation.
    c.charset = status.Checked(meta->getCharSet(status.get(), i)) & 0xFF;
    c.offset = status.Checked(meta->getOffset(status.get(), i));
    c.null_offset = status.Checked(meta->getNullOffset(status.get(), i));
    const bool text = c.type == SQL_TEXT || c.type == SQL_VARYING ||
                      (c.type == SQL_BLOB && c.sub_type == isc_blob_text);
    c.latin1 = text && c.charset == kCharsetLatin1;
    columns.push_back(c);
  }
  return columns;
}

template <class T>
T Read(const unsigned char* data) {
  // Copied byte by byte because a position in the message buffer need not suit the alignment of T,
  // and a cast pointer would break the aliasing rules.
  T value;
  std::memcpy(&value, data, sizeof value);
  return value;
}

template <class T>
void Write(unsigned char* data, T value) {
  std::memcpy(data, &value, sizeof value);
}

// Counts the characters of UTF-8 text.
std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char c : text) {
    // Bytes of the form 10xxxxxx continue a character and are not counted: "é" is C3 A9 and counts
    // once.
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

// A CHAR(n) value arrives padded to n times the bytes a character may take;
// the padding beyond n characters is dropped, the value's own blanks stay.
std::string_view TrimFixedChar(std::string_view text, const ColumnInfo& column) {
  if (column.charset != kCharsetUtf8) return text;
  // UTF-8 reserves four bytes a character, so CHAR(3) has length 12. The value "ab" arrives with
  // ten blanks, 12 characters in all, and nine are removed to leave "ab" and one blank.
  const std::size_t declared = column.length / 4;
  std::size_t chars = Utf8Length(text);
  while (chars > declared && !text.empty() && text.back() == ' ') {
    text.remove_suffix(1);
    --chars;
  }
  return text;
}

// Traces and error contexts end up in logs: a password written into the
// statement (CREATE USER, ALTER USER) must not go with it.
std::string TraceText(const std::string& sql) { return MaskPasswordLiterals(rtl::TrimRight(sql)); }

}  // namespace

// The statement's whole state. It also serves as the BlobReader of its fields, which hold a
// pointer to it, so the fields must not outlive it.
struct TIBSQL::Impl : BlobReader {
  explicit Impl(TIBSQL* self) : owner(self) {}

  TIBSQL* owner;
  TIBDatabase* database = nullptr;
  TIBTransaction* transaction = nullptr;       // explicit
  TIBTransaction* used_transaction = nullptr;  // registered while a cursor is open
  rtl::TStringList sql;
  bool param_check = true;
  // When false, Execute opens the cursor without fetching, and the caller's first Next reads the
  // first row.
  bool go_to_first = true;
  // Makes an open cursor count in HoldsAutoStop; nothing else depends on it.
  bool data_set = false;

  // False forces EnsureParams to parse again even when the text is unchanged.
  bool parsed = false;
  std::string parsed_from;  // the source text the parameters belong to
  std::string server_text;  // the text sent to the server
  TIBParams params;

  bool prepared = false;
  client::Handle<Firebird::IStatement> statement;
  client::Handle<Firebird::IMessageMetadata> in_meta;
  client::Handle<Firebird::IMessageMetadata> out_meta;
  std::vector<ColumnInfo> in_columns;
  std::vector<ColumnInfo> out_columns;
  // Taken from the server's flags at prepare time; it decides between openCursor and a single
  // execute.
  bool has_cursor = false;
  unsigned statement_type = 0;
  std::vector<std::unique_ptr<TIBField>> fields;
  // Holds one row in the server's message layout. Prepare sizes it, each fetch overwrites it and
  // DecodeRow reads it.
  std::vector<unsigned char> out_buffer;
  std::vector<char> blob_segment;  // made at the first blob read
  // The status of every fetch and blob read, made at the first and cleared
  // before each: a status of its own per row would cost the client
  // allocations every row.
  std::optional<client::Status> row_status;
  client::Status& RowStatus() {
    if (!row_status) row_status.emplace();
    row_status->Clear();
    return *row_status;
  }

  client::Handle<Firebird::IResultSet> cursor;
  bool eof = true;
  // Rows read since the last execution: 0 before the first fetch and for an empty result.
  std::int64_t record_number = 0;
  std::int64_t rows_affected = 0;

  std::string SourceText() const { return sql.Text(); }

  TIBTransaction* Effective() const {
    // An explicit transaction takes precedence over the database's default one; null when there is
    // neither.
    if (transaction != nullptr) return transaction;
    return database != nullptr ? database->DefaultTransaction() : nullptr;
  }

  // SQL() hands out the text list itself, so an edit goes unnoticed until the text is compared
  // here. The same text keeps the parameters and their values; a new one drops the prepared
  // statement and rebuilds the list, which leaves every parameter null.
  void EnsureParams() {
    const std::string text = SourceText();
    if (parsed && text == parsed_from) return;
    UnprepareNow();
    if (param_check) {
      ParsedSQL p = ParseParams(text);
      server_text = std::move(p.text);
      params.Rebuild(p.names);
    } else {
      server_text = text;
      // With parameter checking off the list stays empty until Prepare learns from the server how
      // many inputs there are.
      params.Clear();
    }
    parsed_from = text;
    parsed = true;
  }

  void CheckDatabase() const {
    if (database == nullptr) throw EIBClientError("Database not assigned");
    database->CheckActive();
  }

  TIBTransaction& RequireTransaction() const {
    TIBTransaction* t = Effective();
    if (t == nullptr) throw EIBClientError("Transaction not assigned");
    return *t;
  }

  [[noreturn]] void RaiseStatus(client::Status& status) {
    // The error is built first, so that the trace and the exception carry the same message.
    EIBInterBaseError error = status.Error(TraceText(SourceText()));
    if (database != nullptr) database->Trace(tfError, "[Error] " + error.Message());
    throw error;
  }

  void Prepare() {
    CheckDatabase();
    // Must come before the test of prepared, because it resets that flag when the text has
    // changed.
    EnsureParams();
    if (prepared) return;
    if (rtl::Trim(server_text).empty()) throw EIBClientError("Empty SQL statement");
    // Converted before BeginUse, so that a text the character set cannot hold raises before the
    // transaction is taken into use.
    const std::string sent = ConnectionText(server_text);
    TIBTransaction& tra = RequireTransaction();
    tra.BeginUse();
    client::Status status;
    Firebird::IStatement* handle =
        database->Handle()->prepare(status.get(), tra.Handle(), static_cast<unsigned>(sent.size()),
                                    sent.c_str(), static_cast<unsigned>(database->SQLDialect()),
                                    Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    // Called before the status is looked at, so a failed prepare also pairs BeginUse with EndUse.
    tra.EndUse();
    if (status.Failed()) RaiseStatus(status);
    statement.Reset(handle);
    try {
      has_cursor = (status.Checked(statement->getFlags(status.get())) &
                    Firebird::IStatement::FLAG_HAS_CURSOR) != 0;
      statement_type = status.Checked(statement->getType(status.get()));
      in_meta.Reset(status.Checked(statement->getInputMetadata(status.get())));
      out_meta.Reset(status.Checked(statement->getOutputMetadata(status.get())));
      in_columns = DescribeColumns(in_meta.get(), status);
      out_columns = DescribeColumns(out_meta.get(), status);
      fields.clear();
      for (unsigned i = 0; i < out_columns.size(); ++i) {
        const char* alias = status.Checked(out_meta->getAlias(status.get(), i));
        std::string name = alias != nullptr ? alias : "";
        // A column without an alias takes its field name; when that is missing too, the name stays
        // empty and the column is reached by index.
        if (name.empty()) {
          const char* field = status.Checked(out_meta->getField(status.get(), i));
          if (field != nullptr) name = field;
        }
        // Fields are added in column order, and DecodeRow relies on fields[i] belonging to
        // out_columns[i].
        fields.push_back(std::make_unique<TIBField>(std::move(name), this));
        fields.back()->SetLatin1Text(out_columns[i].latin1);
      }
      out_buffer.assign(status.Checked(out_meta->getMessageLength(status.get())), 0);
    } catch (...) {
      // A failure while describing the statement drops the handles already taken, so the next call
      // starts from the beginning instead of using half a description.
      UnprepareNow();
      throw;
    }
    // Brings the placeholder map to the server's own input count, since BuildInput looks up one
    // placeholder for each input column. With parameter checking off, all the parameters are
    // created here, unnamed.
    params.EnsurePlaceholders(static_cast<int>(in_columns.size()));
    prepared = true;
    // A page of a keyset search prepares a new text at each boundary: its
    // trace text (the statement joined, its passwords masked) is built only
    // for a hook that reads it.
    if (database->Traces(tfQPrepare)) {
      database->Trace(tfQPrepare, "[Prepare] " + TraceText(SourceText()));
    }
  }

  // The statement's text in the connection's character set.
  std::string ConnectionText(const std::string& text) const {
    // The text is held as UTF-8, so only a Latin-1 connection needs it converted.
    if (database->ClientCharset() != TCharset::Latin1) return text;
    std::optional<std::string> converted = Utf8ToLatin1(text);
    if (!converted) {
      throw EIBClientError("The statement holds a character that the database's character set " +
                           database->CharacterSet() + " cannot hold");
    }
    return *std::move(converted);
  }

  void UnprepareNow() noexcept {
    // The cursor goes before the statement it was opened from. The fields are left alone, so the
    // last row's values can still be read until the next prepare replaces them.
    CloseCursor();
    statement.Reset();
    in_meta.Reset();
    out_meta.Reset();
    in_columns.clear();
    out_columns.clear();
    prepared = false;
  }

  void CloseCursor() noexcept {
    cursor.Reset();
    eof = true;
    // An explicit transaction keeps this object registered for as long as it is assigned; removing
    // it here would lose the notice of that transaction's end. Only the registration that Execute
    // made with a default transaction is undone.
    if (used_transaction != nullptr && used_transaction != transaction) {
      used_transaction->RemoveClient(owner);
    }
    // Cleared so that a second call finds nothing left to undo.
    used_transaction = nullptr;
  }

  // Writes a text blob for a BLOB parameter and returns its id.
  ISC_QUAD CreateBlob(TIBTransaction& tra, const std::string& text, const ColumnInfo& column) {
    client::Status status;
    // Stays empty for a blob that is not text, whose bytes are then written without conversion.
    std::vector<unsigned char> bpb;
    if (column.sub_type == isc_blob_text) {
      // The text is UTF-8; the server stores it in the column's character set.
      bpb = {isc_bpb_version1,
             isc_bpb_source_type,
             1,
             isc_blob_text,
             isc_bpb_source_interp,
             1,
             kCharsetUtf8,
             isc_bpb_target_type,
             1,
             isc_blob_text,
             isc_bpb_target_interp,
             1,
             static_cast<unsigned char>(column.charset)};
    }
    ISC_QUAD id{};
    client::Handle<Firebird::IBlob> blob(database->Handle()->createBlob(
        status.get(), tra.Handle(), &id, static_cast<unsigned>(bpb.size()), bpb.data()));
    if (status.Failed()) RaiseStatus(status);
    constexpr std::size_t kSegment = 32768;
    // A text of 70000 bytes goes out as segments of 32768, 32768 and 4464 bytes. An empty text
    // writes no segment and gives an empty blob.
    for (std::size_t pos = 0; pos < text.size(); pos += kSegment) {
      const std::size_t n = std::min(kSegment, text.size() - pos);
      blob->putSegment(status.get(), static_cast<unsigned>(n), text.data() + pos);
      if (status.Failed()) RaiseStatus(status);
    }
    blob->close(status.get());
    if (status.Failed()) RaiseStatus(status);
    // The handle gives up the pointer only once close has succeeded; when close fails it still
    // holds the blob while the error is raised.
    blob.Release();
    if (database->Traces(tfBlob)) {
      database->Trace(tfBlob, "[Blob write] " + std::to_string(text.size()) + " bytes");
    }
    return id;
  }

  // The two belong together: the offsets into the buffer are those of this metadata. Both stay
  // empty for a statement without inputs.
  struct InputMessage {
    client::Handle<Firebird::IMessageMetadata> meta;
    std::vector<unsigned char> buffer;
  };

  // Works in two passes. The first describes each value to the server in the value's own type,
  // leaving the conversion to the column's type to the server; the second writes the values at the
  // offsets of the layout that results. The lengths of the texts must be known before that layout
  // exists, which is why the passes cannot be merged.
  InputMessage BuildInput(TIBTransaction& tra) {
    InputMessage message;
    if (in_columns.empty()) return message;
    client::Status status;
    client::Handle<Firebird::IMetadataBuilder> builder(in_meta->getBuilder(status.get()));
    if (status.Failed()) RaiseStatus(status);
    // Texts as they are sent: in the column's character set when this layer
    // converts it, UTF-8 otherwise.
    std::vector<std::string> texts(in_columns.size());
    for (unsigned i = 0; i < in_columns.size(); ++i) {
      const ColumnInfo& column = in_columns[i];
      const SqlValue& value = params.AtPlaceholder(static_cast<int>(i)).Value();
      // A null needs no type of its own, and a blob is sent as an id, so both keep the description
      // the server gave.
      if (value.IsNull() || column.type == SQL_BLOB) continue;
      // Each call clears the failure of the one before: check them one by one.
      auto check = [&] {
        if (status.Failed()) RaiseStatus(status);
      };
      auto set = [&](unsigned type, unsigned length, int scale) {
        builder->setType(status.get(), i, type);
        check();
        builder->setSubType(status.get(), i, 0);
        check();
        builder->setLength(status.get(), i, length);
        check();
        builder->setScale(status.get(), i, scale);
        check();
      };
      switch (value.kind()) {
        case SqlValue::Kind::kText: {
          const bool text_column = column.type == SQL_TEXT || column.type == SQL_VARYING;
          // Kept for the second pass, which must copy the very bytes whose length is declared
          // here. An empty text is declared one byte long, and its real length of 0 is written
          // later.
          std::string& text = texts[i];
          text = value.AsString();
          if (column.latin1) {
            std::optional<std::string> converted = Utf8ToLatin1(text);
            if (!converted) {
              throw EIBClientError("Parameter " + params.AtPlaceholder(static_cast<int>(i)).Name() +
                                   ": the text holds a character that the database's character "
                                   "set " +
                                   database->CharacterSet() + " cannot hold");
            }
            text = *std::move(converted);
          }
          set(SQL_VARYING, static_cast<unsigned>(std::max<std::size_t>(text.size(), 1)), 0);
          // The converted Latin-1 bytes carry their column's character set. A text bound to a
          // column of another type, such as '12' for a number, or to one without a character set
          // is labelled UTF-8.
          builder->setCharSet(
              status.get(), i,
              text_column && column.charset != kCharsetNone ? column.charset : kCharsetUtf8);
          break;
        }
        // Exact numbers travel as an unscaled integer with its scale: 1250 with scale -2 stands
        // for 12.50.
        case SqlValue::Kind::kInteger:
          set(SQL_INT64, 8, value.Scale());
          break;
        case SqlValue::Kind::kFloat:
          set(SQL_DOUBLE, 8, 0);
          break;
        case SqlValue::Kind::kDate:
          set(SQL_TYPE_DATE, 4, 0);
          break;
        case SqlValue::Kind::kTime:
          set(SQL_TYPE_TIME, 4, 0);
          break;
        case SqlValue::Kind::kTimestamp:
          set(SQL_TIMESTAMP, 8, 0);
          break;
        case SqlValue::Kind::kBoolean:
          set(SQL_BOOLEAN, 1, 0);
          break;
        case SqlValue::Kind::kNull:
          break;
      }
      if (status.Failed()) RaiseStatus(status);
    }
    message.meta.Reset(builder->getMetadata(status.get()));
    if (status.Failed()) RaiseStatus(status);
    // Read back from the finished metadata, because changed types and lengths move the offsets;
    // those in in_columns no longer fit.
    const std::vector<ColumnInfo> layout = DescribeColumns(message.meta.get(), status);
    const unsigned length = message.meta->getMessageLength(status.get());
    if (status.Failed()) RaiseStatus(status);
    message.buffer.assign(length, 0);

    for (unsigned i = 0; i < layout.size(); ++i) {
      const ColumnInfo& column = layout[i];
      const SqlValue& value = params.AtPlaceholder(static_cast<int>(i)).Value();
      unsigned char* data = message.buffer.data() + column.offset;
      // The indicator is -1 for null and 0 for a value. The data bytes of a null keep the zeros
      // the buffer was filled with.
      Write<std::int16_t>(message.buffer.data() + column.null_offset, value.IsNull() ? -1 : 0);
      if (value.IsNull()) continue;
      switch (column.type) {
        case SQL_BLOB:
          // The contents are written to the server now, inside the same transaction; the message
          // receives only the blob's 8-byte id.
          Write(data, CreateBlob(tra, value.AsString(), column));
          break;
        case SQL_VARYING: {
          const std::string& text = texts[i];
          // A varying text is a two-byte length followed by its bytes: "abc" stores 3 at offset 0
          // and its letters from offset 2.
          Write<std::uint16_t>(data, static_cast<std::uint16_t>(text.size()));
          std::memcpy(data + 2, text.data(), text.size());
          break;
        }
        case SQL_INT64:
          Write<std::int64_t>(data, value.RawInteger());
          break;
        case SQL_DOUBLE:
          Write<double>(data, value.AsFloat());
          break;
        case SQL_TYPE_DATE:
          // Only the date half of the converted timestamp is sent; the time case below takes the
          // other half.
          Write<std::int32_t>(data, DateTimeToIscTimestamp(value.AsDateTime()).date);
          break;
        case SQL_TYPE_TIME:
          Write<std::uint32_t>(data, DateTimeToIscTimestamp(value.AsDateTime()).time);
          break;
        case SQL_TIMESTAMP: {
          const IscTimestamp ts = DateTimeToIscTimestamp(value.AsDateTime());
          Write<std::int32_t>(data, ts.date);
          // A timestamp takes eight bytes, the date in the first four and the time in the last
          // four.
          Write<std::uint32_t>(data + 4, ts.time);
          break;
        }
        case SQL_BOOLEAN:
          Write<unsigned char>(data, value.AsBoolean() ? 1 : 0);
          break;
        default:
          throw EIBClientError("Unsupported parameter type " + std::to_string(column.type));
      }
    }
    return message;
  }

  void DecodeRow() {
    // Taken once: every field written below could, for all the compiler
    // knows, change these vectors, which would reload them for each column.
    const ColumnInfo* const columns = out_columns.data();
    const std::unique_ptr<TIBField>* const row_fields = fields.data();
    const unsigned char* const buffer = out_buffer.data();
    const std::size_t count = out_columns.size();
    for (std::size_t i = 0; i < count; ++i) {
      const ColumnInfo& c = columns[i];
      TIBField& field = *row_fields[i];
      const unsigned char* data = buffer + c.offset;
      // A null leaves the data bytes without meaning, so the indicator is read before them.
      // Clearing through FetchedValue also forgets a blob id left from the previous row.
      if (Read<std::int16_t>(buffer + c.null_offset) != 0) {
        field.FetchedValue().AssignNull();
        continue;
      }
      switch (c.type) {
        case SQL_TEXT:
          field.AssignText(TrimFixedChar({reinterpret_cast<const char*>(data), c.length}, c));
          break;
        case SQL_VARYING:
          field.AssignText({reinterpret_cast<const char*>(data + 2), Read<std::uint16_t>(data)});
          break;
        case SQL_SHORT:
          // The scale goes along with the integer, so a NUMERIC column stays exact: 1999 with
          // scale -2 is 19.99.
          field.FetchedValue().AssignInteger(Read<std::int16_t>(data), c.scale);
          break;
        case SQL_LONG:
          field.FetchedValue().AssignInteger(Read<std::int32_t>(data), c.scale);
          break;
        case SQL_INT64:
          field.FetchedValue().AssignInteger(Read<std::int64_t>(data), c.scale);
          break;
        case SQL_FLOAT:
          field.FetchedValue().AssignFloat(Read<float>(data));
          break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
          field.FetchedValue().AssignFloat(Read<double>(data));
          break;
        case SQL_TYPE_DATE:
          field.FetchedValue().AssignDate(IscDateToDateTime(Read<std::int32_t>(data)));
          break;
        case SQL_TYPE_TIME:
          field.FetchedValue().AssignTime(IscTimeToDateTime(Read<std::uint32_t>(data)));
          break;
        case SQL_TIMESTAMP:
          field.FetchedValue().AssignTimestamp(
              IscTimestampToDateTime({Read<std::int32_t>(data), Read<std::uint32_t>(data + 4)}));
          break;
        case SQL_BOOLEAN:
          field.FetchedValue().AssignBoolean(*data != 0);
          break;
        case SQL_BLOB: {
          std::array<unsigned char, 8> id{};
          std::memcpy(id.data(), data, id.size());
          // Only the id is kept; the contents are fetched when the field's value is first asked
          // for, so a row whose blobs are not looked at costs no extra calls.
          field.AssignBlob(id);
          break;
        }
        case SQL_NULL:
          field.FetchedValue().AssignNull();
          break;
        default:
          throw EIBClientError("Column \"" + field.FieldName() +
                               "\" has a type this layer does not read (" + std::to_string(c.type) +
                               ")");
      }
    }
  }

  void ReadBlob(const std::array<unsigned char, 8>& blob_id, std::string& text) override {
    // While a cursor is open, its blobs are read in the transaction it was opened on; after it is
    // closed, the effective transaction serves.
    TIBTransaction* tra = used_transaction != nullptr ? used_transaction : Effective();
    if (database == nullptr || !database->Connected() || tra == nullptr || !tra->InTransaction()) {
      throw EIBClientError("Cannot read a blob after its transaction has ended");
    }
    ISC_QUAD id;
    std::memcpy(&id, blob_id.data(), sizeof id);
    client::Status& status = RowStatus();
    client::Handle<Firebird::IBlob> blob(
        database->Handle()->openBlob(status.get(), tra->Handle(), &id, 0, nullptr));
    if (status.Failed()) RaiseStatus(status);
    // One segment buffer serves every read of the statement, and the
    // caller's buffer keeps its room from row to row.
    if (blob_segment.empty()) blob_segment.resize(kBlobSegment);
    text.clear();
    for (;;) {
      unsigned got = 0;
      // A segment may arrive in pieces when it does not fit the buffer. Each piece is appended,
      // and only RESULT_NO_DATA ends the loop.
      const int result = blob->getSegment(status.get(), static_cast<unsigned>(blob_segment.size()),
                                          blob_segment.data(), &got);
      if (status.Failed()) RaiseStatus(status);
      if (result == Firebird::IStatus::RESULT_NO_DATA) break;
      text.append(blob_segment.data(), got);
    }
    blob->close(status.get());
    if (status.Failed()) RaiseStatus(status);
    blob.Release();
    if (database->Traces(tfBlob)) {
      database->Trace(tfBlob, "[Blob read] " + std::to_string(text.size()) + " bytes");
    }
  }

  void Execute() {
    // A statement has one cursor at a time, so the caller must Close before running it again.
    if (cursor) throw EIBClientError("The statement is already open");
    Prepare();
    TIBTransaction& tra = RequireTransaction();
    // Transaction control goes through the transaction object, which owns
    // the server transaction (a script may hold COMMIT or ROLLBACK lines).
    if (statement_type == isc_info_sql_stmt_commit ||
        statement_type == isc_info_sql_stmt_rollback) {
      rows_affected = 0;
      record_number = 0;
      database->Trace(tfStmt, "[Execute] " + TraceText(SourceText()));
      // With no transaction running there is nothing to end, and the line counts as done.
      if (!tra.InTransaction()) return;
      if (statement_type == isc_info_sql_stmt_commit) {
        tra.Commit();
      } else {
        tra.Rollback();
      }
      return;
    }
    if (statement_type == isc_info_sql_stmt_start_trans) {
      throw EIBClientError("SET TRANSACTION is not run as SQL; set the transaction's parameters");
    }
    tra.BeginUse();
    client::Status status;
    InputMessage input = BuildInput(tra);
    rows_affected = 0;
    record_number = 0;
    const bool traced = database->Traces(has_cursor ? tfQExecute : tfStmt);
    // Left empty when no hook would read it, which saves joining and masking the text.
    const std::string trace = traced ? "[Execute] " + TraceText(SourceText()) : std::string();
    if (has_cursor) {
      Firebird::IResultSet* result = statement->openCursor(
          status.get(), tra.Handle(), input.meta.get(),
          input.buffer.empty() ? nullptr : input.buffer.data(), out_meta.get(), 0);
      tra.EndUse();
      if (status.Failed()) RaiseStatus(status);
      cursor.Reset(result);
      // Remembered because the fetches and blob reads that follow must use the transaction the
      // cursor was opened on.
      used_transaction = &tra;
      // Registering makes the transaction report its end through TransactionEnding, which closes
      // the cursor.
      tra.AddClient(owner);
      // Set before the first fetch, since Fetch returns at once while eof is true.
      eof = false;
      database->Trace(tfQExecute, trace);
      // Puts the cursor on the first row. An empty result sets eof again and leaves record_number
      // at 0, which is how TIBQuery tells an empty query.
      if (go_to_first) Fetch();
    } else {
      // Without a cursor the server fills out_buffer during the call itself, as for an INSERT with
      // RETURNING or a stored procedure with output values.
      statement->execute(status.get(), tra.Handle(), input.meta.get(),
                         input.buffer.empty() ? nullptr : input.buffer.data(),
                         out_columns.empty() ? nullptr : out_meta.get(),
                         out_columns.empty() ? nullptr : out_buffer.data());
      tra.EndUse();
      if (status.Failed()) RaiseStatus(status);
      const auto affected = statement->getAffectedRecords(status.get());
      // A statement that changes no rows (DDL) may report no count: none.
      rows_affected = status.Failed() ? 0 : static_cast<std::int64_t>(affected);
      // Forgets the failure of the count, which is not an error of the statement.
      status.Clear();
      database->Trace(tfStmt, trace);
      if (!out_columns.empty()) {
        // The single output row goes into the fields as a fetched one would. It counts as row 1,
        // while eof is still set because no further row can follow.
        DecodeRow();
        record_number = 1;
      }
      eof = true;
    }
  }

  bool Fetch() {
    if (!cursor) throw EIBClientError("The statement has no open cursor");
    TIBTransaction* tra = used_transaction;
    // The idle check may end the transaction, which closes this cursor.
    if (tra == nullptr || !tra->InTransaction() || !cursor) {
      throw EIBClientError("The cursor was closed because its transaction ended");
    }
    // A call after the last row returns false without asking the server again.
    if (eof) return false;
    client::Status& status = RowStatus();
    const int result = cursor->fetchNext(status.get(), out_buffer.data());
    tra->EndUse();
    if (status.Failed()) {
      // Closed before the error is raised, so that a failed cursor cannot be fetched from again.
      CloseCursor();
      RaiseStatus(status);
    }
    if (result != Firebird::IStatus::RESULT_OK) {
      // Nothing is decoded here, so the fields keep the last row's values. The cursor itself stays
      // open until it is closed.
      eof = true;
      return false;
    }
    DecodeRow();
    ++record_number;
    return true;
  }
};

TIBSQL::TIBSQL() : FImpl(std::make_unique<Impl>(this)) {}

TIBSQL::TIBSQL(TIBDatabase* database) : TIBSQL() { SetDatabase(database); }

TIBSQL::~TIBSQL() {
  // Comes first, because closing the cursor may still need the transaction it is registered with.
  FImpl->UnprepareNow();
  if (FImpl->transaction != nullptr) FImpl->transaction->RemoveClient(this);
  if (FImpl->database != nullptr) FImpl->database->RemoveClient(this);
}

TIBDatabase* TIBSQL::Database() const { return FImpl->database; }

void TIBSQL::SetDatabase(TIBDatabase* database) {
  if (database == FImpl->database) return;
  // The prepared handles belong to the old connection, so they are dropped before the pointer
  // changes.
  FImpl->UnprepareNow();
  if (FImpl->database != nullptr) FImpl->database->RemoveClient(this);
  FImpl->database = database;
  if (database != nullptr) database->AddClient(this);
}

TIBTransaction* TIBSQL::Transaction() const { return FImpl->transaction; }

void TIBSQL::SetTransaction(TIBTransaction* transaction) {
  if (transaction == FImpl->transaction) return;
  // Runs while the old transaction is still assigned, because CloseCursor compares the two to
  // decide whether to unregister. The statement itself stays prepared.
  FImpl->CloseCursor();
  if (FImpl->transaction != nullptr) FImpl->transaction->RemoveClient(this);
  FImpl->transaction = transaction;
  if (transaction != nullptr) {
    transaction->AddClient(this);
    // A statement without a database adopts the transaction's default one.
    if (FImpl->database == nullptr) SetDatabase(transaction->DefaultDatabase());
  }
}

TIBTransaction* TIBSQL::EffectiveTransaction() const { return FImpl->Effective(); }

rtl::TStringList& TIBSQL::SQL() { return FImpl->sql; }

void TIBSQL::SetSQLText(std::string_view text) { FImpl->sql.SetText(text); }

bool TIBSQL::ParamCheck() const { return FImpl->param_check; }

void TIBSQL::SetParamCheck(bool check) {
  if (check == FImpl->param_check) return;
  FImpl->UnprepareNow();
  FImpl->param_check = check;
  // The text has not changed, so without this EnsureParams would keep the list made under the old
  // setting.
  FImpl->parsed = false;
}

bool TIBSQL::GoToFirstRecordOnExecute() const { return FImpl->go_to_first; }

void TIBSQL::SetGoToFirstRecordOnExecute(bool go) { FImpl->go_to_first = go; }

void TIBSQL::Prepare() { FImpl->Prepare(); }

void TIBSQL::Unprepare() noexcept { FImpl->UnprepareNow(); }

bool TIBSQL::Prepared() const {
  // An edit of the text makes this false at once, although the old handles are kept until the next
  // parse drops them.
  return FImpl->prepared && FImpl->parsed_from == FImpl->SourceText();
}

TIBParams& TIBSQL::Params() {
  // Parses without contacting the server, so values can be set before the statement is prepared.
  FImpl->EnsureParams();
  return FImpl->params;
}

TIBParam& TIBSQL::ParamByName(std::string_view name) { return Params().ByName(name); }

void TIBSQL::ExecQuery() { FImpl->Execute(); }

bool TIBSQL::Next() { return FImpl->Fetch(); }

void TIBSQL::Close() noexcept { FImpl->CloseCursor(); }

bool TIBSQL::Open() const { return static_cast<bool>(FImpl->cursor); }

bool TIBSQL::ReturnsRows() {
  // Prepares first and so raises that call's errors. An INSERT with RETURNING answers false, since
  // it opens no cursor.
  FImpl->Prepare();
  return FImpl->has_cursor;
}

bool TIBSQL::Eof() const { return FImpl->eof; }

// True before the first fetch and also while on the first row.
bool TIBSQL::Bof() const { return FImpl->record_number <= 1; }

std::int64_t TIBSQL::FetchedRows() const { return FImpl->record_number; }

std::int64_t TIBSQL::RowsAffected() const { return FImpl->rows_affected; }

int TIBSQL::FieldCount() const { return static_cast<int>(FImpl->fields.size()); }

TIBField& TIBSQL::Fields(int index) {
  if (index < 0 || index >= FieldCount()) {
    throw EIBClientError("Field index out of range (" + std::to_string(index) + ")");
  }
  return *FImpl->fields[static_cast<std::size_t>(index)];
}

TIBField* TIBSQL::FindField(std::string_view name) {
  // An exact match wins over one that differs in case, so the quoted names "Id" and "ID" can both
  // be reached. Among equal names the first column is found.
  for (auto& field : FImpl->fields) {
    if (field->FieldName() == name) return field.get();
  }
  for (auto& field : FImpl->fields) {
    if (rtl::SameText(field->FieldName(), name)) return field.get();
  }
  return nullptr;
}

TIBField& TIBSQL::FieldByName(std::string_view name) {
  TIBField* field = FindField(name);
  if (field == nullptr) throw EIBClientError("Field \"" + std::string(name) + "\" not found");
  return *field;
}

void TIBSQL::SetDataSetMode(bool data_set) { FImpl->data_set = data_set; }

void TIBSQL::DatabaseDisconnecting() noexcept { FImpl->UnprepareNow(); }

void TIBSQL::DatabaseFreed() noexcept {
  FImpl->UnprepareNow();
  // The database is going away, so the pointer is only cleared; the destructor then makes no call
  // on it.
  FImpl->database = nullptr;
}

void TIBSQL::TransactionEnding() noexcept { FImpl->CloseCursor(); }

void TIBSQL::TransactionFreed() noexcept {
  // Runs before the pointer is cleared, for the same comparison as in SetTransaction.
  FImpl->CloseCursor();
  FImpl->transaction = nullptr;
}

// A plain TIBSQL never holds the action back; only one in data set mode, as TIBQuery sets it, does
// so while its cursor is open.
bool TIBSQL::HoldsAutoStop() const noexcept { return FImpl->data_set && FImpl->cursor; }

}  // namespace ibx

/*
 * Reads a cemetery database straight through Firebird's client interface and either measures the
 * fetched data or writes it out as SQL statements for the web copy. A Connection holds one
 * attachment and one read-only transaction; a Cursor runs a select on it and keeps the current row
 * in a buffer, from which AppendValue picks each column by its described offset and turns it into
 * a literal. The status object and the BLOB buffer are shared by all work on a connection, so one
 * connection must not be used from two threads at once. Failing Firebird calls throw FbException
 * through that status.
 */
#include "BenchReference.h"

#include <firebird/Interface.h>

#include <cctype>
#include <charconv>
#include <cstring>
#include <stdexcept>

namespace benchref {

using namespace Firebird;

// Members are initialised in the order they are declared, and status and util are both obtained
// from master, so master must stay first.
struct Connection::Impl {
  IMaster* master = fb_get_master_interface();
  ThrowStatusWrapper status{master->getStatus()};
  IUtil* util = master->getUtilInterface();
  IProvider* provider = nullptr;
  IAttachment* attachment = nullptr;
  ITransaction* transaction = nullptr;
  // Shared by the BLOB reads of this connection, so no buffer is allocated per BLOB.
  std::vector<char> segment = std::vector<char>(65535);

  // Runs after the body of Connection's destructor, which still needs the status to commit and
  // detach.
  ~Impl() { status.dispose(); }
};

Connection::Connection(const std::string& path) : impl_(std::make_unique<Impl>()) {
  Impl& c = *impl_;
  IXpbBuilder* dpb = c.util->getXpbBuilder(&c.status, IXpbBuilder::DPB, nullptr, 0);
  dpb->insertString(&c.status, isc_dpb_user_name, "SYSDBA");
  // Text arrives as Latin-1, one byte per character. AppendText relies on this when it converts to
  // UTF-8, so the two must change together.
  dpb->insertString(&c.status, isc_dpb_lc_ctype, "ISO8859_1");
  // Names the embedded engine as the only provider, so the database file is opened inside this
  // process and not through a server.
  dpb->insertString(&c.status, isc_dpb_config, "Providers=Engine12");
  c.provider = c.master->getDispatcher();
  c.attachment = c.provider->attachDatabase(
      &c.status, path.c_str(), dpb->getBufferLength(&c.status), dpb->getBuffer(&c.status));
  dpb->dispose();
  // A read-only snapshot: the selects of this connection see the same state of the data, whatever
  // others commit meanwhile.
  const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency};
  c.transaction = c.attachment->startTransaction(&c.status, sizeof tpb, tpb);
}

Connection::~Connection() {
  Impl& c = *impl_;
  try {
    // The transaction has to end before the attachment it belongs to. Exceptions stop here because
    // one leaving a destructor would end the program.
    if (c.transaction != nullptr) c.transaction->commit(&c.status);
    if (c.attachment != nullptr) c.attachment->detach(&c.status);
  } catch (const FbException&) {
    // A benchmark that could not detach has nothing left to measure.
  }
  if (c.provider != nullptr) c.provider->release();
}

namespace {

// Where one column lies in the row buffer: the offsets of its value and of its null flag, with the
// type, length and scale needed to read it.
struct Column {
  unsigned type, offset, null_offset, length;
  int sub_type, scale;
  std::string field;
};

std::vector<Column> Describe(Connection::Impl& c, IMessageMetadata* meta) {
  std::vector<Column> columns;
  const unsigned count = meta->getCount(&c.status);
  for (unsigned i = 0; i < count; ++i) {
    // The lowest bit of a Firebird type code only says that the column may be null. Clearing it
    // lets the switches below compare with the plain constants: 449 becomes 448, SQL_VARYING.
    columns.push_back({meta->getType(&c.status, i) & ~1u, meta->getOffset(&c.status, i),
                       meta->getNullOffset(&c.status, i), meta->getLength(&c.status, i),
                       meta->getSubType(&c.status, i), meta->getScale(&c.status, i),
                       meta->getField(&c.status, i)});
  }
  return columns;
}

bool IsNull(const unsigned char* buffer, const Column& column) {
  // The flag is a two-byte integer that is not 0 for NULL. When it is set, the value bytes must
  // not be used.
  short flag;
  std::memcpy(&flag, buffer + column.null_offset, sizeof flag);
  return flag != 0;
}

// A statement prepared and opened, its rows fetched into one buffer.
struct Cursor {
  // Only a reference, so a cursor must be gone before its connection is.
  Connection::Impl& c;
  IStatement* statement = nullptr;
  IMessageMetadata* meta = nullptr;
  IResultSet* rows = nullptr;
  std::vector<Column> columns;
  std::vector<unsigned char> buffer;

  Cursor(Connection::Impl& connection, const std::string& select) : c(connection) {
    // The length 0 means the text ends at its null byte. Dialect 3 is what makes double-quoted
    // words column names, which FormatInserts depends on.
    statement = c.attachment->prepare(&c.status, c.transaction, 0, select.c_str(), 3,
                                      IStatement::PREPARE_PREFETCH_METADATA);
    meta = statement->getOutputMetadata(&c.status);
    columns = Describe(c, meta);
    buffer.resize(meta->getMessageLength(&c.status));
    // Passing meta makes the rows arrive in the layout that columns and buffer were prepared for.
    // No input values are given, so the select may not contain parameters.
    rows = statement->openCursor(&c.status, c.transaction, nullptr, nullptr, meta, 0);
  }
  ~Cursor() {
    try {
      // The result set is closed before the statement that produced it is freed.
      if (rows != nullptr) rows->close(&c.status);
      if (statement != nullptr) statement->free(&c.status);
    } catch (const FbException&) {
      // Closing after a failed fetch: the attachment's end frees them.
    }
    if (meta != nullptr) meta->release();
  }
  // Each fetch overwrites the buffer, so pointers from Data hold only until the next call. The end
  // of the rows gives false; an error throws.
  bool Next() { return rows->fetchNext(&c.status, buffer.data()) == IStatus::RESULT_OK; }
  const unsigned char* Data(const Column& column) const { return buffer.data() + column.offset; }
};

// Reads a text BLOB whole into `text`.
void ReadBlob(Connection::Impl& c, const unsigned char* data, std::string& text) {
  // The row holds only the BLOB's id; the content is fetched separately, in the same transaction.
  ISC_QUAD id;
  std::memcpy(&id, data, sizeof id);
  IBlob* blob = c.attachment->openBlob(&c.status, c.transaction, &id, 0, nullptr);
  unsigned got = 0;
  text.clear();
  // A segment longer than the buffer comes in several pieces, and each piece is appended, so the
  // loop ends only at the end of the data. An empty BLOB leaves text empty.
  while (blob->getSegment(&c.status, static_cast<unsigned>(c.segment.size()), c.segment.data(),
                          &got) != IStatus::RESULT_NO_DATA) {
    text.append(c.segment.data(), got);
  }
  blob->close(&c.status);
}

// Lets names written in different styles match: "OCC_CEM_CODE" and "occCemCode" both become
// "occcemcode".
std::string Flat(std::string_view name) {
  std::string flat;
  for (const char ch : name) {
    if (ch == '_' || ch == ' ') continue;
    flat += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return flat;
}

// A Latin-1 text as a UTF-8 literal of the web copy's SQL.
void AppendText(std::string& out, std::string_view text) {
  // A first pass decides on the E prefix, since it must come before the opening quote. It is
  // needed for backslashes and for control characters other than tab, because only an E literal
  // reads backslash escapes.
  bool escaped = false;
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '\\' || (byte < 0x20 && ch != '\t')) escaped = true;
  }
  if (escaped) out += 'E';
  out += '\'';
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    // Latin-1 codes equal the first 256 Unicode code points, so two UTF-8 bytes are enough: ü,
    // 0xFC, becomes 0xC3 0xBC.
    if (byte >= 0x80) {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    } else if (ch == '\'' || (escaped && ch == '\\')) {
      out += ch;
      out += ch;
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\r') {
      out += "\\r";
    } else if (byte < 0x20 && ch != '\t') {
      // A zero byte is dropped, since a PostgreSQL text cannot hold one.
      if (ch == '\0') continue;
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      // Always two hex digits, so that a digit following in the text is not read as part of the
      // escape.
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += ch;
    }
  }
  out += '\'';
}

template <class T>
void AppendNumber(std::string& out, T value) {
  // to_chars ignores the locale, so the decimal sign is always a point, and gives the shortest
  // text that reads back as the same number. 32 characters hold the longest integer or double.
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// A scaled integer (NUMERIC, DECIMAL) as its decimal text.
void AppendScaled(std::string& out, std::int64_t value, int scale) {
  // The scale is 0 or the negative count of decimals: value 12345 with scale -2 gives 123.45.
  if (scale == 0) {
    AppendNumber(out, value);
    return;
  }
  // The sign is written first because the division would lose it for small values: -5 with scale
  // -2 has the whole part 0 and must give -0.05.
  if (value < 0) {
    out += '-';
    value = -value;
  }
  std::int64_t divisor = 1;
  for (int i = 0; i < -scale; ++i) divisor *= 10;
  AppendNumber(out, value / divisor);
  out += '.';
  std::string fraction = std::to_string(value % divisor);
  // Restores the leading zeros of the fraction: a remainder of 5 with scale -2 gets one zero and
  // becomes "05".
  out.append(static_cast<std::size_t>(-scale) - fraction.size(), '0');
  out += fraction;
}

void AppendDate(Connection::Impl& c, std::string& out, ISC_DATE date) {
  unsigned year = 0, month = 0, day = 0;
  c.util->decodeDate(date, &year, &month, &day);
  char text[16];
  const int length = std::snprintf(text, sizeof text, "'%04u-%02u-%02u'", year, month, day);
  out.append(text, static_cast<std::size_t>(length));
}

// The blob string is scratch space that the caller keeps between calls, so its memory is reused
// from row to row.
void AppendValue(Connection::Impl& c, std::string& out, const Cursor& cursor, const Column& column,
                 std::string& blob) {
  if (IsNull(cursor.buffer.data(), column)) {
    out += "NULL";
    return;
  }
  const unsigned char* data = cursor.Data(column);
  switch (column.type) {
    case SQL_VARYING: {
      // A VARCHAR starts with its length in two bytes, and the text follows. Values are copied out
      // with memcpy because the buffer is plain bytes.
      std::uint16_t length;
      std::memcpy(&length, data, sizeof length);
      AppendText(out, {reinterpret_cast<const char*>(data) + 2, length});
      break;
    }
    case SQL_TEXT:
      // A CHAR has no length of its own, so its full width is written, padding blanks included.
      AppendText(out, {reinterpret_cast<const char*>(data), column.length});
      break;
    case SQL_SHORT: {
      std::int16_t value;
      std::memcpy(&value, data, sizeof value);
      AppendScaled(out, value, column.scale);
      break;
    }
    case SQL_LONG: {
      std::int32_t value;
      std::memcpy(&value, data, sizeof value);
      AppendScaled(out, value, column.scale);
      break;
    }
    case SQL_INT64: {
      std::int64_t value;
      std::memcpy(&value, data, sizeof value);
      AppendScaled(out, value, column.scale);
      break;
    }
    case SQL_FLOAT: {
      float value;
      std::memcpy(&value, data, sizeof value);
      AppendNumber(out, value);
      break;
    }
    case SQL_DOUBLE: {
      double value;
      std::memcpy(&value, data, sizeof value);
      AppendNumber(out, value);
      break;
    }
    case SQL_TYPE_DATE:
    // A timestamp begins with its date, so one read serves both types; the time of day is left
    // out.
    case SQL_TIMESTAMP: {
      ISC_DATE date;
      std::memcpy(&date, data, sizeof date);
      AppendDate(c, out, date);
      break;
    }
    case SQL_BLOB:
      // Sub-type 1 is text. Other BLOBs, like the types without a case here, are written as NULL.
      if (column.sub_type == 1) {
        ReadBlob(c, data, blob);
        AppendText(out, blob);
      } else {
        out += "NULL";
      }
      break;
    default:
      out += "NULL";
      break;
  }
}

}  // namespace

// Adds to bytes without resetting it, so a caller can sum several selects and must set the start
// value. NULL values add nothing, and BLOBs are opened only when blobs is true.
long Fetch(Connection& connection, const std::string& select, bool blobs, std::uint64_t& bytes) {
  Connection::Impl& c = connection.impl();
  Cursor cursor(c, select);
  std::string blob;
  long rows = 0;
  while (cursor.Next()) {
    for (const Column& column : cursor.columns) {
      if (IsNull(cursor.buffer.data(), column)) continue;
      const unsigned char* data = cursor.Data(column);
      switch (column.type) {
        case SQL_VARYING: {
          std::uint16_t length;
          std::memcpy(&length, data, sizeof length);
          bytes += length;
          break;
        }
        case SQL_BLOB:
          if (blobs && column.sub_type == 1) {
            ReadBlob(c, data, blob);
            bytes += blob.size();
          }
          break;
        default:
          // Adds the value of the first byte, not a width, so the total is text lengths plus these
          // byte values.
          bytes += data[0];
          break;
      }
    }
    ++rows;
  }
  return rows;
}

Formatted FormatInserts(Connection& connection, const InsertTable& table, std::FILE* out) {
  Connection::Impl& c = connection.impl();
  // The base columns' names, from the statement's description alone.
  std::vector<std::string> base;
  {
    // Prepared but never opened: the description is enough to learn the column names, so no rows
    // are read.
    IStatement* probe = c.attachment->prepare(
        &c.status, c.transaction, 0, ("select " + table.source + ".* " + table.from_where).c_str(),
        3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = probe->getOutputMetadata(&c.status);
    for (const Column& column : Describe(c, meta)) base.push_back(column.field);
    meta->release();
    probe->free(&c.status);
  }
  // The column list runs from the first opening bracket to the last closing one, so the header
  // must end its list before any "values" part.
  const std::size_t open = table.header.find('(');
  const std::size_t close = table.header.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) {
    throw std::runtime_error("not an INSERT header: " + table.header);
  }
  // The select list: each header column's base column, or NULL.
  Formatted formatted;
  std::string select = "select ";
  const std::string names = table.header.substr(open + 1, close - open - 1);
  std::size_t start = 0;
  bool first = true;
  // The last name ends at names.size(), which puts start one past it and stops the loop. For "A,
  // B" start takes the values 0, 2 and 5.
  while (start <= names.size()) {
    std::size_t comma = names.find(',', start);
    if (comma == std::string::npos) comma = names.size();
    const std::string wanted = Flat(names.substr(start, comma - start));
    std::string chosen = "cast(null as integer)";
    for (const std::string& name : base) {
      // The name is quoted as the database spells it, which keeps its case. If two base columns
      // flatten to the same name, the later one is taken.
      if (Flat(name) == wanted) chosen = table.source + ".\"" + name + '"';
    }
    if (chosen.back() != '"') ++formatted.unmatched;
    if (!first) select += ", ";
    first = false;
    select += chosen;
    start = comma + 1;
  }
  select += ' ';
  select += table.from_where;

  // The select has one column per header name in the same order, so the values written below line
  // up with the header's list.
  Cursor cursor(c, select);
  std::string line;
  std::string blob;
  while (cursor.Next()) {
    line.assign(table.header);
    line += " values (";
    for (std::size_t i = 0; i < cursor.columns.size(); ++i) {
      if (i > 0) line += ',';
      AppendValue(c, line, cursor, cursor.columns[i], blob);
    }
    line += ");\n";
    std::fwrite(line.data(), 1, line.size(), out);
    ++formatted.lines;
  }
  return formatted;
}

long FormatOccupantLinks(Connection& connection, std::int64_t first_id, std::FILE* out) {
  Connection::Impl& c = connection.impl();
  // Occupants whose number is 0 or NULL are left out by the condition.
  Cursor cursor(c,
                "select OCCCEMCODE, OCCIDNBR, OCCLEVEL, OSTRELURL from CEMOCC where OCCIDNBR <> 0");
  std::string line, code, number, level, url;
  std::string blob;
  long lines = 0;
  std::int64_t id = first_id;
  while (cursor.Next()) {
    // These strings collect finished SQL literals, because AppendValue appends and the key values
    // are used in both statements.
    code.clear();
    number.clear();
    level.clear();
    url.clear();
    AppendValue(c, code, cursor, cursor.columns[0], blob);
    AppendValue(c, number, cursor, cursor.columns[1], blob);
    AppendValue(c, level, cursor, cursor.columns[2], blob);
    if (IsNull(cursor.buffer.data(), cursor.columns[3])) {
      // A missing address is written as an empty text and not as NULL; the occupant still gets a
      // row and an id.
      url = "''";
    } else {
      AppendValue(c, url, cursor, cursor.columns[3], blob);
    }
    // The delete comes before the insert, so running the output again replaces an occupant's link
    // instead of adding a second one.
    line = "delete from qv_occupant_links where OccCemCode = " + code +
           " and OccIDNbr = " + number + " and OccLevel = " + level + ";\n";
    line +=
        "insert into qv_occupant_links (link_id, link_url, occCemCode, occIdNbr, OccLevel) "
        "values( ";
    AppendNumber(line, id++);
    line += ", " + url + ", " + code + ", " + number + ", " + level + ");\n";
    std::fwrite(line.data(), 1, line.size(), out);
    // Counts statements, not occupants: three occupants give 6, while the ids advance by 3.
    lines += 2;
  }
  return lines;
}

}  // namespace benchref

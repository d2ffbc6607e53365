/*
 * Wraps the client library's interfaces: access to its entry objects, failed statuses turned into
 * exceptions, the end given to each dropped handle, parameter blocks, and the reading of
 * connection settings. A library call is handed a status that is checked straight after it, and a
 * failure becomes an EIBInterBaseError with the message, SQL code and server codes. Disposal keeps
 * apart from that path: it uses a status of its own and raises nothing, because it also runs from
 * destructors.
 */
#include "commons/ibx/IBClient.h"

#include <firebird/Interface.h>

#include <vector>

#include "commons/ibx/IBErrors.h"
#include "rtl/FormatSettings.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace ibx::client {

Firebird::IMaster* Master() {
  static Firebird::IMaster* const master = Firebird::fb_get_master_interface();
  return master;
}

Firebird::IProvider* Provider() {
  // The dispatcher is the library's own object; it lives as long as the process.
  static Firebird::IProvider* const provider = Master()->getDispatcher();
  return provider;
}

Firebird::IUtil* Util() { return Master()->getUtilInterface(); }

Status::Status() : wrapper_(new Firebird::CheckStatusWrapper(Master()->getStatus())) {}

Status::~Status() = default;

void Status::Deleter::operator()(Firebird::CheckStatusWrapper* wrapper) const noexcept {
  // Frees only the library's status object behind the wrapper; the wrapper itself came from new
  // and is deleted separately, after this last use.
  wrapper->dispose();
  delete wrapper;
}

bool Status::Failed() const {
  // Warnings alone do not count as a failure.
  return (wrapper_->getState() & Firebird::IStatus::STATE_ERRORS) != 0;
}

void Status::Check(std::string_view context) {
  if (Failed()) Raise(context);
}

std::string Status::Message() const {
  std::vector<char> buffer(4096);
  Util()->formatStatus(buffer.data(), static_cast<unsigned>(buffer.size()), wrapper_.get());
  std::string text(buffer.data());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

void Status::Raise(std::string_view context) { throw Error(context); }

EIBInterBaseError Status::Error(std::string_view context) {
  const ISC_STATUS* vector = wrapper_->getErrors();
  std::vector<std::int64_t> codes;
  // The vector is a list of (argument kind, value) pairs; the codes are the
  // values of the isc_arg_gds entries.
  for (const ISC_STATUS* p = vector; *p != isc_arg_end;) {
    // For {isc_arg_gds, 335544344, isc_arg_string, text, isc_arg_end} the loop collects 335544344,
    // steps over the text and stops. An isc_arg_cstring entry takes three slots, so without its
    // extra step a length or pointer would be read as a kind.
    const ISC_STATUS kind = *p++;
    if (kind == isc_arg_gds) codes.push_back(*p);
    if (kind == isc_arg_cstring) ++p;  // length, then pointer
    ++p;
  }
  const int sql_code = static_cast<int>(isc_sqlcode(vector));
  EIBInterBaseError error(Message(), sql_code, std::move(codes));
  error.SetContext(std::string(context));
  // Comes last, since the message, SQL code and codes are all read from the vector that this
  // empties.
  wrapper_->init();
  return error;
}

void Status::Clear() { wrapper_->init(); }

namespace {

template <class T, class End>
void EndOrRelease(T* handle, End end) noexcept {
  // A local status, so that dropping a handle while an error is being handled does not overwrite
  // the caller's status.
  Status status;
  end(handle, status.get());
  // A failed end leaves the interface ours; it is let go regardless, since
  // nothing more can be done with it here.
  if (status.Failed()) handle->release();
}

}  // namespace

void Dispose(Firebird::IAttachment* handle) noexcept {
  EndOrRelease(handle, [](auto* h, auto* s) { h->detach(s); });
}
void Dispose(Firebird::ITransaction* handle) noexcept {
  EndOrRelease(handle, [](auto* h, auto* s) { h->rollback(s); });
}
void Dispose(Firebird::IStatement* handle) noexcept {
  EndOrRelease(handle, [](auto* h, auto* s) { h->free(s); });
}
void Dispose(Firebird::IResultSet* handle) noexcept {
  EndOrRelease(handle, [](auto* h, auto* s) { h->close(s); });
}
// Metadata and its builder are only reference counted; there is no server-side end that could
// fail, so no status is needed.
void Dispose(Firebird::IMessageMetadata* handle) noexcept { handle->release(); }
void Dispose(Firebird::IMetadataBuilder* handle) noexcept { handle->release(); }
void Dispose(Firebird::IBlob* handle) noexcept {
  EndOrRelease(handle, [](auto* h, auto* s) { h->cancel(s); });
}
void Dispose(Firebird::IService* handle) noexcept {
  EndOrRelease(handle, [](auto* h, auto* s) { h->detach(s); });
}
void Dispose(Firebird::IEvents* handle) noexcept {
  EndOrRelease(handle, [](auto* h, auto* s) { h->cancel(s); });
}
void Dispose(Firebird::IXpbBuilder* handle) noexcept { handle->dispose(); }

namespace {

unsigned BuilderKind(ParameterBlock::Kind kind) {
  switch (kind) {
    case ParameterBlock::Kind::kDatabase:
      return Firebird::IXpbBuilder::DPB;
    case ParameterBlock::Kind::kServiceAttach:
      return Firebird::IXpbBuilder::SPB_ATTACH;
    case ParameterBlock::Kind::kServiceStart:
      return Firebird::IXpbBuilder::SPB_START;
    case ParameterBlock::Kind::kTransaction:
      return Firebird::IXpbBuilder::TPB;
  }
  return Firebird::IXpbBuilder::DPB;
}

}  // namespace

// The builder's initializer already uses status_, which therefore has to stay declared before
// builder_. When the call fails, the check raises and the null handle is destroyed without a
// Dispose.
ParameterBlock::ParameterBlock(Kind kind)
    : builder_(Util()->getXpbBuilder(status_.get(), BuilderKind(kind), nullptr, 0)) {
  status_.Check();
}

ParameterBlock::~ParameterBlock() = default;

void ParameterBlock::AddTag(unsigned char tag) {
  builder_->insertTag(status_.get(), tag);
  status_.Check();
}

void ParameterBlock::AddInt(unsigned char tag, int value) {
  builder_->insertInt(status_.get(), tag, value);
  status_.Check();
}

void ParameterBlock::AddByte(unsigned char tag, unsigned char value) {
  builder_->insertBytes(status_.get(), tag, &value, 1);
  status_.Check();
}

void ParameterBlock::AddString(unsigned char tag, std::string_view value) {
  builder_->insertBytes(status_.get(), tag, value.data(), static_cast<unsigned>(value.size()));
  status_.Check();
}

const unsigned char* ParameterBlock::Data() const {
  // The buffer belongs to the builder: use the pointer only while this block lives and before
  // anything more is added.
  return status_.Checked(builder_->getBuffer(status_.get()));
}

unsigned ParameterBlock::Length() const {
  return status_.Checked(builder_->getBufferLength(status_.get()));
}

ConnectionParams ReadConnectionParams(const rtl::TStringList& lines, int connect_timeout,
                                      std::string_view kind) {
  const bool database = kind == "database";
  ConnectionParams params;
  params.connect_timeout = connect_timeout;
  for (int i = 0; i < lines.Count(); ++i) {
    if (rtl::Trim(lines[i]).empty()) continue;
    std::string name = rtl::LowerCase(rtl::Trim(lines.Names(i)));
    // A line without "=" has no name part, so the whole line is taken as the name. The prefixes
    // are eight characters long: "isc_dpb_user_name" becomes "user_name". When a name occurs
    // twice, the later line wins.
    if (name.empty()) name = rtl::LowerCase(rtl::Trim(lines[i]));
    if (name.rfind("isc_dpb_", 0) == 0 || name.rfind("isc_spb_", 0) == 0) name.erase(0, 8);
    const std::string value = lines.ValueFromIndex(i);
    if (name == "user_name") {
      params.user_name = rtl::Trim(value);
    } else if (name == "password") {
      // Not trimmed, unlike the other values: spaces may belong to the password.
      params.password = value;
    } else if (database && name == "sql_role_name") {
      params.role = rtl::Trim(value);
    } else if (database && name == "lc_ctype") {
      params.character_set = rtl::Trim(value);
    } else if (name == "connect_timeout") {
      int seconds = 0;
      if (!rtl::TryStrToInt(rtl::Trim(value), seconds) || seconds < 0) {
        throw EIBClientError("Invalid connect_timeout value \"" + value + "\"");
      }
      params.connect_timeout = seconds;
    } else {
      throw EIBClientError("Unknown " + std::string(kind) + " parameter \"" + name + "\"");
    }
  }
  return params;
}

// The bytes {0xFE, 0xFF} give 0xFFFE; the top bit of the last byte is set, so the upper 48 bits
// are filled with ones and the result is -2. A length of 0 gives 0, and bytes past the eighth are
// ignored. Eight bytes skip the extension, as they fill the value and a shift by 64 would be
// undefined.
std::int64_t ReadVaxInteger(const unsigned char* data, unsigned length) {
  std::uint64_t value = 0;
  for (unsigned i = 0; i < length && i < 8; ++i) value |= std::uint64_t{data[i]} << (8 * i);
  if (length > 0 && length < 8 && (data[length - 1] & 0x80) != 0) {
    value |= ~std::uint64_t{0} << (8 * length);  // sign extension
  }
  return static_cast<std::int64_t>(value);
}

}  // namespace ibx::client

/*
 * Runs Firebird service-manager tasks (backup, restore, user maintenance, database properties)
 * over the service attachment held in FHandle. Each task packs an action tag and its arguments
 * into a parameter block and passes it to Start, which attaches first when needed. Backup and
 * restore return once the task has started, and GetNextLine pulls text output a line at a time;
 * user and property changes block in WaitForCompletion until the task ends. Listing users reads a
 * binary answer and unpacks it into FUserInfo. A server error while starting a task or reading its
 * text drops the handle, so the next Start attaches again.
 */
#include "commons/ibx/IBServices.h"

#include <firebird/Interface.h>

#include <vector>

#include "commons/ibx/IBErrors.h"
#include "rtl/SysUtils.h"

namespace ibx {

namespace {

constexpr unsigned kQueryBufferSize = 65535;

// Builds the name to attach to: a local service is plain "service_mgr", while server " db1 " over
// TCP gives "db1:service_mgr". Protocols without support raise here, before any contact with a
// server.
std::string ServiceManagerName(TProtocol protocol, const std::string& server) {
  switch (protocol) {
    case TProtocol::Local:
      return "service_mgr";
    case TProtocol::TCP:
      if (rtl::Trim(server).empty()) throw EIBClientError("No server name given for a TCP service");
      return rtl::Trim(server) + ":service_mgr";
    case TProtocol::SPX:
      throw EIBClientError("SPX connections are not supported; use TCP or a local service");
    case TProtocol::NamedPipe:
      throw EIBClientError("Named-pipe connections are not supported; use TCP or a local service");
  }
  return {};
}

// Lengths in service answers are two bytes, low byte first, so the bytes 05 01 give 261. The
// caller must make sure that both bytes are there.
std::uint16_t ReadLength(const unsigned char* p) {
  return static_cast<std::uint16_t>(client::ReadVaxInteger(p, 2));
}

}  // namespace

TIBCustomService::~TIBCustomService() = default;

// Switching the prompt off is accepted and changes nothing, since there is no prompt to switch
// off.
void TIBCustomService::SetLoginPrompt(bool prompt) {
  if (prompt) throw EIBClientError("Log-in prompts are not supported; set user_name and password");
}

void TIBCustomService::SetActive(bool active) {
  if (active) {
    Attach();
  } else {
    Detach();
  }
}

// Does nothing when already attached, so changes to protocol, server or parameters take effect
// only after a Detach.
void TIBCustomService::Attach() {
  if (Active()) return;
  const std::string name = ServiceManagerName(FProtocol, FServerName);
  const client::ConnectionParams params =
      client::ReadConnectionParams(FParams, FConnectTimeout, "service");
  client::ParameterBlock spb(client::ParameterBlock::Kind::kServiceAttach);
  std::string user = params.user_name;
  // Only a local attachment may go without a user name and gets a default one; over TCP the name
  // is simply left out of the block.
  if (user.empty() && FProtocol == TProtocol::Local) user = client::kEmbeddedUser;
  if (!user.empty()) spb.AddString(isc_spb_user_name, user);
  if (!params.password.empty()) spb.AddString(isc_spb_password, params.password);
  // Names the provider explicitly, so a local service runs in the embedded engine and a TCP one
  // goes through the network client, whatever the client's own configuration lists.
  spb.AddString(isc_spb_config,
                FProtocol == TProtocol::Local ? "Providers=Engine12" : "Providers=Remote");
  if (FProtocol == TProtocol::TCP && params.connect_timeout > 0) {
    spb.AddInt(isc_spb_connect_timeout, params.connect_timeout);
  }
  client::Status status;
  Firebird::IService* handle = client::Provider()->attachServiceManager(status.get(), name.c_str(),
                                                                        spb.Length(), spb.Data());
  // Checked before the handle is stored, so a failed attach leaves the object detached.
  status.Check(name);
  FHandle.Reset(handle);
}

void TIBCustomService::Detach() {
  if (!Active()) return;
  client::Status status;
  FHandle->detach(status.get());
  // A successful detach already gives up the interface, so FHandle must then only forget the
  // pointer. After a failed one the interface is still held and has to be let go here, before the
  // error is raised.
  if (status.Failed()) {
    FHandle.Reset();
    status.Raise();
  }
  FHandle.Release();
}

void TIBCustomService::Start(const client::ParameterBlock& action) {
  Attach();
  client::Status status;
  FHandle->start(status.get(), action.Length(), action.Data());
  if (status.Failed()) {
    // A failed action can leave the manager busy with it; the next action
    // attaches afresh.
    EIBInterBaseError error = status.Error();
    FHandle.Reset();
    throw error;
  }
}

// Sends one query and returns the text in its answer, which is a run of tagged items: a tag, a
// two-byte length, then that many characters. A line item with length 05 00 followed by "hello"
// returns "hello" and leaves `finished` false; a length of 0 sets it. An empty result with
// `finished` still false means that nothing was ready yet.
std::string TIBCustomService::QueryOutput(unsigned char item, bool& finished) {
  if (!Active()) throw EIBClientError("The service is not attached");
  finished = false;
  const unsigned char items[] = {item};
  std::vector<unsigned char> buffer(kQueryBufferSize);
  client::Status status;
  FHandle->query(status.get(), 0, nullptr, sizeof items, items, kQueryBufferSize, buffer.data());
  if (status.Failed()) {
    finished = true;
    // The error is copied out before the handle is dropped, and the object is detached by the time
    // the caller sees it.
    EIBInterBaseError error = status.Error();
    FHandle.Reset();
    throw error;
  }
  std::string text;
  bool truncated = false;
  const unsigned char* p = buffer.data();
  const unsigned char* end = p + buffer.size();
  while (p < end && *p != isc_info_end) {
    const unsigned char tag = *p++;
    if (tag == isc_info_svc_line || tag == isc_info_svc_to_eof) {
      if (end - p < 2) throw EIBClientError("The service manager's answer is cut short");
      const std::uint16_t length = ReadLength(p);
      p += 2;
      // Compared with the bytes left in the buffer, so a wrong length cannot make the append read
      // past its end.
      if (length > end - p) throw EIBClientError("The service manager's answer is cut short");
      text.append(reinterpret_cast<const char*>(p), length);
      p += length;
      if (length == 0) finished = true;
    } else if (tag == isc_info_truncated) {
      truncated = true;
    } else if (tag == isc_info_svc_timeout || tag == isc_info_data_not_ready) {
      // Nothing yet; the caller asks again.
    } else {
      break;
    }
  }
  // Truncation outranks an empty item: more output is waiting, so the caller must query again.
  if (truncated) finished = false;
  return text;
}

// Reads the output to its end and throws it away; an error the task reports on the way comes out
// of QueryOutput as an exception.
void TIBCustomService::WaitForCompletion() {
  bool finished = false;
  while (!finished) QueryOutput(isc_info_svc_to_eof, finished);
}

std::string TIBControlAndQueryService::GetNextLine() {
  if (FEof) return {};
  bool finished = false;
  try {
    std::string line = QueryOutput(isc_info_svc_line, finished);
    if (finished) FEof = true;
    return line;
  } catch (...) {
    // An error also ends the output, so a loop that runs until FEof stops, and later calls return
    // an empty line without querying the server.
    FEof = true;
    throw;
  }
}

// StartOutput comes after Start, so it is not reached when the task fails to start.
void TIBBackupService::ServiceStart() {
  if (rtl::Trim(FDatabaseName).empty())
    throw EIBClientError("No database name given for the backup");
  if (FBackupFile.Count() != 1) throw EIBClientError("The backup needs exactly one backup file");
  client::ParameterBlock spb(client::ParameterBlock::Kind::kServiceStart);
  spb.AddTag(isc_action_svc_backup);
  spb.AddString(isc_spb_dbname, rtl::Trim(FDatabaseName));
  spb.AddString(isc_spb_bkp_file, rtl::Trim(FBackupFile[0]));
  if (Verbose()) spb.AddTag(isc_spb_verbose);
  Start(spb);
  StartOutput();
}

// Several backup files and several database files are allowed, and they are sent in list order.
// The page size is sent only when it is positive.
void TIBRestoreService::ServiceStart() {
  if (FBackupFile.Count() == 0) throw EIBClientError("No backup file given for the restore");
  if (FDatabaseName.Count() == 0) throw EIBClientError("No database name given for the restore");
  client::ParameterBlock spb(client::ParameterBlock::Kind::kServiceStart);
  spb.AddTag(isc_action_svc_restore);
  for (int i = 0; i < FBackupFile.Count(); ++i)
    spb.AddString(isc_spb_bkp_file, rtl::Trim(FBackupFile[i]));
  for (int i = 0; i < FDatabaseName.Count(); ++i)
    spb.AddString(isc_spb_dbname, rtl::Trim(FDatabaseName[i]));
  spb.AddInt(isc_spb_options, FReplace ? isc_spb_res_replace : isc_spb_res_create);
  if (FPageSize > 0) spb.AddInt(isc_spb_res_page_size, FPageSize);
  if (Verbose()) spb.AddTag(isc_spb_verbose);
  Start(spb);
  StartOutput();
}

// Each setter also raises a flag, because an empty string or a zero is a value that can be sent;
// RunUserAction goes by the flags and not by the values.
void TIBSecurityService::SetPassword(std::string password) {
  FPassword = std::move(password);
  FPasswordSet = true;
}

void TIBSecurityService::SetFirstName(std::string name) {
  FFirstName = std::move(name);
  FFirstNameSet = true;
}

void TIBSecurityService::SetMiddleName(std::string name) {
  FMiddleName = std::move(name);
  FMiddleNameSet = true;
}

void TIBSecurityService::SetLastName(std::string name) {
  FLastName = std::move(name);
  FLastNameSet = true;
}

void TIBSecurityService::SetUserID(int id) {
  FUserID = id;
  FUserIDSet = true;
}

void TIBSecurityService::SetGroupID(int id) {
  FGroupID = id;
  FGroupIDSet = true;
}

void TIBSecurityService::DisplayUsers() { Display({}); }

void TIBSecurityService::DisplayUser(const std::string& user_name) {
  if (rtl::Trim(user_name).empty()) throw EIBClientError("No user name given");
  Display(rtl::Trim(user_name));
}

// An empty name asks for all users. The query is made directly because QueryOutput understands
// only the text tags, not the binary user list.
void TIBSecurityService::Display(const std::string& user_name) {
  client::ParameterBlock spb(client::ParameterBlock::Kind::kServiceStart);
  spb.AddTag(isc_action_svc_display_user);
  if (!user_name.empty()) spb.AddString(isc_spb_sec_username, user_name);
  Start(spb);

  // The list arrives in pieces; an empty piece ends it.
  std::vector<unsigned char> data;
  for (;;) {
    const unsigned char items[] = {isc_info_svc_get_users};
    std::vector<unsigned char> buffer(kQueryBufferSize);
    client::Status status;
    Handle()->query(status.get(), 0, nullptr, sizeof items, items, kQueryBufferSize, buffer.data());
    status.Check();
    if (buffer[0] != isc_info_svc_get_users) break;
    const std::uint16_t length = ReadLength(buffer.data() + 1);
    if (length == 0) break;
    // The tag and the length take 3 bytes, so the largest piece that fits is 65532 bytes (3 +
    // 65532 = 65535).
    if (3u + length > buffer.size()) throw EIBClientError("The list of users is cut short");
    data.insert(data.end(), buffer.begin() + 3, buffer.begin() + 3 + length);
  }

  // The old list is kept until the whole answer has arrived, so a failed query leaves it
  // unchanged.
  FUserInfo.clear();
  std::size_t p = 0;
  // `p` never passes the end of the data, because each read calls this before it advances; the
  // unsigned subtraction therefore cannot wrap.
  auto need = [&](std::size_t bytes) {
    if (data.size() - p < bytes) throw EIBClientError("The list of users is cut short");
  };
  // For the bytes 03 00 "BOB" this returns "BOB" and moves `p` on by 5.
  auto read_text = [&]() {
    need(2);
    const std::uint16_t length = ReadLength(data.data() + p);
    need(2u + length);
    std::string text(reinterpret_cast<const char*>(data.data() + p + 2), length);
    p += 2 + length;
    return text;
  };
  auto read_int = [&]() {
    need(4);
    const int value = static_cast<int>(client::ReadVaxInteger(data.data() + p, 4));
    p += 4;
    return value;
  };
  while (p < data.size()) {
    const unsigned char tag = data[p++];
    // A user name opens a new entry, and the fields after it fill that entry until the next name.
    if (tag == isc_spb_sec_username) {
      FUserInfo.emplace_back();
      FUserInfo.back().UserName = read_text();
      continue;
    }
    if (FUserInfo.empty()) break;
    TUserInfo& user = FUserInfo.back();
    if (tag == isc_spb_sec_firstname) {
      user.FirstName = read_text();
    } else if (tag == isc_spb_sec_middlename) {
      user.MiddleName = read_text();
    } else if (tag == isc_spb_sec_lastname) {
      user.LastName = read_text();
    } else if (tag == isc_spb_sec_userid) {
      user.UserID = read_int();
    } else if (tag == isc_spb_sec_groupid) {
      user.GroupID = read_int();
    } else if (tag == isc_spb_sec_admin) {
      user.Admin = read_int() != 0;
    } else {
      // The size of an unknown item is not known, so parsing cannot step over it and stops with
      // the users read so far.
      break;
    }
  }
}

void TIBSecurityService::AddUser() {
  if (!FPasswordSet || FPassword.empty()) throw EIBClientError("A new user needs a password");
  RunUserAction(isc_action_svc_add_user);
}

void TIBSecurityService::ModifyUser() { RunUserAction(isc_action_svc_modify_user); }

void TIBSecurityService::DeleteUser() { RunUserAction(isc_action_svc_delete_user); }

// Sends only the fields set since the last action, so a modify request does not mention the
// others. A delete carries just the user name.
void TIBSecurityService::RunUserAction(unsigned char action) {
  const std::string user = rtl::Trim(FUserName);
  if (user.empty()) throw EIBClientError("No user name given");
  client::ParameterBlock spb(client::ParameterBlock::Kind::kServiceStart);
  spb.AddTag(action);
  spb.AddString(isc_spb_sec_username, user);
  if (action != isc_action_svc_delete_user) {
    if (FPasswordSet) spb.AddString(isc_spb_sec_password, FPassword);
    if (FFirstNameSet) spb.AddString(isc_spb_sec_firstname, FFirstName);
    if (FMiddleNameSet) spb.AddString(isc_spb_sec_middlename, FMiddleName);
    if (FLastNameSet) spb.AddString(isc_spb_sec_lastname, FLastName);
    if (FUserIDSet) spb.AddInt(isc_spb_sec_userid, FUserID);
    if (FGroupIDSet) spb.AddInt(isc_spb_sec_groupid, FGroupID);
  }
  // The password is not kept once it has been handed to the server.
  FPassword.clear();
  // Cleared before Start, so the fields are gone even when the action fails and must be set again
  // for another try. FUserName stays.
  FPasswordSet = FFirstNameSet = FMiddleNameSet = FLastNameSet = FUserIDSet = FGroupIDSet = false;
  Start(spb);
  WaitForCompletion();
}

// `byte_value` selects the width the server expects for the tag: one byte for the write and access
// modes, a four-byte integer for the rest.
void TIBConfigService::RunProperty(unsigned char tag, int value, bool byte_value) {
  if (rtl::Trim(FDatabaseName).empty()) throw EIBClientError("No database name given");
  client::ParameterBlock spb(client::ParameterBlock::Kind::kServiceStart);
  spb.AddTag(isc_action_svc_properties);
  spb.AddString(isc_spb_dbname, rtl::Trim(FDatabaseName));
  if (byte_value) {
    spb.AddByte(tag, static_cast<unsigned char>(value));
  } else {
    spb.AddInt(tag, value);
  }
  Start(spb);
  WaitForCompletion();
}

void TIBConfigService::SetSweepInterval(int transactions) {
  RunProperty(isc_spb_prp_sweep_interval, transactions, false);
}

void TIBConfigService::SetPageBuffers(int buffers) {
  RunProperty(isc_spb_prp_page_buffers, buffers, false);
}

void TIBConfigService::SetAsyncMode(bool async) {
  RunProperty(isc_spb_prp_write_mode, async ? isc_spb_prp_wm_async : isc_spb_prp_wm_sync, true);
}

void TIBConfigService::SetReadOnly(bool read_only) {
  RunProperty(isc_spb_prp_access_mode,
              read_only ? isc_spb_prp_am_readonly : isc_spb_prp_am_readwrite, true);
}

// The mode picks the tag, and the waiting time in seconds travels as that tag's value.
void TIBConfigService::ShutdownDatabase(TShutdownMode mode, int wait_seconds) {
  switch (mode) {
    case TShutdownMode::Forced:
      RunProperty(isc_spb_prp_shutdown_db, wait_seconds, false);
      break;
    case TShutdownMode::DenyTransaction:
      RunProperty(isc_spb_prp_deny_new_transactions, wait_seconds, false);
      break;
    case TShutdownMode::DenyAttachment:
      RunProperty(isc_spb_prp_deny_new_attachments, wait_seconds, false);
      break;
  }
}

void TIBConfigService::BringDatabaseOnline() {
  // Going online is a flag in the options item, not a property tag with a value of its own.
  RunProperty(isc_spb_options, isc_spb_prp_db_online, false);
}

}  // namespace ibx

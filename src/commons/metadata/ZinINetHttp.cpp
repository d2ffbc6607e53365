#include "commons/metadata/ZinINetHttp.h"

#include <curl/curl.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>

#include "commons/utils/ZinFiles.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/SysUtils.h"

namespace meta {

namespace {

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

void GlobalInit() {
  static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  if (!done) throw EINetError("TzinINetHttp: the HTTP library could not start");
}

// A text from the peer goes into messages cut to a readable length.
std::string CutPeerText(const std::string& text) { return zin::CutForMessage(text, 200); }

}  // namespace

std::string RedirectProtocolsFor(const std::string& url) {
  // A download that starts on TLS must not be handed to plain HTTP by a
  // redirect, where anyone on the path could replace the patch.
  return rtl::LowerCase(url).starts_with("https:") ? "https" : "http,https";
}

std::string TzinINetHttp::PartFileName(const std::string& local_file_name) {
  return local_file_name + ".part";
}

// The state of one transfer, shared with libcurl's callbacks. The callbacks
// never let an exception unwind through libcurl: they keep it and stop the
// transfer, and DownloadFile raises it once curl has returned.
struct TzinINetHttp::Transfer {
  TzinINetHttp* http;
  CURL* curl;
  std::string part_name;
  int fd = -1;
  int write_error = 0;
  std::int64_t received = 0;
  std::string status_text;
  std::exception_ptr error;

  Transfer(TzinINetHttp* owner, CURL* handle, std::string part)
      : http(owner), curl(handle), part_name(std::move(part)) {}
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (fd >= 0) ::close(fd);
  }

  bool Accepted(long status) const {
    return status >= 200 && status <= 299 && (http->resume_from_ <= 0 || status == 206);
  }

  // Opens the part file on the first bytes of an accepted answer, so that an
  // error page never lands in it. A link at its name is refused, not followed.
  bool Open() {
    if (fd >= 0) return true;
    const int mode =
        O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (http->resume_from_ > 0 ? O_APPEND : O_TRUNC);
    fd = ::open(part_name.c_str(), mode, 0666);
    if (fd < 0) write_error = errno;
    return fd >= 0;
  }

  bool Write(const char* data, size_t size) {
    while (size > 0) {
      const ssize_t n = ::write(fd, data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        write_error = n < 0 ? errno : EIO;
        return false;
      }
      data += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    try {
      const std::string line(data, size * count);
      // A new status line starts the headers of the next answer (redirects).
      if (line.starts_with("HTTP/")) {
        t->http->response_headers_.clear();
        const size_t code_start = line.find(' ');
        const size_t text_start =
            code_start == std::string::npos ? std::string::npos : line.find(' ', code_start + 1);
        t->status_text = text_start == std::string::npos
                             ? std::string()
                             : CutPeerText(rtl::Trim(line.substr(text_start + 1)));
      }
      t->http->response_headers_ += line;
      return size * count;
    } catch (...) {
      t->error = std::current_exception();
      return 0;
    }
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    long status = 0;
    curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
    // Stopping here makes curl fail; the status then raises its own error.
    if (!t->Accepted(status) || !t->Open() || !t->Write(data, size * count)) return 0;
    t->received += static_cast<std::int64_t>(size * count);
    return size * count;
  }

  static int OnProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(self);
    try {
      if (now > 0) {
        const std::int64_t announced = total > 0 ? total : -1;
        const int pct = announced > 0 ? static_cast<int>(now * 100 / announced) : 0;
        t->http->DoDownloadProgress(pct, now, announced);
      }
    } catch (...) {
      t->error = std::current_exception();
      return 1;
    }
    return t->http->cancel_ ? 1 : 0;  // non-zero aborts the transfer
  }
};

void TzinINetHttp::SetTimeouts(int connect_seconds, int stall_seconds) {
  connect_timeout_ = connect_seconds;
  stall_timeout_ = stall_seconds;
}

void TzinINetHttp::DoDownloadProgress(int pct_done, std::int64_t bytes_downloaded,
                                      std::int64_t total_bytes) {
  if (on_progress_) on_progress_(pct_done, bytes_downloaded, total_bytes);
}

void TzinINetHttp::DownloadFile(const std::string& url, const std::string& local_file_name) {
  GlobalInit();
  url_ = url;
  cancel_ = false;
  status_ = 0;
  content_length_ = -1;
  request_headers_.clear();
  response_headers_.clear();
  const std::string folder = std::filesystem::path(local_file_name).parent_path().string();
  if (!folder.empty() && !zin::ForceDirectoryPath(folder))
    throw EINetError("TzinINetHttp: cannot create the folder " + folder);

  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) throw EINetError("TzinINetHttp: the HTTP library could not start");
  Transfer transfer(this, curl.get(), PartFileName(local_file_name));
  std::unique_ptr<curl_slist, SlistDeleter> headers(
      curl_slist_append(nullptr, "Cache-Control: no-cache"));
  request_headers_ = "GET " + url + "\r\nCache-Control: no-cache\r\n";
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  const std::string redirect_protocols = RedirectProtocolsFor(url);
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, redirect_protocols.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(connect_timeout_));
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(stall_timeout_));
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  if (resume_from_ > 0) {
    curl_easy_setopt(c, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(resume_from_));
    request_headers_ += "Range: bytes=" + std::to_string(resume_from_) + "-\r\n";
  }

  const CURLcode result = curl_easy_perform(c);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  status_ = static_cast<int>(status);
  curl_off_t announced = -1;
  curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  content_length_ = announced >= 0 ? announced : -1;

  if (transfer.error) std::rethrow_exception(transfer.error);
  const bool http_failed = status_ != 0 && !transfer.Accepted(status_);
  if (http_failed)
    throw EINetDownloadError(transfer.status_text + " (" + std::to_string(status_) + ") - " + url,
                             status_);
  // What arrived stays in the part file, also after a cancel or a cut
  // connection, so that a resume can go on from it; only a whole answer
  // takes the file's own name.
  bool written = transfer.write_error == 0 && (status_ == 0 || transfer.Open());
  if (transfer.fd >= 0) {
    written = ::close(transfer.fd) == 0 && written;
    transfer.fd = -1;
  }
  if (!written)
    throw EINetError("TzinINetHttp: cannot write " + transfer.part_name + ": " +
                     std::strerror(transfer.write_error != 0 ? transfer.write_error : errno));
  if (cancel_ || result == CURLE_ABORTED_BY_CALLBACK) throw rtl::EAbort("Operation aborted");
  if (result == CURLE_PARTIAL_FILE ||
      (content_length_ >= 0 && transfer.received != content_length_))
    throw EINetIncompleteDownload("TzinINetHttp: " + std::to_string(transfer.received) + " of " +
                                  std::to_string(content_length_) + " bytes arrived from " + url);
  if (result != CURLE_OK)
    throw EINetError(std::string("TzinINetHttp: ") + curl_easy_strerror(result) + " - " + url);
  // rename replaces a link at the target itself rather than writing through it.
  if (::rename(transfer.part_name.c_str(), local_file_name.c_str()) != 0)
    throw EINetError("TzinINetHttp: cannot write " + local_file_name + ": " + std::strerror(errno));
}

void TZINUrlCacheUtil::DeleteFile(const std::string& /*file_name_url*/) {}

}  // namespace meta

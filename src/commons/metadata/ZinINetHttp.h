// HTTP download of one URL into a local file.
//
// `TzinINetHttp` fetches a URL with GET (redirects followed, no cache:
// every request carries "Cache-Control: no-cache") into a local file,
// reporting progress after each block and stopping at the next block after
// `CancelDownload`. The body streams into the part file (`PartFileName`),
// which takes the file's own name only when the download is complete; after
// a cancel or a cut the part file keeps what arrived. Any 2xx answer
// succeeds (206 when resuming); any other raises `EINetDownloadError` with
// the message "<status text> (<status>) - <URL>" and writes nothing. A
// download is complete only when the bytes received equal the length the
// server announced; a shorter body raises `EINetIncompleteDownload`, so the
// caller may resume from the part file (`ResumeFrom`).
//
// `TZINUrlCacheUtil::DeleteFile` has nothing to remove here: no system-wide
// HTTP cache exists, and the requests bypass any proxy cache.
//
// One download per object at a time; `CancelDownload` may be called from
// the progress callback or another thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "rtl/Exceptions.h"

namespace meta {

class EINetError : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const noexcept override { return "EINetError"; }
};

class EINetDownloadError : public EINetError {
 public:
  EINetDownloadError(std::string message, int status)
      : EINetError(std::move(message)), status_(status) {}
  const char* ClassName() const noexcept override { return "EINetDownloadError"; }
  int Status() const noexcept { return status_; }

 private:
  int status_;
};

// The server announced more bytes than arrived.
class EINetIncompleteDownload : public EINetError {
 public:
  using EINetError::EINetError;
  const char* ClassName() const noexcept override { return "EINetIncompleteDownload"; }
};

// PctDone, BytesDownloaded, TotalBytes (-1 when the server announced none).
using TOnDownloadProgress =
    std::function<void(int pct_done, std::int64_t bytes_downloaded, std::int64_t total_bytes)>;

class TzinINetHttp {
 public:
  TzinINetHttp() = default;
  TzinINetHttp(const TzinINetHttp&) = delete;
  TzinINetHttp& operator=(const TzinINetHttp&) = delete;

  // Fetches `url` into `local_file_name` (its folder made when missing),
  // replacing the file when the download is complete. The part file starts
  // afresh, or is appended to from `ResumeFrom` when that is above 0 (the
  // request then asks for the bytes from there on). A link at either name is
  // never written through. After a cancel rtl::EAbort is raised; an
  // exception from the progress event is raised as it was thrown.
  void DownloadFile(const std::string& url, const std::string& local_file_name);
  // Where a download into `local_file_name` collects its bytes.
  static std::string PartFileName(const std::string& local_file_name);
  void CancelDownload() { cancel_ = true; }
  bool Cancelled() const { return cancel_; }

  // The byte position a resumed download starts from (0: a fresh download).
  void SetResumeFrom(std::int64_t position) { resume_from_ = position; }
  // The length the last answer announced (-1 when it announced none) and
  // its status code.
  std::int64_t ContentLength() const { return content_length_; }
  int Status() const { return status_; }
  // The request and response headers of the last download, as text.
  const std::string& RequestHeaders() const { return request_headers_; }
  const std::string& ResponseHeaders() const { return response_headers_; }
  const std::string& URL() const { return url_; }

  void SetOnDownloadProgress(TOnDownloadProgress handler) { on_progress_ = std::move(handler); }
  // Seconds a connection may take; a transfer that moves less than one byte
  // a second for the stall time is abandoned.
  void SetTimeouts(int connect_seconds, int stall_seconds);

  // Calls the progress event when set.
  virtual void DoDownloadProgress(int pct_done, std::int64_t bytes_downloaded,
                                  std::int64_t total_bytes);
  virtual ~TzinINetHttp() = default;

 private:
  struct Transfer;
  std::string url_;
  std::atomic<bool> cancel_{false};
  std::int64_t resume_from_ = 0;
  std::int64_t content_length_ = -1;
  int status_ = 0;
  std::string request_headers_;
  std::string response_headers_;
  int connect_timeout_ = 30;
  int stall_timeout_ = 60;
  TOnDownloadProgress on_progress_;
};

// The protocols a redirect of `url` may lead to: only "https" when `url`
// is https (a redirect to plain HTTP then fails the download), else
// "http,https".
std::string RedirectProtocolsFor(const std::string& url);

class TZINUrlCacheUtil {
 public:
  // Nothing is cached system-wide here, so there is nothing to remove.
  static void DeleteFile(const std::string& file_name_url);
};

}  // namespace meta

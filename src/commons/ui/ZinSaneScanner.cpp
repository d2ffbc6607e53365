/*
 * Scans pages through SANE and returns them as images, with a progress dialog while a worker
 * thread does the blocking work. `ScanWithSane` starts the worker, which calls `SaneScan`; that
 * opens a session and a device, applies the settings, then for each page starts the device, reads
 * one or more frames and turns the raw bytes into a picture. A session holds a process-wide lock,
 * so a second scan or listing waits for the first. Scanner failures travel as `EZinScanError`, and
 * cancelling gives an empty list. Cancel and progress cross the threads through an atomic flag and
 * queued calls.
 */
#include "commons/ui/ZinSaneScanner.h"

#include <sane/sane.h>

#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

namespace zin {

namespace {

// SANE's own state is global: one user at a time.
std::mutex& SaneMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string StatusText(SANE_Status status) { return sane_strstatus(status); }

// SANE is started once per process and left running: some backends cannot
// be started again after sane_exit in a process that keeps them loaded.
class SaneSession {
 public:
  // The lock lasts as long as the object and also covers `started`. It is not recursive: opening a
  // second session on the same thread would block for good. After a failed start `started` stays
  // false, so the next session tries again.
  SaneSession() : lock_(SaneMutex()) {
    static bool started = false;
    if (started) return;
    SANE_Int version = 0;
    const SANE_Status status = sane_init(&version, nullptr);
    if (status != SANE_STATUS_GOOD) {
      throw EZinScanError("The scanner drivers could not be started: " + StatusText(status));
    }
    started = true;
  }
  SaneSession(const SaneSession&) = delete;
  SaneSession& operator=(const SaneSession&) = delete;

  std::vector<TZinSaneDevice> Devices() const {
    const SANE_Device** list = nullptr;
    const SANE_Status status = sane_get_devices(&list, SANE_FALSE);
    if (status != SANE_STATUS_GOOD) {
      throw EZinScanError("The scanners could not be listed: " + StatusText(status));
    }
    std::vector<TZinSaneDevice> devices;
    // The null-terminated list belongs to SANE and is valid until the next query, so the texts are
    // copied; null texts become empty.
    for (const SANE_Device** device = list; device != nullptr && *device != nullptr; ++device) {
      const auto text = [](SANE_String_Const value) { return std::string(value ? value : ""); };
      devices.push_back({text((*device)->name), text((*device)->vendor), text((*device)->model),
                         text((*device)->type)});
    }
    return devices;
  }

 private:
  std::lock_guard<std::mutex> lock_;
};

class SaneDevice {
 public:
  explicit SaneDevice(const std::string& name) : name_(name) {
    const SANE_Status status = sane_open(name.c_str(), &handle_);
    if (status != SANE_STATUS_GOOD) {
      throw EZinScanError("The scanner \"" + name +
                          "\" could not be opened: " + StatusText(status) +
                          ". Check that it is switched on and not in use by another program.");
    }
  }
  ~SaneDevice() {
    // Ends a scan that an error, a cancel or a reached page limit left open, before the handle
    // goes.
    sane_cancel(handle_);
    sane_close(handle_);
  }
  SaneDevice(const SaneDevice&) = delete;
  SaneDevice& operator=(const SaneDevice&) = delete;

  SANE_Handle Handle() const { return handle_; }
  const std::string& Name() const { return name_; }

  // Sets an option by the type the device declares for it. An option the
  // device lacks or cannot change now is an error only when `required`.
  void SetOption(const std::string& option, const std::string& value, bool required) {
    // Option 0 holds the number of options, itself included, so the settings are 1 to count - 1.
    // If it cannot be read, the loop finds nothing.
    SANE_Int count = 0;
    if (sane_control_option(handle_, 0, SANE_ACTION_GET_VALUE, &count, nullptr) !=
        SANE_STATUS_GOOD) {
      count = 0;
    }
    for (SANE_Int n = 1; n < count; ++n) {
      // Looked up afresh on every call, because setting one option can change the others.
      const SANE_Option_Descriptor* desc = sane_get_option_descriptor(handle_, n);
      if (desc == nullptr || desc->name == nullptr || option != desc->name) continue;
      if (!SANE_OPTION_IS_ACTIVE(desc->cap) || !SANE_OPTION_IS_SETTABLE(desc->cap)) {
        if (!required) return;
        throw EZinScanError("The setting \"" + option + "\" of the scanner \"" + name_ +
                            "\" cannot be changed in its present mode.");
      }
      Write(n, *desc, option, value);
      return;
    }
    if (required) {
      throw EZinScanError("The scanner \"" + name_ + "\" has no setting \"" + option + "\".");
    }
  }

 private:
  [[noreturn]] void Refuse(const std::string& option, const std::string& value,
                           const std::string& why) const {
    throw EZinScanError("The scanner \"" + name_ + "\" does not accept \"" + value +
                        "\" for its setting \"" + option + "\": " + why);
  }

  double Number(const std::string& option, const std::string& value) const {
    double number = 0;
    const char* end = value.data() + value.size();
    // `from_chars` ignores the locale and must use up the whole text: "300" passes, "300dpi" stops
    // at the "d" and is refused, and so are an empty text and "inf".
    const auto [stop, error] = std::from_chars(value.data(), end, number);
    if (error != std::errc() || stop != end || !std::isfinite(number)) {
      Refuse(option, value, "a number is expected.");
    }
    return number;
  }

  void Write(SANE_Int n, const SANE_Option_Descriptor& desc, const std::string& option,
             const std::string& value) {
    // Filled by SANE but not read here: a value the device rounds to its nearest step counts as
    // accepted.
    SANE_Int info = 0;
    SANE_Status status = SANE_STATUS_INVAL;
    switch (desc.type) {
      case SANE_TYPE_BOOL: {
        SANE_Bool flag = SANE_FALSE;
        if (value == "yes" || value == "true" || value == "1" || value == "on") {
          flag = SANE_TRUE;
        } else if (!(value == "no" || value == "false" || value == "0" || value == "off")) {
          Refuse(option, value, "yes or no is expected.");
        }
        status = sane_control_option(handle_, n, SANE_ACTION_SET_VALUE, &flag, &info);
        break;
      }
      case SANE_TYPE_INT:
      case SANE_TYPE_FIXED: {
        const double number = Number(option, value);
        // Whole-number options round, so "299.6" becomes 300. Fixed-point ones are scaled by
        // 65536, so "1.5" becomes 98304.
        const SANE_Word word = desc.type == SANE_TYPE_INT
                                   ? static_cast<SANE_Word>(std::lround(number))
                                   : SANE_FIX(number);
        // A vector option takes the value in every element.
        std::vector<SANE_Word> words(
            std::max<std::size_t>(1, static_cast<std::size_t>(desc.size) / sizeof(SANE_Word)),
            word);
        status = sane_control_option(handle_, n, SANE_ACTION_SET_VALUE, words.data(), &info);
        break;
      }
      case SANE_TYPE_STRING: {
        // `desc.size` includes the terminating zero: a size of 8 takes at most 7 characters.
        if (value.size() + 1 > static_cast<std::size_t>(desc.size)) {
          Refuse(option, value, "the text is too long.");
        }
        // The buffer has the full declared size, since the driver may write the value it chose
        // back into it.
        std::vector<char> text(static_cast<std::size_t>(desc.size), '\0');
        std::memcpy(text.data(), value.data(), value.size());
        status = sane_control_option(handle_, n, SANE_ACTION_SET_VALUE, text.data(), &info);
        break;
      }
      default:
        Refuse(option, value, "it takes no value.");
    }
    if (status == SANE_STATUS_GOOD) return;
    std::string why = StatusText(status) + ".";
    if (desc.constraint_type == SANE_CONSTRAINT_STRING_LIST) {
      why += " It accepts:";
      for (const SANE_String_Const* item = desc.constraint.string_list; *item != nullptr; ++item) {
        why += std::string(item == desc.constraint.string_list ? " " : ", ") + *item;
      }
      why += ".";
    }
    Refuse(option, value, why);
  }

  std::string name_;
  SANE_Handle handle_ = nullptr;
};

[[noreturn]] void ScanFailed(const SaneDevice& device, SANE_Status status) {
  std::string hint;
  switch (status) {
    case SANE_STATUS_JAMMED:
    case SANE_STATUS_COVER_OPEN:
      hint = " Clear the scanner and scan again.";
      break;
    case SANE_STATUS_DEVICE_BUSY:
      hint = " Wait until it is free and scan again.";
      break;
    case SANE_STATUS_NO_DOCS:
      hint = " Put the pages in the scanner and scan again.";
      break;
    default:
      break;
  }
  throw EZinScanError("Scanning with \"" + device.Name() + "\" failed: " + StatusText(status) +
                      "." + hint);
}

// One frame's parameters and its bytes, as the device sent them.
struct Frame {
  SANE_Parameters Params{};
  std::vector<unsigned char> Bytes;
  int Lines() const {
    if (Params.bytes_per_line <= 0) return 0;
    // Counts complete lines: 1000 bytes at 300 per line give 3, and the unfinished rest is
    // dropped.
    const int sent =
        static_cast<int>(Bytes.size() / static_cast<std::size_t>(Params.bytes_per_line));
    // A negative line count means that the device did not know the height beforehand, so the
    // received bytes decide. Otherwise the smaller figure wins, which keeps readers inside both
    // the buffer and the announced height.
    return Params.lines < 0 ? sent : std::min(sent, Params.lines);
  }
};

std::uint16_t Sample16(const unsigned char* row, int index) {
  std::uint16_t sample = 0;
  // Copied rather than cast, because a row need not be aligned for 16-bit access.
  std::memcpy(&sample, row + 2 * index, sizeof sample);  // SANE sends host byte order
  return sample;
}

QImage ImageFromGrayOrColor(const Frame& frame) {
  const SANE_Parameters& p = frame.Params;
  const int width = p.pixels_per_line;
  const int height = frame.Lines();
  const bool color = p.format == SANE_FRAME_RGB;
  QImage image;
  if (p.depth == 1 && !color) {
    image = QImage(width, height, QImage::Format_Mono);
    // Line art: a set bit is black.
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  } else if (p.depth == 8) {
    image = QImage(width, height, color ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
  } else if (p.depth == 16) {
    image = QImage(width, height, color ? QImage::Format_RGB888 : QImage::Format_Grayscale16);
  } else {
    throw EZinScanError("The scanner sent pictures of " + std::to_string(p.depth) +
                        " bits per sample, which cannot be read. Choose another scan mode.");
  }
  const int channels = color ? 3 : 1;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = frame.Bytes.data() + static_cast<std::size_t>(y) * p.bytes_per_line;
    uchar* line = image.scanLine(y);
    if (p.depth == 16 && color) {
      for (int i = 0; i < width * channels; ++i)
        line[i] = static_cast<uchar>(Sample16(row, i) >> 8);
    } else {
      // Row lengths can differ, as `QImage` pads to 4 bytes: 10 RGB pixels can be 30 bytes sent
      // and take 32 in the image. The smaller length stays inside both.
      const auto length = std::min<qsizetype>(p.bytes_per_line, image.bytesPerLine());
      std::memcpy(line, row, static_cast<std::size_t>(length));
    }
  }
  return image;
}

// A three-pass device sends red, green and blue as separate frames.
void AddChannel(QImage& image, const Frame& frame) {
  const SANE_Parameters& p = frame.Params;
  if (p.depth != 8 && p.depth != 16) {
    throw EZinScanError("The scanner sent colour passes of " + std::to_string(p.depth) +
                        " bits per sample, which cannot be read. Choose another scan mode.");
  }
  // The first pass creates the picture and the later ones fill in their channel, so `image` must
  // be the same object for all passes of a page.
  if (image.isNull()) {
    image = QImage(p.pixels_per_line, frame.Lines(), QImage::Format_RGB888);
    image.fill(Qt::black);
  }
  const int channel = p.format == SANE_FRAME_RED ? 0 : p.format == SANE_FRAME_GREEN ? 1 : 2;
  // A pass of another size is clipped to the first; samples it lacks stay 0 from the fill.
  const int height = std::min(image.height(), frame.Lines());
  const int width = std::min(image.width(), p.pixels_per_line);
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = frame.Bytes.data() + static_cast<std::size_t>(y) * p.bytes_per_line;
    uchar* line = image.scanLine(y);
    for (int x = 0; x < width; ++x) {
      line[3 * x + channel] = p.depth == 8 ? row[x] : static_cast<uchar>(Sample16(row, x) >> 8);
    }
  }
}

enum class ReadResult { kDone, kCancelled };

// Collects one started frame until the end-of-frame status, reporting progress as the percentage
// changes. `kCancelled` covers both the caller's flag and a cancel told by the device; other
// failures throw.
ReadResult ReadFrame(const SaneDevice& device, Frame& frame, int page,
                     const std::atomic<bool>& cancel, const TZinScanProgress& progress) {
  const SANE_Status status = sane_get_parameters(device.Handle(), &frame.Params);
  if (status != SANE_STATUS_GOOD) ScanFailed(device, status);
  const long long expected = frame.Params.lines > 0 ? static_cast<long long>(frame.Params.lines) *
                                                          frame.Params.bytes_per_line
                                                    : -1;
  if (expected > 0) frame.Bytes.reserve(static_cast<std::size_t>(expected));
  std::vector<SANE_Byte> buffer(64 * 1024);
  // Differs from -1 and from 0, so the first chunk is reported either way.
  int last_percent = -2;
  for (;;) {
    // Looked at between reads, so a cancel waits for the running `sane_read` to return.
    if (cancel.load()) {
      sane_cancel(device.Handle());
      return ReadResult::kCancelled;
    }
    SANE_Int length = 0;
    const SANE_Status read =
        sane_read(device.Handle(), buffer.data(), static_cast<SANE_Int>(buffer.size()), &length);
    if (read == SANE_STATUS_EOF) break;
    if (read == SANE_STATUS_CANCELLED) return ReadResult::kCancelled;
    if (read != SANE_STATUS_GOOD) ScanFailed(device, read);
    // A read may bring fewer bytes than asked for, even none, so `length` decides.
    frame.Bytes.insert(frame.Bytes.end(), buffer.begin(), buffer.begin() + length);
    // With 1,000,000 bytes expected, a first full chunk of 65,536 gives 6. The cap covers devices
    // that send more than announced.
    const int percent = expected > 0
                            ? static_cast<int>(std::min<long long>(
                                  100, static_cast<long long>(frame.Bytes.size()) * 100 / expected))
                            : -1;
    if (progress && percent != last_percent) progress(page, percent);
    last_percent = percent;
  }
  if (frame.Lines() == 0) {
    throw EZinScanError("The scanner \"" + device.Name() + "\" sent no picture. Scan again.");
  }
  return ReadResult::kDone;
}

// Takes the caller's session, because `SaneListDevices` would open another and block on the lock.
std::string FirstDeviceName(const SaneSession& session) {
  const std::vector<TZinSaneDevice> devices = session.Devices();
  if (devices.empty()) {
    throw EZinScanError(
        "No scanner was found. Check that the scanner is connected and switched on and that its "
        "driver is installed.");
  }
  return devices.front().Name;
}

}  // namespace

std::string TZinSaneDevice::ProductName() const {
  std::string product = Vendor;
  if (!Model.empty()) product += (product.empty() ? "" : " ") + Model;
  // The device name in brackets tells two scanners of one model apart; without vendor and model it
  // stands alone.
  return product.empty() ? Name : product + " (" + Name + ")";
}

std::vector<TZinSaneDevice> SaneListDevices() {
  SaneSession session;
  return session.Devices();
}

// The order is that of `SaneListDevices`, so a position here suits the `source_index` of
// `ScanWithSane` as long as the devices stay the same.
std::vector<std::string> SaneScannerNames() {
  std::vector<std::string> names;
  for (const TZinSaneDevice& device : SaneListDevices()) names.push_back(device.ProductName());
  return names;
}

std::vector<QImage> SaneScan(const TZinSaneScanRequest& request, const std::atomic<bool>& cancel,
                             const TZinScanProgress& progress) {
  // Declared before the device so that the device is closed first and the lock is released last.
  SaneSession session;
  const std::string name =
      request.DeviceName.empty() ? FirstDeviceName(session) : request.DeviceName;
  SaneDevice device(name);
  // The source first: it can change which resolutions and modes exist.
  if (!request.Source.empty()) device.SetOption("source", request.Source, false);
  if (!request.Mode.empty()) device.SetOption("mode", request.Mode, false);
  if (!request.Resolution.empty()) device.SetOption("resolution", request.Resolution, false);
  // Options named one by one are required, unlike the three above, and come last, so they can
  // override them.
  for (const auto& [option, value] : request.Options) device.SetOption(option, value, true);

  std::vector<QImage> pages;
  // A limit of 0 or less scans until the feeder is empty; a device that does not report that needs
  // a positive limit.
  while (request.MaxPages <= 0 || static_cast<int>(pages.size()) < request.MaxPages) {
    const int page = static_cast<int>(pages.size()) + 1;
    // A cancel also discards the pages already read.
    if (cancel.load()) return {};
    const SANE_Status start = sane_start(device.Handle());
    // An empty feeder ends a scan of every page; before the first it is a fault.
    if (start == SANE_STATUS_NO_DOCS && !pages.empty()) break;
    if (start == SANE_STATUS_CANCELLED) return {};
    if (start != SANE_STATUS_GOOD) ScanFailed(device, start);
    // Gathers the separate colour passes of one page; it stays null for grey and RGB frames.
    QImage passes;
    for (;;) {
      Frame frame;
      if (ReadFrame(device, frame, page, cancel, progress) == ReadResult::kCancelled) return {};
      const SANE_Frame format = frame.Params.format;
      if (format == SANE_FRAME_GRAY || format == SANE_FRAME_RGB) {
        pages.push_back(ImageFromGrayOrColor(frame));
      } else {
        AddChannel(passes, frame);
      }
      if (frame.Params.last_frame) break;
      const SANE_Status next = sane_start(device.Handle());
      if (next != SANE_STATUS_GOOD) ScanFailed(device, next);
    }
    if (!passes.isNull()) pages.push_back(passes);
  }
  return pages;
}

std::vector<QImage> ScanWithSane(QWidget* parent, const TZinSaneScanRequest& request) {
  QProgressDialog dialog(QObject::tr("Scanning..."), QObject::tr("Cancel"), 0, 100, parent);
  dialog.setObjectName("dlgScanProgress");
  dialog.setWindowTitle(QObject::tr("Scan"));
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setMinimumDuration(0);
  // Off, because reaching 100 on the first page would otherwise hide and reset the dialog while
  // others follow.
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setValue(0);

  std::atomic<bool> cancel = false;
  QObject::connect(&dialog, &QProgressDialog::canceled, [&cancel] { cancel = true; });
  QEventLoop loop;
  QPointer<QProgressDialog> guard(&dialog);
  std::vector<QImage> pages;
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      pages = SaneScan(request, cancel, [guard](int page, int percent) {
        // Widgets belong to the UI thread, so the update is queued there; its captures are copies,
        // as the worker has moved on by then.
        QMetaObject::invokeMethod(
            guard,
            [guard, page, percent] {
              if (guard.isNull()) return;
              guard->setLabelText(QObject::tr("Scanning page %1...").arg(page));
              if (percent < 0) {
                guard->setRange(0, 0);
              } else {
                guard->setRange(0, 100);
                guard->setValue(percent);
              }
            },
            Qt::QueuedConnection);
      });
    } catch (...) {
      // An exception leaving a thread ends the program, so it is kept and thrown again on the
      // calling thread.
      failure = std::current_exception();
    }
    // Queued, so that a worker that finishes before `loop.exec()` starts still ends the loop.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  // `pages` and `failure` may be read without a lock after this.
  worker.join();
  dialog.hide();
  if (failure) std::rethrow_exception(failure);
  if (cancel.load()) return {};
  return pages;
}

std::vector<QImage> ScanWithSane(QWidget* parent, int source_index) {
  TZinSaneScanRequest request;
  // A negative or outdated index leaves the name empty, and `SaneScan` then takes the first
  // scanner listed.
  if (source_index >= 0) {
    const std::vector<TZinSaneDevice> devices = SaneListDevices();
    if (static_cast<std::size_t>(source_index) < devices.size()) {
      request.DeviceName = devices[static_cast<std::size_t>(source_index)].Name;
    }
  }
  return ScanWithSane(parent, request);
}

std::vector<QImage> ScanWithSane(QWidget* parent) { return ScanWithSane(parent, -1); }

}  // namespace zin

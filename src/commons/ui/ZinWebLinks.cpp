/*
 * Turns an address text into a checked QUrl and hands it to a replaceable opener, or to the
 * desktop when none is installed. OpenWebLink goes through SafeWebLink, so an installed opener
 * sees accepted addresses only.
 */
#include "commons/ui/ZinWebLinks.h"

#include <QDesktopServices>

#include "rtl/SysUtils.h"

namespace zin {
namespace {

TWebLinkOpener& Opener() {
  static TWebLinkOpener opener;
  return opener;
}

}  // namespace

QUrl SafeWebLink(const std::string& address) {
  const QString text = QString::fromStdString(rtl::Trim(address));
  if (text.isEmpty()) return {};
  // "www.example.com:8080" would otherwise read as the scheme "www.example.com".
  const bool has_scheme = text.contains("://") || text.startsWith("mailto:", Qt::CaseInsensitive);
  const QUrl url(has_scheme ? text : "http://" + text, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != "http" && scheme != "https" && scheme != "mailto")) return {};
  if (scheme != "mailto" && url.host().isEmpty()) return {};
  return url;
}

bool OpenWebLink(const std::string& address) {
  const QUrl url = SafeWebLink(address);
  if (!url.isValid()) return false;
  return Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
}

TWebLinkOpener SetWebLinkOpener(TWebLinkOpener opener) {
  TWebLinkOpener old = std::move(Opener());
  // A moved-from std::function has an unspecified state, so the slot is assigned right after the
  // move.
  Opener() = std::move(opener);
  return old;
}

}  // namespace zin

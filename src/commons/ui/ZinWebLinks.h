// Opening a web link that comes from stored or fetched data through the
// desktop's browser or mail program. Only http, https and mailto addresses
// are opened: anything else (file, a program's own scheme) could start a
// program or open a local file on a click. An address without a scheme is
// taken as http. The opener can be replaced (tests record the addresses).
// UI thread only.
#pragma once

#include <QUrl>
#include <functional>
#include <string>

namespace zin {

// The address as it would be opened, or an invalid QUrl when it is blank or
// its scheme is not http, https or mailto.
QUrl SafeWebLink(const std::string& address);
// Hands the address to the opener when SafeWebLink accepts it; false when it
// was refused or the opener failed.
bool OpenWebLink(const std::string& address);

using TWebLinkOpener = std::function<bool(const QUrl& url)>;
// Replaces how accepted links are opened (QDesktopServices by default);
// returns the opener that was installed (empty for the default).
// Installed only by tests, around the test that follows a link.
TWebLinkOpener SetWebLinkOpener(TWebLinkOpener opener);

}  // namespace zin

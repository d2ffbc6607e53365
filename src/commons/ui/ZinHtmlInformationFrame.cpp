/*
 * Shows a help page in a text browser within a form. Once the event loop runs, the frame looks up
 * the nearest help keyword, builds a page address from it and requests that page; the reply is
 * shown as HTML, as plain text or as an error message. FAddress keeps the requested address and
 * later serves as the base for links the person clicks.
 */
#include "commons/ui/ZinHtmlInformationFrame.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTextBrowser>
#include <QTimer>

#include "commons/ui/ZinWebLinks.h"
#include "commons/utils/ZinOptions.h"
#include "ui_ZinHtmlInformationFrame.h"

namespace zin {
namespace {

constexpr int kTransferTimeoutMs = 15000;

bool LooksLikeHtml(QNetworkReply* reply) {
  const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString();
  // The content type decides when the server sent one; the ending of the path counts only without
  // it.
  if (!type.isEmpty()) return type.contains("html", Qt::CaseInsensitive);
  const QString path = reply->url().path();
  return path.endsWith(".htm", Qt::CaseInsensitive) || path.endsWith(".html", Qt::CaseInsensitive);
}

}  // namespace

std::string HelpKeywordOf(const QWidget* widget) {
  // The search starts at the widget itself, so its own keyword wins over those of its parents.
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    const std::string keyword = w->property(kHelpKeywordProperty).toString().toStdString();
    if (!keyword.empty()) return keyword;
  }
  return {};
}

std::string HelpHeaderAddress(const std::string& keyword) {
  if (keyword.empty()) return {};
  std::string base = AppIniOpen() ? AppIni().ReadString("help", "server_url", kDefaultHelpServerUrl)
                                  : std::string(kDefaultHelpServerUrl);
  // Exactly one slash joins the parts, whether or not the base ends with one or the keyword starts
  // with one. The keyword "/orders.htm" gives the page "ordersHeader.htm", and "orders.html" gives
  // "ordersHeader.html"; one without ".htm" is used as it is.
  if (base.empty() || base.back() != '/') base += '/';
  std::string page = keyword.front() == '/' ? keyword.substr(1) : keyword;
  if (const auto htm = page.find(".htm"); htm != std::string::npos)
    page.replace(htm, 4, "Header.htm");
  return base + page;
}

TZinHtmlInformationFrame::TZinHtmlInformationFrame(QWidget* parent)
    : QFrame(parent), FUi(std::make_unique<Ui::ZinHtmlInformationFrame>()) {
  FUi->setupUi(this);
  connect(FUi->wbHint, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& link) { LinkClicked(link); });
  // The form that makes the frame sets its properties and parent after the
  // constructor; the keyword is looked for once they are in place.
  QTimer::singleShot(0, this, [this] { AfterConstruction(); });
}

TZinHtmlInformationFrame::~TZinHtmlInformationFrame() = default;

void TZinHtmlInformationFrame::AfterConstruction() {
  const std::string address = HelpHeaderAddress(HelpKeywordOf(this));
  // Without a keyword nothing is requested, and DocumentComplete is not emitted from here.
  if (address.empty()) return;
  FAddress = QUrl(QString::fromStdString(address));
  if (FNetwork == nullptr) {
    FNetwork = new QNetworkAccessManager(this);
    // Connected only when the manager is made; a second connection would handle each reply twice.
    connect(FNetwork, &QNetworkAccessManager::finished, this,
            [this](QNetworkReply* reply) { ReplyFinished(reply); });
  }
  QNetworkRequest request(FAddress);
  // A transfer that stalls this long is aborted and reaches ReplyFinished as an error.
  request.setTransferTimeout(kTransferTimeoutMs);
  FNetwork->get(request);
}

void TZinHtmlInformationFrame::ReplyFinished(QNetworkReply* reply) {
  // The reply is still sending its signal, so it must not be deleted at once; it stays readable
  // until control returns to the event loop.
  reply->deleteLater();
  QTextBrowser* browser = FUi->wbHint;
  const bool is_html = reply->error() == QNetworkReply::NoError && LooksLikeHtml(reply);
  if (reply->error() != QNetworkReply::NoError) {
    browser->setPlainText(FAddress.toString() + " could not be loaded: " + reply->errorString());
  } else if (is_html) {
    // Set before the HTML is read, so that relative addresses in the page, such as images, resolve
    // against the address that answered.
    browser->document()->setBaseUrl(reply->url());
    browser->setHtml(QString::fromUtf8(reply->readAll()));
  } else {
    browser->setPlainText(QString::fromUtf8(reply->readAll()));
  }
  // Runs after a failed load as well, with is_html false, so listeners of DocumentComplete hear of
  // each finished reply.
  wbHintDocumentComplete(is_html);
  emit DocumentComplete();
}

void TZinHtmlInformationFrame::wbHintDocumentComplete(bool is_html) {
  FUi->wbHint->setHorizontalScrollBarPolicy(is_html ? Qt::ScrollBarAlwaysOff
                                                    : Qt::ScrollBarAsNeeded);
}

void TZinHtmlInformationFrame::LinkClicked(const QUrl& link) {
  // A relative link is completed from the page's address; an absolute one passes unchanged.
  const QUrl target = FAddress.resolved(link);
  OpenWebLink(target.toString().toStdString());
}

}  // namespace zin

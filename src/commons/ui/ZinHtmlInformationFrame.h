// A frame that shows the header part of the help page belonging to the form
// it sits on, fetched from the help server.
//
// The help keyword is the dynamic property "helpKeyword" (kHelpKeywordProperty)
// of the frame, else of the nearest parent widget that has one. The address
// is the application INI value [help] server_url (with a trailing "/"; by
// default the maker's help server) followed by the keyword without one
// leading "/", its first ".htm" replaced by "Header.htm". The page is fetched
// once, when the event queue first turns after construction (so that the
// frame's own properties and parent are set), without blocking the UI
// thread. The page is shown as rich text without a horizontal scroll bar;
// scripts and plug-ins do not run. A click on a link in it opens the link in
// the desktop's browser (http, https and mailto only). UI thread only.
#pragma once

#include <QFrame>
#include <QUrl>
#include <memory>
#include <string>

namespace Ui {
class ZinHtmlInformationFrame;
}  // namespace Ui

class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

namespace zin {

inline constexpr const char* kHelpKeywordProperty = "helpKeyword";
inline constexpr const char* kDefaultHelpServerUrl = "https://www.kestal.com/help/";

// The help keyword of the widget or its nearest parent that has one; empty
// when none has.
std::string HelpKeywordOf(const QWidget* widget);
// The address of the help header page for the keyword; empty for an empty keyword.
std::string HelpHeaderAddress(const std::string& keyword);

class TZinHtmlInformationFrame : public QFrame {
  Q_OBJECT

 public:
  explicit TZinHtmlInformationFrame(QWidget* parent = nullptr);
  ~TZinHtmlInformationFrame() override;

  // Starts fetching the help header page; nothing without a keyword.
  void AfterConstruction();
  // The address asked for, empty when nothing was.
  const QUrl& Address() const { return FAddress; }
  // The fetched document is in place: no horizontal scroll bar on a page.
  void wbHintDocumentComplete(bool is_html);

 signals:
  // The page (or the text saying why it could not be had) is shown.
  void DocumentComplete();

 private:
  void ReplyFinished(QNetworkReply* reply);
  void LinkClicked(const QUrl& link);

  std::unique_ptr<Ui::ZinHtmlInformationFrame> FUi;
  QNetworkAccessManager* FNetwork = nullptr;
  QUrl FAddress;
};

}  // namespace zin

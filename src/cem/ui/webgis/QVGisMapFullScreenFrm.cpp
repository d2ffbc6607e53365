#include "cem/ui/webgis/QVGisMapFullScreenFrm.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineHttpRequest>
#include <QWebEngineView>

#include "cem/ui/QVGisMapRequest.h"

namespace cem {

QWebEngineHttpRequest GisPostRequest(const QString& url, const QByteArray& post_data) {
  QWebEngineHttpRequest request(QUrl(url), QWebEngineHttpRequest::Post);
  request.setHeader("Content-Type", kGisContentTypeHeader);
  request.setPostData(post_data);
  return request;
}

TQVGisMapFullScreenForm::TQVGisMapFullScreenForm(QWidget* parent) : QDialog(parent) {
  setObjectName("QVGisMapFullScreenForm");
  setWindowTitle("Full Screen View");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  webGIS = new QWebEngineView(this);
  webGIS->setObjectName("webGIS");
  layout->addWidget(webGIS, 1);
  FMemo = new QPlainTextEdit(QString::fromUtf8(kGisNotConfiguredText), this);
  FMemo->setObjectName("FMemo");
  FMemo->setReadOnly(true);
  QPalette memo_palette = FMemo->palette();
  memo_palette.setColor(QPalette::Base, memo_palette.color(QPalette::Button));
  FMemo->setPalette(memo_palette);
  FMemo->hide();
  layout->addWidget(FMemo, 1);
  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  auto* buttons = new QHBoxLayout(Panel1);
  buttons->addStretch();
  btnClose = new QPushButton("Close", Panel1);
  btnClose->setObjectName("btnClose");
  btnClose->setDefault(true);
  buttons->addWidget(btnClose);
  layout->addWidget(Panel1);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TQVGisMapFullScreenForm::SetGISMapParameters(const QString& url, const QByteArray& post_data) {
  const bool configured = !url.trimmed().isEmpty();
  if (configured) {
    if (post_data.isEmpty()) {
      webGIS->load(QUrl(url));
    } else {
      webGIS->load(GisPostRequest(url, post_data));
    }
  }
  webGIS->setVisible(configured);
  FMemo->setVisible(!configured);
}

void TQVGisMapFullScreenForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) setWindowState(windowState() | Qt::WindowMaximized);
}

}  // namespace cem

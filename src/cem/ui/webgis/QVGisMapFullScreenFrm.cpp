/*
 * Shows a GIS page in a browser view, or a hint memo in its place: SetGISMapParameters makes
 * exactly one of the two visible, and showEvent maximises the window.
 */
#include "cem/ui/webgis/QVGisMapFullScreenFrm.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>
#include <QWebEngineHttpRequest>
#include <QWebEngineView>

#include "cem/ui/maps/QVGisMapRequest.h"
#include "ui_QVGisMapFullScreenFrm.h"

namespace cem {

QWebEngineHttpRequest GisPostRequest(const QString& url, const QByteArray& post_data) {
  QWebEngineHttpRequest request(QUrl(url), QWebEngineHttpRequest::Post);
  request.setHeader("Content-Type", kGisContentTypeHeader);
  request.setPostData(post_data);
  return request;
}

TQVGisMapFullScreenForm::TQVGisMapFullScreenForm(QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::QVGisMapFullScreenForm>()) {
  FUi->setupUi(this);
  // With the button colour as its base, the memo blends into the dialog instead of looking like an
  // input field.
  QPalette memo_palette = FUi->FMemo->palette();
  memo_palette.setColor(QPalette::Base, memo_palette.color(QPalette::Button));
  FUi->FMemo->setPalette(memo_palette);
  FUi->FMemo->hide();
  connect(FUi->btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// forward-declares it.
TQVGisMapFullScreenForm::~TQVGisMapFullScreenForm() = default;

void TQVGisMapFullScreenForm::SetGISMapParameters(const QString& url, const QByteArray& post_data) {
  const bool configured = !url.trimmed().isEmpty();
  if (configured) {
    if (post_data.isEmpty()) {
      FUi->webGIS->load(QUrl(url));
    } else {
      FUi->webGIS->load(GisPostRequest(url, post_data));
    }
  }
  FUi->webGIS->setVisible(configured);
  FUi->FMemo->setVisible(!configured);
}

void TQVGisMapFullScreenForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous events come from the window system, such as a restore after minimising; skipping
  // them keeps the state the user chose.
  if (!event->spontaneous()) setWindowState(windowState() | Qt::WindowMaximized);
}

}  // namespace cem

// The web GIS request of the map frame shown maximised in a dialog.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <memory>

class QWebEngineHttpRequest;

namespace Ui {
class QVGisMapFullScreenForm;
}

namespace cem {

class TQVGisMapFullScreenForm : public QDialog {
  Q_OBJECT
 public:
  explicit TQVGisMapFullScreenForm(QWidget* parent = nullptr);
  ~TQVGisMapFullScreenForm() override;

  // Posts `post_data` to `url` (a plain load when there is no data); with no
  // address the set-up hint shows and nothing is loaded.
  void SetGISMapParameters(const QString& url, const QByteArray& post_data);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<Ui::QVGisMapFullScreenForm> FUi;
};

// Builds the form post of a web GIS request for the browser.
QWebEngineHttpRequest GisPostRequest(const QString& url, const QByteArray& post_data);

}  // namespace cem

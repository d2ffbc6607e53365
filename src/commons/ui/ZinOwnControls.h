// The framework's own check box, radio button, panel and bevel.
//
// The check box and radio button have a read-only state in which they ignore
// the keyboard and the mouse, cannot take the focus and paint a flat look in
// their own colours, so that a bound, read-only field still shows its value
// clearly. Both publish `readOnly` and `color`, so the enabler makes them
// read-only instead of disabling them.
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QRadioButton>

namespace zin {

// The read-only look's colours, shared by the check box and the radio button.
// (ReadOnlyBackgroundColor, ReadOnlyButtonColor, ReadOnlyButtonCheckedColor,
// ReadOnlyButtonBorderColor, TextDisabledColor.)
struct ReadOnlyColors {
  QColor background;
  QColor button;
  QColor button_checked;
  QColor button_border;
  QColor text_disabled;
  static ReadOnlyColors Defaults();
};

// The read-only switch of a control: while on, the control swallows keyboard
// and mouse input and takes no focus; switching it off brings back the focus
// policy the control had.
class ReadOnlySwitch {
 public:
  bool On() const { return on_; }
  // Switches the control; false when the state was already `value`.
  bool Set(QWidget* control, bool value);
  // True for input the control must swallow now.
  bool Swallows(const QEvent* e) const;

 private:
  bool on_ = false;
  Qt::FocusPolicy editable_focus_ = Qt::StrongFocus;
};

class TTestZinCheckBoxv3 : public QCheckBox {
  Q_OBJECT
  Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
  Q_PROPERTY(QColor color READ Color WRITE SetColor)
  Q_PROPERTY(double zoomFactor READ ZoomFactor WRITE SetZoomFactor)

 public:
  explicit TTestZinCheckBoxv3(QWidget* parent = nullptr);
  TTestZinCheckBoxv3(const QString& text, QWidget* parent) : TTestZinCheckBoxv3(parent) {
    setText(text);
  }

  bool ReadOnly() const { return FReadOnly.On(); }
  void SetReadOnly(bool value);
  QColor Color() const { return FColor; }
  void SetColor(const QColor& value);
  double ZoomFactor() const { return FZoomFactor; }
  void SetZoomFactor(double value);
  ReadOnlyColors& ReadOnlyLook() { return FColors; }
  // The box of the read-only look: y from 2 to 15 (scaled by the zoom factor).
  QRect ReadOnlyBoxRect() const;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  ReadOnlySwitch FReadOnly;
  QColor FColor;
  double FZoomFactor = 1.0;
  ReadOnlyColors FColors = ReadOnlyColors::Defaults();
};

class TTestZinRadioButtonv3 : public QRadioButton {
  Q_OBJECT
  Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
  Q_PROPERTY(QColor color READ Color WRITE SetColor)

 public:
  explicit TTestZinRadioButtonv3(QWidget* parent = nullptr);

  bool ReadOnly() const { return FReadOnly.On(); }
  void SetReadOnly(bool value);
  QColor Color() const { return FColor; }
  void SetColor(const QColor& value);
  ReadOnlyColors& ReadOnlyLook() { return FColors; }

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  ReadOnlySwitch FReadOnly;
  QColor FColor;
  ReadOnlyColors FColors = ReadOnlyColors::Defaults();
};

// A borderless panel filled by a rectangle with its own brush and black pen.
class TZinPanel : public QFrame {
  Q_OBJECT

 public:
  explicit TZinPanel(QWidget* parent = nullptr);
  const QBrush& ShapeBrush() const { return FBrush; }
  void SetShapeBrush(const QBrush& brush);
  bool ShapeVisible() const { return FShapeVisible; }
  void SetShapeVisible(bool value);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QBrush FBrush{Qt::lightGray};
  bool FShapeVisible = true;
};

// The bevel: a frame line or box, flat (one plain line) or etched.
class TZinBevel : public QFrame {
  Q_OBJECT

 public:
  explicit TZinBevel(QWidget* parent = nullptr);
  bool Flat() const { return FFlat; }
  void SetFlat(bool value);
  bool Mono() const { return FMono; }
  void SetMono(bool value);

 private:
  void ApplyLook();
  bool FFlat = true;
  bool FMono = false;
};

// True when events of this type are input the read-only controls swallow.
bool IsUserInputEvent(const QEvent* e);

}  // namespace zin

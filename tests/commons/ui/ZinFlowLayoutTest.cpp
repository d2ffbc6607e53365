/*
 * Checks that WrapRow makes a row built with a box layout flow onto further lines when the window
 * is narrow. Window builds the row and converts it, ShowAt gives it a width and lets the layout
 * settle, and the tests then compare positions and sizes of the buttons.
 */
#include "commons/ui/ZinFlowLayout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

namespace zin {
namespace {

// A window with a tool row made by a box layout, as a form file makes it,
// above a stretching area.
struct Window {
  QWidget window;
  QWidget* row = new QWidget(&window);
  std::vector<QToolButton*> buttons;

  explicit Window(int count) {
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(2, 2, 2, 0);
    box->setSpacing(1);
    for (int i = 0; i < count; ++i) {
      auto* button = new QToolButton(row);
      button->setText(QString("Caption %1").arg(i));
      box->addWidget(button);
      buttons.push_back(button);
    }
    box->addStretch();
    auto* column = new QVBoxLayout(&window);
    column->addWidget(row);
    // The stretching area takes the spare height, so the row's height reflects its own lines.
    column->addWidget(new QWidget(&window), 1);
    // Comes last, when the box layout already holds its buttons, margins and spacing, which the
    // wrapped row must keep.
    WrapRow(*row);
  }

  void ShowAt(int width) {
    window.resize(width, 400);
    window.show();
    // Layout changes are handled through posted events, so geometry is read after these have run.
    QApplication::processEvents();
  }
};

TEST(ZinFlowLayoutTest, ANarrowRowWrapsItsControlsAtTheirOwnWidth) {
  Window w(12);
  const int one_line = w.buttons.front()->sizeHint().height();
  w.ShowAt(260);
  for (QToolButton* button : w.buttons) {
    EXPECT_EQ(button->width(), button->sizeHint().width()) << button->text().toStdString();
    EXPECT_LE(button->geometry().right(), w.row->width()) << button->text().toStdString();
  }
  EXPECT_GT(w.row->height(), 2 * one_line);
  EXPECT_GT(w.buttons.back()->y(), w.buttons.front()->y());
  // The row keeps its order, margins and spacing.
  EXPECT_EQ(w.buttons[0]->pos(), QPoint(2, 2));
  // QRect::right() is x + width - 1, so adding 2 means one pixel to get past the edge and one of
  // spacing.
  EXPECT_EQ(w.buttons[1]->x(), w.buttons[0]->geometry().right() + 2);
}

TEST(ZinFlowLayoutTest, AWideRowIsOneLineAndHiddenControlsTakeNoPlace) {
  Window w(4);
  w.buttons[1]->setVisible(false);
  w.ShowAt(1200);
  EXPECT_EQ(w.buttons[3]->y(), w.buttons[0]->y());
  EXPECT_EQ(w.buttons[2]->x(), w.buttons[0]->geometry().right() + 2);
  // One button's height plus the top margin of 2; the bottom margin is 0.
  EXPECT_EQ(w.row->height(), w.buttons[0]->height() + 2);
  w.buttons[1]->setVisible(true);
  QApplication::processEvents();
  EXPECT_EQ(w.buttons[2]->x(), w.buttons[1]->geometry().right() + 2);
}

}  // namespace
}  // namespace zin

// The yardstick for the start-up measurement: a bare Qt Widgets window of
// the main window's size, colour and place, with nothing in it.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare"));
  window.setFixedSize(387, 378);
  window.move(57, 125);
  QPalette pal = window.palette();
  pal.setColor(QPalette::Window, QColor(0, 128, 128));
  window.setPalette(pal);
  window.setAutoFillBackground(true);
  window.show();
  return QApplication::exec();
}

#include "ui/DisplayCheck.h"

#include <QByteArray>
#include <QList>
#include <QMessageLogContext>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace {

struct Held {
  QtMsgType type;
  QString text;
};

QtMessageHandler previous = nullptr;
QList<Held>* held = nullptr;

void HoldBack(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    held->append({type, text});
    return;
  }
  // The only fatal message while the application object is built is the
  // one of a platform that could not start: no display to connect to.
  const QByteArray display = qgetenv("DISPLAY");
  std::fprintf(stderr,
               "ranvel: 画面に接続できません（DISPLAY=%s）。画面のある環境で起動してください。\n",
               display.isEmpty() ? "なし" : display.constData());
  std::fflush(stderr);
  (void)context;
  std::_Exit(1);
}

}  // namespace

DisplayCheck::DisplayCheck() {
  held = new QList<Held>;
  previous = qInstallMessageHandler(HoldBack);
}

DisplayCheck::~DisplayCheck() {
  qInstallMessageHandler(previous);
  for (const Held& message : *held) {
    const QMessageLogContext context;
    if (previous)
      previous(message.type, context, message.text);
    else
      std::fprintf(stderr, "%s\n", qPrintable(message.text));
  }
  delete held;
  held = nullptr;
}

// A private X server (Xvfb on a free display) for tests that run the real
// program and drive it from outside with xdotool.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>

class XSession {
 public:
  XSession() = default;
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;
  ~XSession() {
    if (xvfb_.state() != QProcess::NotRunning) {
      xvfb_.terminate();
      if (!xvfb_.waitForFinished(5000)) xvfb_.kill();
      xvfb_.waitForFinished(2000);
    }
  }

  // Starts Xvfb on the first free display; false when it can't.
  bool Start() {
    xvfb_.setProgram(QStringLiteral("Xvfb"));
    xvfb_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                        QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
    xvfb_.start();
    if (!xvfb_.waitForStarted(5000)) return false;
    QByteArray line;
    for (int i = 0; i < 100 && !line.contains('\n'); ++i) {
      xvfb_.waitForReadyRead(100);
      line += xvfb_.readAllStandardOutput();
    }
    bool ok = false;
    const int number = line.trimmed().toInt(&ok);
    if (!ok) return false;
    display_ = QStringLiteral(":%1").arg(number);
    return true;
  }

  QString display() const { return display_; }

  // An environment for a program shown on this server.
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
  }

  // Runs xdotool with args on this server; its standard output.
  QString XDoTool(const QStringList& args) const {
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  }

  // The ids of the visible windows whose title is exactly title, waiting up
  // to timeoutMs for at least one.
  QStringList WaitForWindows(const QString& title, int timeoutMs) const {
    QStringList ids;
    for (int waited = 0; waited <= timeoutMs; waited += 100) {
      ids = XDoTool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), QStringLiteral("^%1$").arg(title)})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
      if (!ids.isEmpty()) break;
      QTest::qWait(100);
    }
    return ids;
  }

  // Width x height of a window, e.g. "387x378".
  QString WindowSize(const QString& id) const {
    const QString out = XDoTool({QStringLiteral("getwindowgeometry"), id});
    const int at = out.indexOf(QStringLiteral("Geometry: "));
    return at < 0 ? QString() : out.mid(at + 10).section(QLatin1Char('\n'), 0, 0).trimmed();
  }

 private:
  QProcess xvfb_;
  QString display_;
};

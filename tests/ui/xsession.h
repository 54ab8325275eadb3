// A private X server (Xvfb on a free display) for tests that run the real
// program and drive it from outside with xdotool.
#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStringList>
#include <QTest>

class XSession {
 public:
  XSession() = default;
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;
  ~XSession() {
    if (wm_.state() != QProcess::NotRunning) {
      wm_.terminate();
      if (!wm_.waitForFinished(5000)) wm_.kill();
      wm_.waitForFinished(2000);
    }
    if (xvfb_.state() != QProcess::NotRunning) {
      xvfb_.terminate();
      if (!xvfb_.waitForFinished(5000)) xvfb_.kill();
      xvfb_.waitForFinished(2000);
    }
  }

  // Starts Xvfb with a screen of the given size on the first free display;
  // false when it can't. Without
  // -noreset the server resets whenever its last client disconnects (an
  // xdotool call, say) and drops a connection arriving meanwhile: the
  // program under test would then fail to open the display now and then.
  bool Start(QSize screen = QSize(800, 600)) {
    xvfb_.setProgram(QStringLiteral("Xvfb"));
    xvfb_.setArguments(
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
         QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
         QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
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

  // Starts openbox on this server and waits until it manages windows, so
  // that windows get frames and captions as on a desktop.
  bool StartWindowManager() {
    wm_.setProcessEnvironment(Environment());
    wm_.start(QStringLiteral("openbox"), {});
    if (!wm_.waitForStarted(5000)) return false;
    for (int i = 0; i < 100; ++i) {
      if (Run(QStringLiteral("xprop"),
              {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
              .contains(QStringLiteral("window id")))
        return true;
      QTest::qWait(50);
    }
    return false;
  }

  // Runs program with args on this server; its standard output.
  QString Run(const QString& program, const QStringList& args) const {
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  }

  // The window's inside (without a frame) in screen coordinates.
  QRect ClientRect(const QString& id) const {
    const QString info = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    auto field = [&](const QString& name) {
      const int at = info.indexOf(name);
      return at < 0 ? 0
                    : info.mid(at + name.size()).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
    };
    return QRect(field(QStringLiteral("Absolute upper-left X:")),
                 field(QStringLiteral("Absolute upper-left Y:")), field(QStringLiteral("Width:")),
                 field(QStringLiteral("Height:")));
  }

  // The window with the frame its window manager drew around it.
  QRect FrameRect(const QString& id) const {
    const QStringList extents = Run(QStringLiteral("xprop"), {QStringLiteral("-id"), id,
                                                              QStringLiteral("_NET_FRAME_EXTENTS")})
                                    .section(QLatin1Char('='), 1)
                                    .split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QRect client = ClientRect(id);
    if (extents.size() != 4) return client;
    return client.adjusted(-extents[0].trimmed().toInt(), -extents[2].trimmed().toInt(),
                           extents[1].trimmed().toInt(), extents[3].trimmed().toInt());
  }

  // What the screen shows, 8 bits per channel.
  QImage Screenshot() const {
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(QStringLiteral("import"),
            {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-depth"),
             QStringLiteral("8"), QStringLiteral("png:-")});
    p.waitForFinished(20000);
    return QImage::fromData(p.readAllStandardOutput(), "PNG");
  }

  // Answers a message box as a user does: activates it, then presses
  // Return (its default button).
  void PressReturnIn(const QString& id) const {
    XDoTool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    XDoTool({QStringLiteral("key"), QStringLiteral("Return")});
  }

  // A click of the left button at a point of the screen. "mousemove --sync"
  // waits for the pointer to leave where it is, so it never returns (and
  // never clicks) when the pointer already stands at the point.
  void ClickAt(const QPoint& p) const {
    const QStringList at =
        XDoTool({QStringLiteral("getmouselocation"), QStringLiteral("--shell")}).split('\n');
    if (!at.contains(QStringLiteral("X=%1").arg(p.x())) ||
        !at.contains(QStringLiteral("Y=%1").arg(p.y())))
      XDoTool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()),
               QString::number(p.y())});
    XDoTool({QStringLiteral("click"), QStringLiteral("1")});
  }

  // An environment for a program shown on this server.
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
  }

  // Runs xdotool with args on this server; its standard output.
  QString XDoTool(const QStringList& args) const { return Run(QStringLiteral("xdotool"), args); }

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
  QProcess wm_;
  QString display_;
};

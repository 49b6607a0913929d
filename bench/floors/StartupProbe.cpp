// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "floors/StartupProbe.h"

#include "measure/MonotonicClock.h"
#include "measure/PaintWatcher.h"

#include "board/form/ControlDeclaration.h"
#include "board/form/Form1Declaration.h"
#include "board/form/Toolkit.h"
#include "play/Form1.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace {

constexpr int FirstFrameTimeoutMs = 30000;

// Shows the window and returns the monotonic time at which its first frame
// was painted, or -1 if none came.
qint64 showAndWaitForFirstFrame(QWidget &window, const std::function<void()> &show)
{
    PaintWatcher watcher;
    watcher.watch(&window, QEvent::Paint);
    show();
    // The wait ends once the event that painted the window has been handled in
    // full: the controls paint in the same frame, and the frame is flushed,
    // before that event returns.
    if (!watcher.waitFor(&window, QEvent::Paint, 0, FirstFrameTimeoutMs))
        return -1;
    return monotonicNs();
}

// One lettered push button and one counter-like label, in the fonts the board
// asks for, with the same stand-ins.
void addText(QWidget &window)
{
    auto *button = new QPushButton(QStringLiteral("W"), &window);
    QFont letter;
    letter.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    letter.setPixelSize(27);
    letter.setWeight(QFont::Bold);
    button->setFont(letter);
    button->setGeometry(104, 40, 89, 81);

    auto *label = new QLabel(QStringLiteral("0"), &window);
    QFont counter;
    counter.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")});
    counter.setPixelSize(19);
    label->setFont(counter);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(104, 320, 89, 33);
}

int report(qint64 since, qint64 firstFrame)
{
    if (firstFrame < 0) {
        std::fputs("probe: the window painted no frame\n", stderr);
        return 1;
    }
    std::printf("probe startup_ns=%lld vmhwm_kib=%lld\n",
                static_cast<long long>(firstFrame - since),
                static_cast<long long>(StartupProbe::peakResidentKib()));
    std::fflush(stdout);
    return 0;
}

} // namespace

int StartupProbe::runChild(int &argc, char **argv, const QString &kind, qint64 since)
{
    if (kind == QLatin1String("game")) {
        Toolkit toolkit(argc, argv);
        Form1 form(toolkit);
        // As Toolkit::run starts the program: Load, then open.
        form.load();
        return report(since, showAndWaitForFirstFrame(form, [&form] { form.open(); }));
    }
    QApplication application(argc, argv);
    QWidget window;
    const FormDeclaration &declaration = form1Declaration();
    window.setWindowTitle(QStringLiteral("Form1"));
    window.resize(declaration.clientWidth / TwipsPerPixel,
                  declaration.clientHeight / TwipsPerPixel);
    if (kind == QLatin1String("text"))
        addText(window);
    return report(since, showAndWaitForFirstFrame(window, [&window] { window.show(); }));
}

std::optional<StartupProbe::Figures> StartupProbe::measure(const QString &program,
                                                           const QString &kind, QString *failure)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 since = monotonicNs();
    child.start(
        program,
        {QStringLiteral("--probe"), kind, QStringLiteral("--since"), QString::number(since)});
    if (!child.waitForFinished(FirstFrameTimeoutMs + 10000)) {
        child.kill();
        child.waitForFinished();
        *failure = QStringLiteral("%1 probe did not finish").arg(kind);
        return std::nullopt;
    }
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    static const QRegularExpression line(
        QStringLiteral("probe startup_ns=(\\d+) vmhwm_kib=(\\d+)"));
    const QRegularExpressionMatch match = line.match(output);
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || !match.hasMatch()) {
        *failure = QStringLiteral("%1 probe failed (exit %2): %3")
                       .arg(kind)
                       .arg(child.exitCode())
                       .arg(output.trimmed());
        return std::nullopt;
    }
    return Figures{nsToMs(match.captured(1).toLongLong()), match.captured(2).toLongLong()};
}

qint64 StartupProbe::peakResidentKib()
{
    // Files in /proc report no size, so they are read whole rather than to atEnd().
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    const QList<QByteArray> entries = status.readAll().split('\n');
    for (const QByteArray &entry : entries) {
        if (entry.startsWith("VmHWM:"))
            return entry.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

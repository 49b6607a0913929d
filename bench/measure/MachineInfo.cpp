// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "measure/MachineInfo.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

namespace {

// The value after the colon on the first line of a /proc file that starts with `key`.
QString procField(const QString &path, const QByteArray &key)
{
    // Files in /proc report no size, so they are read whole rather than to atEnd().
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith(key)) {
            const qsizetype colon = line.indexOf(':');
            return colon < 0 ? QString() : QString::fromUtf8(line.mid(colon + 1).trimmed());
        }
    }
    return {};
}

} // namespace

MachineInfo MachineInfo::read()
{
    MachineInfo info;
    info.cores = QThread::idealThreadCount();
    info.cpuModel = procField(QStringLiteral("/proc/cpuinfo"), "model name");
    const QString total = procField(QStringLiteral("/proc/meminfo"), "MemTotal");
    info.memoryGib = total.split(QLatin1Char(' ')).value(0).toDouble() / (1024.0 * 1024.0);
    info.qtVersion = QString::fromLatin1(qVersion());
    info.platform = QGuiApplication::platformName();
    const QByteArray display = qgetenv("DISPLAY");
    info.display = display.isEmpty() ? QStringLiteral("none") : QString::fromLocal8Bit(display);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        info.depth = screen->depth();
    return info;
}

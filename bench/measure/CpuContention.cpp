// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "measure/CpuContention.h"

#include <QFile>

#include <sys/resource.h>

namespace {

// Splits a /proc file into words. simplified() first folds newlines and runs of blanks into single
// spaces, so the field positions hold. A file that can't be opened gives an empty list, which
// read() turns into zeros through value()'s default.
QList<QByteArray> fieldsOf(const char *path)
{
    // Files in /proc report no size, so they are read whole.
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return file.readAll().simplified().split(' ');
}

} // namespace

CpuContention CpuContention::read()
{
    CpuContention reading;
    reading.runQueueWaitNs = fieldsOf("/proc/self/schedstat").value(1).toLongLong();
    reading.loadAverage = fieldsOf("/proc/loadavg").value(0).toDouble();
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        reading.involuntarySwitches = usage.ru_nivcsw;
    return reading;
}

QString CpuContention::describe(const CpuContention &before, const CpuContention &after)
{
    // The first two figures are running totals, so only their difference describes the phase;
    // 12,300,000 ns more waiting prints as 12.3 ms. The load is already an average and is shown at
    // both ends.
    return QStringLiteral("waited %1 ms for a CPU, %2 forced switches, load %3 -> %4")
        .arg(double(after.runQueueWaitNs - before.runQueueWaitNs) / 1e6, 0, 'f', 1)
        .arg(after.involuntarySwitches - before.involuntarySwitches)
        .arg(before.loadAverage, 0, 'f', 2)
        .arg(after.loadAverage, 0, 'f', 2);
}

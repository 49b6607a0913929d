// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "measure/LaneGaps.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <vector>

// The game's tick schedule replayed on Qt's own timers: for each lane a
// repeating QTimer with Qt::PreciseTimer runs through the intervals that the
// lane's gaps requested, in order, and is started again (from the moment of
// its tick, as setting a Timer's Interval does) whenever the interval changes.
// Its gaps are timed as the game's are: the reference the game's clock is
// compared with.
class ReferenceTicks : public QObject
{
    Q_OBJECT

public:
    explicit ReferenceTicks(std::array<std::vector<qint32>, 6> schedules,
                            QObject *parent = nullptr);

    void start();
    void stop();
    const LaneGaps &gaps() const { return gaps_; }
    // Whether every lane has run through its schedule.
    bool isDone() const;

signals:
    void ticked(int total);

private:
    void onTimeout(int lane);

    std::array<std::vector<qint32>, 6> schedules_;
    std::array<QTimer, 6> timers_;
    std::array<bool, 6> opened_{};
    std::array<std::size_t, 6> gapsDone_{};
    LaneGaps gaps_;
};

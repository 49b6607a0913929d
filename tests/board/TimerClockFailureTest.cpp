// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/TestMain.h"

#include "board/clock/KernelClock.h"
#include "board/controls/Timer.h"
#include "board/process/RuntimeError.h"

#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

#include <memory>

namespace {

// While it lives, this process can open no further file descriptor, so a
// timerfd cannot be created (EMFILE).
class NoFreeDescriptors
{
public:
    NoFreeDescriptors()
    {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit limited = saved_;
        limited.rlim_cur = rlim_t(lowestFree);
        ::setrlimit(RLIMIT_NOFILE, &limited);
    }
    ~NoFreeDescriptors() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    NoFreeDescriptors(const NoFreeDescriptors &) = delete;
    NoFreeDescriptors &operator=(const NoFreeDescriptors &) = delete;

private:
    rlimit saved_{};
};

} // namespace

// A timer whose timerfd cannot be made never stays silent: it raises a
// run-time error that names the failed call.
class TimerClockFailureTest : public QObject
{
    Q_OBJECT

private slots:
    void clockThatCannotBeMadeRaisesOnUse();
};

void TimerClockFailureTest::clockThatCannotBeMadeRaisesOnUse()
{
    // A timer made first sends the same events (a clock added to its timer)
    // while descriptors are free: the sanitizers' first look at a type opens
    // one, and would fail, and report, where none is left.
    Timer{};
    std::unique_ptr<Timer> timer;
    {
        const NoFreeDescriptors noFds;
        timer = std::make_unique<Timer>();
    }
    QVERIFY(!timer->clock().isValid());
    QVERIFY(!timer->isTicking());

    // Setting it up raises a run-time error that names the call; it never
    // stays silent without ticks.
    try {
        timer->setInterval(100);
        QFAIL("setInterval raised nothing");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.kind(), RuntimeError::Kind::Internal);
        QVERIFY2(error.summary().contains(QLatin1String("timerfd_create")),
                 qPrintable(error.summary()));
    }
    QVERIFY_THROWS_EXCEPTION(RuntimeError, timer->setEnabled(false));
}

RIFLESSI_TEST_MAIN(TimerClockFailureTest)
#include "TimerClockFailureTest.moc"

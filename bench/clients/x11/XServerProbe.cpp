// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "clients/x11/XServerProbe.h"

#include "clients/x11/XConnection.h"
#include "measure/MonotonicClock.h"

#include <QEventLoop>
#include <QTimer>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

// Two threads share the list of damage reports under one mutex. The listener sleeps in poll,
// stamps and stores what the server sends, then queues the damaged signal; the waiting side
// searches the list and, finding nothing, runs a nested event loop until a match turns up or the
// guard timer ends it. Keys and watch requests go straight to the connection. The time press()
// returns can serve as the afterNs of the wait that follows.
std::unique_ptr<XServerProbe> XServerProbe::open(QString *why)
{
    std::unique_ptr<XConnection> connection = XConnection::open(why);
    if (!connection)
        return nullptr;
    std::unique_ptr<XServerProbe> probe(new XServerProbe(std::move(connection)));
    // Started only after the constructor is done, so that listen() finds the connection and
    // stopFd_ already set.
    probe->listener_ = std::thread(&XServerProbe::listen, probe.get());
    return probe;
}

XServerProbe::XServerProbe(std::unique_ptr<XConnection> connection)
    : x_(std::move(connection)), stopFd_(::eventfd(0, EFD_CLOEXEC))
{}

XServerProbe::~XServerProbe()
{
    if (listener_.joinable()) {
        // The write makes the eventfd readable, which ends the listener's poll without a timeout.
        // The join has to come before the close and before the members the thread uses are
        // destroyed.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(stopFd_, &one, sizeof one);
        listener_.join();
    }
    ::close(stopFd_);
}

void XServerProbe::watch(quintptr window)
{
    x_->watch(window);
}

quint8 XServerProbe::keycodeFor(char character) const
{
    return x_->keycodeFor(character);
}

qint64 XServerProbe::press(quint8 keycode)
{
    return x_->press(keycode);
}

void XServerProbe::release(quint8 keycode)
{
    x_->release(keycode);
}

std::optional<qint64> XServerProbe::findDamage(quintptr window, const QRect &area, qint64 afterNs)
{
    const std::lock_guard lock(mutex_);
    // Reports are stored in order of arrival, so the first match is the earliest. Stamps 90, 100
    // and 140 with afterNs 100 give 140: a stamp equal to afterNs does not count.
    for (const Damage &damage : damages_) {
        if (damage.window == window && damage.at > afterNs && damage.area.intersects(area))
            return damage.at;
    }
    return std::nullopt;
}

std::optional<qint64> XServerProbe::waitForDamage(quintptr window, const QRect &area,
                                                  qint64 afterNs, int timeoutMs)
{
    if (const auto found = findDamage(window, area, afterNs))
        return found;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    std::optional<qint64> found;
    // A report that arrives between the first search and this connect is not lost: its damaged
    // signal is queued, so it is emitted once the loop runs.
    connect(this, &XServerProbe::damaged, &loop, [&] {
        found = findDamage(window, area, afterNs);
        if (found)
            loop.quit();
    });
    guard.start(timeoutMs);
    loop.exec();
    {
        // Older reports are of no further use.
        const std::lock_guard lock(mutex_);
        damages_.erase(std::remove_if(damages_.begin(), damages_.end(),
                                      [afterNs](const Damage &d) { return d.at <= afterNs; }),
                       damages_.end());
    }
    return found;
}

void XServerProbe::listen()
{
    xcb_connection_t *connection = x_->connection();
    pollfd fds[2] = {{x_->fileDescriptor(), POLLIN, 0}, {stopFd_, POLLIN, 0}};
    while (true) {
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[1].revents != 0 || xcb_connection_has_error(connection))
            return;
        bool any = false;
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            // Taken before the lock, so that waiting for the mutex does not delay the stamp.
            const qint64 now = monotonicNs();
            if ((event->response_type & 0x7f) == x_->damageEvent()) {
                const auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                const std::lock_guard lock(mutex_);
                damages_.push_back(
                    {notify->drawable,
                     QRect(notify->area.x, notify->area.y, notify->area.width, notify->area.height),
                     now});
                any = true;
            }
            std::free(event);
        }
        // One signal serves the whole batch, since findDamage searches all the stored reports.
        if (any)
            QMetaObject::invokeMethod(this, &XServerProbe::damaged, Qt::QueuedConnection);
    }
}

// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "clients/x11/XPlayer.h"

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
#include <limits>
#include <utility>

namespace {

struct Damage
{
    QRect area;
    qint64 at;
};

// The point of a lane that shows its face colour: inside the button's
// bevel, left of its caption, outside the focus mark.
QPoint facePoint(const QRect &area)
{
    return {area.x() + 3, area.y() + area.height() / 2};
}

timespec untilNs(qint64 at)
{
    const qint64 left = std::max<qint64>(0, at - monotonicNs());
    return {time_t(left / 1000000000), long(left % 1000000000)};
}

} // namespace

XPlayer::XPlayer(std::unique_ptr<XConnection> connection)
    : x_(std::move(connection)), stopFd_(::eventfd(0, EFD_CLOEXEC))
{}

XPlayer::~XPlayer()
{
    stop();
    ::close(stopFd_);
}

void XPlayer::start(quintptr window, const std::vector<Lane> &lanes, quint32 litRgb, int keys,
                    qint64 minGapNs, qint64 keyTimeoutNs)
{
    stop();
    finished_ = false;
    x_->watch(window);
    thread_
        = std::thread(&XPlayer::play, this, window, lanes, litRgb, keys, minGapNs, keyTimeoutNs);
}

bool XPlayer::waitUntilDone(int timeoutMs)
{
    if (finished_)
        return true;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &XPlayer::done, &loop, &QEventLoop::quit);
    guard.start(timeoutMs);
    loop.exec();
    return finished_;
}

void XPlayer::stop()
{
    if (!thread_.joinable())
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopFd_, &one, sizeof one);
    thread_.join();
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(stopFd_, &count, sizeof count);
}

void XPlayer::finishKey(std::optional<Pending> &pending, std::optional<qint64> damaged,
                        const std::vector<Lane> &lanes)
{
    Key &key = keys_[pending->key];
    key.damaged = damaged;
    x_->release(lanes[std::size_t(key.lane)].keycode);
    pending.reset();
}

void XPlayer::play(quintptr window, std::vector<Lane> lanes, quint32 litRgb, int keys,
                   qint64 minGapNs, qint64 keyTimeoutNs)
{
    xcb_connection_t *connection = x_->connection();
    pollfd fds[2] = {{x_->fileDescriptor(), POLLIN, 0}, {stopFd_, POLLIN, 0}};
    std::vector<std::optional<qint64>> litSince(lanes.size());
    std::optional<Pending> pending;
    qint64 lastSent = std::numeric_limits<qint64>::min() / 2;
    std::vector<Damage> batch;

    // A player coming to the window sees at once which lanes are red.
    for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
        const QPoint point = facePoint(lanes[lane].area);
        if (x_->pixel(window, point.x(), point.y()) == qint64(litRgb))
            litSince[lane] = monotonicNs();
    }

    bool carried = false;
    while (int(keys_.size()) < keys || pending) {
        // Every report is stamped as it is taken off the connection, before
        // any request of ours goes out.
        if (!std::exchange(carried, false))
            batch.clear();
        const auto take = [&](xcb_generic_event_t *event) {
            const qint64 now = monotonicNs();
            if ((event->response_type & 0x7f) == x_->damageEvent()) {
                const auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                if (notify->drawable == window)
                    batch.push_back({QRect(notify->area.x, notify->area.y, notify->area.width,
                                           notify->area.height),
                                     now});
            }
            std::free(event);
        };
        // Reports that came in while we waited for a pixel are already off the
        // socket: they are taken at once (stamped up to one pixel's round trip
        // late), not slept on.
        while (xcb_generic_event_t *event = xcb_poll_for_queued_event(connection))
            take(event);
        if (batch.empty()) {
            // Sleep until the server says something, or the pending key is
            // given up, or the next key may go to a lit lane.
            std::optional<qint64> wakeAt;
            if (pending)
                wakeAt = keys_[pending->key].sent + keyTimeoutNs;
            else if (std::any_of(litSince.begin(), litSince.end(), [](auto &t) { return bool(t); }))
                wakeAt = lastSent + minGapNs;
            timespec timeout{};
            if (wakeAt)
                timeout = untilNs(*wakeAt);
            if (::ppoll(fds, 2, wakeAt ? &timeout : nullptr, nullptr) < 0 && errno != EINTR)
                break;
            if (fds[1].revents != 0 || xcb_connection_has_error(connection))
                break;
            while (xcb_generic_event_t *event = xcb_poll_for_event(connection))
                take(event);
        }

        for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
            const QRect &area = lanes[lane].area;
            std::optional<qint64> first;
            std::optional<qint64> firstAfterKey;
            for (const Damage &damage : batch) {
                if (!damage.area.intersects(area))
                    continue;
                if (!first)
                    first = damage.at;
                if (pending && keys_[pending->key].lane == int(lane) && !firstAfterKey
                    && damage.at > keys_[pending->key].sent)
                    firstAfterKey = damage.at;
            }
            if (!first)
                continue;
            if (pending && !pending->firstDamage && firstAfterKey)
                pending->firstDamage = firstAfterKey;
            // What the lane shows now, read from the server.
            const QPoint point = facePoint(area);
            const bool red = x_->pixel(window, point.x(), point.y()) == qint64(litRgb);
            if (red && !litSince[lane]) {
                litSince[lane] = *first;
                lightings_.push_back({int(lane), *first});
            } else if (!red) {
                litSince[lane].reset();
                if (pending && keys_[pending->key].lane == int(lane) && pending->firstDamage)
                    finishKey(pending, pending->firstDamage, lanes);
            }
        }

        const qint64 now = monotonicNs();
        if (pending && now >= keys_[pending->key].sent + keyTimeoutNs)
            finishKey(pending, std::nullopt, lanes);

        // The lane that has been red longest is pressed first.
        if (!pending && int(keys_.size()) < keys && now >= lastSent + minGapNs) {
            // Reports read while we waited for a pixel came before the key:
            // they are looked at first, and the key waits for the next turn.
            // Taken after it, they would pass for its damage.
            batch.clear();
            while (xcb_generic_event_t *event = xcb_poll_for_queued_event(connection))
                take(event);
            if (!batch.empty()) {
                carried = true;
                continue;
            }
            std::optional<std::size_t> next;
            for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
                if (litSince[lane] && (!next || *litSince[lane] < *litSince[*next]))
                    next = lane;
            }
            if (next) {
                const qint64 sent = x_->press(lanes[*next].keycode);
                keys_.push_back({int(*next), sent, std::nullopt});
                pending = Pending{keys_.size() - 1, std::nullopt};
                lastSent = sent;
            }
        }
    }
    finished_ = true;
    QMetaObject::invokeMethod(this, &XPlayer::done, Qt::QueuedConnection);
}

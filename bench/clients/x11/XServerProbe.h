// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class XConnection;

// A second client of the X server, on a connection of its own: it sends keys
// with XTEST as if typed, and hears from the server, through DAMAGE, when a
// window's pixels change. A thread of its own waits on the connection and
// stamps each damage report the moment it arrives, whatever the Qt event loop
// of this process is doing, so that "key sent" to "pixels changed in the
// server" is timed from outside the toolkit.
class XServerProbe : public QObject
{
    Q_OBJECT

public:
    // Connects to $DISPLAY. Nothing, with the reason in *why, when this
    // process does not run on X11 or the server lacks XTEST or DAMAGE.
    static std::unique_ptr<XServerProbe> open(QString *why);
    ~XServerProbe() override;
    XServerProbe(const XServerProbe &) = delete;
    XServerProbe &operator=(const XServerProbe &) = delete;

    // Reports every change of the window's pixels from now on.
    void watch(quintptr window);
    // The keycode that types a character (a lowercase letter), or 0.
    quint8 keycodeFor(char character) const;

    // Sends a key press or release as typed on the keyboard; returns the
    // monotonic time (ns) just before it was sent.
    qint64 press(quint8 keycode);
    void release(quint8 keycode);

    // Runs the event loop until the server has reported damage that meets
    // `area` (window coordinates) of `window`, stamped after `afterNs`;
    // returns the stamp, or nothing after timeoutMs.
    std::optional<qint64> waitForDamage(quintptr window, const QRect &area, qint64 afterNs,
                                        int timeoutMs);

signals:
    void damaged();

private:
    struct Damage
    {
        quintptr window;
        QRect area;
        qint64 at; // ns, monotonic
    };

    explicit XServerProbe(std::unique_ptr<XConnection> connection);
    void listen();
    std::optional<qint64> findDamage(quintptr window, const QRect &area, qint64 afterNs);

    std::unique_ptr<XConnection> x_;
    int stopFd_ = -1;

    std::mutex mutex_;
    std::vector<Damage> damages_;
    std::thread listener_;
};

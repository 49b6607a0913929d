// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QRect>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class XConnection;

// A player outside the game: a thread of its own with its own X connection
// that watches a window's lanes through DAMAGE, reads a pixel of a lane from
// the server when the lane's area changes, and types the lane's key (XTEST)
// when it has seen the lane turn red, no sooner than a fast player could
// press again after the previous key. Between events it sleeps in the kernel
// until the server sends something or its next key is due, as a player's
// idle machine would.
class XPlayer : public QObject
{
    Q_OBJECT

public:
    struct Lane
    {
        QRect area;     // in the window's coordinates
        quint8 keycode; // the key that plays it
    };
    struct Key
    {
        int lane;
        qint64 sent;                   // ns, monotonic, just before XTEST
        std::optional<qint64> damaged; // first damage in the lane after the key
    };
    struct Lighting
    {
        int lane;
        qint64 seen; // ns, arrival of the damage after which the lane read red
    };

    explicit XPlayer(std::unique_ptr<XConnection> connection);
    ~XPlayer() override;
    XPlayer(const XPlayer &) = delete;
    XPlayer &operator=(const XPlayer &) = delete;

    // Starts playing on the window's lanes until `keys` keys are sent in all,
    // counting those of earlier starts (their results are kept), red being
    // `litRgb` (0xRRGGBB) in the server, keys at least `minGapNs` apart. A
    // key whose lane shows no damage within `keyTimeoutNs` is given up.
    void start(quintptr window, const std::vector<Lane> &lanes, quint32 litRgb, int keys,
               qint64 minGapNs, qint64 keyTimeoutNs);
    // Runs the event loop until the player has sent its keys, or timeoutMs.
    bool waitUntilDone(int timeoutMs);
    // Stops the thread; the results can be read afterwards.
    void stop();

    const std::vector<Key> &keys() const { return keys_; }
    const std::vector<Lighting> &lightings() const { return lightings_; }

signals:
    void done();

private:
    struct Pending
    {
        std::size_t key;
        std::optional<qint64> firstDamage;
    };

    void play(quintptr window, std::vector<Lane> lanes, quint32 litRgb, int keys, qint64 minGapNs,
              qint64 keyTimeoutNs);
    void finishKey(std::optional<Pending> &pending, std::optional<qint64> damaged,
                   const std::vector<Lane> &lanes);

    std::unique_ptr<XConnection> x_;
    int stopFd_ = -1;
    std::atomic<bool> finished_{false};
    std::vector<Key> keys_;
    std::vector<Lighting> lightings_;
    std::thread thread_;
};

/*
 * Types keys into an X server over a second connection and records when drawing lands in a watched
 * window. open() checks the platform and the extensions, copies the keyboard map and then starts a
 * thread running listen(). That thread stamps each DAMAGE report, appends it to damages_ under
 * mutex_ and queues the damaged signal, on which waitForDamage() searches the list again from a
 * nested event loop. Call watch() before press(), because the server reports only drawing done
 * after the damage object exists. Key times and damage times both come from monotonicNs(), so the
 * value press() returns can serve as afterNs.
 */
#include "XServerProbe.h"

#include "MonotonicClock.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

std::unique_ptr<XServerProbe> XServerProbe::open(QString *why)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        *why = QStringLiteral("the platform is %1, not an X server")
                   .arg(QGuiApplication::platformName());
        return nullptr;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, so the error is asked for separately and
    // the object still has to be released.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        *why = QStringLiteral("cannot open a second connection to the X server");
        return nullptr;
    }
    // Only for failures before the probe exists; once it owns the connection, this would
    // disconnect it a second time.
    const auto fail = [connection, why](const QString &reason) {
        xcb_disconnect(connection);
        *why = reason;
        return nullptr;
    };

    // These replies belong to xcb's own cache and must not be freed, unlike the replies fetched
    // below.
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection, &xcb_damage_id);
    const xcb_query_extension_reply_t *test = xcb_get_extension_data(connection, &xcb_test_id);
    if (!damage || !damage->present || !test || !test->present)
        return fail(QStringLiteral("the X server lacks the XTEST or DAMAGE extension"));
    // DAMAGE answers only a client that has announced its version.
    std::free(xcb_damage_query_version_reply(
        connection,
        xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));

    // The server assigns each extension its event numbers when it starts, so the type to look for
    // is an offset from first_event.
    std::unique_ptr<XServerProbe> probe(
        new XServerProbe(connection, damage->first_event + XCB_DAMAGE_NOTIFY));

    // The keyboard map, to type letters.
    const xcb_setup_t *setup = xcb_get_setup(connection);
    // Both ends of the range count: keycodes 8 to 255 make 255 - 8 + 1 = 248.
    xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
        connection,
        xcb_get_keyboard_mapping(connection, setup->min_keycode,
                                 quint8(setup->max_keycode - setup->min_keycode + 1)),
        nullptr);
    if (!mapping) {
        // The probe owns the connection now, and closes it.
        *why = QStringLiteral("the X server gave no keyboard map");
        return nullptr;
    }
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
    // A flat copy, as the reply is freed below: keysymsPerKeycode_ entries for the first keycode,
    // then as many for the next.
    probe->keysyms_.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(mapping));
    probe->firstKeycode_ = setup->min_keycode;
    probe->keysymsPerKeycode_ = mapping->keysyms_per_keycode;
    std::free(mapping);

    // Started last, so that every failure above returns without a thread to join.
    probe->listener_ = std::thread(&XServerProbe::listen, probe.get());
    return probe;
}

XServerProbe::XServerProbe(xcb_connection_t *connection, int damageEvent)
    : connection_(connection), damageEvent_(damageEvent), stopFd_(::eventfd(0, EFD_CLOEXEC))
{}

XServerProbe::~XServerProbe()
{
    // The thread must have ended before the descriptors it polls are closed. After a failed open()
    // there is none, hence the test.
    if (listener_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(stopFd_, &one, sizeof one);
        listener_.join();
    }
    ::close(stopFd_);
    xcb_disconnect(connection_);
}

void XServerProbe::watch(quintptr window)
{
    // Raw rectangles: every drawing operation is reported, none merged away.
    xcb_damage_create(connection_, xcb_generate_id(connection_), xcb_drawable_t(window),
                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // xcb only buffers requests; without the flush the watch might not reach the server before the
    // drawing it should report.
    xcb_flush(connection_);
}

// Steps through the first keysym of each keycode. With first keycode 8 and 7 keysyms per keycode,
// a match at index 119 gives 8 + 119 / 7 = 25. A width of 0, as before the map is loaded, ends the
// loop at once instead of stepping by nothing; 0 can mean "not found" because X keycodes start at
// 8.
quint8 XServerProbe::keycodeFor(char character) const
{
    // Latin-1 keysyms are the characters' codes; the first column is unshifted.
    for (std::size_t i = 0; keysymsPerKeycode_ > 0 && i < keysyms_.size();
         i += keysymsPerKeycode_) {
        if (keysyms_[i] == quint32(quint8(character)))
            return quint8(firstKeycode_ + i / keysymsPerKeycode_);
    }
    return 0;
}

qint64 XServerProbe::press(quint8 keycode)
{
    // Taken before the request is even buffered, so damage caused by the key is stamped no earlier
    // than this.
    const qint64 sent = monotonicNs();
    xcb_test_fake_input(connection_, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
    return sent;
}

void XServerProbe::release(quint8 keycode)
{
    xcb_test_fake_input(connection_, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
}

// Returns the first match in order of arrival, strictly later than afterNs: with afterNs 1000 and
// matching reports at 900, 1000 and 1300, the answer is 1300.
std::optional<qint64> XServerProbe::findDamage(quintptr window, const QRect &area, qint64 afterNs)
{
    const std::lock_guard lock(mutex_);
    for (const Damage &damage : damages_) {
        if (damage.window == window && damage.at > afterNs && damage.area.intersects(area))
            return damage.at;
    }
    return std::nullopt;
}

std::optional<qint64> XServerProbe::waitForDamage(quintptr window, const QRect &area,
                                                  qint64 afterNs, int timeoutMs)
{
    // The report may have come before the call, in which case no further signal need follow. This
    // path leaves the list unpruned.
    if (const auto found = findDamage(window, area, afterNs))
        return found;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    std::optional<qint64> found;
    // The loop is the context object, so the connection ends with it and the lambda cannot outlive
    // the locals it captures.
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
        // This drops old reports of every window, but keeps the one just found, so asking again
        // with the same afterNs finds it again.
        damages_.erase(std::remove_if(damages_.begin(), damages_.end(),
                                      [afterNs](const Damage &d) { return d.at <= afterNs; }),
                       damages_.end());
    }
    return found;
}

void XServerProbe::listen()
{
    pollfd fds[2] = {{xcb_get_file_descriptor(connection_), POLLIN, 0}, {stopFd_, POLLIN, 0}};
    while (true) {
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        // The counter written by the destructor makes stopFd_ readable, which ends the thread; so
        // does a broken connection.
        if (fds[1].revents != 0 || xcb_connection_has_error(connection_))
            return;
        bool any = false;
        // Drains everything, since xcb may read several events at once and poll() does not see
        // those already in its queue.
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
            const qint64 now = monotonicNs();
            // The top bit only marks events sent by another client, so it is masked off before
            // comparing.
            if ((event->response_type & 0x7f) == damageEvent_) {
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
        // One signal covers the whole batch. It is queued so that the slots run on the thread the
        // probe lives in, not on this one.
        if (any)
            QMetaObject::invokeMethod(this, &XServerProbe::damaged, Qt::QueuedConnection);
    }
}

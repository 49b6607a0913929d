// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "clients/x11/XConnection.h"

#include "measure/MonotonicClock.h"

#include <QGuiApplication>

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>

std::unique_ptr<XConnection> XConnection::open(QString *why)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        *why = QStringLiteral("the platform is %1, not an X server")
                   .arg(QGuiApplication::platformName());
        return nullptr;
    }
    // The platform check is all that open() adds; the remaining steps are shared.
    return openDisplay(why);
}

std::unique_ptr<XConnection> XConnection::openDisplay(QString *why)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        // Even a failed connection is an allocated object and has to be released.
        xcb_disconnect(connection);
        *why = QStringLiteral("cannot open a second connection to the X server");
        return nullptr;
    }
    // Owned by xcb's cache, so neither reply is freed.
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection, &xcb_damage_id);
    const xcb_query_extension_reply_t *test = xcb_get_extension_data(connection, &xcb_test_id);
    if (!damage || !damage->present || !test || !test->present) {
        xcb_disconnect(connection);
        *why = QStringLiteral("the X server lacks the XTEST or DAMAGE extension");
        return nullptr;
    }
    // DAMAGE answers only a client that has announced its version.
    std::free(xcb_damage_query_version_reply(
        connection,
        xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));

    // From here on the object owns the connection, and closes it.
    std::unique_ptr<XConnection> result(
        new XConnection(connection, damage->first_event + XCB_DAMAGE_NOTIFY));

    // The keyboard map, to type letters.
    const xcb_setup_t *setup = xcb_get_setup(connection);
    // The range includes both ends, hence the + 1: 8 to 255 is 248 keycodes, which still fits the
    // quint8 count.
    xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
        connection,
        xcb_get_keyboard_mapping(connection, setup->min_keycode,
                                 quint8(setup->max_keycode - setup->min_keycode + 1)),
        nullptr);
    // No explicit disconnect here: result closes the connection as it goes out of scope.
    if (!mapping) {
        *why = QStringLiteral("the X server gave no keyboard map");
        return nullptr;
    }
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
    // Copied because the array lies inside the reply, which is freed below.
    result->keysyms_.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(mapping));
    result->firstKeycode_ = setup->min_keycode;
    result->keysymsPerKeycode_ = mapping->keysyms_per_keycode;
    std::free(mapping);
    return result;
}

XConnection::XConnection(xcb_connection_t *connection, int damageEvent)
    : connection_(connection), damageEvent_(damageEvent)
{}

XConnection::~XConnection()
{
    xcb_disconnect(connection_);
}

// For polling only. xcb may already hold events in its own queue, which the descriptor does not
// show, so drain that queue before sleeping on it.
int XConnection::fileDescriptor() const
{
    return xcb_get_file_descriptor(connection_);
}

// Each call creates another damage object, so watching the same window twice doubles its reports.
// The id is not kept; the watch lasts until the window or the connection is gone.
void XConnection::watch(quintptr window)
{
    // Raw rectangles: every drawing operation is reported, none merged away.
    xcb_damage_create(connection_, xcb_generate_id(connection_), xcb_drawable_t(window),
                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(connection_);
}

// Looks only at the first keysym of each keycode, so a character that needs Shift is not found
// there. With first keycode 8 and 7 keysyms each, index 119 gives 8 + 17 = 25. A zero width skips
// the loop.
quint8 XConnection::keycodeFor(char character) const
{
    // Latin-1 keysyms are the characters' codes; the first column is unshifted.
    for (std::size_t i = 0; keysymsPerKeycode_ > 0 && i < keysyms_.size();
         i += keysymsPerKeycode_) {
        if (keysyms_[i] == quint32(quint8(character)))
            return quint8(firstKeycode_ + i / keysymsPerKeycode_);
    }
    return 0;
}

qint64 XConnection::press(quint8 keycode)
{
    // Read before the request is made, so anything the key causes comes after it on the same
    // clock.
    const qint64 sent = monotonicNs();
    xcb_test_fake_input(connection_, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
    return sent;
}

void XConnection::release(quint8 keycode)
{
    xcb_test_fake_input(connection_, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // Flushed at once, or the key would stay down for the server until some later request pushed
    // the buffer out.
    xcb_flush(connection_);
}

void XConnection::click(int x, int y)
{
    // Coordinates are relative to the root window of the first screen.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // The detail 0 makes the motion absolute. It has to come first, since the button events carry
    // no position and act wherever the pointer is.
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, qint16(x),
                        qint16(y), 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // One flush sends all three requests, which the server handles in order.
    xcb_flush(connection_);
}

// Blocks for a round trip to the server. Events that arrive meanwhile land in xcb's queue, so the
// caller should look there before it polls the socket again.
qint64 XConnection::pixel(quintptr window, int x, int y)
{
    xcb_get_image_reply_t *image = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_drawable_t(window), qint16(x),
                      qint16(y), 1, 1, ~0u),
        nullptr);
    // No reply means that the server refused, for instance because the point lies outside the
    // window, or that the connection broke.
    if (!image)
        return -1;
    qint64 value = -1;
    // A 24-bit screen keeps a pixel in 32 bits, blue in the lowest byte.
    if (xcb_get_image_data_length(image) >= 4) {
        quint32 word = 0;
        std::memcpy(&word, xcb_get_image_data(image), sizeof word);
        // Drops the unused top byte: 0xFF102030 becomes 0x102030. The result lies between 0 and
        // 0xFFFFFF, so it cannot be mistaken for the -1 of a failure.
        value = qint64(word & 0xFFFFFF);
    }
    std::free(image);
    return value;
}

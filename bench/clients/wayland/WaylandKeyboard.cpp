// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "clients/wayland/WaylandKeyboard.h"

#include "measure/MonotonicClock.h"

#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// The compositor's default keymap (RMLVO defaults), as text.
QByteArray defaultKeymap()
{
    // Any failure here leaves the text empty, which open() reports as a missing keymap.
    xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context)
        return {};
    // Null names make libxkbcommon use its defaults; the map is compiled in this process, not
    // fetched from the compositor.
    xkb_keymap *keymap = xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
    QByteArray text;
    if (keymap) {
        char *string = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        // One byte more than strlen, so the terminating NUL is part of the size announced to the
        // compositor.
        if (string)
            text = QByteArray(string, qsizetype(std::strlen(string) + 1));
        std::free(string);
        xkb_keymap_unref(keymap);
    }
    xkb_context_unref(context);
    return text;
}

} // namespace

std::unique_ptr<WaylandKeyboard> WaylandKeyboard::open(QString *why)
{
    std::unique_ptr<WaylandKeyboard> keyboard(new WaylandKeyboard);
    // A separate connection with its own default queue, so the blocking roundtrips below dispatch
    // none of Qt's events.
    keyboard->display_ = wl_display_connect(nullptr);
    if (!keyboard->display_) {
        *why = QStringLiteral("cannot open a second connection to the Wayland compositor");
        return nullptr;
    }
    static const wl_registry_listener listener{&WaylandKeyboard::global,
                                               &WaylandKeyboard::globalRemoved};
    keyboard->registry_ = wl_display_get_registry(keyboard->display_);
    wl_registry_add_listener(keyboard->registry_, &listener, keyboard.get());
    // One roundtrip is enough: the compositor lists its globals during it, and global() binds them
    // as they arrive.
    wl_display_roundtrip(keyboard->display_);
    if (!keyboard->seat_ || !keyboard->manager_) {
        *why = QStringLiteral("the compositor offers no seat or no virtual keyboard");
        return nullptr;
    }
    keyboard->keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
        keyboard->manager_, keyboard->seat_);

    // The protocol requires a keymap before the first key, so a keyboard without one is not handed
    // out.
    const QByteArray keymap = defaultKeymap();
    const int fd = ::memfd_create("riflessi-bench-keymap", MFD_CLOEXEC);
    // A short write counts as failure too, since a truncated keymap would not parse.
    if (keymap.isEmpty() || fd < 0
        || ::write(fd, keymap.constData(), size_t(keymap.size())) != ssize_t(keymap.size())) {
        if (fd >= 0)
            ::close(fd);
        *why = QStringLiteral("no keymap for the virtual keyboard");
        return nullptr;
    }
    // libwayland duplicates the descriptor when it queues the request, so ours can be closed
    // straight away.
    zwp_virtual_keyboard_v1_keymap(keyboard->keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   quint32(keymap.size()));
    ::close(fd);
    // Waits until the compositor has handled the keymap, so its cost does not fall into the first
    // key's timing.
    wl_display_roundtrip(keyboard->display_);
    return keyboard;
}

WaylandKeyboard::~WaylandKeyboard()
{
    // Any of these may be null after a failed open(). The connection goes last, because the other
    // objects live on it.
    if (keyboard_)
        zwp_virtual_keyboard_v1_destroy(keyboard_);
    if (manager_)
        zwp_virtual_keyboard_manager_v1_destroy(manager_);
    if (seat_)
        wl_seat_destroy(seat_);
    if (registry_)
        wl_registry_destroy(registry_);
    if (display_)
        wl_display_disconnect(display_);
}

void WaylandKeyboard::global(void *data, wl_registry *registry, quint32 name, const char *interface,
                             quint32)
{
    auto *self = static_cast<WaylandKeyboard *>(data);
    // The first seat offered is kept; later ones match neither branch.
    if (!self->seat_ && std::strcmp(interface, wl_seat_interface.name) == 0)
        self->seat_
            = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        self->manager_ = static_cast<zwp_virtual_keyboard_manager_v1 *>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}

void WaylandKeyboard::globalRemoved(void *, wl_registry *, quint32) {}

qint64 WaylandKeyboard::press(quint32 key)
{
    // Stamped before sending, so the time includes the whole way to the compositor.
    const qint64 sent = monotonicNs();
    send(key, WL_KEYBOARD_KEY_STATE_PRESSED);
    return sent;
}

void WaylandKeyboard::release(quint32 key)
{
    send(key, WL_KEYBOARD_KEY_STATE_RELEASED);
}

void WaylandKeyboard::send(quint32 key, quint32 state)
{
    // The protocol carries milliseconds in 32 bits: 5000000000 ns becomes 5000, and the value
    // wraps after about 49.7 days. It is read separately from the time press() returns.
    zwp_virtual_keyboard_v1_key(keyboard_, quint32(monotonicNs() / 1000000), key, state);
    // Pushes the request out without waiting for a reply; unflushed, the key could sit in the
    // buffer.
    wl_display_flush(display_);
}

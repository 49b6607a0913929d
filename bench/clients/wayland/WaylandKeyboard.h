// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <memory>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;

// A keyboard outside the game: the bench's own connection to the Wayland
// compositor and a keyboard made with the virtual-keyboard protocol, whose
// keys the compositor sends, as typed, to the window that has the focus.
class WaylandKeyboard
{
public:
    // Connects to $WAYLAND_DISPLAY. Nothing, with the reason in *why, when the
    // compositor offers no seat or no virtual keyboards.
    static std::unique_ptr<WaylandKeyboard> open(QString *why);
    ~WaylandKeyboard();
    WaylandKeyboard(const WaylandKeyboard &) = delete;
    WaylandKeyboard &operator=(const WaylandKeyboard &) = delete;

    // Presses or releases a key (an evdev key code, KEY_W and so on); press
    // returns the monotonic time (ns) just before the request was sent.
    qint64 press(quint32 key);
    void release(quint32 key);

private:
    WaylandKeyboard() = default;
    static void global(void *data, wl_registry *registry, quint32 name, const char *interface,
                       quint32 version);
    static void globalRemoved(void *data, wl_registry *registry, quint32 name);
    void send(quint32 key, quint32 state);

    wl_display *display_ = nullptr;
    wl_registry *registry_ = nullptr;
    wl_seat *seat_ = nullptr;
    zwp_virtual_keyboard_manager_v1 *manager_ = nullptr;
    zwp_virtual_keyboard_v1 *keyboard_ = nullptr;
};

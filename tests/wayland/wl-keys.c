// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

/*
 * wl-keys LAYOUT
 *
 * A virtual keyboard of the given XKB layout ("fr", "de", ...) on the seat
 * of $WAYLAND_DISPLAY, sending physical keys, by evdev key code, to the
 * window that has the focus. Reads one line of keys at a time from its
 * standard input: "N" presses and releases key N, "+N" presses it, "-N"
 * releases it. The modifiers that the keys change (Shift, Caps Lock's lock)
 * go with them, as a keyboard's do. After each line it waits until the
 * compositor has taken the keys, then writes "ok". The keyboard stays
 * until its input ends.
 */

#define _GNU_SOURCE // memfd_create

#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

struct keyboard
{
    struct wl_seat *seat;
    struct zwp_virtual_keyboard_manager_v1 *manager;
};

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                   uint32_t version)
{
    struct keyboard *keyboard = data;
    (void)version;
    if (!keyboard->seat && strcmp(interface, wl_seat_interface.name) == 0)
        keyboard->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        keyboard->manager
            = wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
}

static void globalRemoved(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static uint32_t nowMs(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: wl-keys LAYOUT\n");
        return 2;
    }
    struct xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const struct xkb_rule_names names = {.layout = argv[1]};
    struct xkb_keymap *keymap
        = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : NULL;
    if (!keymap) {
        fprintf(stderr, "wl-keys: no keymap for the layout %s\n", argv[1]);
        return 1;
    }
    struct xkb_state *state = xkb_state_new(keymap);

    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "wl-keys: cannot connect to the Wayland compositor\n");
        return 1;
    }
    struct keyboard keyboard = {0};
    static const struct wl_registry_listener listener = {global, globalRemoved};
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &keyboard);
    wl_display_roundtrip(display);
    if (!keyboard.seat || !keyboard.manager) {
        fprintf(stderr, "wl-keys: the compositor offers no seat or no virtual keyboard\n");
        return 1;
    }
    struct zwp_virtual_keyboard_v1 *virtualKeyboard
        = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboard.manager, keyboard.seat);

    char *text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    const size_t size = strlen(text) + 1;
    const int fd = memfd_create("wl-keys-keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text, size) != (ssize_t)size) {
        fprintf(stderr, "wl-keys: cannot hand the keymap over\n");
        return 1;
    }
    zwp_virtual_keyboard_v1_keymap(virtualKeyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   (uint32_t)size);
    close(fd);
    free(text);
    wl_display_roundtrip(display);

    char line[4096];
    while (fgets(line, sizeof line, stdin)) {
        for (char *token = strtok(line, " \t\n"); token; token = strtok(NULL, " \t\n")) {
            const int press = token[0] != '-', release = token[0] != '+';
            char *end = NULL;
            const char *digits = token + (token[0] == '+' || token[0] == '-');
            const long code = strtol(digits, &end, 10);
            if (*digits == '\0' || *end != '\0' || code < 1 || code > 247) {
                fprintf(stderr, "wl-keys: not a key code: %s\n", token);
                return 2;
            }
            for (int step = 0; step < 2; ++step) {
                if (!(step == 0 ? press : release))
                    continue;
                const int down = step == 0;
                zwp_virtual_keyboard_v1_key(virtualKeyboard, nowMs(), (uint32_t)code,
                                            down ? WL_KEYBOARD_KEY_STATE_PRESSED
                                                 : WL_KEYBOARD_KEY_STATE_RELEASED);
                // XKB key codes are evdev's plus 8.
                if (xkb_state_update_key(state, (xkb_keycode_t)code + 8,
                                         down ? XKB_KEY_DOWN : XKB_KEY_UP))
                    zwp_virtual_keyboard_v1_modifiers(
                        virtualKeyboard, xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
                        xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
                        xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
                        xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE));
            }
        }
        wl_display_roundtrip(display);
        printf("ok\n");
        fflush(stdout);
    }
    zwp_virtual_keyboard_v1_destroy(virtualKeyboard);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}

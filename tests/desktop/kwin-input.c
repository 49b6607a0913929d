// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

/*
 * kwin-input
 *
 * Keys and clicks into KWin on Wayland through its fake input protocol
 * (org_kde_kwin_fake_input, which KWin offers an ordinary client only when
 * it runs with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1). Keys are physical, by
 * evdev key code, read through KWin's own keymap, as a keyboard's are.
 * Reads one line at a time from its standard input, words of:
 *   N      presses and releases key N; +N presses it, -N releases it
 *   @X,Y   moves the pointer to X,Y on the desktop (logical pixels)
 *   click  presses and releases the left button
 * After each line it waits until KWin has taken it, then writes "ok".
 */

#include "fake-input-client-protocol.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                   uint32_t version)
{
    struct org_kde_kwin_fake_input **input = data;
    // Keys came with version 4.
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        *input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void globalRemoved(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

int main(void)
{
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "kwin-input: cannot connect to the Wayland compositor\n");
        return 1;
    }
    struct org_kde_kwin_fake_input *input = NULL;
    static const struct wl_registry_listener listener = {global, globalRemoved};
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &input);
    wl_display_roundtrip(display);
    if (!input) {
        fprintf(stderr, "kwin-input: the compositor offers no org_kde_kwin_fake_input of version 4\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(input, "riflessi tests", "the desktop tests' input");

    char line[4096];
    while (fgets(line, sizeof line, stdin)) {
        for (char *token = strtok(line, " \t\n"); token; token = strtok(NULL, " \t\n")) {
            char *end = NULL;
            if (token[0] == '@') {
                const double x = strtod(token + 1, &end);
                const double y = *end == ',' ? strtod(end + 1, &end) : -1;
                if (*end != '\0' || x < 0 || y < 0) {
                    fprintf(stderr, "kwin-input: not a position: %s\n", token);
                    return 2;
                }
                org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_double(x),
                                                                wl_fixed_from_double(y));
                continue;
            }
            if (strcmp(token, "click") == 0) {
                org_kde_kwin_fake_input_button(input, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
                org_kde_kwin_fake_input_button(input, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
                continue;
            }
            const int press = token[0] != '-', release = token[0] != '+';
            const char *digits = token + (token[0] == '+' || token[0] == '-');
            const long code = strtol(digits, &end, 10);
            if (*digits == '\0' || *end != '\0' || code < 1 || code > 247) {
                fprintf(stderr, "kwin-input: not a key code: %s\n", token);
                return 2;
            }
            if (press)
                org_kde_kwin_fake_input_keyboard_key(input, (uint32_t)code,
                                                     WL_KEYBOARD_KEY_STATE_PRESSED);
            if (release)
                org_kde_kwin_fake_input_keyboard_key(input, (uint32_t)code,
                                                     WL_KEYBOARD_KEY_STATE_RELEASED);
        }
        if (wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "kwin-input: the compositor closed the connection\n");
            return 1;
        }
        printf("ok\n");
        fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}

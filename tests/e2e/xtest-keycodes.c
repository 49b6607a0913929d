// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

/*
 * xtest-keycodes CODE...
 *
 * Sends physical keys to the X server through XTEST, by key code, whatever
 * the server's keyboard layout makes of them: "N" presses and releases key
 * code N, "+N" presses it, "-N" releases it. Waits until the server has
 * handled them before it exits.
 */

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <stdio.h>
#include <stdlib.h>

static void send(xcb_connection_t *connection, uint8_t type, long code)
{
    xcb_test_fake_input(connection, type, (uint8_t)code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

int main(int argc, char **argv)
{
    xcb_connection_t *connection = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(connection)) {
        fprintf(stderr, "xtest-keycodes: cannot open the display\n");
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        const char *text = argv[i] + (argv[i][0] == '+' || argv[i][0] == '-');
        char *end = NULL;
        const long code = strtol(text, &end, 10);
        if (*text == '\0' || *end != '\0' || code < 8 || code > 255) {
            fprintf(stderr, "xtest-keycodes: not a key code: %s\n", argv[i]);
            return 2;
        }
        if (argv[i][0] != '-')
            send(connection, XCB_KEY_PRESS, code);
        if (argv[i][0] != '+')
            send(connection, XCB_KEY_RELEASE, code);
    }
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), NULL));
    xcb_disconnect(connection);
    return 0;
}

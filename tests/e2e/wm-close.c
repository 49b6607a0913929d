// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

/*
 * wm-close WINDOW-ID
 *
 * Asks a top-level window to close the way a window manager does when the
 * user clicks its close button: a WM_PROTOCOLS client message carrying
 * WM_DELETE_WINDOW. The window must list WM_DELETE_WINDOW among its
 * protocols; otherwise a window manager would kill the client instead, and
 * this tool refuses with status 2.
 */

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int acceptsDelete(Display *display, Window window, Atom deleteWindow)
{
    Atom *protocols = NULL;
    int count = 0;
    int found = 0;
    if (!XGetWMProtocols(display, window, &protocols, &count))
        return 0;
    for (int i = 0; i < count; ++i)
        found |= protocols[i] == deleteWindow;
    XFree(protocols);
    return found;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s WINDOW-ID\n", argv[0]);
        return 2;
    }
    char *end = NULL;
    const unsigned long id = strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0' || id == 0) {
        fprintf(stderr, "%s: not a window id: %s\n", argv[0], argv[1]);
        return 2;
    }

    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    const Window window = (Window)id;
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

    if (!acceptsDelete(display, window, deleteWindow)) {
        fprintf(stderr, "%s: window 0x%lx does not take WM_DELETE_WINDOW\n", argv[0], id);
        XCloseDisplay(display);
        return 2;
    }

    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)deleteWindow;
    event.xclient.data.l[1] = CurrentTime;

    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    if (!sent) {
        fprintf(stderr, "%s: the message could not be sent\n", argv[0]);
        return 1;
    }
    return 0;
}

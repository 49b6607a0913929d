// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

// Waits until a pixel of a window shows a colour, then presses and releases
// a key through XTEST at once: the eye and the hand in one process, so that
// the key follows what was seen by a round trip, not by a grab, an image
// tool and a new process. Without KEYDISPLAY and KEYSYM it only waits.
// Exits 0 once seen (and the key sent), 1 when TIMEOUT_MS passed, 2 on a
// wrong call or display.
// Usage: pixel-key DISPLAY WINDOW X Y RRGGBB TIMEOUT_MS [KEYDISPLAY KEYSYM]
//   (WINDOW: an id, or "root"; X Y in the window)

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef int (*FakeKey)(Display *, unsigned int, Bool, unsigned long);

static long long nowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

static int ignoreErrors(Display *display, XErrorEvent *error)
{
    (void)display;
    (void)error;
    return 0;
}

int main(int argc, char **argv)
{
    if (argc != 7 && argc != 9) {
        fprintf(stderr, "usage: pixel-key DISPLAY WINDOW X Y RRGGBB TIMEOUT_MS [KEYDISPLAY KEYSYM]\n");
        return 2;
    }
    Display *display = XOpenDisplay(argv[1]);
    if (!display) {
        fprintf(stderr, "pixel-key: no display %s\n", argv[1]);
        return 2;
    }
    const Window window = strcmp(argv[2], "root") == 0 ? DefaultRootWindow(display) : strtoul(argv[2], NULL, 0);
    const int x = atoi(argv[3]), y = atoi(argv[4]);
    const unsigned long colour = strtoul(argv[5], NULL, 16);
    const long long deadline = nowMs() + atoll(argv[6]);

    Display *keys = NULL;
    FakeKey fakeKey = NULL;
    KeyCode code = 0;
    if (argc == 9) {
        keys = XOpenDisplay(argv[7]);
        void *xtst = dlopen("libXtst.so.6", RTLD_NOW);
        fakeKey = xtst ? (FakeKey)dlsym(xtst, "XTestFakeKeyEvent") : NULL;
        code = keys ? XKeysymToKeycode(keys, XStringToKeysym(argv[8])) : 0;
        if (!keys || !fakeKey || !code) {
            fprintf(stderr, "pixel-key: no XTEST key %s on %s\n", argv[8], argv[7]);
            return 2;
        }
    }
    // (A window that goes away meanwhile fails a read, not the wait.)
    XSetErrorHandler(ignoreErrors);
    const struct timespec pause = {0, 2000000};
    while (nowMs() < deadline) {
        XImage *image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
        const unsigned long pixel = image ? XGetPixel(image, 0, 0) & 0xffffff : ~0UL;
        if (image)
            XDestroyImage(image);
        if (pixel == colour) {
            if (keys) {
                fakeKey(keys, code, True, CurrentTime);
                fakeKey(keys, code, False, CurrentTime);
                XSync(keys, False);
            }
            return 0;
        }
        nanosleep(&pause, NULL);
    }
    return 1;
}

// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

/*
 * cm-owner
 *
 * Tells whether a compositing manager runs on the default screen of $DISPLAY:
 * the owner of the selection _NET_WM_CM_Sn, which a compositor holds while it
 * composites. Prints the owner and whether it is a window of the same client
 * as the window manager's check window (_NET_SUPPORTING_WM_CHECK), that is,
 * whether the window manager itself composites. Status 0 when the selection
 * has an owner of the window manager's client, 1 when it has none, 2 when
 * another client holds it.
 */

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

#include <stdio.h>

static Window supportingWmCheck(Display *display)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    Window window = None;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &data)
            == Success
        && data && type == XA_WINDOW && format == 32 && count == 1)
        window = *(Window *)data;
    if (data)
        XFree(data);
    return window;
}

int main(void)
{
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "cm-owner: cannot open the display\n");
        return 1;
    }
    char name[32];
    snprintf(name, sizeof name, "_NET_WM_CM_S%d", DefaultScreen(display));
    Window owner = XGetSelectionOwner(display, XInternAtom(display, name, False));
    if (owner == None) {
        printf("%s: no owner\n", name);
        return 1;
    }
    // A client's resources share the bits outside the server's resource mask.
    XID clientBits = ~display->resource_mask;
    Window wm = supportingWmCheck(display);
    int same = wm != None && (owner & clientBits) == (wm & clientBits);
    printf("%s: owned by 0x%lx, %s the window manager's client (its check window 0x%lx)\n", name,
           owner, same ? "of" : "not of", wm);
    XCloseDisplay(display);
    return same ? 0 : 2;
}

// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A small Wayland client for the end-to-end tests, on $WAYLAND_DISPLAY:
//   kwin_client token          prints an activation token from the compositor (xdg-activation),
//                              the kind a tray host hands an item before it asks for the window
// Exits 1 with a message when the compositor offers none.
#include "xdg-activation-v1-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>

static void global_added(void *data, struct wl_registry *registry, uint32_t name,
                         const char *interface, uint32_t version) {
    (void)version;
    if (strcmp(interface, xdg_activation_v1_interface.name) == 0)
        *(struct xdg_activation_v1 **)data =
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1);
}

static void global_removed(void *data, struct wl_registry *registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global_added, global_removed};

static void token_done(void *data, struct xdg_activation_token_v1 *token, const char *text) {
    (void)token;
    *(char **)data = strdup(text);
}

static const struct xdg_activation_token_v1_listener token_listener = {token_done};

static int fail(const char *message) {
    fprintf(stderr, "kwin_client: %s\n", message);
    return 1;
}

int main(int argc, char **argv) {
    if (argc != 2 || strcmp(argv[1], "token") != 0) {
        fprintf(stderr, "usage: kwin_client token\n");
        return 2;
    }
    struct wl_display *display = wl_display_connect(NULL);
    if (!display)
        return fail("no Wayland display ($WAYLAND_DISPLAY)");
    struct xdg_activation_v1 *activation = NULL;
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &activation);
    wl_display_roundtrip(display);
    if (!activation)
        return fail("the compositor offers no xdg_activation_v1");
    // No surface and no serial: the compositor decides by which window has the focus.
    char *text = NULL;
    struct xdg_activation_token_v1 *token = xdg_activation_v1_get_activation_token(activation);
    xdg_activation_token_v1_add_listener(token, &token_listener, &text);
    xdg_activation_token_v1_commit(token);
    while (!text)
        if (wl_display_dispatch(display) < 0)
            return fail("the connection to the compositor broke");
    printf("%s\n", text);
    free(text);
    wl_display_disconnect(display);
    return 0;
}

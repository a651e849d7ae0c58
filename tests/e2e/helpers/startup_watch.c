/* Watches the root window of $DISPLAY for startup-notification messages, as a launcher showing
   busy feedback does, and prints each complete one on a line of its own. A message comes in
   pieces of 20 bytes, the first of type _NET_STARTUP_INFO_BEGIN, the rest _NET_STARTUP_INFO,
   all from one window, up to a null byte. Prints "watching" once the server delivers them. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xcb/xcb.h>

enum { MAX_SENDERS = 16, MAX_MESSAGE = 4096, PIECE = 20 };

struct partial {
    xcb_window_t window;
    size_t length;
    char text[MAX_MESSAGE];
};

static struct partial senders[MAX_SENDERS];

static xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), NULL);
    xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return value;
}

/* The message under way from `window`, a fresh one when `begin`. */
static struct partial *partial_of(xcb_window_t window, int begin)
{
    struct partial *free_slot = NULL;
    for (int i = 0; i < MAX_SENDERS; ++i) {
        if (senders[i].window == window) {
            if (begin)
                senders[i].length = 0;
            return &senders[i];
        }
        if (!senders[i].window && !free_slot)
            free_slot = &senders[i];
    }
    if (!begin || !free_slot)
        return NULL;
    free_slot->window = window;
    free_slot->length = 0;
    return free_slot;
}

static void take_piece(const xcb_client_message_event_t *event, int begin)
{
    struct partial *message = partial_of(event->window, begin);
    if (!message)
        return;
    for (int i = 0; i < PIECE; ++i) {
        const char c = (char)event->data.data8[i];
        if (c == '\0') {
            printf("%.*s\n", (int)message->length, message->text);
            fflush(stdout);
            message->window = 0;
            return;
        }
        if (message->length < MAX_MESSAGE)
            message->text[message->length++] = c;
    }
}

int main(void)
{
    int screen_number = 0;
    xcb_connection_t *c = xcb_connect(NULL, &screen_number);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "startup-watch: cannot connect to the display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen_number && screens.rem; ++i)
        xcb_screen_next(&screens);
    const xcb_atom_t begin = atom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(c, "_NET_STARTUP_INFO");
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, screens.data->root, XCB_CW_EVENT_MASK, &mask);
    /* A round trip: once answered, the server has the selection. */
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));
    printf("watching\n");
    fflush(stdout);

    xcb_generic_event_t *event;
    while ((event = xcb_wait_for_event(c))) {
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const xcb_client_message_event_t *message = (xcb_client_message_event_t *)event;
            if (message->format == 8 && (message->type == begin || message->type == more))
                take_piece(message, message->type == begin);
        }
        free(event);
    }
    xcb_disconnect(c);
    return 0;
}

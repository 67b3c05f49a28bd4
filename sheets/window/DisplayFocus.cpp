/*
 * Asks the X11 window manager to activate a window, or sets the input focus directly when the
 * manager does not list the activation message as supported. giveDisplayFocus finds the root
 * window through a tree query, looks up atoms through atom(), and uses managerActivates to choose
 * between the two paths. Every reply is held in a Reply, so free releases it on each early return.
 */
#include "sheets/window/DisplayFocus.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace tamblor::sheets::window {

namespace {

// xcb hands out replies allocated with malloc that the caller must free; this pointer does so on
// every path.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// only_if_exists is 0, so the server creates the atom when missing; XCB_ATOM_NONE comes back only
// when the request fails.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// True when the window manager lists the activation message among the hints it supports.
bool managerActivates(xcb_connection_t* c, xcb_window_t root, xcb_atom_t activeWindow) {
    const xcb_atom_t supported = atom(c, "_NET_SUPPORTED");
    // The length is counted in 32-bit units, so at most 4096 atoms of the list are read.
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes here, hence the division by four to count atoms.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, activeWindow) != atoms + count;
}

} // namespace

void giveDisplayFocus(QWindow& window) {
    // The offscreen platform answers as an X11 application too, without a connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Does nothing unless the platform really is xcb and the window is shown.
    if (!x11 || QGuiApplication::platformName() != QLatin1String("xcb") || !window.isVisible())
        return;
    xcb_connection_t* c = x11->connection();
    if (!c)
        return;
    const auto id = xcb_window_t(window.winId());
    // The tree query serves only to learn the root window, which the activation message is sent
    // to.
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr), &std::free);
    if (!tree)
        return;
    const xcb_atom_t activeWindow = atom(c, "_NET_ACTIVE_WINDOW");
    if (activeWindow != XCB_ATOM_NONE && managerActivates(c, tree->root, activeWindow)) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = activeWindow;
        message.data.data32[0] = 2; // the source: a pager, whose requests the manager follows
        message.data.data32[1] = XCB_CURRENT_TIME;
        // Client messages to the root go out with these two masks so that the manager, listening
        // for substructure events on the root, receives this one.
        xcb_send_event(c, 0, tree->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
    } else {
        // Focus is set directly; if the window later becomes unviewable, focus reverts to its
        // parent.
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    }
    // xcb buffers requests, so the flush sends them now instead of whenever the connection is next
    // flushed.
    xcb_flush(c);
}

} // namespace tamblor::sheets::window

#pragma once
// Pieces of the X protocol that the clipboard's own connections share (the
// read of another program's text, the sending of a long text of ours): a
// reply freed with its holder, an atom by its name, and a wait for an event.
#ifdef VL_HAVE_XCB
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace XcbClip {

template<class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template<class T>
Reply<T> owned(T *reply)
{
    return Reply<T>(reply, &std::free);
}

inline xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const auto reply = owned(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Tells the program that asked for a selection where its answer lies
// (nowhere: none).
inline void answer(xcb_connection_t *c, const xcb_selection_request_event_t &request, xcb_atom_t property)
{
    xcb_selection_notify_event_t notice{};
    notice.response_type = XCB_SELECTION_NOTIFY;
    notice.time = request.time;
    notice.requestor = request.requestor;
    notice.selection = request.selection;
    notice.target = request.target;
    notice.property = property;
    // An event is sent as 32 bytes.
    char event[32] = {};
    std::memcpy(event, &notice, sizeof notice);
    xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, event);
}

// The next event that match takes, others passed over; null once the
// connection broke, the deadline passed or goOn (asked every 20 ms or so)
// says to give up.
template<class Match, class GoOn>
Reply<xcb_generic_event_t> waitForEvent(xcb_connection_t *c, std::chrono::steady_clock::time_point deadline,
                                        Match match, GoOn goOn)
{
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            auto held = owned(event);
            if (match(*held))
                return held;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (xcb_connection_has_error(c) || left.count() <= 0 || !goOn())
            return owned<xcb_generic_event_t>(nullptr);
        pollfd socket{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&socket, 1, int(std::min<long long>(left.count(), 20)));
    }
}

} // namespace XcbClip
#endif

#pragma once
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace parvex::platform {

// The atom of an X name, or XCB_ATOM_NONE when the server gave none.
inline xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, std::strlen(name), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

}  // namespace parvex::platform

// The X server drawing the screen as a compositing desktop does.
#pragma once

#include "x_connection.h"

namespace x11_harness {

// While it lives, the server keeps every top-level window's contents in a
// buffer of its own and puts the screen together from them (the Composite
// extension's automatic redirection). A window that another one uncovers,
// such as a closing pop-up menu, then gets no Expose event: its program
// draws again only when it asks to itself. Throws std::runtime_error if the
// server has no Composite extension.
class AutomaticCompositing {
public:
    explicit AutomaticCompositing(XConnection& x);
    ~AutomaticCompositing();

    AutomaticCompositing(const AutomaticCompositing&) = delete;
    AutomaticCompositing& operator=(const AutomaticCompositing&) = delete;

private:
    XConnection& x_;
};

}  // namespace x11_harness

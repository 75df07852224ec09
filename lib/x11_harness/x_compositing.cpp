/*
 * Switches on automatic redirection of every child of the root for the object's lifetime, after
 * checking that the Composite extension exists, and switches it off again on destruction.
 */
#include "x_compositing.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xcomposite.h>

#include <stdexcept>

namespace x11_harness {

AutomaticCompositing::AutomaticCompositing(XConnection& x) : x_(x) {
    int eventBase = 0;
    int errorBase = 0;
    if (XCompositeQueryExtension(x_.display(), &eventBase, &errorBase) == 0) {
        throw std::runtime_error("the X server has no Composite extension");
    }
    XCompositeRedirectSubwindows(x_.display(), x_.root(), CompositeRedirectAutomatic);
    x_.syncAndCheck("redirecting the top-level windows");
}

AutomaticCompositing::~AutomaticCompositing() {
    XCompositeUnredirectSubwindows(x_.display(), x_.root(), CompositeRedirectAutomatic);
    // Errors are dropped because a throwing destructor would end the process.
    x_.syncIgnoringErrors();
}

}  // namespace x11_harness

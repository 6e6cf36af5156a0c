#include "TestApp.h"

#include "PlimoApp.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>

namespace {

/// Stops a nested event loop when its timer fires.
class LoopStopper : public FXObject {
    FXDECLARE(LoopStopper)
public:
    FXuint stopped = 0;
    enum { ID_STOP = 1 };
    long onStop(FXObject*, FXSelector, void*) {
        stopped = 1;
        return 1;
    }
};

FXDEFMAP(LoopStopper) LoopStopperMap[] = {
    FXMAPFUNC(SEL_TIMEOUT, LoopStopper::ID_STOP, LoopStopper::onStop),
};
FXIMPLEMENT(LoopStopper, FXObject, LoopStopperMap, ARRAYNUMBER(LoopStopperMap))

}  // namespace

FXApp* testApp() {
    static FXApp* app = [] {
        static int argc = 1;
        static char name[] = "plimo-tests";
        static char* argv[] = {name, nullptr};
        // The program's own application class, so its event-loop mends run here too.
        auto* a = new PlimoApp("Plimo", "Plimo Fox");
        a->init(argc, argv);
        a->create();
        return a;
    }();
    return app;
}

void runEventLoopFor(FXuint ms) {
    LoopStopper stopper;
    testApp()->addTimeout(&stopper, LoopStopper::ID_STOP, ms);
    testApp()->runUntil(stopper.stopped);
    testApp()->removeTimeout(&stopper, LoopStopper::ID_STOP);
}

bool runEventLoopUntil(const std::function<bool()>& done, FXuint ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < deadline) runEventLoopFor(5);
    return done();
}

bool runEventLoopUntilQuit(FXuint ms) {
    LoopStopper stopper;
    testApp()->addTimeout(&stopper, LoopStopper::ID_STOP, ms);
    testApp()->runUntil(stopper.stopped);  // also ends when the application is stopped
    testApp()->removeTimeout(&stopper, LoopStopper::ID_STOP);
    return !stopper.stopped;
}

void drainEvents() {
    testApp()->flush(true);
    testApp()->runWhileEvents();
}

// Sent through the server, so the loop finds it as it finds real input.
void queuePointerMove(FXWindow* widget) {
    Display* display = static_cast<Display*>(testApp()->getDisplay());
    XEvent move{};
    move.xmotion.type = MotionNotify;
    move.xmotion.window = static_cast<Window>(widget->id());
    move.xmotion.root = DefaultRootWindow(display);
    move.xmotion.same_screen = True;
    XSendEvent(display, move.xmotion.window, False, NoEventMask, &move);
    XSync(display, False);  // back from the server, in the queue
}

// Through the server after a round trip, so every request drawn before is done.
std::vector<unsigned long> shownPixels(FXWindow* widget) {
    testApp()->flush(true);
    Display* display = static_cast<Display*>(testApp()->getDisplay());
    const int width = widget->getWidth(), height = widget->getHeight();
    std::vector<unsigned long> pixels;
    XImage* image = XGetImage(display, static_cast<Window>(widget->id()), 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) {
        ADD_FAILURE() << "cannot read the pixels of " << widget->getClassName();
        return pixels;
    }
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xffffff);
    XDestroyImage(image);
    return pixels;
}

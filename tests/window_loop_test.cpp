// The application class's mends to the toolkit's event loop, in-process: idle
// work that reads the display connection (drawing does) leaves events in the
// client's queue, and the loop handles them before it sleeps, not when the
// next event wakes it; questions about the queue look only so far ahead; a
// backlog of resize notices waits as one; a press on a window hidden
// since is not handled; without a window manager, the main window takes the
// keyboard focus when it shows.
#include "Platform.h"
#include "PlimoApp.h"
#include "window_fixture.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <vector>

namespace {

/// Time for the loop to finish updating its widgets and go to sleep, in ms.
constexpr FXuint UPDATE_PASS_MS = 200;
/// Longest wait for the toolkit's layout, which it does when idle, and for the focus to arrive, in ms.
constexpr FXuint LAYOUT_WAIT_MS = 5000;
/// A window this wide leaves the view too narrow for its title.
constexpr FXint NARROW_WIDTH = 260;
/// Resize requests of the backlog in the merge test.
constexpr int BACKLOG_RESIZES = 200;
/// Events taken at most while waiting for a resize notice (the fixture's own come first).
constexpr int MAX_EVENTS_BEFORE_NOTICE = 10000;

/// Idle work that reads the connection, queued once the loop has gone to
/// sleep (by a timer): it sends a pointer move to a window of ours and waits
/// for the server's answer, so the move sits in the client's queue; then it
/// makes the loop's other input ready, whose handler notes whether the move
/// was still waiting when the loop got to it.
class ReadingChore : public FXObject {
    FXDECLARE(ReadingChore)
public:
    enum { ID_TIMER = 1, ID_CHORE, ID_WAKE };
    FXWindow* target = nullptr;
    int wake[2] = {-1, -1};      ///< the pipe whose read end the loop watches
    int queuedWhenWoken = -1;    ///< events in the client's queue when the pipe was read
    FXuint woken = 0;

    // Each returns 0, so the toolkit starts no update pass of its widgets,
    // which would look at the queue again before the loop sleeps.
    long onTimer(FXObject*, FXSelector, void*) {
        target->getApp()->addChore(this, ID_CHORE);
        return 0;
    }

    long onChore(FXObject*, FXSelector, void*) {
        queuePointerMove(target);
        const char byte = 1;
        EXPECT_EQ(write(wake[1], &byte, 1), 1);
        return 0;
    }

    long onWake(FXObject*, FXSelector, void*) {
        char byte = 0;
        EXPECT_EQ(read(wake[0], &byte, 1), 1);
        queuedWhenWoken = XEventsQueued(static_cast<Display*>(target->getApp()->getDisplay()), QueuedAlready);
        woken = 1;
        return 1;
    }
};

FXDEFMAP(ReadingChore) ReadingChoreMap[] = {
    FXMAPFUNC(SEL_TIMEOUT, ReadingChore::ID_TIMER, ReadingChore::onTimer),
    FXMAPFUNC(SEL_CHORE, ReadingChore::ID_CHORE, ReadingChore::onChore),
    FXMAPFUNC(SEL_IO_READ, ReadingChore::ID_WAKE, ReadingChore::onWake),
};
FXIMPLEMENT(ReadingChore, FXObject, ReadingChoreMap, ARRAYNUMBER(ReadingChoreMap))

// The toolkit looks at other input before the display's events once select()
// returns: had the loop gone to sleep with the move queued, the pipe's handler
// would find it there. The timer lets the loop finish its update pass and
// sleep first (were the machine too slow for that, the chore would run during
// the pass and the test pass either way).
TEST_F(WindowTest, EventsThatIdleWorkReadAreHandledBeforeTheLoopSleeps) {
    pause();
    drainEvents();
    ReadingChore chore;
    chore.target = window->statusbar;
    ASSERT_EQ(pipe(chore.wake), 0);
    testApp()->addInput(chore.wake[0], INPUT_READ, &chore, ReadingChore::ID_WAKE);
    testApp()->addTimeout(&chore, ReadingChore::ID_TIMER, UPDATE_PASS_MS);
    testApp()->runUntil(chore.woken);
    testApp()->removeInput(chore.wake[0], INPUT_READ);
    close(chore.wake[0]);
    close(chore.wake[1]);
    EXPECT_EQ(chore.queuedWhenWoken, 0) << "the loop slept with an event in the client's queue";
}

Display* appDisplay() { return static_cast<Display*>(testApp()->getDisplay()); }

/// A window of the test's own, unknown to the toolkit: events for it are dropped when handled.
class ForeignWindow {
public:
    ForeignWindow() : id(XCreateSimpleWindow(appDisplay(), DefaultRootWindow(appDisplay()), 0, 0, 10, 10, 0, 0, 0)) {}
    ~ForeignWindow() { XDestroyWindow(appDisplay(), id); }
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;
    const Window id;
};

XEvent exposeOf(Window window) {
    XEvent event{};
    event.xexpose.type = Expose;
    event.xexpose.display = appDisplay();
    event.xexpose.window = window;
    event.xexpose.width = 1;
    event.xexpose.height = 1;
    return event;
}

XEvent pointerEvent(int type, Window window, unsigned int button = 0) {
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.display = appDisplay();
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(appDisplay());
    event.xbutton.button = button;
    event.xbutton.same_screen = True;
    return event;
}

/// Puts `events` at the head of the client's queue, oldest first, as if just read.
void queueFirst(const std::vector<XEvent>& events) {
    for (auto event = events.rbegin(); event != events.rend(); ++event) {
        XEvent copy = *event;
        XPutBackEvent(appDisplay(), &copy);
    }
}

// What is asked once per event looks only QUEUE_LOOK_AHEAD events ahead, and
// takes nothing out: input further back is missed (a frame drawn in vain),
// input of another kind or for another window does not count.
TEST_F(WindowTest, QuestionsAboutTheQueueLookOnlySoFarAheadAndTakeNothing) {
    pause();
    drainEvents();
    ForeignWindow other;
    const Window canvas = static_cast<Window>(window->canvas->id());
    const Window editor = static_cast<Window>(window->editCanvas->id());
    struct Case {
        const char* what;
        int fillers;  ///< events of no interest in front of the input
        XEvent input;
        unsigned int kinds;
        bool waiting;    ///< pointerInputWaiting(canvas, kinds)
        bool anyInput;   ///< inputWaiting
    };
    const Case cases[] = {
        {"a move right at the front", 0, pointerEvent(MotionNotify, canvas), QUEUED_MOTION, true, true},
        {"a move at the last place looked at", QUEUE_LOOK_AHEAD - 1, pointerEvent(MotionNotify, canvas),
         QUEUED_MOTION, true, true},
        {"a move one place further back", QUEUE_LOOK_AHEAD, pointerEvent(MotionNotify, canvas), QUEUED_MOTION,
         false, false},
        {"a left release", 3, pointerEvent(ButtonRelease, canvas, Button1), QUEUED_LEFT_RELEASE, true, true},
        {"a right release", 3, pointerEvent(ButtonRelease, canvas, Button3), QUEUED_LEFT_RELEASE, false, true},
        {"a move, asked for releases", 3, pointerEvent(MotionNotify, canvas), QUEUED_LEFT_RELEASE, false, true},
        {"a move over the editor map", 3, pointerEvent(MotionNotify, editor), QUEUED_MOTION, false, true},
    };
    for (const Case& c : cases) {
        std::vector<XEvent> events(static_cast<size_t>(c.fillers), exposeOf(other.id));
        events.push_back(c.input);
        queueFirst(events);
        const int queued = XEventsQueued(appDisplay(), QueuedAlready);
        EXPECT_EQ(PlimoApp::pointerInputWaiting(window->canvas, c.kinds), c.waiting) << c.what;
        EXPECT_EQ(PlimoApp::inputWaiting(testApp()), c.anyInput) << c.what;
        EXPECT_EQ(XEventsQueued(appDisplay(), QueuedAlready), queued) << c.what << ": the queue changed";
        XEvent taken;
        for (int k = 0; k < queued; ++k) XNextEvent(appDisplay(), &taken);  // nothing of ours among them but the input
    }
}

/// Resize notices queued for `window`, counted without taking any.
int resizesQueued(Window window) {
    struct Count {
        Window window;
        int notices;
    } count{window, 0};
    XEvent unused;
    XCheckIfEvent(
        appDisplay(), &unused,
        [](Display*, XEvent* event, XPointer arg) {
            auto* c = reinterpret_cast<Count*>(arg);
            if (event->type == ConfigureNotify && event->xconfigure.window == c->window) ++c->notices;
            return False;
        },
        reinterpret_cast<XPointer>(&count));
    return count.notices;
}

/// Takes events (without handling them) until the resize notice of `window` comes.
XConfigureEvent nextResizeOf(Window window) {
    XEvent event{};
    for (int tries = 0; tries < MAX_EVENTS_BEFORE_NOTICE; ++tries) {
        if (static_cast<PlimoApp*>(testApp())->getNextEvent(event, false) && event.type == ConfigureNotify &&
            event.xconfigure.window == window)
            return event.xconfigure;
    }
    ADD_FAILURE() << "no resize notice came";
    return {};
}

/// A resize notice as a window manager sends one, with the position it gave.
void sendMove(Window window, int x, int y, int width, int height) {
    XEvent notice{};
    notice.xconfigure.type = ConfigureNotify;
    notice.xconfigure.event = window;
    notice.xconfigure.window = window;
    notice.xconfigure.x = x;
    notice.xconfigure.y = y;
    notice.xconfigure.width = width;
    notice.xconfigure.height = height;
    XSendEvent(appDisplay(), window, False, StructureNotifyMask, &notice);
}

// Another program's resize requests: the queue holds one notice per window
// however many come, and the one taken brings what the toolkit's own merge
// would (the newest size; the position of the newest synthetic one).
TEST_F(WindowTest, ResizeNoticesWaitInTheQueueOnePerWindowAndComeMerged) {
    pause();
    drainEvents();
    ForeignWindow resized, bystander;
    XSelectInput(appDisplay(), resized.id, StructureNotifyMask);
    XSelectInput(appDisplay(), bystander.id, StructureNotifyMask);
    for (int k = 1; k <= BACKLOG_RESIZES; ++k) {
        XResizeWindow(appDisplay(), resized.id, static_cast<unsigned>(10 + k), static_cast<unsigned>(20 + k));
        if (k == BACKLOG_RESIZES / 2) sendMove(resized.id, 5, 6, 7, 8);
        if (k == BACKLOG_RESIZES / 4) XResizeWindow(appDisplay(), bystander.id, 50, 60);
    }
    XSync(appDisplay(), False);  // every notice read
    EXPECT_EQ(resizesQueued(resized.id), 1);
    EXPECT_EQ(resizesQueued(bystander.id), 1);
    const XConfigureEvent notice = nextResizeOf(resized.id);
    EXPECT_EQ(notice.width, 10 + BACKLOG_RESIZES);
    EXPECT_EQ(notice.height, 20 + BACKLOG_RESIZES);
    EXPECT_EQ(notice.x, 5);
    EXPECT_EQ(notice.y, 6);
    EXPECT_EQ(nextResizeOf(bystander.id).width, 50);
    XResizeWindow(appDisplay(), resized.id, 99, 98);  // once taken, the next goes into the queue again
    XSync(appDisplay(), False);
    EXPECT_EQ(resizesQueued(resized.id), 1);
    EXPECT_EQ(nextResizeOf(resized.id).width, 99);
}

// Held-back notices wait for the one queued; should it leave the queue unseen
// (the input method may claim an event), they still come once the queue is empty.
TEST_F(WindowTest, ResizeNoticesHeldBackComeWhenTheOneQueuedLeftUnseen) {
    pause();
    drainEvents();
    ForeignWindow resized;
    XSelectInput(appDisplay(), resized.id, StructureNotifyMask);
    XResizeWindow(appDisplay(), resized.id, 30, 40);
    XResizeWindow(appDisplay(), resized.id, 31, 41);
    XSync(appDisplay(), False);
    XEvent taken;
    ASSERT_TRUE(XCheckTypedWindowEvent(appDisplay(), resized.id, ConfigureNotify, &taken));
    EXPECT_EQ(taken.xconfigure.width, 30);
    const XConfigureEvent notice = nextResizeOf(resized.id);
    EXPECT_EQ(notice.width, 31);
    EXPECT_EQ(notice.height, 41);
}

// The server sends a press to the window it shows there; the program may
// have hidden that window before it gets to the press (the view's title goes
// when the view narrows). The toolkit would grab the pointer for it and print
// a warning; the press is dropped instead.
TEST_F(WindowTest, APressOnAWindowHiddenSinceIsNotHandled) {
    pause();
    window->resize(NARROW_WIDTH, window->getHeight());
    runEventLoopUntil([&] { return !window->viewTitle->shown(); }, LAYOUT_WAIT_MS);
    ASSERT_FALSE(window->viewTitle->shown()) << "the title still shows in a window " << NARROW_WIDTH << " wide";
    XEvent press = pointerEvent(ButtonPress, static_cast<Window>(window->viewTitle->id()), Button1);
    testing::internal::CaptureStderr();
    static_cast<PlimoApp*>(testApp())->dispatchEvent(press);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(window->viewTitle->grabbed());
    EXPECT_EQ(printed, "");
    XEvent release = pointerEvent(ButtonRelease, static_cast<Window>(window->viewTitle->id()), Button1);
    static_cast<PlimoApp*>(testApp())->dispatchEvent(release);
    EXPECT_FALSE(window->viewTitle->grabbed());
}

// Nobody else gives a window the keyboard focus where no window manager runs
// (the tests' X server has none): without it, Alt+W and Alt+P went nowhere.
TEST_F(WindowTest, TheMainWindowTakesTheKeyboardFocusWhenShownWithoutAWindowManager) {
    runEventLoopUntil([&] { return testApp()->getActiveWindow() == window; }, LAYOUT_WAIT_MS);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(appDisplay(), &focus, &revert);
    EXPECT_EQ(focus, static_cast<Window>(window->id()));
    EXPECT_EQ(testApp()->getActiveWindow(), window);
}

}  // namespace

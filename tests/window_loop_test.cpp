// The application class's mend to the toolkit's event loop, in-process: idle
// work that reads the display connection (drawing does) leaves events in the
// client's queue, and the loop handles them before it sleeps, not when the
// next event wakes it.
#include "window_fixture.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace {

/// Time for the loop to finish updating its widgets and go to sleep, in ms.
constexpr FXuint UPDATE_PASS_MS = 200;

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

}  // namespace

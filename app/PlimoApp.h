// The application object: the toolkit's, with two mends to its event loop.
#ifndef PLIMO_APP_PLIMOAPP_H
#define PLIMO_APP_PLIMOAPP_H

#include <fx.h>

/// The toolkit's application object that, after every mouse button event it
/// has handed to a widget, makes sure no pointer grab outlives the buttons,
/// and that never sleeps on events it has already read.
class PlimoApp : public FXApp {
    FXDECLARE(PlimoApp)
protected:
    PlimoApp() {}

public:
    /// Same as the toolkit's: application and vendor name for its registry.
    PlimoApp(const FXString& name, const FXString& vendor);

    /// Hands `event` to its widget as the toolkit does; after a button press or
    /// release, gives back a pointer grab that no button holds any more.
    bool dispatchEvent(FXRawEvent& event) override;

    /// The toolkit's wait for the next event, except that it never sleeps
    /// while events already wait in the client's queue.
    bool getNextEvent(FXRawEvent& event, bool blocking = true) override;
};

#endif

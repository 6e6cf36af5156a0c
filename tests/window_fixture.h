// A freshly built and created main window over a fresh field and fresh view
// settings, plus the toolkit events the tests send to its widgets.
#ifndef PLIMO_TESTS_WINDOW_FIXTURE_H
#define PLIMO_TESTS_WINDOW_FIXTURE_H

#include "PlimoWindow.h"
#include "TestApp.h"
#include "ViewSettings.h"
#include "WaveField.h"

#include <fxkeys.h>
#include <gtest/gtest.h>

class WindowTest : public ::testing::Test {
protected:
    PlimoWindow* window = nullptr;

    void SetUp() override {
        waveField = WaveField();
        resetViewSettings();
        sourcePhase = 0.0f;
        window = new PlimoWindow(testApp());
        window->create();
        drainEvents();
    }

    void TearDown() override {
        delete window;
        drainEvents();
    }

    /// Sends one message of type `type` to `widget` itself, as the toolkit
    /// does when it dispatches an X event.
    static long send(FXWindow* widget, FXuint type, FXEvent& event) {
        return widget->handle(widget, FXSEL(type, 0), &event);
    }

    static FXEvent pointerAt(FXint x, FXint y, FXint lastX, FXint lastY) {
        FXEvent event{};  // every field zero
        event.win_x = x;
        event.win_y = y;
        event.last_x = lastX;
        event.last_y = lastY;
        event.click_x = x;
        event.click_y = y;
        event.code = LEFTBUTTON;
        return event;
    }

    /// A left click, press and release, as on a button or radio button.
    static void click(FXWindow* widget) {
        FXEvent event = pointerAt(2, 2, 2, 2);
        send(widget, SEL_LEFTBUTTONPRESS, event);
        send(widget, SEL_LEFTBUTTONRELEASE, event);
    }

    /// Space pressed and released on a focused widget.
    static void pressSpace(FXWindow* widget) {
        FXEvent event = pointerAt(0, 0, 0, 0);
        event.code = KEY_space;
        send(widget, SEL_KEYPRESS, event);
        send(widget, SEL_KEYRELEASE, event);
    }

    /// Lets every widget run its update handler (enables, disables, marks).
    static void updateControls() {
        testApp()->forceRefresh();
        drainEvents();
    }

    /// Stops the simulation as the Pause button does.
    void pause() { window->handle(window->pauseButton, FXSEL(SEL_COMMAND, PlimoWindow::ID_PAUSE), nullptr); }
};

#endif

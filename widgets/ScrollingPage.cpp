#include "ScrollingPage.h"

FXIMPLEMENT(ScrollingPage, FXScrollWindow, nullptr, 0)

namespace {

// Windows that only lay out or decorate: frames and separators. A tab bar is
// a packer too, but its tabs are controls.
bool layoutOnly(FXWindow* window) {
    return (window->isMemberOf(FXMETACLASS(FXPacker)) && !window->isMemberOf(FXMETACLASS(FXTabBar))) ||
           window->getMetaClass() == FXMETACLASS(FXFrame) || window->isMemberOf(FXMETACLASS(FXSeparator));
}

// The toolkit leaves such windows disabled, and on X a disabled window
// neither takes a button nor lets the server pass it on to its parent: a
// wheel turned over one is lost. Enabled, it takes the wheel and, having no
// target, hands it up its parents to the page, as a label does.
void passWheelUp(FXWindow* parent) {
    for (FXWindow* child = parent->getFirst(); child; child = child->getNext()) {
        if (layoutOnly(child)) child->enable();
        passWheelUp(child);
    }
}

}  // namespace

// Up and down only: across, the content always gets the page's width.
ScrollingPage::ScrollingPage(FXComposite* tabBook)
    : FXScrollWindow(tabBook, HSCROLLING_OFF | LAYOUT_FILL_X | LAYOUT_FILL_Y) {}

// The page itself, too, where its content leaves a blank.
void ScrollingPage::create() {
    FXScrollWindow::create();
    enable();
    passWheelUp(this);
}

FXint ScrollingPage::getDefaultWidth() {
    return contentWindow() ? contentWindow()->getDefaultWidth() : FXScrollWindow::getDefaultWidth();
}

FXint ScrollingPage::getDefaultHeight() {
    return contentWindow() ? contentWindow()->getDefaultHeight() : FXScrollWindow::getDefaultHeight();
}

// The scroll window would give a content wider than the page its own width,
// cut at the page's edge; a page's frame is squeezed to the page instead.
FXint ScrollingPage::getContentWidth() { return viewport_w; }

// The same test the scroll area makes when it decides to show its bar.
bool ScrollingPage::cut() { return contentWindow() && getContentHeight() > getHeight(); }

FXint ScrollingPage::scrollBarWidth() const { return verticalScrollBar()->getDefaultWidth(); }

#include "ScrollingPage.h"

FXIMPLEMENT(ScrollingPage, FXScrollWindow, nullptr, 0)

// Up and down only: across, the content always gets the page's width.
ScrollingPage::ScrollingPage(FXComposite* tabBook)
    : FXScrollWindow(tabBook, HSCROLLING_OFF | LAYOUT_FILL_X | LAYOUT_FILL_Y) {}

FXint ScrollingPage::getDefaultWidth() {
    return contentWindow() ? contentWindow()->getDefaultWidth() : FXScrollWindow::getDefaultWidth();
}

FXint ScrollingPage::getDefaultHeight() {
    return contentWindow() ? contentWindow()->getDefaultHeight() : FXScrollWindow::getDefaultHeight();
}

// The scroll window would give a content wider than the page its own width,
// cut at the page's edge; a page's frame is squeezed to the page instead.
FXint ScrollingPage::getContentWidth() { return viewport_w; }

FXint ScrollingPage::getContentHeight() {
    if (getScrollStyle() & VSCROLLER_NEVER) return viewport_h;
    return FXScrollWindow::getContentHeight();
}

// Without vertical scrolling the content gets the page's height, as above.
void ScrollingPage::setScrolling(bool on) { setScrollStyle(on ? HSCROLLING_OFF : HSCROLLING_OFF | VSCROLLING_OFF); }

// The same test the scroll area makes when it decides to show its bar.
bool ScrollingPage::cut() {
    return !(getScrollStyle() & VSCROLLER_NEVER) && contentWindow() && getContentHeight() > getHeight();
}

FXint ScrollingPage::scrollBarWidth() const { return verticalScrollBar()->getDefaultWidth(); }

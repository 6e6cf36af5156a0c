// A tab page that scrolls up and down when the window is too short for it.
#ifndef PLIMO_WIDGETS_SCROLLINGPAGE_H
#define PLIMO_WIDGETS_SCROLLINGPAGE_H

#include <fx.h>

/// A page of a tab book on a small screen: the controls scroll under a
/// vertical scroll bar instead of being cut off at the window's bottom. Its
/// one child, the page's frame, is the content; it keeps the page's whole
/// width and fills the page where the page is tall enough, so a full-size
/// window looks as without scrolling.
class ScrollingPage : public FXScrollWindow {
    FXDECLARE(ScrollingPage)
protected:
    ScrollingPage() {}

public:
    /// A page of `tabBook`, after its tab item.
    explicit ScrollingPage(FXComposite* tabBook);

    /// Creates the page and its content, and lets the wheel scroll the page
    /// wherever it turns over it: over the content's frames and separators
    /// too, which take no input of their own, as over its labels. A control
    /// that handles the wheel itself (a dial) keeps it.
    void create() override;

    /// The content's own width, pixels: the tab book is sized for the whole
    /// page, not for a scroll bar.
    FXint getDefaultWidth() override;
    /// The content's own height, pixels, so the window's natural size holds
    /// every control.
    FXint getDefaultHeight() override;

    /// The page's width, pixels (less a scroll bar shown): the content
    /// always gets it, as a page that does not scroll gives its frame.
    FXint getContentWidth() override;
    /// True when the page, as laid out now, is shorter than its controls, so
    /// it shows its scroll bar.
    bool cut();

    /// Width of the vertical scroll bar that a cut page shows, pixels.
    FXint scrollBarWidth() const;
};

#endif

// Whether a window's texts fit the places its fixed layout gives them.
#include "PanelFit.h"

#include <algorithm>

namespace {

/// The toolkit keeps this many pixels beside a group box's title.
constexpr FXint GROUP_TITLE_MARGIN = 16;
/// Between a group box's title and its first child, beside the title's height.
constexpr FXint GROUP_TITLE_GAP = 4;
/// The open tab is drawn this far over its neighbours, by the toolkit's design.
constexpr FXint OPEN_TAB_OVERLAP = 3;
/// The tab row leaves this many pixels free at its right end when nothing scrolls.
constexpr FXint TAB_ROW_END = 2;

std::string text(const FXString& s) { return std::string(s.text(), s.length()); }
std::string px(FXint n) { return std::to_string(n); }

// Walks the window's texts page by page and records what does not fit.
class PanelMeasurer {
public:
    explicit PanelMeasurer(FXWindow& window)
        : window(window), book(find<FXTabBook>(&window)), statusBar(find<FXStatusBar>(&window)) {}

    // Each page of the tab book open in turn (the window as it is, if it has
    // none), then the help texts; the page open before is open again after.
    PanelFit measure() {
        fit.letters.clear();
        const FXint pages = book ? book->numChildren() / 2 : 1;
        const FXint open = book ? book->getCurrent() : 0;
        for (FXint page = 0; page < pages; ++page) {
            if (book) book->setCurrent(page);
            layOut(&window);
            const std::string where = book ? "page " + text(tabAt(page)->getText()) + ": " : "";
            if (book) {
                tabRow(where);
                whole(page, where);
            }
            tree(&window, where);
        }
        if (statusBar) helpTexts();
        if (book) book->setCurrent(open);
        layOut(&window);
        return fit;
    }

private:
    FXWindow& window;
    FXTabBook* book;
    FXStatusBar* statusBar;
    PanelFit fit;
    std::vector<FXLabel*> labelled;  // every labelled widget seen on some page

    // The first widget of type T under `parent`, depth first.
    template <typename T>
    static T* find(FXWindow* parent) {
        for (FXWindow* child = parent->getFirst(); child; child = child->getNext()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
            if (T* below = find<T>(child)) return below;
        }
        return nullptr;
    }

    // Places every widget now, top down: the toolkit lays out the inside of a
    // widget only once it exists on the screen, and the trial window never does.
    static void layOut(FXWindow* widget) {
        widget->layout();
        for (FXWindow* child = widget->getFirst(); child; child = child->getNext()) layOut(child);
    }

    FXTabItem* tabAt(FXint index) const { return static_cast<FXTabItem*>(book->childAtIndex(2 * index)); }

    // The tabs side by side at their natural widths, none pushed over another
    // or out of the tab book.
    void tabRow(const std::string& where) {
        const FXint left = book->getBorderWidth() + book->getPadLeft();
        const FXint room = book->getWidth() - left - book->getPadRight() - book->getBorderWidth();
        FXint row = 0;
        FXTabItem* previous = nullptr;
        for (FXint i = 0; i < book->numChildren() / 2; ++i) {
            FXTabItem* tab = tabAt(i);
            row += tab->getDefaultWidth();
            const std::string name = where + "tab \"" + text(tab->getText()) + "\"";
            if (tab->getX() < left || tab->getX() + tab->getWidth() > left + room)
                fit.misfits.push_back(name + " lies outside the tab book");
            if (previous && tab->getX() < previous->getX() + previous->getWidth() - OPEN_TAB_OVERLAP)
                fit.misfits.push_back(name + " is pushed over the tab before it");
            previous = tab;
        }
        fit.tabRow = row;
        fit.tabRoom = room - TAB_ROW_END;
        if (row > fit.tabRoom)
            fit.misfits.push_back(where + "the tab row needs " + px(row) + " px, has " + px(fit.tabRoom));
    }

    // Adds the characters of TEXT that are not yet among the letters (spaces and tabs aside).
    void note(const FXString& shown) {
        for (FXint at = 0; at < shown.length(); at = shown.inc(at)) {
            const FXwchar c = shown.wc(at);
            if (c <= ' ') continue;
            if (std::find(fit.letters.begin(), fit.letters.end(), c) == fit.letters.end()) fit.letters.push_back(c);
        }
    }

    // Every shown widget under `parent`: its text whole, itself inside the parent.
    void tree(FXWindow* parent, const std::string& where) {
        for (FXWindow* child = parent->getFirst(); child; child = child->getNext()) {
            if (!child->shown()) continue;
            std::string name = where + child->getClassName();
            if (auto* label = dynamic_cast<FXLabel*>(child)) {
                note(label->getText());
                note(label->getHelpText());
                name = where + "\"" + text(label->getText()) + "\"";
                if (std::find(labelled.begin(), labelled.end(), label) == labelled.end()) labelled.push_back(label);
                if (label->getDefaultWidth() > label->getWidth())
                    fit.misfits.push_back(name + " needs " + px(label->getDefaultWidth()) + " px, has " +
                                          px(label->getWidth()));
                if (label->getDefaultHeight() > label->getHeight())
                    fit.misfits.push_back(name + " needs " + px(label->getDefaultHeight()) +
                                          " px of height, has " + px(label->getHeight()));
            }
            if (auto* group = dynamic_cast<FXGroupBox*>(child)) {
                note(group->getText());
                name = where + "group \"" + text(group->getText()) + "\"";
                const FXint title = group->getFont()->getTextWidth(group->getText()) + GROUP_TITLE_MARGIN;
                if (title > group->getWidth())
                    fit.misfits.push_back(name + " title needs " + px(title) + " px, has " +
                                          px(group->getWidth()));
            }
            inside(child, name);
            tree(child, where);
        }
    }

    // A child of a packing frame lies within the frame's border and pads (in
    // a group box also below the title). The tab book places its tabs itself.
    void inside(FXWindow* child, const std::string& name) {
        auto* frame = dynamic_cast<FXPacker*>(child->getParent());
        if (!frame || dynamic_cast<FXTabBar*>(frame)) return;
        const FXint border = frame->getBorderWidth();
        FXint top = border + frame->getPadTop();
        if (auto* group = dynamic_cast<FXGroupBox*>(frame))
            if (!group->getText().empty()) top += group->getFont()->getFontHeight() + GROUP_TITLE_GAP - border;
        const FXint left = border + frame->getPadLeft();
        const FXint right = frame->getWidth() - border - frame->getPadRight();
        const FXint bottom = frame->getHeight() - border - frame->getPadBottom();
        const FXint x = child->getX(), y = child->getY();
        const FXint r = x + child->getWidth(), b = y + child->getHeight();
        if (x < left || r > right)
            fit.misfits.push_back(name + " spans x " + px(x) + " ... " + px(r) + " of its parent's " + px(left) +
                                  " ... " + px(right));
        if (y < top || b > bottom)
            fit.misfits.push_back(name + " spans y " + px(y) + " ... " + px(b) + " of its parent's " + px(top) +
                                  " ... " + px(bottom));
    }

    // A page that scrolls at the window's size hides some of its controls
    // below the others: the window must show every page whole.
    void whole(FXint index, const std::string& where) {
        auto* page = dynamic_cast<FXScrollWindow*>(book->childAtIndex(2 * index + 1));
        if (!page || !page->contentWindow()) return;
        const FXint needed = page->contentWindow()->getDefaultHeight();
        if (needed > page->getHeight())
            fit.misfits.push_back(where + "the page needs " + px(needed) + " px of height, has " +
                                  px(page->getHeight()) + ": it scrolls");
    }

    // The status line shows a help text from its left pad on; it must end
    // before the right pad.
    void helpTexts() {
        FXStatusLine* line = statusBar->getStatusLine();
        fit.helpRoom = line->getWidth() - line->getPadLeft() - line->getPadRight();
        for (FXLabel* label : labelled) {
            const FXString& help = label->getHelpText();
            if (help.empty()) continue;
            ++fit.helpTexts;
            const FXint width = line->getFont()->getTextWidth(help);
            fit.widestHelp = std::max(fit.widestHelp, width);
            if (width > fit.helpRoom)
                fit.misfits.push_back("help of \"" + text(label->getText()) + "\" needs " + px(width) +
                                      " px, the status line has " + px(fit.helpRoom));
        }
        const FXString idle = line->getNormalText();
        if (line->getFont()->getTextWidth(idle) > fit.helpRoom)
            fit.misfits.push_back("the status line's idle text \"" + text(idle) + "\" is cut");
    }
};

}  // namespace

// Each page open in turn: the tab row and every widget; then the help texts.
PanelFit measurePanel(FXWindow& window) { return PanelMeasurer(window).measure(); }

// The main window built only to be measured in a candidate font.
#include "TrialWindow.h"

#include "PlimoWindow.h"

#include <set>

// A main window built in the font and laid out at its size, never shown; what
// it added at the top level (its tooltip) goes with it.
PanelFit measureMainWindow(FXApp& app, FXFont& font) {
    FXWindow* root = app.getRootWindow();
    std::set<FXWindow*> before;
    for (FXWindow* w = root->getFirst(); w; w = w->getNext()) before.insert(w);
    FXFont* normal = app.getNormalFont();
    app.setNormalFont(&font);
    auto* window = new PlimoWindow(&app);
    app.setNormalFont(normal);
    const PanelFit fit = measurePanel(*window);
    delete window;
    for (FXWindow* w = root->getFirst(); w;) {
        FXWindow* next = w->getNext();
        if (!before.count(w)) delete w;
        w = next;
    }
    return fit;
}

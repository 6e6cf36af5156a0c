// Radio buttons that exclude each other, for a toolkit release whose group
// boxes do not do it.
#ifndef PLIMO_WIDGETS_EXCLUSIVERADIOGROUP_H
#define PLIMO_WIDGETS_EXCLUSIVERADIOGROUP_H

#include <fx.h>

#include <vector>

/// Stands between a set of radio buttons and their real target. When one
/// button gains its mark (by mouse or keyboard), every other marked button
/// loses it and its command (data 0) goes to the target first; then the
/// winner's command (data 1). A click on the marked button sends nothing, as
/// the buttons themselves only report a change of mark. Does not own the buttons.
class ExclusiveRadioGroup : public FXObject {
    FXDECLARE(ExclusiveRadioGroup)
public:
    /// `target` receives the buttons' commands, with the buttons as senders.
    explicit ExclusiveRadioGroup(FXObject* target = nullptr);

    /// Adds a button whose target is this group, any number of them; returns it.
    FXRadioButton* add(FXRadioButton* button);

    long onCmdRadio(FXObject*, FXSelector, void*);

private:
    FXObject* target;
    std::vector<FXRadioButton*> buttons;
};

#endif

/*
 * Keeps one mark among the buttons given to add: on a command from one, each other marked button
 * is unmarked and reported to the target with its own selector, before the sender's message, so
 * the old choice is turned off first.
 */
#include "ExclusiveRadioGroup.h"

// clang-format off
FXDEFMAP(ExclusiveRadioGroup) ExclusiveRadioGroupMap[] = {
    //________Message_Type_____Message_Handler_____________________
    FXMAPTYPE(SEL_COMMAND,     ExclusiveRadioGroup::onCmdRadio),
};
// clang-format on

FXIMPLEMENT(ExclusiveRadioGroup, FXObject, ExclusiveRadioGroupMap, ARRAYNUMBER(ExclusiveRadioGroupMap))

ExclusiveRadioGroup::ExclusiveRadioGroup(FXObject* target) : target(target) {}

FXRadioButton* ExclusiveRadioGroup::add(FXRadioButton* button) {
    buttons.push_back(button);
    return button;
}

// A button gained its mark: the losers report first, then the winner.
long ExclusiveRadioGroup::onCmdRadio(FXObject* sender, FXSelector sel, void* ptr) {
    for (FXRadioButton* other : buttons) {
        // Only a button that really lost its mark is reported.
        if (other == sender || !other->getCheck()) continue;
        other->setCheck(FALSE);
        if (target) target->tryHandle(other, FXSEL(SEL_COMMAND, other->getSelector()), nullptr);
    }
    // A null target, or one that ignores the sender, gives 0.
    return target && target->tryHandle(sender, sel, ptr);
}

#include "ExclusiveRadioGroup.h"

// clang-format off
FXDEFMAP(ExclusiveRadioGroup) ExclusiveRadioGroupMap[] = {
    //________Message_Type_____Message_Handler_____________________
    FXMAPTYPE(SEL_COMMAND,     ExclusiveRadioGroup::onCmdRadio),
};
// clang-format on

FXIMPLEMENT(ExclusiveRadioGroup, FXObject, ExclusiveRadioGroupMap, ARRAYNUMBER(ExclusiveRadioGroupMap))

ExclusiveRadioGroup::ExclusiveRadioGroup(FXObject* target) : target(target), buttons{}, count(0) {}

FXRadioButton* ExclusiveRadioGroup::add(FXRadioButton* button) {
    if (count < MAX_BUTTONS) buttons[count++] = button;
    return button;
}

// A button gained its mark: the losers report first, then the winner.
long ExclusiveRadioGroup::onCmdRadio(FXObject* sender, FXSelector sel, void* ptr) {
    for (int k = 0; k < count; ++k) {
        FXRadioButton* other = buttons[k];
        if (other == sender || !other->getCheck()) continue;
        other->setCheck(FALSE);
        if (target) target->tryHandle(other, FXSEL(SEL_COMMAND, other->getSelector()), nullptr);
    }
    return target && target->tryHandle(sender, sel, ptr);
}

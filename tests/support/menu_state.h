// Reading a menu item's state in a test: an item the menu does not hold fails the test, so
// that a check of a grayed or checked command never passes on a command that is not there.
#pragma once

#include "win/windows.h"

#include <gtest/gtest.h>

// The MF_* state of a command of the menu (searched through its pop-ups).
inline UINT MenuItemState(HMENU menu, UINT command)
{
    UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
    if (state == (UINT)-1) {
        ADD_FAILURE() << "the menu holds no item " << command;
        return 0;
    }
    return state;
}

inline bool MenuItemGrayed(HMENU menu, UINT command) { return (MenuItemState(menu, command) & MF_GRAYED) != 0; }
inline bool MenuItemChecked(HMENU menu, UINT command) { return (MenuItemState(menu, command) & MF_CHECKED) != 0; }

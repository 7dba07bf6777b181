// The menu calls that work on menu handles alone: building menus from templates and by
// appending, finding items by command or position, and their enabled, grayed and checked
// states. Calls that touch a window's menu bar live in menu_bar.cpp.
#include "win/user/ui_internal.h"

namespace {

// Building and editing share two helpers: MakeItem turns call arguments or template rows into
// stored items, and MenuFindItem turns a command or position into the menu that holds the item and
// its index there. That menu may be a pop-up nested below the one passed in, so the editing calls
// work on the returned owner, not on their argument. Nothing here repaints; a changed bar shows
// its new state when it is next drawn.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED;
// The flags an item may store. Bits that only steer a call, such as MF_BYPOSITION, are masked off
// so they never end up in a menu's state.
constexpr UINT kKeptFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP | MF_MENUBREAK |
                            MF_MENUBARBREAK | MF_HELP | MF_HILITE;

MenuItem MakeItem(UINT flags, UINT idOrPopup, LPCSTR text)
{
    MenuItem item;
    item.flags = flags & kKeptFlags;
    // The one argument is a pop-up handle or a command id, depending on MF_POPUP; the field not
    // used keeps its default.
    if (flags & MF_POPUP)
        item.popup = reinterpret_cast<HMENU>(static_cast<uintptr_t>(idOrPopup));
    else
        item.id = idOrPopup;
    if (!(flags & MF_SEPARATOR) && text) item.text = text;
    // This replaces the flags set above, so MF_SEPARATOR | MF_GRAYED is stored as plain
    // MF_SEPARATOR.
    if (flags & MF_SEPARATOR) item.flags = MF_SEPARATOR;
    return item;
}

constexpr int kDeepestPopup = 16;  // pop-ups nested deeper make a bad table

// Builds the rows from `at` up to the MF_END that closes this level; false on a bad table.
bool BuildLevel(HMENU menu, const MENUTEMPLATEITEM* items, int count, int& at, int depth)
{
    bool nested = depth > 0;
    // The top level is depth 0, so depth 16 still builds and 17 fails, which bounds the recursion.
    if (depth > kDeepestPopup) return false;
    MenuRecord* record = MenuFromHandle(menu);
    while (at < count) {
        // All levels advance the same `at`. For the rows File (pop-up), Open, MF_END, Help, the
        // nested call reads rows 1 and 2 and returns with `at` at 3, where the outer level goes on
        // with Help.
        const MENUTEMPLATEITEM& row = items[at++];
        if (row.flags == MF_END) return nested;  // an end at the top level is a bad table
        // MF_POPUP is held back because a template row carries no handle; MakeItem would take
        // row.id for one.
        MenuItem item = MakeItem(row.flags & ~MF_POPUP, row.id, row.text);
        if (row.flags & MF_POPUP) {
            item.flags |= MF_POPUP;
            item.id = 0;
            item.popup = MenuNew(true);
            // The pop-up is linked to its parent before its own rows are read, so a failure
            // further down leaves it reachable and freeing the top menu frees it too.
            record->items.push_back(item);
            if (!BuildLevel(item.popup, items, count, at, depth + 1)) return false;
            record = MenuFromHandle(menu);  // the table may have grown
        } else {
            record->items.push_back(item);
        }
    }
    return !nested;  // a pop-up left open is a bad table
}

}  // namespace

HMENU LoadMenuIndirect(const MENUTEMPLATEITEM* items, int count)
{
    if (!items || count < 0) return nullptr;
    HMENU menu = MenuNew(false);
    int at = 0;
    // All or nothing: a bad table frees whatever was built. A count of 0 is valid and gives an
    // empty menu.
    if (!BuildLevel(menu, items, count, at, 0)) {
        MenuFree(menu);
        return nullptr;
    }
    return menu;
}

HMENU CreateMenu() { return MenuNew(false); }
HMENU CreatePopupMenu() { return MenuNew(true); }

BOOL DestroyMenu(HMENU menu)
{
    // MenuFree reports nothing, so the handle is tested here to return FALSE for a menu already
    // destroyed.
    if (!MenuFromHandle(menu)) return FALSE;
    MenuFree(menu);
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, LPCSTR text)
{
    MenuRecord* record = MenuFromHandle(menu);
    if (!record) return FALSE;
    if ((flags & MF_POPUP) && !MenuFromHandle(reinterpret_cast<HMENU>(static_cast<uintptr_t>(idOrPopup)))) return FALSE;
    MenuItem item = MakeItem(flags, idOrPopup, text);
    HMENU owner = menu;
    int index = static_cast<int>(record->items.size());
    // A position of -1 appends, and so does an item that isn't found: position 9 by MF_BYPOSITION
    // in a menu of three inserts at index 3. A command found inside a nested pop-up puts the new
    // item before it in that pop-up.
    if (position != static_cast<UINT>(-1) && !MenuFindItem(menu, position, flags & MF_BYPOSITION, &owner, &index)) {
        owner = menu;
        index = static_cast<int>(record->items.size());
    }
    auto& items = MenuFromHandle(owner)->items;
    items.insert(items.begin() + index, item);
    return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, LPCSTR text)
{
    return InsertMenu(menu, static_cast<UINT>(-1), flags & ~MF_BYPOSITION, idOrPopup, text);
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, LPCSTR text)
{
    HMENU owner;
    int index;
    if (!MenuFindItem(menu, position, flags, &owner, &index)) return FALSE;
    // The whole item is replaced, so a check mark or gray state not given again in flags is lost.
    MenuFromHandle(owner)->items[index] = MakeItem(flags, idOrPopup, text);
    return TRUE;
}

// Only the item goes; a pop-up it opened stays alive and can be attached elsewhere. DeleteMenu is
// the call that frees it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    HMENU owner;
    int index;
    if (!MenuFindItem(menu, position, flags, &owner, &index)) return FALSE;
    auto& items = MenuFromHandle(owner)->items;
    items.erase(items.begin() + index);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    HMENU owner;
    int index;
    if (!MenuFindItem(menu, position, flags, &owner, &index)) return FALSE;
    // Read the pop-up before the removal, since afterwards this index names the next item or none.
    HMENU popup = MenuFromHandle(owner)->items[index].popup;
    RemoveMenu(owner, index, MF_BYPOSITION);
    if (popup) MenuFree(popup);
    return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    MenuRecord* record = MenuFromHandle(menu);
    if (!record || position < 0 || position >= static_cast<int>(record->items.size())) return nullptr;
    return record->items[position].popup;
}

int GetMenuItemCount(HMENU menu)
{
    MenuRecord* record = MenuFromHandle(menu);
    return record ? static_cast<int>(record->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    MenuRecord* record = MenuFromHandle(menu);
    if (!record || position < 0 || position >= static_cast<int>(record->items.size())) return static_cast<UINT>(-1);
    const MenuItem& item = record->items[position];
    // An item that opens a pop-up has no command, so it gives the same -1 as a bad position.
    return item.popup ? static_cast<UINT>(-1) : item.id;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags)
{
    HMENU owner;
    int index;
    if (!MenuFindItem(menu, item, flags, &owner, &index)) return 0;
    const std::string& text = MenuFromHandle(owner)->items[index].text;
    if (!buffer || size <= 0) return static_cast<int>(text.size());
    // One byte is kept for the terminator, which copy() does not write: "Open" with size 4 gives
    // "Ope" and returns 3.
    int n = std::min(static_cast<int>(text.size()), size - 1);
    text.copy(buffer, n);
    buffer[n] = '\0';
    return n;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    HMENU owner;
    int index;
    if (!MenuFindItem(menu, item, flags, &owner, &index)) return -1;
    MenuItem& entry = MenuFromHandle(owner)->items[index];
    UINT previous = entry.flags & kStateBits;
    // Both state bits are replaced together, so passing neither enables the item; its check mark
    // and other flags stay.
    entry.flags = (entry.flags & ~kStateBits) | (flags & kStateBits);
    return static_cast<BOOL>(previous);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    HMENU owner;
    int index;
    if (!MenuFindItem(menu, item, flags, &owner, &index)) return static_cast<DWORD>(-1);
    MenuItem& entry = MenuFromHandle(owner)->items[index];
    DWORD previous = entry.flags & MF_CHECKED;
    entry.flags = (entry.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    HMENU owner;
    int index;
    if (!MenuFindItem(menu, item, flags, &owner, &index)) return static_cast<UINT>(-1);
    const MenuItem& entry = MenuFromHandle(owner)->items[index];
    if (!entry.popup) return entry.flags & ~MF_POPUP;
    int count = GetMenuItemCount(entry.popup);
    // The item count sits above the low byte of flags: a pop-up title with five items and only
    // MF_POPUP (0x10) set gives 0x510.
    return (static_cast<UINT>(count) << 8) | (entry.flags & 0xFF);
}

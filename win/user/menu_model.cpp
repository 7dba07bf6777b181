// Menu records and their handles, the '&' prefix rule, and the pure layouts and key rules of
// the menu bar and its pop-ups. Handles are generation-checked slots, so that a stale or
// made-up handle finds nothing instead of memory or the menu that took its slot.
#include "win/kernel/kernel.h"
#include "win/kernel/handle_table.h"
#include "win/user/ui_internal.h"

#include <algorithm>
#include <memory>

namespace {

HandleTable<MenuRecord>& MenuTable()
{
    // Built on the first call, so the table is ready whatever order the program's other statics
    // are constructed in.
    static HandleTable<MenuRecord> table;
    return table;
}

}  // namespace

// Width counts bytes, with no font or DC needed: at charWidth 8 a five-byte string measures 40.
// The lambda holds charWidth by value, so it outlives this call.
TextMeasure FixedMeasure(int charWidth, int charHeight)
{
    TextMeasure measure;
    measure.width = [charWidth](std::string_view text) { return static_cast<int>(text.size()) * charWidth; };
    measure.height = charHeight;
    measure.averageWidth = charWidth;
    return measure;
}

// "&File" shows "File" with mnemonic F at index 0, and "A && B" shows "A & B" with none. Only the
// first marked letter counts; later single '&' are still dropped from the shown text. An '&' at
// the very end has nothing to mark and is shown as it is.
PrefixedText ParsePrefix(std::string_view text)
{
    PrefixedText out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && out.mnemonicIndex < 0) {
                // Taken before the letter is appended, so it indexes the shown text and not the
                // source: "E&xit" gives 1.
                out.mnemonicIndex = static_cast<int>(out.shown.size());
                out.mnemonic = Cp1252Upper(text[i]);
            }
        }
        out.shown += text[i];
    }
    return out;
}

// ---- Handles ------------------------------------------------------------------------------

HMENU MenuNew(bool popup)
{
    auto record = std::make_unique<MenuRecord>();
    record->isPopup = popup;
    return reinterpret_cast<HMENU>(MenuTable().Add(std::move(record)));
}

MenuRecord* MenuFromHandle(HMENU menu) { return MenuTable().Find(reinterpret_cast<uintptr_t>(menu)); }

// The record leaves the table before its pop-ups are freed, so a handle met a second time on the
// way down finds nothing and the recursion stops there.
void MenuFree(HMENU menu)
{
    std::unique_ptr<MenuRecord> record = MenuTable().Remove(reinterpret_cast<uintptr_t>(menu));
    if (!record) return;
    for (const MenuItem& item : record->items)
        if (item.popup) MenuFree(item.popup);
}

int MenuLiveCount() { return MenuTable().LiveCount(); }

// A position is looked up in this menu alone, while an id is searched depth first through the
// pop-ups. An item that opens a pop-up never matches by its own id. The outputs are written only
// on success, and owner may then be a nested pop-up.
bool MenuFindItem(HMENU menu, UINT item, UINT flags, HMENU* owner, int* index)
{
    MenuRecord* record = MenuFromHandle(menu);
    if (!record) return false;
    if (flags & MF_BYPOSITION) {
        if (item >= record->items.size()) return false;
        *owner = menu;
        *index = static_cast<int>(item);
        return true;
    }
    for (size_t i = 0; i < record->items.size(); ++i) {
        const MenuItem& entry = record->items[i];
        if (entry.popup) {
            if (MenuFindItem(entry.popup, item, flags, owner, index)) return true;
        } else if (!(entry.flags & MF_SEPARATOR) && entry.id == item) {
            *owner = menu;
            *index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

MenuLabel SplitMenuText(std::string_view text)
{
    MenuLabel label;
    size_t tab = text.find('\t');
    // Without a tab, npos makes substr take the whole text. Only the left part goes through the
    // prefix rule, so an '&' in the key text stays literal.
    label.left = ParsePrefix(text.substr(0, tab));
    if (tab != std::string_view::npos) label.right = std::string(text.substr(tab + 1));
    return label;
}

// ---- Layout ------------------------------------------------------------------------------

MenuBarLayout LayoutMenuBar(const MenuRecord& menu, int width, int rowHeight, const TextMeasure& measure)
{
    MenuBarLayout layout;
    int pad = measure.averageWidth;
    int x = 0, y = 0;
    for (const MenuItem& item : menu.items) {
        int cx = measure.width(SplitMenuText(item.text).left.shown) + 2 * pad;
        bool breakHere = (item.flags & (MF_MENUBREAK | MF_MENUBARBREAK)) != 0;
        // The x > 0 test keeps an item wider than the bar from leaving an empty row above it. At
        // width 100, three items of 48 put the third on a second row, since 96 + 48 exceeds 100.
        if (x > 0 && (breakHere || x + cx > width)) {
            x = 0;
            y += rowHeight;
        }
        layout.items.push_back(RECT{x, y, x + cx, y + rowHeight});
        x += cx;
    }
    layout.height = y + rowHeight;
    return layout;
}

int PopupItemHeight(const TextMeasure& measure) { return measure.height + 2; }

PopupLayout LayoutPopup(const MenuRecord& menu, const TextMeasure& measure)
{
    PopupLayout layout;
    const int frame = 1, checkColumn = 2 * measure.averageWidth, gap = 2 * measure.averageWidth;
    const int itemHeight = PopupItemHeight(measure), separatorHeight = itemHeight / 2;
    int leftWidth = 0, rightWidth = 0;
    for (const MenuItem& item : menu.items) {
        MenuLabel label = SplitMenuText(item.text);
        leftWidth = std::max(leftWidth, measure.width(label.left.shown));
        rightWidth = std::max(rightWidth, measure.width(label.right));
    }
    int inner = checkColumn + leftWidth + (rightWidth ? gap + rightWidth : 0) + measure.averageWidth;
    // Measured from the pop-up's left edge, frame included. With an average width of 8 and a
    // widest left text of 32, it is 1 + 16 + 32 + 16 = 65.
    layout.keyColumn = frame + checkColumn + leftWidth + gap;
    int y = frame;
    for (const MenuItem& item : menu.items) {
        int h = (item.flags & MF_SEPARATOR) ? separatorHeight : itemHeight;
        // Separators get a rectangle too, so that rectangle and item indexes stay equal for
        // hit-testing and painting.
        layout.items.push_back(RECT{frame, y, frame + inner, y + h});
        y += h;
    }
    if (menu.items.empty()) y += itemHeight / 2;  // an empty pop-up still shows its frame
    layout.size = SIZE{inner + 2 * frame, y + frame};
    return layout;
}

// Right and bottom edges are excluded, so a point on a shared edge belongs to one item only.
// Separators are returned as well; the caller filters them.
int MenuItemAt(const std::vector<RECT>& items, POINT point)
{
    for (size_t i = 0; i < items.size(); ++i) {
        const RECT& r = items[i];
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

// ---- Keys ----------------------------------------------------------------------------------

int MenuStep(const MenuRecord& menu, int from, int direction)
{
    int count = static_cast<int>(menu.items.size());
    if (count == 0) return -1;
    int at = from;
    // With nothing lit, these starts make the first step land on item 0 going forward and on the
    // last item going back.
    if (at < 0) at = direction > 0 ? -1 : count;
    for (int tries = 0; tries < count; ++tries) {
        // The second modulo handles a negative remainder: from 0 back in a menu of three, -1
        // becomes 2.
        at = ((at + direction) % count + count) % count;
        if (!(menu.items[at].flags & MF_SEPARATOR)) return at;
    }
    return -1;
}

// The search starts after from and tries from itself last: in a menu of three, from 1 gives the
// order 2, 0, 1.
int MenuFindMnemonic(const MenuRecord& menu, char c, int from)
{
    int count = static_cast<int>(menu.items.size());
    char wanted = Cp1252Upper(c);
    for (int step = 1; step <= count; ++step) {
        int at = ((from + step) % count + count) % count;
        const MenuItem& item = menu.items[at];
        if (!(item.flags & MF_SEPARATOR) && SplitMenuText(item.text).left.mnemonic == wanted) return at;
    }
    return -1;
}

bool MenuItemChoosable(const MenuItem& item) { return !(item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)); }

// The pure models under USER's menus, accelerators, dialogs, controls, message boxes and
// the help viewer: records and procedures that work on plain data and a text-measuring
// function, so that layouts, key rules and text models are tested without a window. The
// window procedures and handles over them are in ui_internal.h.
#pragma once

#include "win/host/host.h"
#include "win/user/ui.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// ---- Text measuring --------------------------------------------------------------------------

// Widths of texts in one font, and the font's height and average character width.
struct TextMeasure {
    std::function<int(std::string_view)> width;
    int height = 16;
    int averageWidth = 8;
};

// A fixed-pitch measure, for tests and as the fallback when no font is there.
TextMeasure FixedMeasure(int charWidth, int charHeight);

// A label with '&' prefixes: the text shown (without the single '&'s), the index in it of
// the mnemonic character (-1 when none) and the mnemonic, upper-cased (0 when none).
struct PrefixedText {
    std::string shown;
    int mnemonicIndex = -1;
    char mnemonic = 0;
};
PrefixedText ParsePrefix(std::string_view text);

// ---- Menus -------------------------------------------------------------------------------------

struct MenuItem {
    UINT flags = 0;  // MF_* state and kind bits
    UINT id = 0;
    std::string text;
    HMENU popup = nullptr;
};

struct MenuRecord {
    std::vector<MenuItem> items;
    bool isPopup = false;
};

// The two parts of an item's text, split at the first '\t'.
struct MenuLabel {
    PrefixedText left;
    std::string right;
};
MenuLabel SplitMenuText(std::string_view text);

// Bar layout: item rectangles relative to the bar's top-left corner, wrapping into rows of
// rowHeight pixels when the width runs out; the bar's height is rows × rowHeight.
struct MenuBarLayout {
    std::vector<RECT> items;
    int height = 0;
};
MenuBarLayout LayoutMenuBar(const MenuRecord& menu, int width, int rowHeight, const TextMeasure& measure);

// Pop-up layout: the outer size (frame included), item rectangles inside it, and the column
// where the right-aligned key names begin.
struct PopupLayout {
    SIZE size{};
    std::vector<RECT> items;
    int keyColumn = 0;
};
PopupLayout LayoutPopup(const MenuRecord& menu, const TextMeasure& measure);
int PopupItemHeight(const TextMeasure& measure);

int MenuItemAt(const std::vector<RECT>& items, POINT point);  // -1 when none
// The next item from `from` in direction +1 or -1, wrapping and skipping separators; -1 when
// the menu has none. from = -1 with +1 gives the first.
int MenuStep(const MenuRecord& menu, int from, int direction);
// The next item after `from` whose mnemonic is c (without regard to case), -1 when none.
int MenuFindMnemonic(const MenuRecord& menu, char c, int from = -1);
bool MenuItemChoosable(const MenuItem& item);  // not grayed, disabled or a separator

// ---- Accelerators ---------------------------------------------------------------------------

struct AccelRecord {
    std::vector<ACCEL> entries;
};

// The entry a keyboard message matches, nullptr when none. message is WM_KEYDOWN,
// WM_SYSKEYDOWN (virtual keys), WM_CHAR or WM_SYSCHAR (character entries); the modifiers
// held must be exactly the entry's.
const ACCEL* MatchAccelerator(const AccelRecord& table, UINT message, WPARAM key, bool shift, bool control, bool alt);

// ---- Dialog units ---------------------------------------------------------------------------

// Dialog base units of a font: the average width of its letters and its height.
struct DialogUnits {
    int baseX = 8, baseY = 16;
};
DialogUnits DialogUnitsOf(const TextMeasure& measure);
RECT DialogRectToPixels(const DialogUnits& units, int x, int y, int cx, int cy);

// ---- The single-line edit field's text model -------------------------------------------------

struct EditModel {
    std::string text;
    int anchor = 0;  // where the selection began
    int caret = 0;   // where it ends, and the caret
    int limit = 30000;
    int scroll = 0;  // the first character shown
    bool modified = false;
};

int EditSelStart(const EditModel& edit);
int EditSelEnd(const EditModel& edit);
void EditSetSel(EditModel& edit, int start, int end);  // clamped; end < 0 means the end
// Replaces the selection with text, cutting it to what the limit leaves room for; returns
// false when some of it did not fit (the field then sends EN_MAXTEXT).
bool EditReplaceSel(EditModel& edit, std::string_view text);
void EditSetText(EditModel& edit, std::string_view text);  // not bound by the limit
// The keys a field handles: returns true when the text changed.
enum class EditMove { Left, Right, Home, End, WordLeft, WordRight };
void EditMoveCaret(EditModel& edit, EditMove move, bool extend);
bool EditBackspace(EditModel& edit);
bool EditDelete(EditModel& edit);
std::string EditSelectedText(const EditModel& edit);
// Keeps the caret within a field `width` pixels wide, scrolling by a third of the width as
// ES_AUTOHSCROLL fields do.
void EditScrollToCaret(EditModel& edit, int width, const TextMeasure& measure);
// The character boundary nearest to pixel x of the shown text.
int EditCharAt(const EditModel& edit, int x, const TextMeasure& measure);
int EditCaretX(const EditModel& edit, const TextMeasure& measure);

// ---- The list box's model ----------------------------------------------------------------

struct ListEntry {
    std::string text;
    DWORD data = 0;
};

struct ListModel {
    std::vector<ListEntry> items;
    bool sorted = false;
    int selection = -1;
    int top = 0;
};

int ListAdd(ListModel& list, std::string_view text);                // sorted or at the end: its index
// Adds many at once, each where ListAdd would put it: the index of the last one, or LB_ERR.
int ListAddAll(ListModel& list, std::vector<std::string> texts);
int ListInsert(ListModel& list, int index, std::string_view text);  // -1: at the end; LB_ERR
int ListDelete(ListModel& list, int index);                         // the count left, or LB_ERR
int ListSetSelection(ListModel& list, int index);                   // LB_ERR for an index out of range (-1 clears)
// The first item at or after start + 1 (wrapping) whose text begins with prefix (exact:
// equals it), without regard to case; LB_ERR when none.
int ListFind(const ListModel& list, int start, std::string_view prefix, bool exact);
int ListCompare(std::string_view a, std::string_view b);  // as lstrcmpi
// Keeps the selection among `visible` rows shown from `top`.
void ListEnsureVisible(ListModel& list, int index, int visible);
// Where a navigation key takes the selection: VK_UP (or VK_LEFT), VK_DOWN (or VK_RIGHT),
// VK_PRIOR, VK_NEXT, VK_HOME, VK_END; -1 for other keys.
int ListKeyTarget(const ListModel& list, UINT vk, int visible);

// ---- Message box layout ---------------------------------------------------------------------

// Breaks text at spaces so that each line fits maxWidth; '\n' breaks a line; a word longer
// than the width is broken where it must be.
std::vector<std::string> WrapText(std::string_view text, int maxWidth, const TextMeasure& measure);

struct MessageBoxLayout {
    SIZE client{};  // the client area
    RECT icon{};    // empty when there is no icon
    RECT text{};
    std::vector<std::string> lines;
    std::vector<RECT> buttons;
};
struct MessageBoxButton {
    int id;
    const char* text;
};
// The buttons of an MB_* type, left to right.
std::vector<MessageBoxButton> MessageBoxButtons(UINT style);
MessageBoxLayout LayoutMessageBox(
    std::string_view text, bool hasIcon, int buttonCount, int screenWidth, const TextMeasure& measure);

// ---- The help file -----------------------------------------------------------------------------

struct HelpSpan {
    std::string text;
    std::string link;  // the target topic's id; empty for plain text
};
struct HelpParagraph {
    std::vector<HelpSpan> spans;
    bool bullet = false;  // an item of a list ("- " in the file)
};
struct HelpTopic {
    std::string id;
    std::string title;
    std::vector<HelpParagraph> paragraphs;
};
struct HelpFile {
    std::vector<HelpTopic> topics;  // the first is the index
    std::string error;              // why the text is not a help file; empty when it is
};
HelpFile ParseHelpFile(std::string_view text);
int HelpFindTopic(const HelpFile& file, std::string_view id);  // -1 when none

// One laid-out line of a topic: its spans with their x positions.
struct HelpLinePiece {
    int x = 0;
    std::string text;
    std::string link;
};
struct HelpLine {
    std::vector<HelpLinePiece> pieces;
    bool title = false;
};
std::vector<HelpLine> LayoutHelpTopic(const HelpTopic& topic, int width, const TextMeasure& measure);

// ---- Resource grids -------------------------------------------------------------------------

// The 16 colours of the grid alphabet, as COLORREF values.
COLORREF GridColor(int index);
// A bitmap or icon grid as a colour image and, for icons, the AND mask ('.' and 'x' are
// 1 in the mask; 'x' is white in the image, which inverts); false for a character outside
// the alphabet or rows of the wrong length.
bool DecodeColorGrid(const RESOURCEGRID& grid, bool icon, HostImage* color, HostImage* mask);
// A cursor grid as the host's monochrome planes.
bool DecodeCursorGrid(const RESOURCEGRID& grid, HostCursor* cursor);

// ---- Scroll bars ------------------------------------------------------------------------------

// A vertical scroll bar's parts in a rectangle: the two arrow buttons, the track between
// them and the thumb in it (empty when the range holds nothing to scroll).
struct ScrollGeometry {
    RECT up{}, down{}, track{}, thumb{};
};
ScrollGeometry LayoutVScroll(const RECT& bar, int minPos, int maxPos, int pos);
// SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_THUMBTRACK for the thumb, -1 outside.
int VScrollHit(const ScrollGeometry& geometry, POINT point);
// The position the thumb stands for when its top is at y.
int VScrollPosAt(const ScrollGeometry& geometry, int minPos, int maxPos, int thumbTop);

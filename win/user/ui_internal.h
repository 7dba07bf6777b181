// The records and pure procedures under USER's menus, accelerators, dialogs, controls,
// message boxes and the help viewer. Everything in the first half of this header works on
// plain data and a text-measuring function, so that layouts and models are tested without a
// window; the window procedures in menu*.cpp, control_*.cpp, dialog*.cpp and msgbox*.cpp sit
// on top of them.
#pragma once

#include "win/gdi/gdi.h"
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

HMENU MenuNew(bool popup);
MenuRecord* MenuFromHandle(HMENU menu);
void MenuFree(HMENU menu);  // with its pop-ups
int MenuLiveCount();        // menus that exist, for leak tests

// Finds an item by command (searching pop-ups too) or by position: the menu that holds it
// and its index there; false when there is none.
bool MenuFindItem(HMENU menu, UINT item, UINT flags, HMENU* owner, int* index);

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
HACCEL AccelNew(const ACCEL* entries, int count);
AccelRecord* AccelFromHandle(HACCEL table);
void AccelFree(HACCEL table);

// The entry a keyboard message matches, nullptr when none. message is WM_KEYDOWN,
// WM_SYSKEYDOWN (virtual keys), WM_CHAR or WM_SYSCHAR (character entries); the modifiers
// held must be exactly the entry's.
const ACCEL* MatchAccelerator(const AccelRecord& table, UINT message, WPARAM key, bool shift, bool control,
                              bool alt);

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

int ListAdd(ListModel& list, std::string_view text);  // sorted or at the end: its index
int ListInsert(ListModel& list, int index, std::string_view text);  // -1: at the end; LB_ERR
int ListDelete(ListModel& list, int index);  // the count left, or LB_ERR
int ListSetSelection(ListModel& list, int index);  // LB_ERR for an index out of range (-1 clears)
// The first item at or after start + 1 (wrapping) whose text begins with prefix (exact:
// equals it), without regard to case; LB_ERR when none.
int ListFind(const ListModel& list, int start, std::string_view prefix, bool exact);
int ListCompare(std::string_view a, std::string_view b);  // as lstrcmpi
// Keeps the selection among `visible` rows shown from `top`.
void ListEnsureVisible(ListModel& list, int index, int visible);
// Where a navigation key takes the selection: VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME,
// VK_END; -1 for other keys.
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
MessageBoxLayout LayoutMessageBox(std::string_view text, bool hasIcon, int buttonCount, int screenWidth,
                                  const TextMeasure& measure);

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

// ---- Resources ------------------------------------------------------------------------------

// The 16 colours of the grid alphabet, as COLORREF values.
COLORREF GridColor(int index);
// A bitmap or icon grid as a colour image and, for icons, the AND mask ('.' and 'x' are
// 1 in the mask; 'x' is white in the image, which inverts); false for a character outside
// the alphabet or rows of the wrong length.
bool DecodeColorGrid(const RESOURCEGRID& grid, bool icon, HostImage* color, HostImage* mask);
// A cursor grid as the host's monochrome planes.
bool DecodeCursorGrid(const RESOURCEGRID& grid, HostCursor* cursor);

// The entry of a kind and name among the resources added for an instance (any instance when
// it is null), or nullptr.
const RESOURCEENTRY* FindResource(HINSTANCE instance, ResourceKind kind, LPCSTR name);
bool SameResourceName(LPCSTR a, LPCSTR b);

// An icon: its colour image and AND mask (white: the screen shows through); a shared one
// (loaded from resources, or a system icon) outlives DestroyIcon.
struct IconRecord {
    HostImage color, mask;
    bool shared = true;
};
HICON IconNew(const HostImage& color, const HostImage& mask, bool shared);
IconRecord* IconFromHandle(HICON icon);
// The four icons message boxes show (IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK)
// and IDI_APPLICATION; null for another name.
HICON SystemIcon(LPCSTR name);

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

// ---- Shared by the controls --------------------------------------------------------------------

// The font a control draws with (WM_SETFONT), the system font when none was set.
HFONT ControlFont(HWND control);
void SetControlFont(HWND control, HFONT font);
void ForgetControl(HWND control);  // at WM_DESTROY: its font and state go
TextMeasure MeasureOf(HDC dc);
// WM_COMMAND to the parent with the control's id and a notification code in the high word
// of lParam (the low word carries the control's handle as 16 bits).
void NotifyParent(HWND control, WORD code);
LPARAM CommandLParam(HWND control, WORD code);
void FillColor(HDC dc, const RECT& rect, COLORREF color);
void FrameColor(HDC dc, const RECT& rect, COLORREF color);
// Raised and sunken 3-D edges of the given width inside rect.
void DrawBevel(HDC dc, RECT rect, int width, bool pressed);
void DrawDottedFrame(HDC dc, const RECT& rect);  // inverts every other pixel of the outline
void DrawVScrollBar(HDC dc, const ScrollGeometry& geometry);
// A control's text, as the window keeps it.
std::string WindowTextOf(HWND window);
// Focus moved to a control of a dialog: the dialog manager updates its default button.
void DialogNoteFocus(HWND control);
// Registers BUTTON, EDIT, STATIC, LISTBOX and SCROLLBAR.
LRESULT CALLBACK ButtonWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ScrollBarWndProc(HWND, UINT, WPARAM, LPARAM);
// The entries DlgDirList and LB_DIR show for a pattern in the current directory: files,
// "[dir]" and "[-x-]" as attributes ask; false when the folder cannot be listed.
bool DirectoryEntries(LPCSTR pattern, UINT attributes, std::vector<std::string>* out);

// ---- The dialog manager ---------------------------------------------------------------------

#define UI_BUTTON_CLICK 0x047F  // the button clicks itself, as a press and release over it would

struct ModalFrame {
    bool done = false;
    int result = 0;
};

struct DialogState {
    DLGPROC procedure = nullptr;
    ModalFrame* frame = nullptr;  // the modal loop running it, if any
    bool ended = false;
    int result = 0;
    HFONT font = nullptr;
    bool ownsFont = false;
    HWND savedFocus = nullptr;
    int defaultId = 0;
    DialogUnits units;
    std::vector<HWND> controls;  // in template order: the tab order
};

// The class of every dialog window.
extern const char kDialogClass[];
LRESULT CALLBACK DialogWndProc(HWND, UINT, WPARAM, LPARAM);
DialogState* DialogStateOf(HWND dialog);
// A dialog window of a client size in pixels, with its font; its controls come next.
// Marks the top-levels created meanwhile as a modal dialog or message box, for the host.
void MarkNextTopLevelModal(bool modal);
HWND DialogCreateWindow(HWND owner, DWORD style, const RECT& client, LPCSTR caption, HFONT font, bool ownsFont,
                        DLGPROC procedure, HINSTANCE instance);
HWND DialogAddControl(HWND dialog, LPCSTR className, LPCSTR text, int id, DWORD style, const RECT& rect,
                      HINSTANCE instance);
// Sends WM_INITDIALOG and gives the focus as the procedure's answer says.
void DialogInit(HWND dialog, LPARAM param);
// Runs a dialog modally over its owner, disabled meanwhile; the result EndDialog gave.
int DialogRunModal(HWND dialog, HWND owner);
// The top-level window of a window (itself when it has no parent).
HWND TopLevelWindow(HWND window);
// Unchecks the other automatic radio buttons of a radio button's group.
void DialogUncheckGroup(HWND radio);
// A modal window (dialog or message box) on top of others, or null: for tests and scripts.
HWND TopModalWindow();

// ---- The help viewer ----------------------------------------------------------------------------
HWND HelpViewerWindow();
std::string HelpViewerTopicTitle();
int HelpViewerScroll();  // the first line shown, -1 without a viewer

// ---- Menu tracking ------------------------------------------------------------------------------

// The menu being tracked: the window, its bar (null for TrackPopupMenu), the lit bar item,
// the open pop-up with its window and lit item.
struct MenuTracking {
    HWND owner = nullptr;
    HMENU bar = nullptr;
    int barItem = -1;
    HMENU popup = nullptr;
    HWND popupWindow = nullptr;
    int popupItem = -1;
    bool buttonDown = false;
    bool done = false;
    UINT chosen = 0;
    bool choose = false;
};
const MenuTracking* CurrentMenuTracking();
// The bar's item rectangles in screen coordinates, for hit-testing and placing pop-ups.
std::vector<RECT> MenuBarItemsOnScreen(HWND window);
TextMeasure MenuMeasure(HDC dc);  // the menu font selected into dc
void PaintPopup(HWND popupWindow, HDC dc);
extern const char kPopupMenuClass[];
LRESULT CALLBACK PopupMenuWndProc(HWND, UINT, WPARAM, LPARAM);

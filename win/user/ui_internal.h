// USER's window glue over the models of ui_models.h: the handles of menus, accelerator
// tables and icons, the resources added by a program, and what the controls, the dialog
// manager, message boxes, the help viewer and menu tracking share; with the hooks tests
// and session scripts read.
#pragma once

#include "win/gdi/gdi.h"
#include "win/host/host.h"
#include "win/user/ui.h"
#include "win/user/ui_models.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// ---- Handles of menus, accelerator tables and icons -------------------------------------------

HMENU MenuNew(bool popup);
MenuRecord* MenuFromHandle(HMENU menu);
void MenuFree(HMENU menu);  // with its pop-ups
int MenuLiveCount();        // menus that exist, for leak tests

// Finds an item by command (searching pop-ups too) or by position: the menu that holds it
// and its index there; false when there is none.
bool MenuFindItem(HMENU menu, UINT item, UINT flags, HMENU* owner, int* index);

HACCEL AccelNew(const ACCEL* entries, int count);
AccelRecord* AccelFromHandle(HACCEL table);
void AccelFree(HACCEL table);

// ---- Resources ------------------------------------------------------------------------------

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

// ---- Shared by the controls --------------------------------------------------------------------

// The font a control draws with (WM_SETFONT), the system font when none was set.
HFONT ControlFont(HWND control);
void SetControlFont(HWND control, HFONT font);
void ForgetControl(HWND control);  // at WM_DESTROY: its font and state go
TextMeasure MeasureOf(HDC dc);
// Where the caret of a text field with the focus is (client coordinates), for the host's
// input method and on-screen keyboard; null when the field shows it no more.
void NoteTextCaret(HWND field, const RECT* caret);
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
// A list box adds the entries of the std::vector<std::string> at lParam, each as LB_ADDSTRING
// would, with one redraw: the index of the last, or LB_ERR.
#define UI_LIST_ADD_ALL 0x047E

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
HWND DialogAddControl(
    HWND dialog, LPCSTR className, LPCSTR text, int id, DWORD style, const RECT& rect, HINSTANCE instance);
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
    // Left and Right past the bar's ends go on to the system menu, and from the system menu
    // to the bar: crosses says whether there is one to go to, crossed the arrow that left.
    bool crosses = false;
    int crossed = 0;
};
const MenuTracking* CurrentMenuTracking();
// The bar's item rectangles in screen coordinates, for hit-testing and placing pop-ups.
std::vector<RECT> MenuBarItemsOnScreen(HWND window);
TextMeasure MenuMeasure(HDC dc);  // the menu font selected into dc
void PaintPopup(HWND popupWindow, HDC dc);
extern const char kPopupMenuClass[];
LRESULT CALLBACK PopupMenuWndProc(HWND, UINT, WPARAM, LPARAM);

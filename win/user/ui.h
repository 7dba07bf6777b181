// The public surface of USER's menus, accelerators, dialogs, controls, message boxes,
// resources and the help viewer (included by win/user/user.h). Constants keep their
// documented Windows 3.1 values.
#pragma once

#include "win/windef.h"

#include <cstddef>

// ---- Menus ------------------------------------------------------------------------------

#define MF_INSERT 0x0000
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_USECHECKBITMAPS 0x0200
#define MF_STRING 0x0000
#define MF_BITMAP 0x0004
#define MF_OWNERDRAW 0x0100
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_UNHILITE 0x0000
#define MF_HILITE 0x0080
#define MF_SYSMENU 0x2000
#define MF_HELP 0x4000
#define MF_MOUSESELECT 0x8000
#define MF_END 0x0080  // in a template: closes the pop-up level it ends

#define TPM_LEFTBUTTON 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_LEFTALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008

// A menu template is a flat table: a row with MF_POPUP opens a pop-up whose items follow,
// up to the row with MF_END (and nothing else) that closes it. Other rows are items
// (MF_SEPARATOR for a separator). Texts use '&' before the mnemonic and '\t' before the
// right-aligned key name.
struct MENUTEMPLATEITEM {
    UINT flags;
    UINT id;
    LPCSTR text;
};

HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
HMENU LoadMenuIndirect(const MENUTEMPLATEITEM* items, int count);
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
HMENU GetMenu(HWND window);
BOOL SetMenu(HWND window, HMENU menu);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
// The previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED), or -1 when there is no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
// The previous check state (MF_CHECKED or MF_UNCHECKED), or -1 when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// The item's flags (for a pop-up, its item count in the high byte), or -1 (0xFFFFFFFF).
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
BOOL HiliteMenuItem(HWND window, HMENU menu, UINT item, UINT flags);
void DrawMenuBar(HWND window);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

// ---- Accelerators -------------------------------------------------------------------------

#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

// One accelerator: a virtual key (FVIRTKEY) with exact modifiers, or a character code.
struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
struct MSG;
int TranslateAccelerator(HWND window, HACCEL table, MSG* message);

// ---- Dialogs ------------------------------------------------------------------------------

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

#define DM_GETDEFID 0x0400
#define DM_SETDEFID 0x0401
#define DC_HASDEFID 0x534B

#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8
#define DLGWINDOWEXTRA 30

// A dialog template as a C++ table, in dialog units. The class is "button", "edit",
// "static", "listbox" or "scrollbar" (any case) or a registered class name.
struct DLGITEMTEMPLATE {
    LPCSTR className;
    LPCSTR text;
    int id;
    DWORD style;
    int x, y, cx, cy;
};

struct DLGTEMPLATE {
    DWORD style;
    int x, y, cx, cy;
    LPCSTR caption;
    LPCSTR fontName;  // with DS_SETFONT
    int pointSize;
    const DLGITEMTEMPLATE* items;
    int count;
};

int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure);
int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure, LPARAM param);
int DialogBoxIndirect(HINSTANCE instance, const DLGTEMPLATE* dialog, HWND owner, DLGPROC procedure);
int DialogBoxIndirectParam(HINSTANCE instance, const DLGTEMPLATE* dialog, HWND owner, DLGPROC procedure, LPARAM param);
HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure, LPARAM param);
HWND CreateDialogIndirect(HINSTANCE instance, const DLGTEMPLATE* dialog, HWND owner, DLGPROC procedure);
BOOL EndDialog(HWND dialog, int result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessage(HWND dialog, MSG* message);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
void MapDialogRect(HWND dialog, RECT* rect);
LONG GetDialogBaseUnits();

// ---- Controls -----------------------------------------------------------------------------

#define BS_PUSHBUTTON 0x00L
#define BS_DEFPUSHBUTTON 0x01L
#define BS_CHECKBOX 0x02L
#define BS_AUTOCHECKBOX 0x03L
#define BS_RADIOBUTTON 0x04L
#define BS_3STATE 0x05L
#define BS_AUTO3STATE 0x06L
#define BS_GROUPBOX 0x07L
#define BS_USERBUTTON 0x08L
#define BS_AUTORADIOBUTTON 0x09L
#define BS_OWNERDRAW 0x0BL
#define BS_LEFTTEXT 0x20L

#define BM_GETCHECK 0x0400
#define BM_SETCHECK 0x0401
#define BM_GETSTATE 0x0402
#define BM_SETSTATE 0x0403
#define BM_SETSTYLE 0x0404

#define BST_UNCHECKED 0
#define BST_CHECKED 1
#define BST_INDETERMINATE 2
#define BST_PUSHED 4
#define BST_FOCUS 8

#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5

#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_OEMCONVERT 0x0400L
#define ES_READONLY 0x0800L

#define EM_GETSEL 0x0400
#define EM_SETSEL 0x0401
#define EM_GETRECT 0x0402
#define EM_GETMODIFY 0x0408
#define EM_SETMODIFY 0x0409
#define EM_GETLINECOUNT 0x040A
#define EM_LINELENGTH 0x0411
#define EM_REPLACESEL 0x0412
#define EM_LIMITTEXT 0x0415
#define EM_CANUNDO 0x0416
#define EM_UNDO 0x0417
#define EM_EMPTYUNDOBUFFER 0x041D
#define EM_SETREADONLY 0x041F

#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601

#define SS_LEFT 0x00L
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_ICON 0x03L
#define SS_BLACKRECT 0x04L
#define SS_GRAYRECT 0x05L
#define SS_WHITERECT 0x06L
#define SS_BLACKFRAME 0x07L
#define SS_GRAYFRAME 0x08L
#define SS_WHITEFRAME 0x09L
#define SS_SIMPLE 0x0BL
#define SS_LEFTNOWORDWRAP 0x0CL
#define SS_NOPREFIX 0x80L
#define SS_PATHELLIPSIS 0x8000L  // a path too wide shows "..." for its middle folders

#define STM_SETICON 0x0400
#define STM_GETICON 0x0401

#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_HASSTRINGS 0x0040L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_WANTKEYBOARDINPUT 0x0400L
#define LBS_DISABLENOSCROLL 0x1000L
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | 0x00200000L | 0x00800000L)

#define LB_ADDSTRING 0x0401
#define LB_INSERTSTRING 0x0402
#define LB_DELETESTRING 0x0403
#define LB_RESETCONTENT 0x0405
#define LB_SETSEL 0x0406
#define LB_SETCURSEL 0x0407
#define LB_GETSEL 0x0408
#define LB_GETCURSEL 0x0409
#define LB_GETTEXT 0x040A
#define LB_GETTEXTLEN 0x040B
#define LB_GETCOUNT 0x040C
#define LB_SELECTSTRING 0x040D
#define LB_DIR 0x040E
#define LB_GETTOPINDEX 0x040F
#define LB_FINDSTRING 0x0410
#define LB_SETTOPINDEX 0x0418
#define LB_GETITEMRECT 0x0419
#define LB_GETITEMDATA 0x041A
#define LB_SETITEMDATA 0x041B
#define LB_GETITEMHEIGHT 0x0422
#define LB_FINDSTRINGEXACT 0x0423

#define LB_OKAY 0
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)

#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L

#define DDL_READWRITE 0x0000
#define DDL_READONLY 0x0001
#define DDL_HIDDEN 0x0002
#define DDL_SYSTEM 0x0004
#define DDL_DIRECTORY 0x0010
#define DDL_ARCHIVE 0x0020
#define DDL_POSTMSGS 0x2000
#define DDL_DRIVES 0x4000
#define DDL_EXCLUSIVE 0x8000

int DlgDirList(HWND dialog, LPSTR pathSpec, int listId, int staticId, UINT attributes);
// DlgDirSelect writes at most 128 bytes; DlgDirSelectEx is told the buffer's size. Both fail
// rather than cut a name that does not fit.
BOOL DlgDirSelect(HWND dialog, LPSTR out, int listId);
BOOL DlgDirSelectEx(HWND dialog, LPSTR out, int size, int listId);

// Owner drawing.
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    DWORD itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

// ---- Message boxes --------------------------------------------------------------------------

#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_ICONHAND 0x0010
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
#define MB_NOFOCUS 0x8000
#define MB_TYPEMASK 0x000F
#define MB_ICONMASK 0x00F0
#define MB_DEFMASK 0x0F00
#define MB_MODEMASK 0x3000
#define MB_MISCMASK 0xC000

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
// For fuzz targets that meet a box on nearly every input: while set, a box is answered by
// this procedure, given the text, caption and style it would show, without a window or a
// modal loop; an answer that is not one of the box's buttons shows the box after all.
typedef int (*MessageBoxAnswerProc)(LPCSTR text, LPCSTR caption, UINT style);
void SetMessageBoxAnswer(MessageBoxAnswerProc answer);

// ---- Resources ------------------------------------------------------------------------------

#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

// A picture given as text, one character per pixel, one string per row (top row first).
// Bitmaps and icons: '0'-'9', 'a'-'f' (or 'A'-'F') pick a colour of the standard
// 16-colour palette (0 black, 1 dark red, 2 dark green, 3 dark yellow, 4 dark blue,
// 5 dark magenta, 6 dark cyan, 7 light gray, 8 dark gray, 9 red, a green, b yellow,
// c blue, d magenta, e cyan, f white); in an icon '.' is transparent and 'x' inverts
// the screen. Cursors: '.' transparent, '#' black, 'o' white, 'x' inverted.
struct RESOURCEGRID {
    int width, height;
    const char* const* rows;
    int hotX, hotY;  // cursors only
};

// Checks a grid while the program is compiled, so that a wrong character or a short row
// stops the build: static_assert(GridIsValid(kPencilRows, 32, GridAlphabet::Cursor)).
enum class GridAlphabet { Bitmap, Icon, Cursor };
constexpr bool GridCharIsValid(char c, GridAlphabet alphabet)
{
    if (alphabet == GridAlphabet::Cursor) return c == '.' || c == '#' || c == 'o' || c == 'x';
    bool colour = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    return colour || (alphabet == GridAlphabet::Icon && (c == '.' || c == 'x'));
}
template <size_t Height>
constexpr bool GridIsValid(const char* const (&rows)[Height], int width, GridAlphabet alphabet)
{
    for (const char* row : rows) {
        int n = 0;
        for (; row[n]; ++n)
            if (!GridCharIsValid(row[n], alphabet)) return false;
        if (n != width) return false;
    }
    return true;
}

enum class ResourceKind { Menu, Accelerators, Dialog, Bitmap, Cursor, Icon };

// One entry of a program's resources: its kind, its name (a text, matched without regard to
// case, or MAKEINTRESOURCE(id)) and its table: MENUTEMPLATEITEM[count], ACCEL[count],
// a DLGTEMPLATE, or a RESOURCEGRID.
struct RESOURCEENTRY {
    ResourceKind kind;
    LPCSTR name;
    const void* data;
    int count;
};

// Makes a program's resources known to the Load* calls for its instance; the tables stay
// the program's and must live as long as it runs. Adding a name again replaces it.
void AddResources(HINSTANCE instance, const RESOURCEENTRY* entries, int count);

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
BOOL DestroyIcon(HICON icon);

// ---- Help -----------------------------------------------------------------------------------

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_KEY 0x0101

BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, DWORD data);

// The test program's resources: its menu, accelerators, dialog and pictures as tables.
#include "tests/testapp/testapp.h"

#include <iterator>

namespace {

#include "tests/testapp/testapp_grids.inc"

const MENUTEMPLATEITEM kMenu[] = {
    {MF_POPUP, 0, "&File"},
    {0, IDM_T_DIALOG, "&Dialog...\tCtrl+D"},
    {0, IDM_T_MESSAGE, "&Message box...\tCtrl+M"},
    {MF_SEPARATOR, 0, nullptr},
    {0, IDM_T_HELPINDEX, "Help &index"},
    {0, IDM_T_HELPHELP, "&Using help"},
    {MF_SEPARATOR, 0, nullptr},
    {0, IDM_T_EXIT, "E&xit"},
    {MF_END, 0, nullptr},
    {MF_POPUP, 0, "&Edit"},
    {0, IDM_T_COPYTEXT, "&Copy text\tCtrl+Ins"},
    {0, IDM_T_PASTETEXT, "&Paste text\tShift+Ins"},
    {MF_SEPARATOR, 0, nullptr},
    {0, IDM_T_COPYPICTURE, "Copy pictu&re"},
    {0, IDM_T_PASTEPICTURE, "Paste p&icture"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_GRAYED, IDM_T_GRAYED, "&Grayed item\tCtrl+G"},
    {MF_CHECKED, IDM_T_CHECKED, "C&hecked item"},
    {MF_END, 0, nullptr},
    {MF_POPUP, 0, "E&mpty"},
    {MF_END, 0, nullptr},
};

const ACCEL kAccel[] = {
    {FVIRTKEY | FCONTROL, 'D', IDM_T_DIALOG},
    {FVIRTKEY | FCONTROL, 'M', IDM_T_MESSAGE},
    {FVIRTKEY | FCONTROL, VK_INSERT, IDM_T_COPYTEXT},
    {FVIRTKEY | FSHIFT, VK_INSERT, IDM_T_PASTETEXT},
    {FVIRTKEY | FCONTROL, 'G', IDM_T_GRAYED},
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
const DLGITEMTEMPLATE kDialogItems[] = {
    {"static", "&Name:", -1, kChild | SS_LEFT, 8, 8, 30, 8},
    {"edit", "", IDC_T_NAME, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 40, 6, 100, 12},
    {"button", "&Manual check", IDC_T_MANUAL, kChild | BS_CHECKBOX | WS_TABSTOP | WS_GROUP, 8, 24, 80, 12},
    {"button", "&Auto check", IDC_T_AUTO, kChild | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 8, 38, 80, 12},
    {"button", "Choice", IDC_T_GROUP, kChild | BS_GROUPBOX | WS_GROUP, 96, 22, 60, 42},
    {"button", "&One", IDC_T_ONE, kChild | BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 102, 32, 50, 10},
    {"button", "&Two", IDC_T_TWO, kChild | BS_AUTORADIOBUTTON, 102, 46, 50, 10},
    {"static", "&Items:", -1, kChild | SS_LEFT | WS_GROUP, 8, 56, 40, 8},
    {"listbox", "", IDC_T_ITEMS, kChild | LBS_STANDARD | WS_TABSTOP, 8, 66, 70, 60},
    {"static", "Files:", -1, kChild | SS_LEFT, 84, 56, 40, 8},
    {"listbox", "", IDC_T_FILES, kChild | LBS_STANDARD | WS_TABSTOP, 84, 66, 70, 60},
    {"static", "", IDC_T_DIR, kChild | SS_LEFT | SS_NOPREFIX, 8, 130, 150, 8},
    {"static", "Centred", IDC_T_CENTRED, kChild | SS_CENTER, 160, 8, 56, 8},
    {"static", "Right", IDC_T_RIGHT, kChild | SS_RIGHT, 160, 18, 56, 8},
    {"static", "TestIcon", IDC_T_ICON, kChild | SS_ICON, 180, 32, 16, 16},
    {"button", "OK", IDOK, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 162, 100, 50, 14},
    {"button", "Cancel", IDCANCEL, kChild | BS_PUSHBUTTON | WS_TABSTOP, 162, 118, 50, 14},
};

// clang-format off
const DLGTEMPLATE kDialog = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 20, 20, 220, 142, "Test Dialog", "Helv", 8,
    kDialogItems, static_cast<int>(std::size(kDialogItems)),
};
// clang-format on

static_assert(GridIsValid(kIconRows, 32, GridAlphabet::Icon));
static_assert(GridIsValid(kBitmapRows, 32, GridAlphabet::Bitmap));
static_assert(GridIsValid(kCursorRows, 32, GridAlphabet::Cursor));

const RESOURCEGRID kIcon{32, 32, kIconRows, 0, 0};
const RESOURCEGRID kBitmap{32, 32, kBitmapRows, 0, 0};
const RESOURCEGRID kCursor{32, 32, kCursorRows, 15, 15};

const RESOURCEENTRY kResources[] = {
    {ResourceKind::Menu, "TestMenu", kMenu, static_cast<int>(std::size(kMenu))},
    {ResourceKind::Accelerators, "TestAccel", kAccel, static_cast<int>(std::size(kAccel))},
    {ResourceKind::Dialog, "TestDialog", &kDialog, 1},
    {ResourceKind::Icon, "TestIcon", &kIcon, 1},
    {ResourceKind::Bitmap, "TestBitmap", &kBitmap, 1},
    {ResourceKind::Cursor, "TestCursor", &kCursor, 1},
};

}  // namespace

void AddTestAppResources(HINSTANCE instance)
{
    AddResources(instance, kResources, static_cast<int>(std::size(kResources)));
}

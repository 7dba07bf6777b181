// FILE_SELECT: the file selection dialog of Open and Save As (files/choose_file.cpp). The
// caption is set when the dialog opens; the procedure addresses the name field, the
// directory text, the two lists, OK and Cancel.
#include "files/files.h"
#include "resources/resources.h"

#include <iterator>

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kList = kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT;

const DLGITEMTEMPLATE kFileSelectItems[] = {
    {"static", "File&name:", 2048, kChild | SS_LEFT, 8, 8, 34, 8},
    {"edit", "", IDC_FILENAME, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 44, 6, 92, 12},
    {"static", "Directory:", 2050, kChild | SS_LEFT, 8, 22, 36, 8},
    // A folder name may hold '&': the directory is shown as it is, never as a mnemonic. A
    // directory too long for the line shows its drive and its last folders; the text itself
    // stays whole, for the OK steps read it.
    {"static", "", IDC_DIRECTORY, kChild | SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, 44, 22, 92, 8},
    {"static", "&Files:", 2052, kChild | SS_LEFT, 8, 36, 22, 8},
    {"listbox", "", IDC_FILELIST, kList, 8, 49, 60, 112},
    {"static", "&Directories:", 2054, kChild | SS_LEFT, 76, 36, 42, 8},
    {"listbox", "", IDC_DIRLIST, kList, 77, 49, 59, 112},
    {"button", "OK", IDOK, kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 152, 78, 50, 14},
    {"button", "Cancel", IDCANCEL, kChild | BS_PUSHBUTTON | WS_TABSTOP, 152, 104, 50, 14},
    {"static", "OrvIcon", -1, kChild | SS_ICON, 169, 7, 17, 17},
    {"static", "Morvane", 2055, kChild | SS_CENTER, 151, 35, 51, 10},
};

// clang-format off
const DLGTEMPLATE kFileSelect = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 55, 34, 212, 162, "", "Helv", 8,
    kFileSelectItems, static_cast<int>(std::size(kFileSelectItems)),
};
// clang-format on

const RESOURCEENTRY kFileDialogResources[] = {
    {ResourceKind::Dialog, "FILE_SELECT", &kFileSelect, 1},
};

}  // namespace

void AddFileDialogResources(HINSTANCE instance)
{
    AddResources(instance, kFileDialogResources, static_cast<int>(std::size(kFileDialogResources)));
}

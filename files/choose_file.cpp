// The file selection dialog: ChooseFile runs FILE_SELECT modally with FILEPICKDLGPROC, which
// fills the lists, follows single selections into the name field and takes the OK steps.
#include "files/file_dialog.h"
#include "files/files.h"

#include "records/state.h"

#include <cstring>
#include <string>

namespace {

struct ChoiceRow {
    LPCSTR caption;
    LPCSTR pathTooLong;  // followed by the whole path
};

const ChoiceRow kChoices[] = {
    {"File Open", "Unable to open file:  "},
    {"File Save As ...", "Unable to save file:  "},
};

void InitDialog(HWND dialog)
{
    SetWindowText(dialog, FilePick.title);
    // The name field never holds more than a path buffer, so a typed text is never cut.
    SendDlgItemMessage(dialog, IDC_FILENAME, EM_LIMITTEXT, MAX_PATH_CHARS - 1, 0);
    ListFiles(dialog);  // puts FileSpec into the name field, all of it selected
    SetFocus(GetDlgItem(dialog, IDC_FILENAME));
}

// A single selection in a list: a file's name, or a directory or drive with the pattern.
void ListSelectionChanged(HWND dialog, int list)
{
    char text[MAX_PATH_CHARS] = "";
    BOOL folder = DlgDirSelectEx(dialog, text, sizeof text, list);
    if (!text[0]) return;  // nothing selected, or an entry too long for the name field
    if (folder && std::strlen(text) + std::strlen(FileSpec) >= MAX_PATH_CHARS) return;
    lstrcpy(FilePick.title, text);
    if (folder) lstrcat(FilePick.title, FileSpec);
    SetNameField(dialog, FilePick.title);
}

BOOL ListCommand(HWND dialog, int list, WORD code)
{
    if (code == LBN_SELCHANGE)
        ListSelectionChanged(dialog, list);
    else if (code == LBN_DBLCLK)
        PickOk(dialog);
    return TRUE;
}

BOOL Command(HWND dialog, int id, WORD code)
{
    switch (id) {
    case IDOK: PickOk(dialog); return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return FALSE;
    case IDC_FILELIST:
    case IDC_DIRLIST: return ListCommand(dialog, id, code);
    default: return FALSE;
    }
}

}  // namespace

BOOL CALLBACK FILEPICKDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: InitDialog(dialog); return FALSE;  // the focus stays in the name field
    case WM_COMMAND: return Command(dialog, (int)LOWORD(wParam), HIWORD(lParam));
    default: return FALSE;
    }
}

int ChooseFile(HWND owner, FileChoice choice)
{
    FilePick.choice = choice;
    lstrcpyn(FilePick.title, kChoices[choice].caption, MAX_PATH_CHARS);
    // Through the untyped procedure pointer, as the instance thunk is handed around.
    typedef void (*AnyProc)();
    FARPROC procedure = MakeProcInstance((FARPROC)(AnyProc)FILEPICKDLGPROC, AppInstance);
    int result = DialogBox(AppInstance, "FILE_SELECT", owner, (DLGPROC)(AnyProc)procedure);
    FreeProcInstance(procedure);
    if (result == -1) {
        ReportError("Unable to create the file dialog");
        return 0;
    }
    return result == 1 ? 1 : 0;
}

// The message of the operation that the dialog runs for, with the whole path.
void ShowPathTooLong(HWND dialog, LPCSTR path)
{
    std::string text = kChoices[FilePick.choice].pathTooLong + std::string(path);
    MessageBox(dialog, text.c_str(), "Morvane", MB_OK | MB_ICONEXCLAMATION);
}

void SetNameField(HWND dialog, LPCSTR text)
{
    SetDlgItemText(dialog, IDC_FILENAME, text);
    SendDlgItemMessage(dialog, IDC_FILENAME, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}

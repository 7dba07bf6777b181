// The file dialog's OK steps: the name field holds a pattern (relisted, the dialog stays), a
// directory or drive (entered, the dialog stays), nothing (a message), or the name of the
// file chosen (the dialog ends with its path in FilePick.path).
#include "files/file_dialog.h"
#include "files/files.h"

#include <cstring>
#include <string>

namespace {

// A pattern, perhaps behind a directory: its directory becomes CurrentDir, relative to the
// directory listed now when it is relative.
void TakePattern(HWND dialog)
{
    SplitPath(FilePick.title, FileSpec, FilePick.path);
    if (FilePick.title[0]) lstrcpy(CurrentDir, FilePick.title);
    AdoptExtension(DefaultExt, FileSpec);
    ListFiles(dialog);
}

// A text that can only name a directory or a drive ("SUB\", "H:"), or the name of one that
// exists: DOS refuses to open a directory as a file.
bool NamesDirectory(LPCSTR text)
{
    char last = text[std::strlen(text) - 1];
    if (last == '\\' || last == ':') return true;
    OFSTRUCT of;
    return OpenFile(text, &of, OF_EXIST) == HFILE_ERROR && of.nErrCode == DOSERR_ACCESS_DENIED;
}

void EnterDirectory(HWND dialog, LPCSTR text)
{
    std::string directory = text;
    if (directory.back() != '\\' && directory.back() != ':') directory += '\\';
    if (directory.size() >= MAX_PATH_CHARS) {
        ShowDirectoryFailure(dialog, directory.c_str());
        return;
    }
    lstrcpy(CurrentDir, directory.c_str());
    ListFiles(dialog);
}

// The chosen file's path: a name gets the default extension, a name alone lies in the
// directory shown. False, after the message, for a path too long for the path buffers.
bool TakeName(HWND dialog)
{
    if (!AppendDefaultExt(FilePick.path, DefaultExt)) {
        ShowPathTooLong(dialog, (std::string(FilePick.path) + DefaultExt).c_str());
        return false;
    }
    if (std::strpbrk(FilePick.path, "\\:")) {
        SplitPath(CurrentDir, FilePick.name, FilePick.path);
        return true;
    }
    lstrcpy(FilePick.name, FilePick.path);
    char shown[MAX_PATH_CHARS] = "";
    GetDlgItemText(dialog, IDC_DIRECTORY, shown, sizeof shown);
    std::string directory = shown;
    if (directory.empty() || directory.back() != '\\') directory += '\\';
    std::string path = directory + FilePick.name;
    if (path.size() >= MAX_PATH_CHARS) {
        ShowPathTooLong(dialog, path.c_str());
        return false;
    }
    lstrcpy(CurrentDir, directory.c_str());
    lstrcpy(FilePick.path, path.c_str());
    return true;
}

}  // namespace

void PickOk(HWND dialog)
{
    GetDlgItemText(dialog, IDC_FILENAME, FilePick.path, MAX_PATH_CHARS);
    // '/' separates as '\' does; the dialog's rules look for '\'.
    for (char* c = FilePick.path; *c; ++c)
        if (*c == '/') *c = '\\';
    if (std::strpbrk(FilePick.path, "*?")) {
        TakePattern(dialog);
    } else if (!FilePick.path[0]) {
        MessageBox(dialog, "No filename specified.", nullptr, MB_OK | MB_ICONSTOP);
    } else if (NamesDirectory(FilePick.path)) {
        EnterDirectory(dialog, FilePick.path);
    } else if (TakeName(dialog)) {
        EndDialog(dialog, 1);
    }
}

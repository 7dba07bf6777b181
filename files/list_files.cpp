// The file dialog's listing: the files of the pattern in CurrentDir, the directory text, and
// the subdirectories and drives of the directory listed. A directory that cannot be listed
// (it does not exist, it vanished since the last listing, it cannot be read) is reported, and
// the dialog lists the nearest directory above it that can be.
#include "files/file_dialog.h"
#include "files/files.h"

#include <cstring>
#include <string>

namespace {

// One listing of directory + FileSpec; false when either list could not be made.
bool ListIn(HWND dialog, const std::string& directory)
{
    std::string spec = directory + FileSpec;
    if (spec.size() >= MAX_PATH_CHARS) return false;
    lstrcpy(FilePick.title, spec.c_str());
    if (!DlgDirList(dialog, FilePick.title, IDC_FILELIST, IDC_DIRECTORY, 0)) return false;
    char everything[] = "*.*";
    return DlgDirList(dialog, everything, IDC_DIRLIST, 0, DDL_EXCLUSIVE | DDL_DRIVES | DDL_DIRECTORY) != 0;
}

std::string WithSeparator(std::string directory)
{
    if (directory.empty() || directory.back() != '\\') directory += '\\';
    return directory;
}

// From the program's current directory up to its drive's root, then the whole file system.
void ListNearest(HWND dialog)
{
    char current[MAX_PATH_CHARS];
    std::string at = KernelGetCurrentDirectory(current, sizeof current) ? current : "Z:\\";
    while (!ListIn(dialog, WithSeparator(at))) {
        size_t cut = at.find_last_of('\\');
        if (at.size() <= 3 || cut == std::string::npos) {
            if (ListIn(dialog, "Z:\\")) return;
            SendDlgItemMessage(dialog, IDC_FILELIST, LB_RESETCONTENT, 0, 0);
            SendDlgItemMessage(dialog, IDC_DIRLIST, LB_RESETCONTENT, 0, 0);
            return;
        }
        at.resize(cut == 2 ? 3 : cut);  // "Z:\DIR" goes up to "Z:\"
    }
}

// CurrentDir becomes the absolute directory that the listing made current, so that the next
// listing finds it again wherever the current directory is by then. One that would not fit
// with its separator stays empty, which names the current directory as well.
void RememberListedDirectory()
{
    char current[MAX_PATH_CHARS - 1];
    CurrentDir[0] = '\0';
    if (KernelGetCurrentDirectory(current, sizeof current)) lstrcpy(CurrentDir, WithSeparator(current).c_str());
}

}  // namespace

void ListFiles(HWND dialog)
{
    if (!ListIn(dialog, CurrentDir)) {
        char current[MAX_PATH_CHARS] = "";
        ShowDirectoryFailure(
            dialog, CurrentDir[0] || !KernelGetCurrentDirectory(current, sizeof current) ? CurrentDir : current);
        ListNearest(dialog);
    }
    RememberListedDirectory();
    SetNameField(dialog, FileSpec);
}

void ShowDirectoryFailure(HWND dialog, LPCSTR directory)
{
    std::string text = std::string("Unable to open directory:  ") + directory;
    MessageBox(dialog, text.c_str(), nullptr, MB_OK | MB_ICONSTOP);
}

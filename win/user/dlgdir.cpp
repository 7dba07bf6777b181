// Directory listings in dialogs: DlgDirList fills a list box with the files of a pattern,
// the subdirectories as "[name]" and the drives as "[-x-]", makes the pattern's drive and
// directory current and shows the current directory in a static; DlgDirSelect reads the
// selected entry back as a name, "name\" or "x:".
#include "win/kernel/kernel.h"
#include "win/user/user.h"
#include "win/user/ui_internal.h"

#include <cstring>

namespace {

// Splits "dir\pattern" or "x:pattern" at the last separator.
void SplitSpec(const std::string& spec, std::string* directory, std::string* pattern)
{
    size_t cut = spec.find_last_of("\\/:");
    if (cut == std::string::npos) {
        directory->clear();
        *pattern = spec;
        return;
    }
    *directory = spec.substr(0, cut + 1);
    *pattern = spec.substr(cut + 1);
}

// Makes the drive and directory of a pattern's directory part current.
bool EnterDirectory(const std::string& directory)
{
    if (directory.empty()) return true;
    std::string path = directory;
    char previous = KernelGetCurrentDrive();
    if (path.size() >= 2 && path[1] == ':') {
        if (!KernelSetCurrentDrive(Cp1252Upper(path[0]))) return false;
        if (path.size() == 2) return true;  // "x:" alone keeps that drive's directory
    }
    if (path.size() > 1 && (path.back() == '\\' || path.back() == '/') && path[path.size() - 2] != ':') path.pop_back();
    if (KernelSetCurrentDirectory(path.c_str())) return true;
    KernelSetCurrentDrive(previous);  // a directory that cannot be entered changes nothing
    return false;
}

}  // namespace

bool DirectoryEntries(LPCSTR pattern, UINT attributes, std::vector<std::string>* out)
{
    std::string spec = pattern && *pattern ? pattern : "*.*";
    bool exclusive = (attributes & DDL_EXCLUSIVE) != 0;
    UINT hidden = (attributes & (DDL_HIDDEN | DDL_SYSTEM)) ? KERNEL_LIST_HIDDEN : 0;
    if (!exclusive || (attributes & ~(DDL_EXCLUSIVE | DDL_DIRECTORY | DDL_DRIVES | DDL_POSTMSGS))) {
        std::vector<KernelDirEntry> files;
        if (!KernelListDirectory("", spec.c_str(), KERNEL_LIST_FILES | hidden, &files)) return false;
        for (const KernelDirEntry& e : files) out->push_back(e.name);
    }
    if (attributes & DDL_DIRECTORY) {
        std::vector<KernelDirEntry> folders;
        if (!KernelListDirectory("", "*.*", KERNEL_LIST_DIRECTORIES | hidden, &folders)) return false;
        for (const KernelDirEntry& e : folders) out->push_back("[" + e.name + "]");
    }
    if (attributes & DDL_DRIVES)
        for (char letter : KernelDrives()) out->push_back(std::string("[-") + Cp1252Lower(letter) + "-]");
    return true;
}

int DlgDirList(HWND dialog, LPSTR pathSpec, int listId, int staticId, UINT attributes)
{
    return UnlessOutOfMemory<int>(0, [&]() -> int {
        std::string spec = pathSpec && *pathSpec ? pathSpec : "*.*";
        std::string directory, pattern;
        SplitSpec(spec, &directory, &pattern);
        if (pattern.empty()) pattern = "*.*";
        if (!EnterDirectory(directory)) return FALSE;
        if (pathSpec) std::strcpy(pathSpec, pattern.c_str());  // Windows leaves the pattern part there
        if (listId) {
            HWND list = GetDlgItem(dialog, listId);
            if (!list) return FALSE;
            std::vector<std::string> entries;
            if (!DirectoryEntries(pattern.c_str(), attributes, &entries)) return FALSE;
            SendMessage(list, LB_RESETCONTENT, 0, 0);
            SendMessage(list, UI_LIST_ADD_ALL, 0, reinterpret_cast<LPARAM>(&entries));
        }
        if (staticId) {
            char current[MAX_PATH_CHARS];
            if (KernelGetCurrentDirectory(current, sizeof current)) SetDlgItemText(dialog, staticId, current);
        }
        return TRUE;
    });
}

BOOL DlgDirSelectEx(HWND dialog, LPSTR out, int size, int listId)
{
    HWND list = GetDlgItem(dialog, listId);
    if (!list || !out || size <= 0) return FALSE;
    int index = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
    if (index < 0) return FALSE;
    int length = static_cast<int>(SendMessage(list, LB_GETTEXTLEN, index, 0));
    std::string text(static_cast<size_t>(std::max(0, length)) + 1, '\0');
    SendMessage(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::max(0, length)));
    bool folder = false;
    if (text.size() == 5 && text.rfind("[-", 0) == 0 && text.compare(3, 2, "-]") == 0) {
        text = std::string(1, text[2]) + ":";
        folder = true;
    } else if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        text = text.substr(1, text.size() - 2) + "\\";
        folder = true;
    }
    if (static_cast<int>(text.size()) >= size) return FALSE;  // never cut a name
    std::memcpy(out, text.c_str(), text.size() + 1);
    return folder;
}

BOOL DlgDirSelect(HWND dialog, LPSTR out, int listId) { return DlgDirSelectEx(dialog, out, 128, listId); }

// Directory listings for DlgDirList and DlgDirSelect, and DOS pattern matching.
#include "win/kernel/kernel_internal.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

bool OnlyWildcards(std::string_view rest) { return rest.find_first_not_of("*?") == rest.npos; }

// DOS rules over the whole name: '?' takes one character, or none before a dot or the end;
// '*' takes any run; a '.' of the pattern also meets the end of a name that has no dot,
// provided only wildcards follow it ("*.*" and "*." match "README"). Each (pattern, name)
// position is decided once, so that no pattern takes more than length × length steps.
struct Matcher {
    std::string_view pattern, name;
    bool nameHasDot = false;
    std::vector<uint8_t> memo;  // 0: not decided yet, 1: no match, 2: match

    bool At(size_t p, size_t n)
    {
        uint8_t& known = memo[p * (name.size() + 1) + n];
        if (!known) known = Decide(p, n) ? 2 : 1;
        return known == 2;
    }

    bool Decide(size_t p, size_t n)
    {
        bool end = n == name.size();
        if (p == pattern.size()) return end;
        switch (pattern[p]) {
        case '*': return At(p + 1, n) || (!end && At(p, n + 1));
        case '?':
            if (!end && name[n] != '.' && At(p + 1, n + 1)) return true;
            return (end || name[n] == '.') && At(p + 1, n);
        case '.':
            if (!end && name[n] == '.' && At(p + 1, n + 1)) return true;
            return end && !nameHasDot && OnlyWildcards(pattern.substr(p + 1));
        default:
            return !end &&
                   Cp1252Lower(static_cast<uint8_t>(pattern[p])) == Cp1252Lower(static_cast<uint8_t>(name[n])) &&
                   At(p + 1, n + 1);
        }
    }
};

// What kind of entry the folder holds: the directory's own word for it where it gives one,
// so that a folder of many files is listed without asking the host about each; links and
// entries of unknown kind are followed. 0: neither file nor folder (or gone).
enum { kOther, kFile, kFolder };
int KindOf(int folder, const dirent* found)
{
    if (found->d_type == DT_REG) return kFile;
    if (found->d_type == DT_DIR) return kFolder;
    if (found->d_type != DT_LNK && found->d_type != DT_UNKNOWN) return kOther;
    struct stat info;
    if (fstatat(folder, found->d_name, &info, 0) != 0) return kOther;
    return S_ISDIR(info.st_mode) ? kFolder : S_ISREG(info.st_mode) ? kFile : kOther;
}

// A directory entry as the listing shows it, or false when it is not shown.
bool Entry(int folder, const dirent* found, UINT kinds, KernelDirEntry* entry)
{
    const char* hostName = found->d_name;
    if (std::strcmp(hostName, ".") == 0) return false;
    bool dotDot = std::strcmp(hostName, "..") == 0;
    if (hostName[0] == '.' && !dotDot && !(kinds & KERNEL_LIST_HIDDEN)) return false;
    std::string name;
    if (!Utf8ToCp1252Exact(hostName, &name) || (!dotDot && !ValidDosName(name))) return false;
    int kind = KindOf(folder, found);
    entry->directory = kind == kFolder;
    entry->name = name;
    if (entry->directory) return (kinds & KERNEL_LIST_DIRECTORIES) != 0;
    return kind == kFile && (kinds & KERNEL_LIST_FILES);
}

bool ListOrder(const KernelDirEntry& a, const KernelDirEntry& b)
{
    if ((a.name == "..") != (b.name == "..")) return a.name == "..";
    int order = lstrcmpi(a.name.c_str(), b.name.c_str());
    return order != 0 ? order < 0 : a.name < b.name;
}

}  // namespace

BOOL KernelMatchPattern(LPCSTR pattern, LPCSTR name)
{
    if (!pattern || !name || std::strlen(pattern) >= MAX_PATH_CHARS || std::strlen(name) >= MAX_PATH_CHARS)
        return FALSE;  // longer than any path: never a name, and the depth of At stays bounded
    Matcher matcher{pattern, name, std::strchr(name, '.') != nullptr, {}};
    matcher.memo.assign((matcher.pattern.size() + 1) * (matcher.name.size() + 1), 0);
    return matcher.At(0, 0);
}

BOOL KernelListDirectory(LPCSTR dosFolder, LPCSTR pattern, UINT kinds, std::vector<KernelDirEntry>* out)
{
    ResolvedPath folder;
    if (!out || !ResolveDosPath(dosFolder && *dosFolder ? dosFolder : ".", &folder)) return FALSE;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.host.c_str()), closedir);
    if (!dir) return FALSE;
    std::vector<KernelDirEntry> entries;
    const char* wanted = pattern && *pattern ? pattern : "*.*";
    while (dirent* found = readdir(dir.get())) {
        KernelDirEntry entry;
        if (!Entry(dirfd(dir.get()), found, kinds, &entry)) continue;
        if (entry.name == ".." ? folder.names.empty() : !KernelMatchPattern(wanted, entry.name.c_str())) continue;
        entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end(), ListOrder);
    *out = std::move(entries);
    return TRUE;
}

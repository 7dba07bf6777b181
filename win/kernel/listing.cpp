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
// provided only wildcards follow it ("*.*" and "*." match "README"). Pattern and name come
// folded to one case, and the wildcards step over whole characters. Each (pattern, name)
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
        case '*': return At(p + 1, n) || (!end && At(p, n + TextCharLength(name, n)));
        case '?':
            if (!end && name[n] != '.' && At(p + 1, n + TextCharLength(name, n))) return true;
            return (end || name[n] == '.') && At(p + 1, n);
        case '.':
            if (!end && name[n] == '.' && At(p + 1, n + 1)) return true;
            return end && !nameHasDot && OnlyWildcards(pattern.substr(p + 1));
        default: return !end && pattern[p] == name[n] && At(p + 1, n + 1);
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
    int kind = KindOf(folder, found);  // first: a listing of folders passes over many files
    if (!(kind == kFolder ? kinds & KERNEL_LIST_DIRECTORIES : kind == kFile && (kinds & KERNEL_LIST_FILES)))
        return false;
    entry->name = hostName;
    if (!dotDot && !ValidDosName(entry->name)) return false;
    entry->directory = kind == kFolder;
    return true;
}

// An entry with its sort key made once, so that sorting a folder of many names compares bytes
// rather than folding both names at every comparison.
struct SortedEntry {
    std::string key;  // the name folded to lower case; empty for "..", which comes first
    KernelDirEntry entry;
};

std::string SortKey(const std::string& name) { return name == ".." ? std::string() : KernelFoldCase(name); }

// As lstrcmpi orders them, and names that differ only in case by their bytes.
bool ListOrder(const SortedEntry* a, const SortedEntry* b)
{
    int order = a->key.compare(b->key);
    return order != 0 ? order < 0 : a->entry.name < b->entry.name;
}

}  // namespace

BOOL KernelMatchPattern(LPCSTR pattern, LPCSTR name)
{
    if (!pattern || !name || std::strlen(pattern) >= MAX_PATH_CHARS || std::strlen(name) >= MAX_PATH_CHARS)
        return FALSE;  // longer than any path: never a name, and the depth of At stays bounded
    std::string foldedPattern = KernelFoldCase(pattern), foldedName = KernelFoldCase(name);
    Matcher matcher{foldedPattern, foldedName, std::strchr(name, '.') != nullptr, {}};
    matcher.memo.assign((matcher.pattern.size() + 1) * (matcher.name.size() + 1), 0);
    return matcher.At(0, 0);
}

BOOL KernelListDirectory(LPCSTR dosFolder, LPCSTR pattern, UINT kinds, std::vector<KernelDirEntry>* out)
{
    return UnlessOutOfMemory<BOOL>(FALSE, [&]() -> BOOL {
        ResolvedPath folder;
        if (!out || !ResolveDosPath(dosFolder && *dosFolder ? dosFolder : ".", &folder)) return FALSE;
        std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.host.c_str()), closedir);
        if (!dir) return FALSE;
        std::vector<SortedEntry> entries;
        const char* wanted = pattern && *pattern ? pattern : "*.*";
        while (dirent* found = readdir(dir.get())) {
            KernelDirEntry entry;
            if (!Entry(dirfd(dir.get()), found, kinds, &entry)) continue;
            if (entry.name == ".." ? folder.names.empty() : !KernelMatchPattern(wanted, entry.name.c_str())) continue;
            entries.push_back(SortedEntry{SortKey(entry.name), std::move(entry)});
        }
        std::vector<SortedEntry*> order(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) order[i] = &entries[i];
        std::sort(order.begin(), order.end(), ListOrder);
        out->clear();
        out->reserve(entries.size());
        for (SortedEntry* e : order) out->push_back(std::move(e->entry));
        return TRUE;
    });
}

// Plays arbitrary profile files and arbitrary sequences of profile calls on them: writes,
// removals of keys and sections, lookups and lists, with names of every case and blank
// arrangement, and the file replaced by new bytes midway. After each write the file is read
// here on its own: a write reported done reads back, and loses no section and no key but the
// one it was asked to remove; a write refused leaves every byte of the file as it was;
// lookups stay within their buffers; no file is left open and no replacement file behind.
#include "win/kernel/kernel.h"

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

std::string g_folder, g_host, g_dos;

void CleanUp()
{
    std::remove(g_host.c_str());
    rmdir(g_folder.c_str());
}

void Start()
{
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz-profile-XXXXXX";
    Check(mkdtemp(pattern.data()) != nullptr);
    g_folder = pattern;
    KernelStartup((g_folder + "/morvane").c_str(), g_folder.c_str());
    g_host = g_folder + "/m.ini";
    Check(HostPathToDos(g_host, &g_dos));
    std::atexit(CleanUp);
}

std::string ReadAll()
{
    std::string text;
    if (FILE* f = std::fopen(g_host.c_str(), "rb")) {
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
        std::fclose(f);
    }
    return text;
}

void WriteAll(std::string_view bytes)
{
    FILE* f = std::fopen(g_host.c_str(), "wb");
    Check(f != nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// ---- The file as read here ---------------------------------------------------------------

std::string_view Trim(std::string_view text)
{
    const char* blanks = " \t\r\f\v";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool SameName(std::string_view a, std::string_view b)
{
    a = Trim(a);
    b = Trim(b);
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lstrcmpi(std::string(1, a[i]).c_str(), std::string(1, b[i]).c_str()) != 0) return false;
    return true;
}

struct Key {
    std::string name, value;
};
struct Section {
    bool header = false;  // false: the lines before the first header
    std::string name;
    std::vector<Key> keys;
};

// Every section header and every key line, in the order of the file.
std::vector<Section> Parse(std::string_view text)
{
    std::vector<Section> sections(1);
    for (size_t begin = 0; begin < text.size();) {
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        std::string_view body = Trim(text.substr(begin, end - begin));
        begin = end + 1;
        if (!body.empty() && body[0] == '[') {
            size_t close = body.find(']');
            sections.push_back(
                {true, std::string(Trim(body.substr(1, close == body.npos ? body.npos : close - 1))), {}});
        } else if (!body.empty() && body[0] != ';' && body.find('=') != std::string_view::npos) {
            size_t eq = body.find('=');
            sections.back().keys.push_back(
                {std::string(Trim(body.substr(0, eq))), std::string(Trim(body.substr(eq + 1)))});
        }
    }
    return sections;
}

int FirstSection(const std::vector<Section>& sections, std::string_view name)
{
    for (size_t i = 0; i < sections.size(); ++i)
        if (sections[i].header && SameName(sections[i].name, name)) return (int)i;
    return -1;
}

bool SameKeys(const std::vector<Key>& a, const std::vector<Key>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].value != b[i].value) return false;
    return true;
}

// The keys of a section with the first one of a name taken out (when there is one).
std::vector<Key> Without(std::vector<Key> keys, std::string_view name)
{
    for (size_t i = 0; i < keys.size(); ++i)
        if (SameName(keys[i].name, name)) {
            keys.erase(keys.begin() + (long)i);
            break;
        }
    return keys;
}

// What a write reported done did: the one section or key it names changed, nothing else.
void CheckWrite(
    const std::string& before, const std::string& after, const char* section, const char* key, const char* value)
{
    std::vector<Section> was = Parse(before), now = Parse(after);
    int old = FirstSection(was, section);
    if (!key || (!value && old < 0)) {
        // A removal: the first section of the name goes (if any), the others stay as they were.
        if (old >= 0) was.erase(was.begin() + old);
        Check(now.size() == was.size());
        for (size_t i = 0; i < was.size(); ++i)
            Check(was[i].header == now[i].header && was[i].name == now[i].name && SameKeys(was[i].keys, now[i].keys));
        return;
    }
    // A key written or removed: sections keep their places, a new one comes last.
    Check(now.size() == was.size() + (old < 0 ? 1 : 0));
    int changed = old >= 0 ? old : (int)now.size() - 1;
    for (size_t i = 0; i < was.size(); ++i) {
        Check(was[i].header == now[i].header && was[i].name == now[i].name);
        if ((int)i != changed) Check(SameKeys(was[i].keys, now[i].keys));
    }
    Check(SameName(now[changed].name, section));
    std::vector<Key> others = Without(now[changed].keys, key);
    std::vector<Key> wasOthers = old >= 0 ? Without(was[changed].keys, key) : std::vector<Key>{};
    if (value) {
        Check(SameKeys(others, wasOthers));
        bool found = false;
        for (const Key& k : now[changed].keys)
            if (SameName(k.name, key)) {
                Check(k.value == Trim(value));
                found = true;
                break;
            }
        Check(found);
    } else {
        Check(SameKeys(now[changed].keys, wasOthers));
    }
}

// ---- The calls -----------------------------------------------------------------------------

struct Reader {
    const uint8_t* data;
    size_t size, at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    bool More() const { return at < size; }
    // A few bytes of the input, up to a zero.
    std::string Bytes(size_t most)
    {
        std::string s;
        for (size_t n = Byte() % (most + 1); n > 0 && More(); --n) {
            char c = (char)Byte();
            if (!c) break;
            s.push_back(c);
        }
        return s;
    }
};

struct Names {
    std::string section, key, value;
    const char *s = nullptr, *k = nullptr, *v = nullptr;
};

const char* Pick(Reader& in, const std::vector<const char*>& table, std::string* own)
{
    uint8_t k = in.Byte();
    if (k % (table.size() + 1) == table.size()) {
        *own = in.Bytes(7);
        return own->c_str();
    }
    return table[k % (table.size() + 1)];
}

Names Choose(Reader& in)
{
    static const std::vector<const char*> sections = {
        "Morvane", " morvane\t", "MORVANE", "Other", "a b", "", "  ", "x]y", "[z", "\xC9t\xE9", "\xE9T\xC9"};
    static const std::vector<const char*> keys = {"XORG", " xorg ", "Key", "k=v", "[x", ";c", "  ", "", "\tKEY", "a b"};
    static const std::vector<const char*> values = {
        "1", "", "  spaced  ", "two\nlines", "[Evil]", "x=y", "\xFF", ";no", "\r"};
    Names n;
    n.s = Pick(in, sections, &n.section);
    n.k = Pick(in, keys, &n.key);
    n.v = Pick(in, values, &n.value);
    return n;
}

void Write(const char* section, const char* key, const char* value)
{
    std::string before = ReadAll();
    BOOL ok = WritePrivateProfileString(section, key, value, g_dos.c_str());
    std::string after = ReadAll();
    if (!ok) {
        Check(after == before);
        return;
    }
    CheckWrite(before, after, section, key, value);
    if (key && value) {
        char out[300];
        int length = GetPrivateProfileString(section, key, "\x01", out, sizeof out, g_dos.c_str());
        Check(std::string_view(out, (size_t)length) == Trim(value).substr(0, sizeof out - 1));
    }
}

void Look(Reader& in, const Names& n)
{
    char out[40];
    int size = 1 + in.Byte() % (int)sizeof out;
    std::memset(out, 0x55, sizeof out);
    int length = GetPrivateProfileString(
        in.Byte() & 1 ? n.s : nullptr, in.Byte() & 1 ? n.k : nullptr, n.v, out, size, g_dos.c_str());
    Check(length >= 0 && length < size && out[length] == '\0');
    for (int i = size; i < (int)sizeof out; ++i) Check(out[i] == 0x55);
    GetPrivateProfileInt(n.s, n.k, -7, g_dos.c_str());
}

// Nothing but the profile in its folder: no replacement file is left behind.
void CheckFolder()
{
    DIR* dir = opendir(g_folder.c_str());
    Check(dir != nullptr);
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        Check(name == "." || name == ".." || name == "m.ini");
    }
    closedir(dir);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = (Start(), true);
    (void)started;
    Reader in{data, size};
    std::remove(g_host.c_str());
    if (in.Byte() & 1) WriteAll(in.Bytes(255));
    for (int steps = 0; in.More() && steps < 64; ++steps) {
        Names n = Choose(in);
        switch (in.Byte() % 6) {
        case 0:
        case 1: Write(n.s, n.k, n.v); break;
        case 2: Write(n.s, n.k, nullptr); break;
        case 3: Write(n.s, nullptr, nullptr); break;
        case 4: Look(in, n); break;
        case 5: WriteAll(in.Bytes(64)); break;
        }
    }
    Check(KernelOpenFiles() == 0);
    CheckFolder();
    return 0;
}

// Private profile files: lookups and changes on the text of an .ini file, line by line, so
// that every line a change does not touch stays byte for byte as it was (binary bytes and
// overlong lines included). A change is written through a replacement file.
#include "win/kernel/kernel_internal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace {

constexpr size_t kMaxProfileBytes = 16u << 20;

enum class LineKind { Other, Section, Key };

struct Line {
    size_t begin = 0, end = 0;  // the line in the text, its '\n' excluded
    size_t contentEnd = 0;      // … and its '\r' too
    bool blank = true;
    LineKind kind = LineKind::Other;
    std::string_view name, value;  // the section or key name, the value; blanks trimmed
};

std::string_view Trim(std::string_view text)
{
    const char* blanks = " \t\r\f\v";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

Line Classify(std::string_view text, size_t begin, size_t end)
{
    Line line;
    line.begin = begin;
    line.end = end;
    line.contentEnd = (end > begin && text[end - 1] == '\r') ? end - 1 : end;
    std::string_view body = Trim(text.substr(begin, end - begin));
    line.blank = body.empty();
    if (!body.empty() && body[0] == '[') {
        line.kind = LineKind::Section;
        line.name = Trim(body.substr(1, body.find(']') == std::string_view::npos ? body.npos : body.find(']') - 1));
    } else if (!body.empty() && body[0] != ';' && body.find('=') != std::string_view::npos) {
        line.kind = LineKind::Key;
        line.name = Trim(body.substr(0, body.find('=')));
        line.value = Trim(body.substr(body.find('=') + 1));
    }
    return line;
}

std::vector<Line> SplitLines(std::string_view text)
{
    std::vector<Line> lines;
    for (size_t begin = 0; begin < text.size();) {
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(Classify(text, begin, end));
        begin = end + 1;
    }
    return lines;
}

struct SectionSpan {
    int header = -1;   // the section's header line, -1 when missing
    int lastKey = -1;  // its last line that is not blank (the header at least)
    int end = 0;       // the first line after it
};

SectionSpan FindSection(const std::vector<Line>& lines, std::string_view section)
{
    SectionSpan span;
    span.end = static_cast<int>(lines.size());
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (lines[i].kind != LineKind::Section) continue;
        if (span.header >= 0) {
            span.end = i;
            break;
        }
        if (TextEqualNoCase(lines[i].name, Trim(section))) span.header = span.lastKey = i;
    }
    if (span.header < 0) return span;
    for (int i = span.header + 1; i < span.end; ++i)
        if (!lines[i].blank) span.lastKey = i;
    return span;
}

int FindKey(const std::vector<Line>& lines, const SectionSpan& span, std::string_view key)
{
    for (int i = span.header + 1; span.header >= 0 && i < span.end; ++i)
        if (lines[i].kind == LineKind::Key && TextEqualNoCase(lines[i].name, Trim(key))) return i;
    return -1;
}

// The profile's host path: a name without a directory lies in the program's folder.
bool ProfileHost(LPCSTR file, std::string* host)
{
    if (!file || !*file) return false;
    std::string dos = file;
    if (!std::strpbrk(file, "\\/:")) dos = ProgramDosFolder() + dos;
    return DosPathToHost(dos.c_str(), host);
}

bool LoadProfile(LPCSTR file, std::string* text)
{
    std::string host;
    return ProfileHost(file, &host) && ReadHostFile(host, kMaxProfileBytes, text);
}

bool LookUp(LPCSTR section, LPCSTR key, LPCSTR file, std::string* value)
{
    std::string text;
    if (!section || !key || !LoadProfile(file, &text)) return false;
    std::vector<Line> lines = SplitLines(text);
    int found = FindKey(lines, FindSection(lines, section), key);
    if (found < 0) return false;
    *value = std::string(lines[found].value);
    return true;
}

int CopyOut(std::string_view value, LPSTR out, int size)
{
    size_t length = value.size() < static_cast<size_t>(size - 1) ? value.size() : static_cast<size_t>(size - 1);
    std::memcpy(out, value.data(), length);
    out[length] = '\0';
    return static_cast<int>(length);
}

// Names, each zero-terminated, then one more zero; returns the length without the last
// zero. A list that does not fit is cut to size - 2 characters, as Windows cuts it.
int CopyList(const std::vector<std::string_view>& names, LPSTR out, int size)
{
    std::string list;
    for (std::string_view name : names) list.append(name).push_back('\0');
    if (list.size() + 1 <= static_cast<size_t>(size)) {
        std::memcpy(out, list.data(), list.size());
        out[list.size()] = '\0';
        return static_cast<int>(list.size());
    }
    if (size < 2) return out[0] = '\0', 0;
    std::memcpy(out, list.data(), static_cast<size_t>(size - 2));
    out[size - 2] = out[size - 1] = '\0';
    return size - 2;
}

// The key names of a section, or with no section the section names.
std::vector<std::string_view> ListNames(const std::vector<Line>& lines, LPCSTR section)
{
    std::vector<std::string_view> names;
    int from = 0, to = static_cast<int>(lines.size());
    if (section) {
        SectionSpan span = FindSection(lines, section);
        if (span.header < 0) return names;
        from = span.header + 1;
        to = span.end;
    }
    LineKind wanted = section ? LineKind::Key : LineKind::Section;
    for (int i = from; i < to; ++i)
        if (lines[i].kind == wanted) names.push_back(lines[i].name);
    return names;
}

std::string LineEnding(std::string_view text)
{
    if (text.find("\r\n") != std::string_view::npos) return "\r\n";
    return text.find('\n') != std::string_view::npos ? "\n" : "\r\n";
}

// Text between lines[from] and lines[to] (exclusive) taken out.
void EraseLines(std::string* text, const std::vector<Line>& lines, int from, int to)
{
    size_t begin = lines[from].begin;
    size_t end = to < static_cast<int>(lines.size()) ? lines[to].begin : text->size();
    text->erase(begin, end - begin);
}

// Puts line (without its end of line) after lines[after], or at the end when after is last.
void InsertAfter(
    std::string* text, const std::vector<Line>& lines, int after, const std::string& line, const std::string& eol)
{
    size_t at = lines[after].end;
    if (at >= text->size()) {
        text->append(eol + line + eol);
        return;
    }
    text->insert(at + 1, line + eol);
}

void ChangeKey(std::string* text, LPCSTR section, LPCSTR key, LPCSTR value)
{
    std::vector<Line> lines = SplitLines(*text);
    SectionSpan span = FindSection(lines, section);
    int found = FindKey(lines, span, key);
    std::string eol = LineEnding(*text);
    // Names are kept without the blanks around them, as they are matched.
    std::string line(Trim(key));
    line.push_back('=');
    line.append(value ? value : "");
    if (found >= 0 && !value) return EraseLines(text, lines, found, found + 1);
    if (found >= 0) {
        text->replace(lines[found].begin, lines[found].contentEnd - lines[found].begin, line);
        return;
    }
    if (!value) return;
    if (span.header >= 0) return InsertAfter(text, lines, span.lastKey, line, eol);
    if (!text->empty() && text->back() != '\n') text->append(eol);
    if (!text->empty()) text->append(eol);
    text->append(1, '[').append(Trim(section)).append(1, ']').append(eol).append(line).append(eol);
}

void RemoveSection(std::string* text, LPCSTR section)
{
    std::vector<Line> lines = SplitLines(*text);
    SectionSpan span = FindSection(lines, section);
    if (span.header >= 0) EraseLines(text, lines, span.header, span.end);
}

// Names and values that would break the file's lines are refused.
bool Writable(LPCSTR text) { return !text || !std::strpbrk(text, "\r\n"); }

// A ']' would end the section's name early in its header, and the section written could
// never be found again.
bool ValidSectionName(LPCSTR section) { return section && Writable(section) && !std::strchr(section, ']'); }

bool ValidKeyName(LPCSTR key)
{
    if (!key) return true;
    std::string_view trimmed = Trim(key);
    return !trimmed.empty() && trimmed[0] != '[' && trimmed[0] != ';' && !std::strchr(key, '=');
}

}  // namespace

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file)
{
    std::string value;
    if (!LookUp(section, key, file, &value)) return static_cast<UINT>(defaultValue);
    size_t at = 0;
    bool negative = false;
    if (at < value.size() && (value[at] == '-' || value[at] == '+')) negative = value[at++] == '-';
    long long number = 0;
    for (; at < value.size() && value[at] >= '0' && value[at] <= '9'; ++at)
        if (number <= INT_MAX) number = number * 10 + (value[at] - '0');
    if (negative) number = -number;
    if (number > INT_MAX) number = INT_MAX;
    if (number < INT_MIN) number = INT_MIN;
    return static_cast<UINT>(static_cast<int>(number));
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out, int size, LPCSTR file)
{
    if (!out || size <= 0) return 0;
    if (!key || !section) {
        std::string text;
        if (!LoadProfile(file, &text)) text.clear();
        return CopyList(ListNames(SplitLines(text), section), out, size);
    }
    std::string value;
    if (!LookUp(section, key, file, &value)) value = Trim(defaultValue ? defaultValue : "");
    return CopyOut(value, out, size);
}

namespace {

// Every change of a profile file is one read, change and replacement under a lock, so that
// two programs (two instances closing together) each find and keep the other's values.
// The lock is taken on the file's folder, which stays while the file is replaced; a
// holder that does not let go within two seconds is waited for no longer.
class ProfileLock {
public:
    explicit ProfileLock(const std::string& host)
    {
        std::string folder = host.substr(0, host.find_last_of('/') + 1);
        fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int tries = 0; fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0 && tries < 400; ++tries) usleep(5000);
    }
    ~ProfileLock()
    {
        if (fd >= 0) close(fd);
    }
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

private:
    int fd = -1;
};

BOOL WriteProfileKeys(LPCSTR section, const LPCSTR* keys, const LPCSTR* values, int count, LPCSTR file)
{
    std::string host;
    if (!ValidSectionName(section) || !ProfileHost(file, &host)) return FALSE;
    for (int i = 0; i < count; ++i)
        if (!Writable(keys[i]) || !Writable(values[i]) || !ValidKeyName(keys[i])) return FALSE;
    ProfileLock lock(host);
    // Only a file that is not there starts empty: one that cannot be read (too large, not
    // readable, not a file) would lose everything in it to the rewrite, so it is left alone.
    std::string text;
    bool missing = false;
    if (!ReadHostFile(host, kMaxProfileBytes, &text, &missing) && !missing) return FALSE;
    std::string before = text;
    for (int i = 0; i < count; ++i) {
        if (keys[i])
            ChangeKey(&text, section, keys[i], values[i]);
        else
            RemoveSection(&text, section);
    }
    if (text == before) return TRUE;  // nothing changes: a removal creates no file
    return WriteHostFileReplacing(host, text);
}

}  // namespace

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file)
{
    return UnlessOutOfMemory<BOOL>(FALSE, [&]() -> BOOL {
        return WriteProfileKeys(section, &key, &value, 1, file);
    });
}

BOOL KernelWriteProfileKeys(LPCSTR section, const LPCSTR* keys, const LPCSTR* values, int count, LPCSTR file)
{
    return UnlessOutOfMemory<BOOL>(FALSE, [&]() -> BOOL {
        if (count < 1 || !keys || !values) return FALSE;
        for (int i = 0; i < count; ++i)
            if (!keys[i]) return FALSE;
        return WriteProfileKeys(section, keys, values, count, file);
    });
}

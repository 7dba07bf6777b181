// The failures a script or the loader can plan: "KIND [ARG]" read into KERNEL's plan of
// one failing call.
#include "win/session/session_internal.h"

namespace {

// Turns the words of a planned failure into a KernelFailure. ParseFailure splits a text and hands
// the words to ParseFailureWords, which finds the row in kKinds and lets ReadArguments fill a new
// plan. The plan is copied out only when all its words fit, so a failed parse leaves *out as it
// was and sets *error instead.
struct FailureKind {
    const char* word;
    KernelFailKind kind;
    const char* usage;
};

// Two words share Alloc, so ReadArguments goes by the word and not by the kind. A new row takes no
// arguments until it has a branch there.
const FailureKind kKinds[] = {
    {"alloc", KernelFailKind::Alloc, "alloc [N]"},
    {"alloc-size", KernelFailKind::Alloc, "alloc-size BYTES [N]"},
    {"class", KernelFailKind::Class, "class NAME"},
    {"window", KernelFailKind::Window, "window CLASS [N]"},
    {"font", KernelFailKind::Font, "font FACE"},
    {"bitmap", KernelFailKind::Bitmap, "bitmap [W H]"},
    {"brush", KernelFailKind::Brush, "brush"},
    {"pen", KernelFailKind::Pen, "pen"},
    {"dc", KernelFailKind::Dc, "dc"},
    {"accelerators", KernelFailKind::Accelerators, "accelerators"},
    {"read", KernelFailKind::Read, "read [BYTES]"},
    {"write", KernelFailKind::Write, "write [BYTES]"},
    {"clipboard-open", KernelFailKind::ClipboardOpen, "clipboard-open [N]"},
    {"clipboard-data", KernelFailKind::ClipboardData, "clipboard-data [N]"},
};

// The upper limit is the largest 32-bit int, so the width and height of a bitmap survive their
// casts.
bool Count(const std::string& s, long fewest, long* out)
{
    return ReadNumber(s, out) && *out >= fewest && *out <= 0x7fffffffL;
}

// The words after the kind, as its row wants them; false when they do not fit.
bool ReadArguments(const std::string& kind, const std::vector<std::string>& a, KernelFailure* f)
{
    long n = 0, m = 0;
    size_t count = a.size();
    if (kind == "alloc" || kind == "clipboard-open" || kind == "clipboard-data")
        return count == 0 || (count == 1 && Count(a[0], 1, &f->nth));
    if (kind == "alloc-size" || kind == "window") {
        if (count < 1 || count > 2) return false;
        // A size may be 0 but the count starts at 1: "alloc-size 512 2" sets size 512 and nth 2.
        if (kind == "alloc-size" && !Count(a[0], 0, &f->size)) return false;
        if (kind == "window") f->name = a[0];
        return count == 1 || Count(a[1], 1, &f->nth);
    }
    if (kind == "class" || kind == "font") {
        // A face may have blanks ("MS Sans Serif"), quoted or not.
        for (size_t i = 0; i < count; ++i) f->name += (i ? " " : "") + a[i];
        return !f->name.empty();
    }
    if (kind == "bitmap") {
        if (count == 0) return true;
        // Width and height come together or not at all. They pass through n and m because Count
        // writes a long and the fields are set as int.
        if (count != 2 || !Count(a[0], 0, &n) || !Count(a[1], 0, &m)) return false;
        f->width = (int)n;
        f->height = (int)m;
        return true;
    }
    if (kind == "read" || kind == "write") return count == 0 || (count == 1 && Count(a[0], 0, &f->size));
    // The kinds left over take no words, so "brush 2" is refused with its usage.
    return count == 0;
}

}  // namespace

bool ParseFailureWords(const std::vector<std::string>& words, KernelFailure* out, std::string* error)
{
    if (words.empty())
        return *error =
                   "fail takes a kind: alloc, alloc-size, class, window, font, bitmap, brush, pen, dc, accelerators, read, write, clipboard-open or clipboard-data",
               false;
    for (const FailureKind& k : kKinds) {
        if (words[0] != k.word) continue;
        KernelFailure f;
        f.kind = k.kind;
        if (!ReadArguments(words[0], std::vector<std::string>(words.begin() + 1, words.end()), &f))
            return *error = std::string("fail ") + k.usage + " is the form of this kind", false;
        *out = f;
        return true;
    }
    return *error = "unknown kind of failure " + Quoted(words[0]), false;
}

bool ParseFailure(const std::string& text, KernelFailure* out, std::string* error)
{
    std::vector<std::string> words;
    // The splitter gets `error` too, so its own message reaches the caller.
    if (!SessionSplitWords(text, &words, error)) return false;
    return ParseFailureWords(words, out, error);
}

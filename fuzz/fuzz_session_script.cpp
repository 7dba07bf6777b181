// Arbitrary session scripts and --fail texts: the parser either loads a script (every line
// has words, in the order of the file, within the line bound) or refuses it with a reason
// that names a line of it or the bound it broke; a NUL character is always refused.
#include "win/host/headless/headless.h"
#include "win/session/session_internal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

// "line N: ..." with N within the text's lines, or one of the bounds.
bool IsReason(const std::string& error, size_t lineCount)
{
    if (error == "the script is larger than 16 MiB" || error == "the script has more than 100000 lines") return true;
    if (error.rfind("line ", 0) != 0) return false;
    char* end = nullptr;
    long n = std::strtol(error.c_str() + 5, &end, 10);
    return n >= 1 && (size_t)n <= lineCount && end[0] == ':' && end[1] == ' ' && end[2] != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = (HeadlessStart(), true);
    (void)started;
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t lineCount = 1;
    for (char c : text) lineCount += c == '\n';
    std::string error;
    bool loaded = SessionLoad(text, &error);
    if (!loaded) {
        Check(IsReason(error, lineCount));
    } else {
        Check(error.empty() && std::memchr(data, 0, size) == nullptr);
        const SessionState& s = Session();
        Check(s.lines.size() <= kSessionMaxLines && s.next <= s.lines.size());
        int last = 0;
        for (const SessionLine& line : s.lines) {
            Check(!line.words.empty() && line.number > last && (size_t)line.number <= lineCount);
            last = line.number;
        }
        bool queued = s.next > 0;
        Session() = {};
        HeadlessSetIdleHook(nullptr);
        if (queued) HeadlessStart();  // a fresh host, without the queued clicks
    }
    // The first line as the loader's --fail takes it.
    KernelFailure failure;
    std::string why;
    if (!ParseFailure(text.substr(0, text.find('\n')), &failure, &why)) Check(!why.empty());
    return 0;
}

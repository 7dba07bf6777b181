// `check file`: the bytes of a file the program wrote, read within a bound. A folder or a
// file too large to compare is refused with its reason rather than read.
#include "win/session/session_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Reads a file into memory and holds it against what a script line expects. ReadWhole sorts the
// outcome into read, absent or refused; CheckFile passes a refusal to SessionRefuse, and a
// mismatch or an absent file that was wanted to SessionFail. The fourth word picks the test, and
// any word but missing, size and bytes means equality with a second file. CheckFile indexes the
// words without counting them, so the line must already have the form its test needs.
constexpr size_t kMaxCheckedBytes = 64u << 20;

enum class Read { Done, Missing, Refused };

Read ReadWhole(const std::string& path, std::string* bytes, std::string* why)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the test for a regular
    // file then refuses it.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // ENOTDIR means a parent in the path is itself a file, so nothing can exist at the path
        // and `missing` holds.
        if (errno == ENOENT || errno == ENOTDIR) return Read::Missing;
        *why = "cannot read " + Quoted(path) + ": " + std::strerror(errno);
        return Read::Refused;
    }
    struct stat info;
    Read result = Read::Done;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *why = Quoted(path) + (S_ISDIR(info.st_mode) ? " is a folder, not a file" : " is not a file");
        result = Read::Refused;
    } else if ((size_t)info.st_size > kMaxCheckedBytes) {
        *why = Quoted(path) + " is larger than the 64 MiB a check reads";
        result = Read::Refused;
    }
    char buffer[65536];
    while (result == Read::Done) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *why = "cannot read " + Quoted(path) + ": " + std::strerror(errno);
            result = Read::Refused;
        }
        if (n <= 0) break;
        bytes->append(buffer, (size_t)n);
        // Tested again while reading, since the file can grow after fstat gave its size.
        if (bytes->size() > kMaxCheckedBytes) {
            *why = Quoted(path) + " is larger than the 64 MiB a check reads";
            result = Read::Refused;
        }
    }
    close(fd);
    return result;
}

std::string Hex(const std::string& bytes)
{
    std::string out;
    char b[4];
    // The unsigned char keeps bytes above 7F from being sign-extended: E9 prints as "E9", not as
    // the start of "FFFFFFE9".
    for (unsigned char c : bytes) std::snprintf(b, sizeof b, "%02X", c), out += b;
    return out;
}

}  // namespace

void CheckFile(const SessionLine& line)
{
    const auto& w = line.words;
    std::string bytes, why;
    Read read = ReadWhole(w[2], &bytes, &why);
    if (read == Read::Refused) return SessionRefuse(line, why);
    bool exists = read == Read::Done;
    if (w[3] == "missing") {
        if (exists) SessionFail(line, "no file " + Quoted(w[2]), std::to_string(bytes.size()) + " bytes");
        return;
    }
    if (!exists) return SessionFail(line, "a file " + Quoted(w[2]), "none");
    long n = 0;
    if (w[3] == "size") {
        ReadNumber(w[4], &n);
        if ((long)bytes.size() != n)
            SessionFail(line, Quoted(w[2]) + " of " + w[4] + " bytes", std::to_string(bytes.size()));
    } else if (w[3] == "bytes") {
        ReadNumber(w[4], &n);  // from 0, as the script was read
        size_t at = (size_t)n;
        // Two hex digits stand for a byte, so "0D0A" reads two. An offset past the end gives an
        // empty string, where substr would throw.
        std::string seen = at <= bytes.size() ? Hex(bytes.substr(at, w[5].size() / 2)) : "";
        std::string want = w[5];
        for (char& c : want) c = (char)std::toupper((unsigned char)c);
        if (seen != want)
            SessionFail(
                line, Quoted(w[2]) + " at " + w[4] + ": " + Shown(want), seen.empty() ? "nothing" : Shown(seen));
    } else {
        std::string other;
        Read otherRead = ReadWhole(w[4], &other, &why);
        if (otherRead == Read::Refused) return SessionRefuse(line, why);
        if (otherRead == Read::Missing) return SessionFail(line, "a file " + Quoted(w[4]), "none");
        if (other != bytes) SessionFail(line, Quoted(w[2]) + " equal to " + Quoted(w[4]), "different bytes");
    }
}

// The files of a text/uri-list.
#include "win/host/x11/uri_list.h"

#include <cctype>

namespace {

// Walks a text/uri-list line by line and collects the decoded path of each local file URI.
// LocalPath signals a rejected line with an empty string, so one bad item is dropped and the walk
// goes on.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path of one file: URI; empty when it is not a local file.
std::string LocalPath(const std::string& uri, const std::string& hostName)
{
    const std::string scheme = "file://";
    if (uri.size() <= scheme.size()) return {};
    // The cast matters: tolower is undefined for negative char values.
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower((unsigned char)uri[i]) != scheme[i]) return {};
    size_t slash = uri.find('/', scheme.size());
    if (slash == std::string::npos) return {};
    std::string host = uri.substr(scheme.size(), slash - scheme.size());
    if (!host.empty() && host != "localhost" && host != hostName) return {};
    std::string path;
    for (size_t i = slash; i < uri.size(); ++i) {
        char c = uri[i];
        if (c == '%') {
            int high = i + 2 < uri.size() ? HexValue(uri[i + 1]) : -1;
            int low = high >= 0 ? HexValue(uri[i + 2]) : -1;
            // A bad or cut-off high digit also leaves low at -1, so this one test covers both.
            if (low < 0) return {};
            c = (char)(high * 16 + low);
            if (c == 0) return {};
            // Skips both digits; a decoded "%3F" therefore stays in the path instead of starting a
            // query.
            i += 2;
        } else if (c == '?' || c == '#') {
            break;  // a query or fragment names no part of the file
        }
        path += c;
    }
    return path;
}

}  // namespace

std::vector<std::string> X11FilesOfUriList(const std::string& text, const std::string& hostName)
{
    std::vector<std::string> files;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        // Without a final LF this is size + 1, which still ends the loop.
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::string path = LocalPath(line, hostName);
        if (!path.empty()) files.push_back(path);
    }
    return files;
}

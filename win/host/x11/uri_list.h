// The files of a text/uri-list, as a file manager offers them in a drag: pure rules, no
// display.
#pragma once

#include <string>
#include <vector>

// The local paths of the file: items of a text/uri-list, in order: lines end in CR LF (or
// LF), '#' starts a comment, %XX escapes are decoded; "file:///path" and
// "file://localhost/path" (or the host's own name) are local. Other items, and items
// that decode to no absolute path or to a NUL, are left out.
std::vector<std::string> X11FilesOfUriList(const std::string& text, const std::string& hostName);

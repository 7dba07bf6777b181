// gdiprobe: reads rasteriser vector lines on standard input (shapes, previews and stretch
// maps, in the notation of the shared vector files) and prints each as
// "ARGS | RESULT CLASS": the words before " | " unchanged, then our own result in the same
// notation, then the line's class word when it has one, so that a line we match comes out
// exactly as it went in. Comments and blank lines are skipped; a line that cannot be read
// prints "ARGS | ?".
#include "tools/gdiprobe/probe.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    words.reserve(16);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string Probe(const std::vector<std::string>& words)
{
    if (words.empty()) return "";
    const std::string& kind = words[0];
    if (kind == "L" || kind == "R" || kind == "RR" || kind == "E") return ProbeShape(words);
    if (kind == "SOLID" || kind == "DOT") return ProbePreview(words);
    if (kind == "X" || kind == "Y" || kind == "XY") return ProbeStretch(words);
    return "";
}

std::string ClassWord(const std::string& result)
{
    size_t space = result.find_last_of(' ');
    std::string last = space == std::string::npos ? result : result.substr(space + 1);
    return last == "exact" || last == "ref" ? last : "";
}

}  // namespace

int main()
{
    std::ios::sync_with_stdio(false);
    for (std::string line; std::getline(std::cin, line);) {
        size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        size_t bar = line.find(" | ");
        std::string args = line.substr(0, bar);
        std::string cls = bar == std::string::npos ? "" : ClassWord(line.substr(bar + 3));
        std::string result = Probe(Words(args));
        std::cout << args << " | " << (result.empty() ? "?" : result);
        if (!cls.empty()) std::cout << ' ' << cls;
        std::cout << '\n';
    }
    return 0;
}

// The shared rasteriser vectors, run through gdiprobe (our GDI's public calls): every
// `exact` line must match; the share of `ref` lines matched is printed per file and held
// above a floor a little under what the rasteriser reaches. The first mismatch of each kind
// is shown as a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct VectorLine {
    std::string args, result, cls;
};

VectorLine Split(const std::string& line)
{
    VectorLine v;
    size_t bar = line.find(" | ");
    v.args = line.substr(0, bar);
    std::string rest = bar == std::string::npos ? "" : line.substr(bar + 3);
    size_t last = rest.find_last_of(' ');
    std::string tail = last == std::string::npos ? rest : rest.substr(last + 1);
    if (tail == "exact" || tail == "ref") {
        v.cls = tail;
        rest = last == std::string::npos ? "" : rest.substr(0, last);
    }
    v.result = rest;
    return v;
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

// A path as one shell word, whatever blanks, dots or quotes it holds.
std::string ShellWord(const std::string& text)
{
    std::string word = "'";
    for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

std::string RunProbe(const std::string& input)
{
    std::string command =
        ShellWord(std::string(MORVANE_BINARY_DIR) + "/tools/gdiprobe/gdiprobe") + " < " + ShellWord(input);
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return text;
    char buffer[65536];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
    return text;
}

// Runs gdiprobe over the lines, in a few parts at once, and returns its answers in order.
std::vector<VectorLine> Probe(const std::vector<std::string>& lines, const std::string& name)
{
    const size_t parts = 4, size = (lines.size() + parts - 1) / parts;
    std::vector<std::string> outputs(parts);
    std::vector<std::thread> runs;
    for (size_t k = 0; k < parts; ++k) {
        std::string input = std::string(MORVANE_BINARY_DIR) + "/tests/gdi_vectors_" + name + "_" + std::to_string(k);
        std::ofstream out(input);
        for (size_t i = k * size; i < std::min(lines.size(), (k + 1) * size); ++i) out << lines[i] << '\n';
        out.close();
        runs.emplace_back([&outputs, k, input] {
            outputs[k] = RunProbe(input);
            std::remove(input.c_str());
        });
    }
    std::vector<VectorLine> answers;
    for (size_t k = 0; k < parts; ++k) {
        runs[k].join();
        std::istringstream in(outputs[k]);
        for (std::string line; std::getline(in, line);) answers.push_back(Split(line));
    }
    return answers;
}

// The kind of a line, for showing the first mismatch of each: its figure with fill and
// width for shapes, pen and figure for previews, the axis for stretch maps.
std::string Kind(const VectorLine& v)
{
    std::istringstream in(v.args);
    std::string a, b, c;
    in >> a >> b >> c;
    if (a == "L" || a == "R" || a == "RR" || a == "E") return a + " " + b + " " + c + " " + v.cls;
    if (a == "SOLID" || a == "DOT") return a + " " + b + " " + v.cls;
    return a + " " + v.cls;
}

// ---- Pictures ----------------------------------------------------------------------------

std::vector<uint32_t> ShapeRows(const std::string& result)
{
    std::vector<uint32_t> rows(32, 0);
    size_t colon = result.find(':');
    if (colon == std::string::npos) return rows;
    int y = std::atoi(result.c_str());
    for (size_t i = colon + 1; i + 8 <= result.size() && y < 32; i += 8, ++y)
        if (y >= 0) rows[y] = static_cast<uint32_t>(std::stoul(result.substr(i, 8), nullptr, 16));
    return rows;
}

std::string ShapePicture(const std::string& expected, const std::string& actual)
{
    std::vector<uint32_t> e = ShapeRows(expected), a = ShapeRows(actual);
    std::string out = "  expected                          actual\n";
    for (int y = 0; y < 32; ++y) {
        if (!e[y] && !a[y]) continue;
        char label[8];
        std::snprintf(label, sizeof label, "%2d ", y);
        out += label;
        for (uint32_t row : {e[y], a[y]}) {
            for (int x = 0; x < 32; ++x) out += (row >> (31 - x)) & 1 ? '#' : '.';
            out += "  ";
        }
        out += '\n';
    }
    return out;
}

// The pixels of a "runs=" list, as (y, x) pairs.
std::vector<std::pair<int, int>> RunPixels(const std::string& result)
{
    std::vector<std::pair<int, int>> pixels;
    size_t at = result.find("runs=");
    if (at == std::string::npos) return pixels;
    std::istringstream rows(result.substr(at + 5));
    for (std::string row; std::getline(rows, row, ';');) {
        size_t colon = row.find(':');
        if (colon == std::string::npos) continue;
        int y = std::atoi(row.c_str());
        std::istringstream runs(row.substr(colon + 1));
        for (std::string run; std::getline(runs, run, ',');) {
            int x0 = std::atoi(run.c_str()), x1 = x0;
            if (size_t dash = run.find('-'); dash != std::string::npos) x1 = std::atoi(run.c_str() + dash + 1);
            for (int x = x0; x <= x1; ++x) pixels.push_back({y, x});
        }
    }
    return pixels;
}

std::string PreviewPicture(const std::string& expected, const std::string& actual)
{
    std::map<std::pair<int, int>, int> marks;  // 1 expected, 2 actual, 3 both
    for (auto p : RunPixels(expected)) marks[p] |= 1;
    for (auto p : RunPixels(actual)) marks[p] |= 2;
    if (marks.empty()) return "";
    int x0 = 1 << 30, x1 = -1, y0 = marks.begin()->first.first, y1 = marks.rbegin()->first.first;
    for (auto& m : marks) x0 = std::min(x0, m.first.second), x1 = std::max(x1, m.first.second);
    x1 = std::min(x1, x0 + 63);
    y1 = std::min(y1, y0 + 63);
    std::string out =
        "  from (" + std::to_string(x0) + ", " + std::to_string(y0) + "): # both, - expected only, + ours only\n";
    for (int y = y0; y <= y1; ++y) {
        out += "  ";
        for (int x = x0; x <= x1; ++x) {
            auto it = marks.find({y, x});
            int m = it == marks.end() ? 0 : it->second;
            out += ".-+#"[m];
        }
        out += '\n';
    }
    return out;
}

std::string Picture(const VectorLine& expected, const VectorLine& actual)
{
    std::string kind = Kind(expected);
    if (kind[0] == 'L' || kind[0] == 'R' || kind[0] == 'E') return ShapePicture(expected.result, actual.result);
    if (kind.rfind("SOLID", 0) == 0 || kind.rfind("DOT", 0) == 0) return PreviewPicture(expected.result, actual.result);
    return "";
}

// ---- The files ---------------------------------------------------------------------------

struct VectorFile {
    const char* name;
    double refFloor;  // the share of ref lines that must still match
};

// clang-format off
const VectorFile kFiles[] = {
    {"lines.txt", 0.99},   {"rects.txt", 1.0},      {"roundrects.txt", 0.99},
    {"ellipses.txt", 0.95}, {"previews.txt", 0.95}, {"stretch.txt", 0.99},
};
// clang-format on

void PrintTo(const VectorFile& file, std::ostream* out) { *out << file.name; }

class GdiVectors : public testing::TestWithParam<VectorFile> {};

TEST_P(GdiVectors, ExactLinesMatchAndRefLinesMostly)
{
    std::string path = std::string(MORVANE_VECTORS_DIR) + "/" + GetParam().name;
    std::vector<std::string> lines = ReadLines(path);
    std::vector<VectorLine> expected, actual = Probe(lines, GetParam().name);
    for (const std::string& line : lines) expected.push_back(Split(line));
    ASSERT_FALSE(expected.empty()) << "no vectors in " << path;
    ASSERT_EQ(actual.size(), expected.size()) << "gdiprobe answered a different number of lines";
    std::map<std::string, bool> shown;
    int exact = 0, exactMatched = 0, ref = 0, refMatched = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        const VectorLine& e = expected[i];
        bool match = actual[i].args == e.args && actual[i].result == e.result;
        (e.cls == "exact" ? exact : ref) += 1;
        (e.cls == "exact" ? exactMatched : refMatched) += match;
        if (match || shown[Kind(e)]) continue;
        shown[Kind(e)] = true;
        std::printf("first mismatch of %s:\n  %s\n  expected %s\n  actual   %s\n%s", Kind(e).c_str(), e.args.c_str(),
            e.result.c_str(), actual[i].result.c_str(), Picture(e, actual[i]).c_str());
    }
    std::printf("%s: exact %d/%d, ref %d/%d (%.1f%%)\n", GetParam().name, exactMatched, exact, refMatched, ref,
        ref ? 100.0 * refMatched / ref : 100.0);
    EXPECT_EQ(exactMatched, exact);
    if (ref) {
        EXPECT_GE(static_cast<double>(refMatched) / ref, GetParam().refFloor);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SharedFiles, GdiVectors, testing::ValuesIn(kFiles), [](const testing::TestParamInfo<VectorFile>& info) {
        std::string name = info.param.name;
        return name.substr(0, name.find('.'));
    });

}  // namespace

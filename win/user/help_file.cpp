// The help file: its reader (the format is described in help_format.md beside this file)
// and the word-wrapped layout of one topic that the viewer draws and hit-tests.
#include "win/user/ui_models.h"

#include <algorithm>

namespace {

// Topic names consist of these ASCII characters, so the first other character after "@topic " ends
// the name.
bool IsIdChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Drops blanks and tabs at both ends, and at the back also the '\r' that a CR LF file leaves when
// it is cut at '\n'. The result is a view into the same text and must not outlive it.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Appends one line of body text to a paragraph, splitting out {label|target} links.
bool AddText(HelpParagraph& paragraph, std::string_view line, std::string* error)
{
    // Extends the last span while it is plain text, but opens a new one after a link, so that the
    // text does not join the link.
    auto plain = [&](std::string_view text) {
        if (paragraph.spans.empty() || !paragraph.spans.back().link.empty()) paragraph.spans.push_back({});
        paragraph.spans.back().text += text;
    };
    // The break between two source lines of one paragraph becomes a blank; otherwise their words
    // would run together.
    if (!paragraph.spans.empty()) plain(" ");
    size_t at = 0;
    while (at < line.size()) {
        size_t open = line.find('{', at);
        plain(line.substr(at, open == std::string_view::npos ? std::string_view::npos : open - at));
        if (open == std::string_view::npos) break;
        // A doubled brace is one literal brace: "a{{b" gives "a{b".
        if (open + 1 < line.size() && line[open + 1] == '{') {
            plain("{");
            at = open + 2;
            continue;
        }
        size_t close = line.find('}', open);
        size_t bar = line.find('|', open);
        // The bar has to come before the first closing brace: "{a} b|" fails, with the brace at 2
        // and the bar at 5.
        if (close == std::string_view::npos || bar == std::string_view::npos || bar > close) {
            *error = "a link is not closed: " + std::string(line.substr(open));
            return false;
        }
        paragraph.spans.push_back(HelpSpan{std::string(line.substr(open + 1, bar - open - 1)),
            std::string(Trim(line.substr(bar + 1, close - bar - 1)))});
        at = close + 1;
    }
    return true;
}

// Takes what follows "@topic": " index Using Help" gives the name "index" and the title "Using
// Help". A missing or repeated name goes into file.error, which ends the loop in ParseHelpFile.
bool StartTopic(HelpFile& file, std::string_view rest)
{
    rest = Trim(rest);
    size_t end = 0;
    while (end < rest.size() && IsIdChar(rest[end])) ++end;
    if (end == 0) {
        file.error = "a topic has no name";
        return false;
    }
    std::string id(rest.substr(0, end));
    if (HelpFindTopic(file, id) >= 0) {
        file.error = "the topic \"" + id + "\" is there twice";
        return false;
    }
    file.topics.push_back(HelpTopic{id, std::string(Trim(rest.substr(end))), {}});
    return true;
}

}  // namespace

HelpFile ParseHelpFile(std::string_view text)
{
    HelpFile file;
    bool inParagraph = false;
    size_t at = 0;
    while (at <= text.size() && file.error.empty()) {
        size_t newline = text.find('\n', at);
        std::string_view raw = text.substr(at, newline == std::string_view::npos ? newline : newline - at);
        // Without another newline, at moves past the size and ends the loop; after a final newline
        // it equals the size and one last empty line is read.
        at = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
        std::string_view line = Trim(raw);
        // Tested on the untrimmed line, so an indented '#' is body text. A comment line leaves
        // inParagraph alone and does not split the paragraph around it.
        if (raw.rfind("#", 0) == 0) continue;
        if (raw.rfind("@topic", 0) == 0) {
            StartTopic(file, raw.substr(6));
            inParagraph = false;
            continue;
        }
        if (line.empty()) {
            inParagraph = false;
            continue;
        }
        if (file.topics.empty()) {
            file.error = "text comes before the first topic";
            break;
        }
        auto& paragraphs = file.topics.back().paragraphs;
        bool item = line.rfind("- ", 0) == 0;
        if (!inParagraph || item) paragraphs.push_back({});
        if (item) paragraphs.back().bullet = true, line.remove_prefix(2);
        AddText(paragraphs.back(), line, &file.error);
        // A list item is a single line: the text after it starts a new paragraph.
        inParagraph = !item;
    }
    if (file.error.empty() && file.topics.empty()) file.error = "there is no topic";
    // A caller gets either a whole file with at least one topic or an error with no topics.
    if (!file.error.empty()) file.topics.clear();
    return file;
}

int HelpFindTopic(const HelpFile& file, std::string_view id)
{
    for (size_t i = 0; i < file.topics.size(); ++i)
        if (ListCompare(file.topics[i].id, id) == 0) return static_cast<int>(i);
    return -1;
}

namespace {

// Lays one paragraph out word by word, breaking lines where the next word does not fit.
void LayoutParagraph(
    const HelpParagraph& paragraph, int width, const TextMeasure& measure, std::vector<HelpLine>& lines)
{
    const int space = measure.width(" ");
    // Wrapped lines of an item start at this indent too, clear of the bullet at 0.
    const int left = paragraph.bullet ? 2 * measure.averageWidth : 0;
    HelpLine line;
    int x = left;
    if (paragraph.bullet) line.pieces.push_back(HelpLinePiece{0, "\x95", ""});
    for (const HelpSpan& span : paragraph.spans) {
        size_t at = 0;
        while (at < span.text.size()) {
            size_t blank = span.text.find(' ', at);
            std::string word = span.text.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
            at = blank == std::string::npos ? span.text.size() : blank + 1;
            int w = word.empty() ? 0 : measure.width(word);
            // At width 100, a word of 30 at x 80 would end at 110 and moves down. The test x >
            // left keeps a word wider than the line from leaving an empty line before it.
            if (!word.empty() && x > left && x + w > width) {
                lines.push_back(line);
                line = HelpLine{};
                x = left;
            }
            if (!word.empty()) line.pieces.push_back(HelpLinePiece{x, word, span.link});
            x += w;
            // Blanks at the start of a line take no room, so wrapped lines begin flush at the
            // indent.
            if (blank != std::string::npos && x > left) x += space;
        }
    }
    lines.push_back(line);
}

}  // namespace

std::vector<HelpLine> LayoutHelpTopic(const HelpTopic& topic, int width, const TextMeasure& measure)
{
    std::vector<HelpLine> lines;
    HelpLine title;
    title.title = true;
    title.pieces.push_back(HelpLinePiece{0, topic.title, ""});
    lines.push_back(title);
    for (size_t p = 0; p < topic.paragraphs.size(); ++p) {
        const HelpParagraph& paragraph = topic.paragraphs[p];
        // A blank line before each paragraph, but not between the items of a list.
        if (!(paragraph.bullet && p > 0 && topic.paragraphs[p - 1].bullet)) lines.push_back(HelpLine{});
        LayoutParagraph(paragraph, width, measure, lines);
    }
    return lines;
}

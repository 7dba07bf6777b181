// Arbitrary help files: the reader either refuses a text with a reason and no topics, or
// gives topics with unique names, the first the index; every link resolves to a topic or to
// none; each topic lays out at any width, a width of one pixel included, with its pieces
// within the page's left edge and no text lost but the blanks between words.
#include "win/user/ui_internal.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

size_t NonBlanks(std::string_view text)
{
    size_t n = 0;
    for (char c : text) n += c != ' ' && c != '\t' && c != '\n' && c != '\r';
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    HelpFile file = ParseHelpFile(text);
    if (!file.error.empty()) {
        Check(file.topics.empty());
        return 0;
    }
    Check(!file.topics.empty());
    static const TextMeasure measure = FixedMeasure(7, 16);
    for (size_t i = 0; i < file.topics.size(); ++i) {
        const HelpTopic& topic = file.topics[i];
        Check(HelpFindTopic(file, topic.id) == (int)i);
        size_t words = 0;
        for (const HelpParagraph& p : topic.paragraphs)
            for (const HelpSpan& span : p.spans) {
                int target = HelpFindTopic(file, span.link);
                Check(target >= -1 && target < (int)file.topics.size());
                words += NonBlanks(span.text);
            }
        for (int width : {1, 60, 400}) {
            size_t shown = 0;
            for (const HelpLine& line : LayoutHelpTopic(topic, width, measure))
                for (const HelpLinePiece& piece : line.pieces) {
                    Check(piece.x >= 0);
                    if (!line.title) shown += NonBlanks(piece.text);
                }
            Check(shown >= words);
        }
    }
    return 0;
}

// The geometry of a message box: its text broken into lines that fit, the icon at the left,
// and the row of equally wide buttons centred below.
#include "win/user/ui_models.h"

#include <algorithm>

namespace {

// Breaks one paragraph (no '\n') into lines.
void WrapParagraph(std::string_view text, int maxWidth, const TextMeasure& measure, std::vector<std::string>& out)
{
    std::string line;
    size_t at = 0;
    // The bound lets at reach size(), so an empty paragraph still yields one empty word. A blank
    // line in the text thus keeps its height in the box.
    while (at <= text.size()) {
        size_t space = text.find(' ', at);
        std::string_view word = text.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (line.empty() || measure.width(candidate) <= maxWidth) {
            line = candidate;
        } else {
            out.push_back(line);
            line = std::string(word);
        }
        // A word wider than the box is cut where it must be.
        while (line.size() > 1 && measure.width(line) > maxWidth) {
            // At least one character goes out per round, so the loop ends even when a single
            // character is wider than maxWidth. With 10 units a character and a maxWidth of 30,
            // "abcdefg" gives "abc" and "def", and leaves "g" for the next word to join.
            size_t fit = 1;
            while (fit < line.size() && measure.width(std::string_view(line).substr(0, fit + 1)) <= maxWidth) ++fit;
            out.push_back(line.substr(0, fit));
            line.erase(0, fit);
        }
        if (space == std::string_view::npos) break;
        at = space + 1;
    }
    out.push_back(line);
}

}  // namespace

// Wraps each paragraph between '\n's by itself, without the '\r' that may precede the break. Even
// empty text gives one line, and a final '\n' adds an empty one.
std::vector<std::string> WrapText(std::string_view text, int maxWidth, const TextMeasure& measure)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (true) {
        size_t newline = text.find('\n', at);
        std::string_view paragraph = text.substr(at, newline == std::string_view::npos ? newline : newline - at);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        WrapParagraph(paragraph, std::max(1, maxWidth), measure, lines);
        if (newline == std::string_view::npos) break;
        at = newline + 1;
    }
    return lines;
}

// The order is that of the row on the box, and the default-button bits of the style index into it.
// Unknown types fall to OK, so the list is never empty; MessageBox relies on that for size() - 1.
std::vector<MessageBoxButton> MessageBoxButtons(UINT style)
{
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

MessageBoxLayout LayoutMessageBox(
    std::string_view text, bool hasIcon, int buttonCount, int screenWidth, const TextMeasure& measure)
{
    MessageBoxLayout layout;
    const int margin = 2 * measure.averageWidth, iconSize = 32;
    const int buttonWidth = 8 * measure.averageWidth, buttonHeight = measure.height + measure.height / 2;
    const int gap = 2 * measure.averageWidth;
    int textLeft = margin + (hasIcon ? iconSize + margin : 0);
    int maxText = std::max(8 * measure.averageWidth, screenWidth * 5 / 8 - textLeft - margin);
    layout.lines = WrapText(text, maxText, measure);
    int textWidth = 0;
    for (const std::string& line : layout.lines) textWidth = std::max(textWidth, measure.width(line));
    int textHeight = static_cast<int>(layout.lines.size()) * measure.height;
    int top = margin;
    if (hasIcon) {
        layout.icon = RECT{margin, top, margin + iconSize, top + iconSize};
        if (textHeight < iconSize) top += (iconSize - textHeight) / 2;
    }
    layout.text = RECT{textLeft, top, textLeft + textWidth, top + textHeight};
    int row = buttonCount * buttonWidth + std::max(0, buttonCount - 1) * gap;
    int width = std::max(layout.text.right + margin, row + 2 * margin);
    int buttonsTop = std::max(layout.text.bottom, hasIcon ? layout.icon.bottom : 0) + margin;
    int x = (width - row) / 2;
    for (int i = 0; i < buttonCount; ++i, x += buttonWidth + gap)
        layout.buttons.push_back(RECT{x, buttonsTop, x + buttonWidth, buttonsTop + buttonHeight});
    layout.client = SIZE{width, buttonsTop + buttonHeight + margin * 3 / 4};
    if (!hasIcon) {  // text without an icon is centred in the box
        // The text was placed at the margin, because the box's width was not known until the
        // button row had been counted in.
        int shift = (width - textWidth) / 2 - layout.text.left;
        layout.text.left += shift;
        layout.text.right += shift;
    }
    return layout;
}

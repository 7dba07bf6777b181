// The text model of a single-line edit field: the text, the selection (anchor and caret),
// the limit on what the user may enter, and the horizontal scroll of ES_AUTOHSCROLL fields.
// Positions are byte offsets that always lie between whole characters: the caret, the
// selection, Backspace and Delete, the limit and the scroll never split a UTF-8 sequence.
#include "win/kernel/kernel.h"
#include "win/user/ui_models.h"

#include <algorithm>
#include <cctype>

namespace {

// Clamped to the text and moved back to the start of the character it falls in.
int Clamp(const EditModel& edit, int at)
{
    int clamped = std::clamp(at, 0, static_cast<int>(edit.text.size()));
    return static_cast<int>(TextCharFloor(edit.text, static_cast<size_t>(clamped)));
}

int Next(const std::string& text, int at) { return at + static_cast<int>(TextCharLength(text, static_cast<size_t>(at))); }
int Previous(const std::string& text, int at) { return static_cast<int>(TextCharStart(text, static_cast<size_t>(at))); }

bool IsWordChar(char c) { return c != ' ' && c != '\t'; }  // every byte of a UTF-8 sequence is one

// Skips blanks first and then the word before them: in "one two" it goes from 5 to 4, and from 4
// to 0.
int WordLeft(const std::string& text, int at)
{
    while (at > 0 && !IsWordChar(text[at - 1])) --at;
    while (at > 0 && IsWordChar(text[at - 1])) --at;
    return at;
}

// Stops at the start of the next word, past the blanks: in "one two" it goes from 0 to 4.
int WordRight(const std::string& text, int at)
{
    int n = static_cast<int>(text.size());
    while (at < n && IsWordChar(text[at])) ++at;
    while (at < n && !IsWordChar(text[at])) ++at;
    return at;
}

}  // namespace

int EditSelStart(const EditModel& edit) { return std::min(edit.anchor, edit.caret); }
int EditSelEnd(const EditModel& edit) { return std::max(edit.anchor, edit.caret); }

void EditSetSel(EditModel& edit, int start, int end)
{
    if (end < 0) end = static_cast<int>(edit.text.size());
    edit.anchor = Clamp(edit, start);
    edit.caret = Clamp(edit, end);
}

bool EditReplaceSel(EditModel& edit, std::string_view text)
{
    int start = EditSelStart(edit), end = EditSelEnd(edit);
    int kept = static_cast<int>(edit.text.size()) - (end - start);
    int room = std::max(0, edit.limit - kept);
    std::string_view fitting = text.substr(0, std::min<size_t>(text.size(), room));
    fitting = fitting.substr(0, fitting.size() < text.size() ? TextCharFloor(text, fitting.size()) : fitting.size());
    edit.text.replace(start, end - start, fitting);
    edit.anchor = edit.caret = start + static_cast<int>(fitting.size());
    if (!fitting.empty() || end > start) edit.modified = true;
    return fitting.size() == text.size();
}

void EditSetText(EditModel& edit, std::string_view text)
{
    edit.text.assign(text);
    edit.anchor = edit.caret = 0;
    edit.scroll = 0;
    edit.modified = false;
}

void EditMoveCaret(EditModel& edit, EditMove move, bool extend)
{
    int start = EditSelStart(edit), end = EditSelEnd(edit);
    bool collapsed = start == end;
    int at = edit.caret;
    switch (move) {
    case EditMove::Left: at = (!extend && !collapsed) ? start : Previous(edit.text, at); break;
    case EditMove::Right: at = (!extend && !collapsed) ? end : Next(edit.text, at); break;
    case EditMove::Home: at = 0; break;
    case EditMove::End: at = static_cast<int>(edit.text.size()); break;
    case EditMove::WordLeft: at = WordLeft(edit.text, Clamp(edit, at)); break;
    case EditMove::WordRight: at = WordRight(edit.text, Clamp(edit, at)); break;
    }
    edit.caret = Clamp(edit, at);
    if (!extend) edit.anchor = edit.caret;
}

bool EditBackspace(EditModel& edit)
{
    if (EditSelStart(edit) == EditSelEnd(edit)) {
        if (edit.caret == 0) return false;
        edit.anchor = Previous(edit.text, edit.caret);
    }
    return EditReplaceSel(edit, ""), true;
}

bool EditDelete(EditModel& edit)
{
    if (EditSelStart(edit) == EditSelEnd(edit)) {
        if (edit.caret >= static_cast<int>(edit.text.size())) return false;
        edit.anchor = Next(edit.text, edit.caret);
    }
    return EditReplaceSel(edit, ""), true;
}

std::string EditSelectedText(const EditModel& edit)
{
    int start = EditSelStart(edit), end = EditSelEnd(edit);
    return edit.text.substr(start, end - start);
}

int EditCaretX(const EditModel& edit, const TextMeasure& measure)
{
    int scroll = Clamp(edit, edit.scroll), caret = Clamp(edit, edit.caret);
    if (caret <= scroll) return 0;
    return measure.width(std::string_view(edit.text).substr(scroll, caret - scroll));
}

void EditScrollToCaret(EditModel& edit, int width, const TextMeasure& measure)
{
    edit.scroll = Clamp(edit, edit.scroll);
    int caret = Clamp(edit, edit.caret);
    if (caret < edit.scroll) {
        // Back by a third of the field, so that some text shows before the caret.
        int at = caret;
        std::string_view text(edit.text);
        while (at > 0 && measure.width(text.substr(Previous(edit.text, at), caret - Previous(edit.text, at))) <= width / 3)
            at = Previous(edit.text, at);
        edit.scroll = at;
        return;
    }
    if (EditCaretX(edit, measure) < width) return;
    std::string_view text(edit.text);
    int at = edit.scroll;
    // Forward until the caret sits two thirds into the field.
    while (at < caret && measure.width(text.substr(at, caret - at)) > width - width / 3) at = Next(edit.text, at);
    edit.scroll = at;
}

int EditCharAt(const EditModel& edit, int x, const TextMeasure& measure)
{
    std::string_view text(edit.text);
    int scroll = Clamp(edit, edit.scroll);
    int previous = 0;
    for (int at = scroll; at < static_cast<int>(text.size());) {
        int next = Next(edit.text, at);
        int right = measure.width(text.substr(scroll, next - scroll));
        if (x < (previous + right) / 2) return at;
        previous = right;
        at = next;
    }
    return static_cast<int>(text.size());
}

// The model of a list box: its entries in order (kept sorted, without regard to case, with
// LBS_SORT), the one selected entry and the first one shown.
#include "win/kernel/kernel.h"
#include "win/user/ui_models.h"

#include <algorithm>

namespace {

constexpr UINT kPrior = 0x21, kNext = 0x22, kEnd = 0x23, kHome = 0x24;
constexpr UINT kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;

int Count(const ListModel& list) { return static_cast<int>(list.items.size()); }

bool StartsWith(std::string_view text, std::string_view prefix)
{
    if (prefix.size() > text.size()) return false;
    return KernelFoldCase(text.substr(0, prefix.size())) == KernelFoldCase(prefix);
}

// Directory listings sort as their users know them: "[..]" first, then the folders, then
// the drives "[-x-]", then the names of files.
int EntryRank(std::string_view text)
{
    if (text == "[..]") return 0;
    // Tested before the folders, because "[-c-]" has the brackets of a folder too.
    if (text.size() == 5 && text[0] == '[' && text[1] == '-' && text[3] == '-' && text[4] == ']') return 2;
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') return 1;
    return 3;
}

}  // namespace

int ListCompare(std::string_view a, std::string_view b)
{
    int rankA = EntryRank(a), rankB = EntryRank(b);
    if (rankA != rankB) return rankA < rankB ? -1 : 1;
    return KernelCompareNoCase(a, b);
}

int ListAdd(ListModel& list, std::string_view text)
{
    if (!list.sorted) return ListInsert(list, -1, text);
    // Places the text after entries equal to it. The search relies on the items being in
    // ListCompare order already.
    auto at = std::upper_bound(list.items.begin(), list.items.end(), text,
        [](std::string_view t, const ListEntry& e) { return ListCompare(t, e.text) < 0; });
    return ListInsert(list, static_cast<int>(at - list.items.begin()), text);
}

// Entries come as a few runs already in order (a listing's files, then its folders, then its
// drives), so each run is merged in with one linear pass rather than a search and a redraw per
// entry. Equal entries land as one ListAdd after another would put them: after those already
// there, in the order given.
int ListAddAll(ListModel& list, std::vector<std::string> texts)
{
    if (texts.empty()) return LB_ERR;
    size_t old = list.items.size();
    list.items.reserve(old + texts.size());
    for (std::string& t : texts) list.items.push_back(ListEntry{std::move(t), 0});
    if (!list.sorted) return Count(list) - 1;
    auto before = [](const ListEntry& a, const ListEntry& b) { return ListCompare(a.text, b.text) < 0; };
    auto begin = list.items.begin(), end = list.items.end();
    std::string selected = list.selection >= 0 ? list.items[list.selection].text : std::string();
    int selectedAmongEqual = 0;  // the old entries equal to the selected one and before it
    if (list.selection >= 0)
        selectedAmongEqual = list.selection - static_cast<int>(std::lower_bound(begin, begin + old, ListEntry{selected, 0}, before) - begin);
    ListEntry last = list.items.back();
    std::vector<size_t> runs{old};
    for (size_t at = old + 1; at < list.items.size(); ++at)
        if (before(list.items[at], list.items[at - 1])) runs.push_back(at);
    if (runs.size() > 16) {  // not a listing: sort the new ones once, then merge them in
        std::stable_sort(begin + old, end, before);
        runs.erase(runs.begin() + 1, runs.end());
    }
    runs.push_back(list.items.size());
    for (size_t i = 0; i + 1 < runs.size(); ++i) std::inplace_merge(begin, begin + runs[i], begin + runs[i + 1], before);
    if (list.selection >= 0)
        list.selection = static_cast<int>(std::lower_bound(begin, end, ListEntry{selected, 0}, before) - begin) + selectedAmongEqual;
    // Nothing equal to the last one given comes after it: the old equal ones and the new ones
    // before it go first.
    return static_cast<int>(std::upper_bound(begin, end, last, before) - begin) - 1;
}

int ListInsert(ListModel& list, int index, std::string_view text)
{
    if (index == -1) index = Count(list);
    if (index < 0 || index > Count(list)) return LB_ERR;
    list.items.insert(list.items.begin() + index, ListEntry{std::string(text), 0});
    // The selection stays with its entry: with 2 selected, an insertion at 1 makes it 3.
    if (list.selection >= index) ++list.selection;
    return index;
}

int ListDelete(ListModel& list, int index)
{
    if (index < 0 || index >= Count(list)) return LB_ERR;
    list.items.erase(list.items.begin() + index);
    if (list.selection == index)
        list.selection = -1;
    else if (list.selection > index)
        --list.selection;
    list.top = std::clamp(list.top, 0, std::max(0, Count(list) - 1));
    return Count(list);
}

int ListSetSelection(ListModel& list, int index)
{
    if (index < -1 || index >= Count(list)) {
        // An index out of range also removes the selection there was.
        list.selection = -1;
        return LB_ERR;
    }
    list.selection = index;
    // Asking for -1 clears the selection as wanted, and still returns LB_ERR.
    return index == -1 ? LB_ERR : index;
}

int ListFind(const ListModel& list, int start, std::string_view prefix, bool exact)
{
    int count = Count(list);
    if (count == 0) return LB_ERR;
    if (start < -1 || start >= count) start = -1;
    for (int step = 1; step <= count; ++step) {
        // Begins after start and wraps round, trying start itself last: with 4 entries and a start
        // of 2 the order is 3, 0, 1, 2. A start of -1 begins at 0.
        int at = (start + step) % count;
        const std::string& text = list.items[at].text;
        bool hit = exact ? ListCompare(text, prefix) == 0 : StartsWith(text, prefix);
        if (hit) return at;
    }
    return LB_ERR;
}

void ListEnsureVisible(ListModel& list, int index, int visible)
{
    visible = std::max(1, visible);
    if (index < 0) return;
    if (index < list.top) list.top = index;
    // With a top of 0 and 5 rows, index 7 gives a top of 3, so that it becomes the last row.
    if (index >= list.top + visible) list.top = index - visible + 1;
    list.top = std::clamp(list.top, 0, std::max(0, Count(list) - visible));
}

int ListKeyTarget(const ListModel& list, UINT vk, int visible)
{
    int count = Count(list);
    if (count == 0) return -1;
    int at = list.selection;
    int page = std::max(1, visible - 1);
    switch (vk) {
    // A list of one column takes Left and Right as Up and Down.
    case kLeft:
    case kUp: at = at < 0 ? 0 : at - 1; break;
    case kRight:
    case kDown: at = at < 0 ? 0 : at + 1; break;
    case kPrior: at = at < 0 ? 0 : at - page; break;
    case kNext: at = at < 0 ? 0 : at + page; break;
    case kHome: at = 0; break;
    case kEnd: at = count - 1; break;
    default: return -1;
    }
    return std::clamp(at, 0, count - 1);
}

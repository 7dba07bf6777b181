// Checks of what the headless host holds: the screen's pixels, the pointer and the cursor
// it shows, and what the clipboard offers.
#include "win/host/headless/headless.h"
#include "win/session/session_internal.h"
#include "win/user/window_internal.h"

namespace {

// Compares one screen pixel with an expected colour. A malformed line, a point off the screen and
// a wrong colour end in different messages, so a failing session shows which of them happened.
void CheckPixel(const SessionLine& line)
{
    POINT p;
    size_t after;
    if (!ReadPosition(line, 2, &p, &after)) return;
    HostPixel want;
    // ReadPosition leaves in `after` the index of the word behind the position. The colour must be
    // there and must be the last word: with `after` at 4, the line has to hold exactly 5 words.
    if (after + 1 != line.words.size() || !ReadColour(line.words[after], &want))
        return SessionFail(line, "a colour RRGGBB after the position", "something else");
    std::string where = "pixel (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    // Tested before the pixel is read, so a point outside is reported with the screen's size and
    // not as a wrong colour.
    if (!HeadlessOnScreen(p.x, p.y)) {
        const HeadlessOptions& o = HeadlessCurrentOptions();
        return SessionFail(line, where + " " + line.words[after],
            "it lies off the " + std::to_string(o.screenWidth) + " x " + std::to_string(o.screenHeight) + " screen");
    }
    HostPixel seen = HeadlessScreenPixel(p.x, p.y);
    if (seen != want) SessionFail(line, where + " " + line.words[after], ColourText(seen));
}

// Takes words 2 and 3 as x and y without testing the word count, so the line must hold at least
// four words.
void CheckPointer(const SessionLine& line)
{
    long x, y;
    if (!ReadNumber(line.words[2], &x) || !ReadNumber(line.words[3], &y))
        return SessionFail(line, "two numbers for a position", "something else");
    POINT p;
    GetCursorPos(&p);
    if (p.x != x || p.y != y)
        SessionFail(line, "the pointer at (" + line.words[2] + ", " + line.words[3] + ")",
            "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
}

// Two cursors count as the same when size, hot spot and both masks agree. Contents are compared
// because the host holds planes, not the HCURSOR that the program set.
bool SamePlanes(const HostCursor& a, const HostCursor& b)
{
    return a.width == b.width && a.height == b.height && a.hotX == b.hotX && a.hotY == b.hotY &&
           a.andMask == b.andMask && a.xorMask == b.xorMask;
}

struct SystemCursorName {
    const char* name;
    LPCSTR id;
};

// clang-format off
const SystemCursorName kSystemCursors[] = {
    {"IDC_ARROW", IDC_ARROW}, {"IDC_CROSS", IDC_CROSS}, {"IDC_IBEAM", IDC_IBEAM}, {"IDC_WAIT", IDC_WAIT},
    {"IDC_UPARROW", IDC_UPARROW}, {"IDC_SIZE", IDC_SIZE}, {"IDC_ICON", IDC_ICON}, {"IDC_SIZENWSE", IDC_SIZENWSE},
    {"IDC_SIZENESW", IDC_SIZENESW}, {"IDC_SIZEWE", IDC_SIZEWE}, {"IDC_SIZENS", IDC_SIZENS}, {"IDC_HAND", IDC_HAND},
};
// clang-format on

// The cursor a name means: a system cursor's IDC_ name, or a cursor resource of the program.
HCURSOR CursorNamed(const std::string& name)
{
    // System names are tried first and without regard to case, so a program resource that bears
    // one of these names can't be reached here.
    for (const SystemCursorName& c : kSystemCursors)
        if (lstrcmpi(name.c_str(), c.name) == 0) return LoadCursor(nullptr, c.id);
    return LoadCursor(KernelProgramInstance(), name.c_str());
}

// The name of the cursor shown, for the message: a system cursor's, or "another cursor".
std::string NameOfShown(const HostCursor* shown)
{
    if (!shown) return "no cursor";
    // The first row with equal planes gives the name, so if two system cursors looked alike, the
    // earlier one in the table would be reported.
    for (const SystemCursorName& c : kSystemCursors)
        if (const HostCursor* planes = CursorPlanes(LoadCursor(nullptr, c.id)); planes && SamePlanes(*planes, *shown))
            return c.name;
    return "another cursor";
}

void CheckCursor(const SessionLine& line)
{
    const std::string& name = line.words[2];
    HCURSOR want = CursorNamed(name);
    const HostCursor* planes = want ? CursorPlanes(want) : nullptr;
    // A name that yields no planes fails here, before the comparison, which needs both sides.
    if (!planes)
        return SessionFail(line, "the cursor " + Quoted(name), "no system cursor or cursor resource of that name");
    const HostCursor* shown = HeadlessCursor();
    if (!shown || !SamePlanes(*shown, *planes)) SessionFail(line, "the cursor " + Quoted(name), NameOfShown(shown));
}

void CheckClipboard(const SessionLine& line)
{
    const auto& w = line.words;
    const HostImage* image = HeadlessOfferedImage();
    // A picture takes precedence: when text is offered beside it, the message mentions the picture
    // alone.
    std::string offered = image ? "a picture of " + std::to_string(image->width) + " x " + std::to_string(image->height)
                          : HeadlessOfferedText() ? "only text"
                                                  : "nothing";
    // Here "empty" means without a picture, so a clipboard that offers text still passes. It is
    // settled before words 3 and 4 are read, since this form needs no numbers.
    if (w[2] == "empty") {
        if (image) SessionFail(line, "no picture on the clipboard", offered);
        return;
    }
    long a, b;
    if (!ReadNumber(w[3], &a) || !ReadNumber(w[4], &b)) return SessionFail(line, "two numbers", "something else");
    if (w[2] == "image") {
        if (!image || image->width != a || image->height != b)
            SessionFail(line, "a picture of " + w[3] + " x " + w[4] + " on the clipboard", offered);
        return;
    }
    std::string where = "clipboard pixel (" + w[3] + ", " + w[4] + ")";
    if (!image) return SessionFail(line, where + " " + w[5], offered);
    // This bounds test must stay ahead of the indexing below, which relies on both coordinates
    // lying inside the picture.
    if (a < 0 || b < 0 || a >= image->width || b >= image->height)
        return SessionFail(line, where + " " + w[5], "it lies outside " + offered);
    HostPixel want;
    ReadColour(w[5], &want);
    // Pixels lie row by row: in a picture 10 wide, (3, 2) is index 2 * 10 + 3 = 23. The mask drops
    // the top byte, so that the three colour bytes alone are compared.
    HostPixel seen = image->pixels[(size_t)b * image->width + (size_t)a] & 0xffffff;
    if (seen != want) SessionFail(line, where + " " + w[5], ColourText(seen));
}

struct ScreenCheck {
    const char* what;
    void (*check)(const SessionLine&);
};

// Both functions below search this table, so a new row makes a check known and runnable at once.
const ScreenCheck kScreenChecks[] = {
    {"pixel", CheckPixel},
    {"pointer", CheckPointer},
    {"cursor", CheckCursor},
    {"clipboard", CheckClipboard},
};

}  // namespace

bool IsScreenCheck(const std::string& what)
{
    for (const ScreenCheck& c : kScreenChecks)
        if (what == c.what) return true;
    return false;
}

// A name that is not in the table does nothing and reports nothing; ask IsScreenCheck first.
void CheckScreenLine(const SessionLine& line, const std::string& what)
{
    for (const ScreenCheck& c : kScreenChecks)
        if (what == c.what) return c.check(line);
}

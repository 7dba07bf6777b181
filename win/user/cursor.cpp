// Cursors: the built-in ones of LoadCursor(NULL, IDC_*), cursors made from planes, and the
// cursor shown, which the host draws.
#include "win/user/core_state.h"

#include <cstring>

namespace {

// The arrow, as Windows 3.1 shows it: '#' black, 'o' white, '.' the screen.
// clang-format off
const char* const kArrow[] = {
    "#...........", "##..........", "#o#.........", "#oo#........", "#ooo#.......", "#oooo#......",
    "#ooooo#.....", "#oooooo#....", "#ooooooo#...", "#oooooooo#..", "#ooooo#####.", "#oo#oo#.....",
    "#o#.#oo#....", "##..#oo#....", "#....#oo#...", ".....#oo#...", "......#oo#..", "......#oo#..",
    ".......##...",
};
// clang-format on

struct Painter {
    HostCursor c;
    // A new picture is all screen: an AND bit of 1 with an XOR bit of 0 leaves the pixel beneath
    // as it is, so a shape draws only its own pixels. Both planes hold one entry per pixel, row by
    // row.
    Painter(int hx, int hy)
    {
        c.hotX = hx;
        c.hotY = hy;
        c.andMask.assign(32 * 32, 1);
        c.xorMask.assign(32 * 32, 0);
    }
    void Set(int x, int y, char kind)
    {
        if (x < 0 || y < 0 || x >= 32 || y >= 32) return;
        size_t i = (size_t)y * 32 + x;
        // The pair (AND, XOR) makes the colour: '#' is (0, 0), black; 'o' is (0, 1), white; 'x' is
        // (1, 1), the screen inverted; '.' is (1, 0), the screen untouched.
        c.andMask[i] = kind == '.' || kind == 'x';
        c.xorMask[i] = kind == 'o' || kind == 'x';
    }
    void Rows(const char* const* rows, int count)
    {
        for (int y = 0; y < count; ++y)
            for (int x = 0; rows[y][x]; ++x) Set(x, y, rows[y][x]);
    }
    void HLine(int x0, int x1, int y, char k)
    {
        for (int x = x0; x <= x1; ++x) Set(x, y, k);
    }
    void VLine(int x, int y0, int y1, char k)
    {
        for (int y = y0; y <= y1; ++y) Set(x, y, k);
    }
};

HostCursor Arrow()
{
    Painter p(0, 0);
    p.Rows(kArrow, (int)(sizeof kArrow / sizeof kArrow[0]));
    return p.c;
}

HostCursor Cross()
{
    Painter p(15, 15);
    // Set assigns the bits rather than toggling them, so the centre, drawn by both lines, is still
    // inverted.
    p.HLine(5, 25, 15, 'x');
    p.VLine(15, 5, 25, 'x');
    return p.c;
}

HostCursor IBeam()
{
    Painter p(15, 15);
    p.VLine(15, 8, 23, 'x');
    p.HLine(12, 14, 7, 'x');
    p.HLine(16, 18, 7, 'x');
    p.HLine(12, 14, 24, 'x');
    p.HLine(16, 18, 24, 'x');
    return p.c;
}

HostCursor Hourglass()
{
    Painter p(15, 15);
    p.HLine(8, 23, 4, '#');
    p.HLine(8, 23, 27, '#');
    for (int i = 0; i < 11; ++i) {
        p.Set(9 + i, 5 + i, '#');
        p.Set(22 - i, 5 + i, '#');
        p.Set(9 + i, 26 - i, '#');
        p.Set(22 - i, 26 - i, '#');
        p.HLine(10 + i, 21 - i, 5 + i, 'o');
        p.HLine(10 + i, 21 - i, 26 - i, 'o');
    }
    return p.c;
}

HostCursor UpArrow()
{
    Painter p(15, 0);
    for (int i = 0; i < 8; ++i)
        p.HLine(15 - i, 15 + i, i, i == 7 ? '#' : 'o'), p.Set(15 - i, i, '#'), p.Set(15 + i, i, '#');
    for (int y = 8; y < 24; ++y) p.HLine(13, 17, y, 'o'), p.Set(12, y, '#'), p.Set(18, y, '#');
    p.HLine(12, 18, 24, '#');
    return p.c;
}

// Two-headed arrows along a direction (dx, dy), drawn black with a white rim.
HostCursor Sizing(int dx, int dy)
{
    Painter p(15, 15);
    for (int t = -9; t <= 9; ++t) p.Set(15 + t * dx, 15 + t * dy, '#');
    for (int s = 1; s <= 3; ++s)
        for (int end : {-9, 9}) {
            // back leads from the tip towards the middle, and (-dy, dx) is square to the shaft, so
            // each s puts one pixel on either side. For (1, 0) and end -9 the tip is (6, 15): s =
            // 1 marks (7, 16) and (7, 14), s = 3 marks (9, 18) and (9, 12).
            int ex = 15 + end * dx, ey = 15 + end * dy, back = end < 0 ? 1 : -1;
            p.Set(ex + back * s * dx - s * dy, ey + back * s * dy + s * dx, '#');
            p.Set(ex + back * s * dx + s * dy, ey + back * s * dy - s * dx, '#');
        }
    return p.c;
}

HostCursor SizeAll()
{
    HostCursor a = Sizing(1, 0), b = Sizing(0, 1);
    for (size_t i = 0; i < a.andMask.size(); ++i) {
        // An AND bit of 0 marks a drawn pixel, so & keeps the pixels of both arrows; black has no
        // XOR bit, so | leaves those at 0.
        a.andMask[i] &= b.andMask[i];
        a.xorMask[i] |= b.xorMask[i];
    }
    return a;
}

HostCursor IconBox()
{
    Painter p(15, 15);
    for (int i = 6; i <= 25; ++i) p.Set(i, 6, '#'), p.Set(i, 25, '#'), p.Set(6, i, '#'), p.Set(25, i, '#');
    for (int y = 7; y < 25; ++y) p.HLine(7, 24, y, 'o');
    return p.c;
}

// The pointing hand the help viewer shows over a link, its hot spot at the fingertip.
// clang-format off
const char* const kHand[] = {
    "....##..........", "...#oo#.........", "...#oo#.........", "...#oo#.........", "...#oo###.......",
    "...#oo#oo###....", "...#oo#oo#oo##..", ".###oo#oo#oo#o#.", "#oo#oooooooooo#.", "#ooooooooooooo#.",
    ".#oooooooooooo#.", "..#ooooooooooo#.", "..#oooooooooo#..", "...#ooooooooo#..", "...#ooooooooo#..",
    "....#ooooooo#...", "....#########...",
};
// clang-format on

HostCursor Hand()
{
    Painter p(4, 0);
    p.Rows(kHand, (int)(sizeof kHand / sizeof kHand[0]));
    return p.c;
}

struct SystemCursorRow {
    int id;
    HostCursor (*make)();
};

// clang-format off
const SystemCursorRow kSystemCursors[] = {
    {32512, Arrow}, {32513, IBeam},   {32514, Hourglass},
    {32515, Cross}, {32516, UpArrow}, {32640, SizeAll},
    {32641, IconBox}, {32642, [] { return Sizing(1, 1); }}, {32643, [] { return Sizing(1, -1); }},
    {32644, [] { return Sizing(1, 0); }}, {32645, [] { return Sizing(0, 1); }}, {32649, Hand},
};
// clang-format on

constexpr size_t kSystemCursorCount = sizeof kSystemCursors / sizeof kSystemCursors[0];
// Handles made so far, at the same index as in kSystemCursors, null until first asked for. They
// are addresses of records in User().cursors and must be cleared along with that list.
HCURSOR systemMade[kSystemCursorCount] = {};

// A handle is the address of its record. It is compared with those on the list but not followed,
// so a null or unlisted handle gives nullptr.
CursorRecord* RecordOf(HCURSOR cursor)
{
    for (auto& c : User().cursors)
        if ((HCURSOR)c.get() == cursor) return c.get();
    return nullptr;
}

// The list holds pointers, so a record keeps its address, and its handle stays good, while the
// list grows or other cursors are erased.
HCURSOR AddCursor(const HostCursor& planes, bool system)
{
    auto record = std::make_unique<CursorRecord>();
    record->planes = planes;
    record->system = system;
    HCURSOR h = (HCURSOR)record.get();
    User().cursors.push_back(std::move(record));
    return h;
}

void ShowOnHost()
{
    UserState& u = User();
    if (!HasHost()) return;
    // A negative display count hides the cursor whatever its handle; a null handle finds no record
    // and hides it too.
    CursorRecord* r = u.cursorCount >= 0 ? RecordOf(u.cursor) : nullptr;
    Host().SetCursorImage(r ? &r->planes : nullptr);
}

}  // namespace

HCURSOR SystemCursor(LPCSTR name)
{
    // Built-in cursors go by number; a real string is turned away before the pointer is read as
    // one.
    if (!IS_INTRESOURCE(name)) return nullptr;
    int id = (int)(uintptr_t)name;
    for (size_t i = 0; i < kSystemCursorCount; ++i) {
        if (kSystemCursors[i].id != id) continue;
        if (!systemMade[i]) systemMade[i] = AddCursor(kSystemCursors[i].make(), true);
        return systemMade[i];
    }
    return nullptr;
}

HCURSOR CursorNew(const HostCursor& planes)
{
    if (planes.width <= 0 || planes.height <= 0) return nullptr;
    size_t n = (size_t)planes.width * planes.height;
    // Each plane must have exactly one entry per pixel: a 32 by 32 cursor needs 1024 in both.
    if (planes.andMask.size() != n || planes.xorMask.size() != n) return nullptr;
    return AddCursor(planes, false);
}

const HostCursor* CursorPlanes(HCURSOR cursor)
{
    CursorRecord* r = RecordOf(cursor);
    return r ? &r->planes : nullptr;
}

HCURSOR CreateCursor(HINSTANCE, int hotX, int hotY, int width, int height, const void* andPlane, const void* xorPlane)
{
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || !andPlane || !xorPlane) return nullptr;
    HostCursor c;
    c.width = width;
    c.height = height;
    c.hotX = hotX;
    c.hotY = hotY;
    // Rows of the input planes are padded to 16 bits: a width of 17 gives (17 + 15) / 16 * 2 = 4
    // bytes.
    int stride = (width + 15) / 16 * 2;
    auto bit = [&](const void* plane, int x, int y) {
        // The leftmost pixel is the top bit of its byte: x = 10 reads byte 1 of the row, shifted
        // right by 5.
        return (uint8_t)((((const BYTE*)plane)[y * stride + x / 8] >> (7 - x % 8)) & 1);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            c.andMask.push_back(bit(andPlane, x, y));
            c.xorMask.push_back(bit(xorPlane, x, y));
        }
    return AddCursor(c, false);
}

BOOL DestroyCursor(HCURSOR cursor)
{
    auto& list = User().cursors;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((HCURSOR)it->get() != cursor) continue;
        if ((*it)->system) return TRUE;  // shared: never freed
        // Done before the erase, so that User().cursor does not keep the handle of a freed record.
        if (User().cursor == cursor) SetCursor(nullptr);
        list.erase(it);
        return TRUE;
    }
    return FALSE;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    UserState& u = User();
    HCURSOR old = u.cursor;
    if (cursor && !RecordOf(cursor)) return old;
    // cursorSet tells a first call from a repeat: before it the old handle is null too, yet
    // SetCursor(nullptr) must still reach the host.
    bool same = u.cursorSet && old == cursor;
    u.cursor = cursor;
    u.cursorSet = true;
    if (!same) ShowOnHost();
    return old;
}

HCURSOR GetCursor() { return User().cursor; }

int ShowCursor(BOOL show)
{
    UserState& u = User();
    u.cursorCount += show ? 1 : -1;
    // The host is told only when the count crosses between -1 and 0. From 0, two hides give -1
    // (told) and -2 (not told); two shows then give -1 (not told) and 0 (told).
    if ((show && u.cursorCount == 0) || (!show && u.cursorCount == -1)) ShowOnHost();
    return u.cursorCount;
}

void ResetCursors()
{
    UserState& u = User();
    // This frees the built-in records too, so systemMade must be nulled with it, or SystemCursor
    // would return addresses of freed records. With cursorSet false, the next SetCursor tells the
    // host even when it passes null.
    u.cursors.clear();
    for (HCURSOR& h : systemMade) h = nullptr;
    u.cursor = nullptr;
    u.cursorSet = false;
    u.cursorCount = 0;
}

// Plays arbitrary sequences of drawing calls (rectangles, lines, figures, blits, clips,
// regions, text, attributes) with small signed coordinates on memory contexts of both depths,
// a context over a framebuffer with an odd clip, a window on a tiny headless screen (client
// and whole window, partly off the screen and around a child), and the screen itself; other
// bitmaps are selected and the window moved and sized between calls. Nothing may touch memory
// outside a surface; afterwards a monochrome surface holds only black and white, and every
// object and context made by the run is gone again.
#include "harness/run_until_idle.h"
#include "win/gdi/device_context.h"
#include "win/host/headless/headless.h"
#include "win/session/session.h"
#include "win/windows.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

// The input, read a byte at a time; past its end every byte reads as 0.
struct Reader {
    const uint8_t* data;
    size_t size, at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    bool More() const { return at < size; }
};

struct Screen {
    HWND window = nullptr, child = nullptr;
    int objects = 0, contexts = 0;  // what lives between runs
};

Screen& Start()
{
    static Screen s;
    if (s.window) return s;
    HeadlessOptions o;
    o.screenWidth = 32;
    o.screenHeight = 32;
    SetHost(HeadlessStart(o));
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "FuzzCalls";
    RegisterClass(&wc);
    s.window = CreateWindow("FuzzCalls", "calls", WS_POPUP | WS_BORDER | WS_CLIPCHILDREN | WS_VISIBLE, -6, -4, 41, 30,
        nullptr, nullptr, nullptr, nullptr);
    s.child = CreateWindow("FuzzCalls", "", WS_CHILD | WS_VISIBLE, 10, 8, 12, 9, s.window, nullptr, nullptr, nullptr);
    HeadlessRunUntilIdle();
    s.objects = GdiLiveObjectCount();
    s.contexts = GdiLiveDcCount();
    return s;
}

// Everything one run draws with, made afresh for it.
struct Run {
    Screen& screen;
    Reader in;
    HostFramebuffer fb{33, 21, std::vector<HostPixel>(33 * 21, 0x808080)};
    HBITMAP colourBits = nullptr, monoBits = nullptr, patternBits = nullptr, thinBits = nullptr, dotBits = nullptr;
    std::vector<HDC> dcs;
    std::vector<HGDIOBJ> made;  // pens, brushes, fonts and regions to delete at the end
    std::vector<HBRUSH> brushes;
    HRGN regions[3] = {};
    int scale = 1;
    HDC dc = nullptr;  // the context the calls go to now

    int Coord() { return (int8_t)in.Byte() * scale; }
    COLORREF Colour()
    {
        static const COLORREF colours[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 128, 0),
            RGB(0, 0, 255), RGB(128, 128, 128), RGB(192, 192, 192), RGB(17, 34, 51)};
        return colours[in.Byte() % 8];
    }
    RECT Rect()
    {
        int l = Coord(), t = Coord(), r = Coord(), b = Coord();
        return {l, t, r, b};
    }
    HBRUSH Brush() { return brushes[in.Byte() % brushes.size()]; }
    HDC Context() { return dcs[in.Byte() % dcs.size()]; }
    template <class H>
    H Keep(H object)
    {
        if (object) made.push_back((HGDIOBJ)object);
        return object;
    }

    explicit Run(Screen& s, const uint8_t* data, size_t size) : screen(s), in{data, size}
    {
        colourBits = CreateBitmap(40, 30, 1, 24, nullptr);
        monoBits = CreateBitmap(17, 9, 1, 1, nullptr);
        const uint8_t pattern[16] = {0xAA, 0, 0x55, 0, 0xF0, 0, 0x0F, 0, 0x81, 0, 0x42, 0, 0x24, 0, 0x18, 0};
        patternBits = CreateBitmap(8, 8, 1, 1, pattern);
        thinBits = CreateBitmap(3, 70, 1, 24, nullptr);
        dotBits = CreateBitmap(1, 1, 1, 1, nullptr);
        HDC colour = CreateCompatibleDC(nullptr), mono = CreateCompatibleDC(nullptr);
        SelectObject(colour, colourBits);
        SelectObject(mono, monoBits);
        RECT clips[] = {{-3, -2, 12, 30}, {8, 4, 40, 9}, {20, 15, 25, 18}};
        dcs = {colour, mono, GdiCreateFramebufferDC(&fb, {3, -2}, clips, 3), GetDC(s.window), GetWindowDC(s.window),
            GetDC(nullptr), CreateDC("DISPLAY", nullptr, nullptr, nullptr)};
        dc = colour;
        PatBlt(dcs[4], -100, -100, 300, 300, WHITENESS);  // the window starts every run alike
        brushes = {Keep(CreateSolidBrush(RGB(200, 10, 90))), Keep(CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 255))),
            Keep(CreatePatternBrush(patternBits)), (HBRUSH)GetStockObject(NULL_BRUSH),
            (HBRUSH)GetStockObject(GRAY_BRUSH), (HBRUSH)GetStockObject(WHITE_BRUSH)};
        for (HRGN& r : regions) r = Keep(CreateRectRgn(0, 0, 0, 0));
    }

    void Text(std::vector<char>* text)
    {
        for (int n = in.Byte() % 12; n > 0; --n) text->push_back((char)in.Byte());
    }

    void Step()
    {
        static const DWORD patternRops[] = {
            PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS, 0x00A000C9, 0x005A0049, 0x000F0001};
        static const DWORD sourceRops[] = {
            SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, SRCERASE, NOTSRCCOPY, MERGECOPY, 0x00B8074A, 0x00E20746};
        switch (in.Byte() % 28) {
        case 0: dc = Context(); break;
        case 1: {
            RECT r = Rect();
            FillRect(dc, &r, Brush());
            break;
        }
        case 2: {
            RECT r = Rect();
            FrameRect(dc, &r, Brush());
            break;
        }
        case 3: {
            RECT r = Rect();
            InvertRect(dc, &r);
            break;
        }
        case 4: {
            int x = Coord(), y = Coord(), w = Coord(), h = Coord();
            PatBlt(dc, x, y, w, h, patternRops[in.Byte() % 8]);
            break;
        }
        case 5: {
            HDC src = Context();
            int x = Coord(), y = Coord(), w = Coord(), h = Coord(), xs = Coord(), ys = Coord();
            BitBlt(dc, x, y, w, h, src, xs, ys, sourceRops[in.Byte() % 9]);
            break;
        }
        case 6: {
            HDC src = Context();
            int x = Coord(), y = Coord(), w = Coord(), h = Coord(), xs = Coord(), ys = Coord(), ws = Coord(),
                hs = Coord();
            SetStretchBltMode(dc, 1 + in.Byte() % 3);
            StretchBlt(dc, x, y, w, h, src, xs, ys, ws, hs, sourceRops[in.Byte() % 9]);
            break;
        }
        case 7: {
            int x = Coord(), y = Coord();
            MoveTo(dc, x, y);
            x = Coord();
            y = Coord();
            LineTo(dc, x, y);
            break;
        }
        case 8: {
            POINT points[8];
            int n = in.Byte() % 9;
            for (int i = 0; i < n; ++i) points[i] = {Coord(), Coord()};
            Polyline(dc, points, n);
            break;
        }
        case 9: {
            RECT r = Rect();
            Rectangle(dc, r.left, r.top, r.right, r.bottom);
            break;
        }
        case 10: {
            RECT r = Rect();
            Ellipse(dc, r.left, r.top, r.right, r.bottom);
            break;
        }
        case 11: {
            RECT r = Rect();
            int w = Coord(), h = Coord();
            RoundRect(dc, r.left, r.top, r.right, r.bottom, w, h);
            break;
        }
        case 12: {
            RECT r = Rect();
            IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
            break;
        }
        case 13: {
            RECT r = Rect();
            ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
            break;
        }
        case 14: {
            uint8_t k = in.Byte();
            SelectClipRgn(dc, k % 4 == 3 ? nullptr : regions[k % 4]);
            break;
        }
        case 15: {
            uint8_t k = in.Byte();
            HRGN target = regions[k % 3], a = regions[(k >> 2) % 3], b = regions[(k >> 4) % 3];
            if (k & 0x40) {
                RECT r = Rect();
                SetRectRgn(target, r.left, r.top, r.right, r.bottom);
            } else if (k & 0x80) {
                int dx = Coord(), dy = Coord();
                OffsetRgn(target, dx, dy);
            } else {
                CombineRgn(target, a, b, 1 + in.Byte() % 5);
            }
            RECT box;
            GetRgnBox(target, &box);
            PtInRegion(target, Coord(), Coord());
            break;
        }
        case 16: {
            int x = Coord(), y = Coord();
            std::vector<char> t;
            Text(&t);
            TextOut(dc, x, y, t.data(), (int)t.size());
            break;
        }
        case 17: {
            int x = Coord(), y = Coord();
            UINT options = in.Byte() & (ETO_OPAQUE | ETO_CLIPPED);
            RECT r = Rect();
            std::vector<char> t;
            Text(&t);
            ExtTextOut(dc, x, y, options, in.Byte() & 1 ? &r : nullptr, t.data(), (UINT)t.size(), nullptr);
            break;
        }
        case 18: {
            RECT r = Rect();
            UINT format = (UINT)(in.Byte() | in.Byte() << 8) & 0x0fff;
            std::vector<char> t;
            Text(&t);
            DrawText(dc, t.data(), (int)t.size(), &r, format);
            break;
        }
        case 19: {
            int style = in.Byte() % 7, width = in.Byte() % 10;
            SelectObject(dc, Keep(CreatePen(style, width, Colour())));
            break;
        }
        case 20: SelectObject(dc, Brush()); break;
        case 21: SetROP2(dc, 1 + in.Byte() % 16); break;
        case 22: {
            uint8_t k = in.Byte();
            SetBkMode(dc, k & 1 ? OPAQUE : TRANSPARENT);
            SetTextColor(dc, Colour());
            SetBkColor(dc, Colour());
            SetTextAlign(dc, (k >> 1) & 0x1f);
            break;
        }
        case 23: {
            uint8_t k = in.Byte();
            if (k & 1)
                SaveDC(dc);
            else
                RestoreDC(dc, (int8_t)k >> 1);
            break;
        }
        case 24: {
            int x = Coord(), y = Coord();
            COLORREF c = Colour();
            SetPixel(dc, x, y, c);
            GetPixel(dc, x, y);
            break;
        }
        case 25: {
            static const int scales[] = {1, 1, 1, 2, 5, 300, 1 << 20};
            uint8_t k = in.Byte();
            if (k & 1)
                scale = scales[(k >> 1) % 7];
            else
                SelectObject(dc, Keep(CreateFont((int8_t)in.Byte() % 40, 0, 0, 0, k & 2 ? 700 : 400, 0, k & 4, 0, 0, 0,
                                     0, 0, 0, k & 8 ? "Helv" : "System")));
            break;
        }
        case 26: {
            // Another bitmap into one of the memory contexts (refused while the other holds it).
            HBITMAP bitmaps[] = {colourBits, monoBits, thinBits, dotBits};
            uint8_t k = in.Byte();
            SelectObject(dcs[k & 1], bitmaps[(k >> 1) % 4]);
            break;
        }
        case 27: {
            // The window's framebuffer changes size under the contexts drawing on it.
            int x = (int8_t)in.Byte(), y = (int8_t)in.Byte(), w = (int8_t)in.Byte(), h = (int8_t)in.Byte();
            MoveWindow(screen.window, x, y, w, h, in.Byte() & 1);
            break;
        }
        }
    }

    ~Run()
    {
        for (HDC d : dcs) {
            RestoreDC(d, 1);
            SelectObject(d, GetStockObject(BLACK_PEN));
            SelectObject(d, GetStockObject(WHITE_BRUSH));
            SelectObject(d, GetStockObject(SYSTEM_FONT));
            SelectClipRgn(d, nullptr);
        }
        for (HDC memory : {dcs[0], dcs[1]}) {
            GdiSurface s = DcSurface(DcFromHandle(memory));
            Check(s.pixels != nullptr);
            for (int i = 0; s.mono && i < s.width * s.height; ++i) Check(s.pixels[i] == 0 || s.pixels[i] == 0xFFFFFF);
        }
        DeleteDC(dcs[0]);
        DeleteDC(dcs[1]);
        DeleteDC(dcs[2]);
        ReleaseDC(screen.window, dcs[3]);
        ReleaseDC(screen.window, dcs[4]);
        ReleaseDC(nullptr, dcs[5]);
        DeleteDC(dcs[6]);
        for (HGDIOBJ o : made) Check(DeleteObject(o));
        DeleteObject(colourBits);
        DeleteObject(monoBits);
        DeleteObject(patternBits);
        DeleteObject(thinBits);
        DeleteObject(dotBits);
        MoveWindow(screen.window, -6, -4, 41, 30, TRUE);
        HeadlessRunUntilIdle();
        Check(GdiLiveObjectCount() == screen.objects);
        Check(GdiLiveDcCount() == screen.contexts);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Screen& screen = Start();
    Run run(screen, data, size);
    for (int steps = 0; run.in.More() && steps < 200; ++steps) run.Step();
    return 0;
}

// A memory device context with a fresh bitmap of its own selected, for GDI tests: the
// context, the bitmap and the selection are undone when it goes.
#pragma once

#include "win/gdi/gdi.h"

struct MemoryDc {
    HDC dc;
    HBITMAP bitmap, old;
    MemoryDc(int w, int h, int bits = 24)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(w, h, 1, bits, nullptr);
        old = (HBITMAP)SelectObject(dc, bitmap);
    }
    ~MemoryDc()
    {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
};

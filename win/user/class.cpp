// Window classes: registration, lookup and the class words.
#include "win/user/core_state.h"
#include "win/kernel/kernel.h"

#include <cstring>

namespace {

// Keeps the process-wide list of window classes and answers the calls that read or change a class
// through one of its windows. Registration from either side ends in AddClass, which copies the
// caller's structure into a record of its own. The built-in classes go in first, before the first
// lookup by name or program registration is served. Handle slots can be reached at full width or,
// through the word calls, as 16-bit numbers from a table shared by the whole process.
bool SameName(const std::string& a, LPCSTR b) { return lstrcmpi(a.c_str(), b) == 0; }

// The flag is set before the call, so a lookup made during registration would not start it a
// second time.
void EnsureSystemClasses()
{
    UserState& u = User();
    if (u.systemClassesRegistered) return;
    u.systemClassesRegistered = true;
    RegisterSystemClasses();
}

BOOL AddClass(const WNDCLASS* wc, bool system)
{
    // A class must have a string name and a window procedure; a name given as an integer is
    // refused.
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || IS_INTRESOURCE(wc->lpszClassName)) return FALSE;
    if (wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > 4096 || wc->cbWndExtra > 4096) return FALSE;
    // A system class blocks its name for everyone, while a program's class blocks it only for the
    // same instance. Names compare without regard to case, so "Edit" collides with "EDIT".
    for (auto& c : User().classes)
        if (SameName(c->name, wc->lpszClassName) && (c->system || c->instance == wc->hInstance)) return FALSE;
    // Each record has its own allocation, so the pointers that windows hold stay good when the
    // list grows.
    auto c = std::make_unique<WindowClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) c->menuName = wc->lpszMenuName;
    // A menu given by number, or none at all, is kept as the raw pointer value; a string name was
    // copied above, and this stays null.
    c->menuId = wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName) ? nullptr : wc->lpszMenuName;
    c->extra.assign(wc->cbClsExtra, 0);
    c->windowExtra = wc->cbWndExtra;
    c->system = system;
    User().classes.push_back(std::move(c));
    return TRUE;
}

WindowClass* ClassOf(HWND window)
{
    Window* w = WindowFromHandle(window);
    return w ? w->cls : nullptr;
}

// GCW_* handle slots and their 16-bit stand-ins: the stand-in is the low word of a small
// per-process table index, stable for a handle.
std::vector<uintptr_t>& HandleWords()
{
    // Slot 0 is filled from the start, so word 0 stands for a null handle and real handles begin
    // at 1.
    static std::vector<uintptr_t> table{0};
    return table;
}

WORD WordForHandle(uintptr_t h)
{
    if (!h) return 0;
    auto& t = HandleWords();
    for (size_t i = 1; i < t.size(); ++i)
        if (t[i] == h) return (WORD)i;
    // A full table gives 0, the same answer as a null handle; the highest word handed out is
    // 0xfffe.
    if (t.size() >= 0xffff) return 0;
    t.push_back(h);
    return (WORD)(t.size() - 1);
}

uintptr_t HandleForWord(WORD w)
{
    auto& t = HandleWords();
    // Small numbers that were never handed out are taken as they are: (HBRUSH)(COLOR_* + 1).
    return w < t.size() ? t[w] : (uintptr_t)w;
}

bool IsHandleIndex(int index) { return index == GCW_HBRBACKGROUND || index == GCW_HCURSOR || index == GCW_HICON; }

}  // namespace

WindowClass* FindWindowClass(LPCSTR name, HINSTANCE instance)
{
    if (!name || IS_INTRESOURCE(name)) return nullptr;
    EnsureSystemClasses();
    WindowClass* found = nullptr;
    for (auto& c : User().classes) {
        if (!SameName(c->name, name)) continue;
        // An exact instance match ends the search, and a null instance accepts the first class of
        // that name. Otherwise the last class of that name seen is the fallback, which is how a
        // program reaches "BUTTON".
        if (c->instance == instance || !instance) return c.get();
        found = c.get();
    }
    return found;
}

BOOL RegisterClass(const WNDCLASS* wc)
{
    EnsureSystemClasses();
    if (wc && wc->lpszClassName && !IS_INTRESOURCE(wc->lpszClassName) &&
        KernelFailureStrikes(KernelFailKind::Class, wc->lpszClassName))
        return FALSE;
    return AddClass(wc, false);
}

// Goes straight to AddClass, without EnsureSystemClasses, because it is called while that function
// is at work.
BOOL RegisterSystemClass(const WNDCLASS* wc) { return AddClass(wc, true); }

BOOL UnregisterClass(LPCSTR name, HINSTANCE instance)
{
    auto& list = User().classes;
    for (auto it = list.begin(); it != list.end(); ++it) {
        WindowClass* c = it->get();
        if (!name || IS_INTRESOURCE(name) || !SameName(c->name, name) || c->system) continue;
        if (c->instance != instance || c->windows > 0) return FALSE;
        list.erase(it);
        return TRUE;
    }
    return FALSE;
}

// The name and menu strings handed out point into the class record, so they last only as long as
// the class is registered.
BOOL GetClassInfo(HINSTANCE instance, LPCSTR name, WNDCLASS* out)
{
    WindowClass* c = FindWindowClass(name, instance);
    if (!c || !out) return FALSE;
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbClsExtra = (int)c->extra.size();
    out->cbWndExtra = c->windowExtra;
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    out->lpszMenuName = c->menuName.empty() ? c->menuId : c->menuName.c_str();
    out->lpszClassName = c->name.c_str();
    return TRUE;
}

int GetClassName(HWND window, LPSTR buffer, int size)
{
    WindowClass* c = ClassOf(window);
    if (!c || !buffer || size <= 0) return 0;
    // One byte is kept for the terminator: "BUTTON" with a size of 4 gives "BUT" and returns 3.
    int n = std::min((int)c->name.size(), size - 1);
    std::memcpy(buffer, c->name.data(), n);
    buffer[n] = 0;
    return n;
}

uintptr_t GetClassHandle(HWND window, int index)
{
    WindowClass* c = ClassOf(window);
    if (!c) return 0;
    switch (index) {
    case GCW_HBRBACKGROUND: return (uintptr_t)c->background;
    case GCW_HCURSOR: return (uintptr_t)c->cursor;
    case GCW_HICON: return (uintptr_t)c->icon;
    case GCW_HMODULE: return (uintptr_t)c->instance;
    }
    return 0;
}

uintptr_t SetClassHandle(HWND window, int index, uintptr_t value)
{
    WindowClass* c = ClassOf(window);
    if (!c) return 0;
    uintptr_t old = GetClassHandle(window, index);
    switch (index) {
    case GCW_HBRBACKGROUND: c->background = (HBRUSH)value; break;
    case GCW_HCURSOR: c->cursor = (HCURSOR)value; break;
    case GCW_HICON: c->icon = (HICON)value; break;
    // The module can be read through GetClassHandle but not changed here.
    default: return 0;
    }
    return old;
}

WORD GetClassWord(HWND window, int index)
{
    WindowClass* c = ClassOf(window);
    if (!c) return 0;
    if (index >= 0) {
        // Both bytes must lie inside the extra area: with 4 bytes, index 2 is the last that works.
        if (index + 2 > (int)c->extra.size()) return 0;
        // The low byte comes first, so bytes 0x34, 0x12 read as 0x1234.
        return (WORD)(c->extra[index] | c->extra[index + 1] << 8);
    }
    if (IsHandleIndex(index)) return WordForHandle(GetClassHandle(window, index));
    switch (index) {
    case GCW_CBWNDEXTRA: return (WORD)c->windowExtra;
    case GCW_CBCLSEXTRA: return (WORD)c->extra.size();
    case GCW_STYLE: return (WORD)c->style;
    case GCW_HMODULE: return WordForHandle((uintptr_t)c->instance);
    }
    return 0;
}

WORD SetClassWord(HWND window, int index, WORD value)
{
    WindowClass* c = ClassOf(window);
    if (!c) return 0;
    // The old value is read before anything is written, as it is the result.
    WORD old = GetClassWord(window, index);
    if (index >= 0) {
        if (index + 2 > (int)c->extra.size()) return 0;
        c->extra[index] = (BYTE)value;
        c->extra[index + 1] = (BYTE)(value >> 8);
    } else if (IsHandleIndex(index)) {
        SetClassHandle(window, index, HandleForWord(value));
    } else if (index == GCW_STYLE) {
        c->style = value;
    } else {
        return 0;
    }
    return old;
}

LONG GetClassLong(HWND window, int index)
{
    WindowClass* c = ClassOf(window);
    if (!c) return 0;
    if (index >= 0) {
        if (index + 4 > (int)c->extra.size()) return 0;
        // The top byte is widened to DWORD first, so shifting it by 24 does not run into the sign
        // bit of an int.
        return (LONG)(c->extra[index] | c->extra[index + 1] << 8 | c->extra[index + 2] << 16 |
                      (DWORD)c->extra[index + 3] << 24);
    }
    return GetClassWord(window, index);
}

LONG SetClassLong(HWND window, int index, LONG value)
{
    WindowClass* c = ClassOf(window);
    if (!c) return 0;
    // Negative indexes are word slots, so only the low 16 bits of the value count there.
    if (index < 0) return SetClassWord(window, index, (WORD)value);
    if (index + 4 > (int)c->extra.size()) return 0;
    LONG old = GetClassLong(window, index);
    for (int i = 0; i < 4; ++i) c->extra[index + i] = (BYTE)((DWORD)value >> (8 * i));
    return old;
}

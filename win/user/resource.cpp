// The program's resources: the tables a program adds at start, found by kind and by name
// (a text matched without regard to case, or a MAKEINTRESOURCE number), and the Load calls
// that turn them into menus, accelerator tables, bitmaps and icons.
#include "win/gdi/device_context.h"
#include "win/kernel/handle_table.h"
#include "win/user/ui_internal.h"
#include "win/kernel/kernel.h"

#include <memory>

namespace {

struct AddedResource {
    HINSTANCE instance;
    RESOURCEENTRY entry;
};

std::vector<AddedResource>& Registry()
{
    static std::vector<AddedResource> registry;
    return registry;
}

HandleTable<IconRecord>& IconTable()
{
    static HandleTable<IconRecord> table;
    return table;
}

}  // namespace

bool SameResourceName(LPCSTR a, LPCSTR b)
{
    if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b)) return a == b;
    for (; *a && *b; ++a, ++b)
        if (Cp1252Lower(*a) != Cp1252Lower(*b)) return false;
    return *a == *b;
}

void AddResources(HINSTANCE instance, const RESOURCEENTRY* entries, int count)
{
    auto& registry = Registry();
    for (int i = 0; entries && i < count; ++i) {
        bool replaced = false;
        for (AddedResource& added : registry) {
            if (added.instance == instance && added.entry.kind == entries[i].kind &&
                SameResourceName(added.entry.name, entries[i].name)) {
                added.entry = entries[i];
                replaced = true;
            }
        }
        if (!replaced) registry.push_back(AddedResource{instance, entries[i]});
    }
}

const RESOURCEENTRY* FindResource(HINSTANCE instance, ResourceKind kind, LPCSTR name)
{
    if (!name) return nullptr;
    for (const AddedResource& added : Registry())
        if ((!instance || added.instance == instance) && added.entry.kind == kind &&
            SameResourceName(added.entry.name, name) && added.entry.data)
            return &added.entry;
    return nullptr;
}

HMENU LoadMenu(HINSTANCE instance, LPCSTR name)
{
    const RESOURCEENTRY* entry = FindResource(instance, ResourceKind::Menu, name);
    if (!entry) return nullptr;
    return LoadMenuIndirect(static_cast<const MENUTEMPLATEITEM*>(entry->data), entry->count);
}

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name)
{
    const RESOURCEENTRY* entry = FindResource(instance, ResourceKind::Accelerators, name);
    if (!entry) return nullptr;
    if (KernelFailureStrikes(KernelFailKind::Accelerators, IS_INTRESOURCE(name) ? nullptr : name)) return nullptr;
    return CreateAcceleratorTable(static_cast<const ACCEL*>(entry->data), entry->count);
}

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name)
{
    const RESOURCEENTRY* entry = FindResource(instance, ResourceKind::Bitmap, name);
    if (!entry) return nullptr;
    HostImage image;
    if (!DecodeColorGrid(*static_cast<const RESOURCEGRID*>(entry->data), false, &image, nullptr)) return nullptr;
    if (KernelFailureStrikes(KernelFailKind::Bitmap, nullptr, -1, image.width, image.height)) return nullptr;
    return GdiCreateBitmapFromImage(image);
}

// ---- Icons ---------------------------------------------------------------------------------

HICON IconNew(const HostImage& color, const HostImage& mask, bool shared)
{
    return reinterpret_cast<HICON>(IconTable().Add(std::make_unique<IconRecord>(IconRecord{color, mask, shared})));
}

IconRecord* IconFromHandle(HICON icon) { return IconTable().Find(reinterpret_cast<uintptr_t>(icon)); }

HICON LoadIcon(HINSTANCE instance, LPCSTR name)
{
    if (!instance) return SystemIcon(name);
    const RESOURCEENTRY* entry = FindResource(instance, ResourceKind::Icon, name);
    if (!entry) return nullptr;
    // Icons are shared: loading the same one again gives the same handle.
    static std::vector<std::pair<const void*, HICON>> loaded;
    for (const auto& [data, handle] : loaded)
        if (data == entry->data) return handle;
    HostImage color, mask;
    if (!DecodeColorGrid(*static_cast<const RESOURCEGRID*>(entry->data), true, &color, &mask)) return nullptr;
    HICON icon = IconNew(color, mask, true);
    loaded.emplace_back(entry->data, icon);
    return icon;
}

// Loaded and system icons are shared by everyone who loads them: they stay.
BOOL DestroyIcon(HICON icon)
{
    IconRecord* record = IconFromHandle(icon);
    if (!record) return FALSE;
    if (!record->shared) IconTable().Remove(reinterpret_cast<uintptr_t>(icon));
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    IconRecord* record = IconFromHandle(icon);
    if (!record || !DcFromHandle(dc)) return FALSE;
    KernelSystemWork system;
    HBITMAP mask = GdiCreateBitmapFromImage(record->mask);
    HBITMAP color = GdiCreateBitmapFromImage(record->color);
    HDC memory = CreateCompatibleDC(dc);
    int w = record->color.width, h = record->color.height;
    HGDIOBJ previous = SelectObject(memory, (HGDIOBJ)mask);
    BitBlt(dc, x, y, w, h, memory, 0, 0, SRCAND);
    SelectObject(memory, (HGDIOBJ)color);
    BitBlt(dc, x, y, w, h, memory, 0, 0, SRCINVERT);
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject((HGDIOBJ)mask);
    DeleteObject((HGDIOBJ)color);
    return TRUE;
}

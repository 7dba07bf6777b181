// Files dropped from other programs, as Windows 3.1 programs took them from the File
// Manager: DragAcceptFiles marks a window; a drag over it asks it with WM_QUERYDROPOBJECT
// (DefWindowProc takes the files of a window that accepts them), and its answer goes back
// to the host, whose drag cursor shows it; a drop posts WM_DROPFILES with a handle that
// DragQueryFile reads and DragFinish lets go. The host names host paths; the program sees
// their DOS names, and files that have none are left out.
#include "win/user/core_state.h"
#include "win/kernel/kernel.h"

#include <algorithm>
#include <cstring>

namespace {

std::vector<std::string> DosNames(const std::vector<std::string>& hostPaths)
{
    std::vector<std::string> names;
    for (const std::string& path : hostPaths) {
        std::string dos;
        if (HostPathToDos(path, &dos)) names.push_back(dos);
    }
    return names;
}

// The window of a drag's surface when it takes files and input now.
Window* DropTarget(HostSurface surface)
{
    HWND hwnd = WindowOfSurface(surface);
    Window* w = hwnd ? WindowFromHandle(hwnd) : nullptr;
    if (!w || !(w->exStyle & WS_EX_ACCEPTFILES) || !WindowAcceptsInput(w)) return nullptr;
    return w;
}

bool Takes(Window* w, const std::vector<std::string>& names, POINT screen)
{
    if (names.empty()) return false;
    std::string list;
    for (const std::string& name : names) list += name + '\0';
    list += '\0';
    DRAGINFO info{sizeof(DRAGINFO), screen, FALSE, list.data(), 0};
    ScreenToClient(w->handle, &info.pt);
    RECT client;
    GetClientRect(w->handle, &client);
    info.fNC = !PtInRect(&client, info.pt);
    return SendMessage(w->handle, WM_QUERYDROPOBJECT, 0, (LPARAM)&info) != 0;
}

}  // namespace

void DragOverEvent(const HostEvent& e)
{
    Window* w = DropTarget(e.surface);
    bool take = w && Takes(w, DosNames(e.files), POINT{e.x, e.y});
    if (Host().AnswerDrop) Host().AnswerDrop(e.surface, take);
}

void DropEvent(const HostEvent& e, std::deque<MSG>* out)
{
    Window* w = DropTarget(e.surface);
    std::vector<std::string> names = DosNames(e.files);
    POINT screen{e.x, e.y};
    if (!w || !Takes(w, names, screen)) return;
    UserState& u = User();
    UINT id = ++u.lastDrop;
    DroppedFiles& drop = u.drops[id];
    drop.names = names;
    drop.point = screen;
    ScreenToClient(w->handle, &drop.point);
    RECT client;
    GetClientRect(w->handle, &client);
    drop.inClient = PtInRect(&client, drop.point) != 0;
    out->push_back(MSG{w->handle, WM_DROPFILES, (WPARAM)(uintptr_t)id, 0, e.time, screen});
}

void DragAcceptFiles(HWND hwnd, BOOL accept)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return;
    w->exStyle = accept ? w->exStyle | WS_EX_ACCEPTFILES : w->exStyle & ~WS_EX_ACCEPTFILES;
}

UINT DragQueryFile(HDROP hDrop, UINT index, LPSTR file, UINT size)
{
    auto& drops = User().drops;
    auto it = drops.find((UINT)(uintptr_t)hDrop);
    if (it == drops.end()) return 0;
    const std::vector<std::string>& names = it->second.names;
    if (index == 0xFFFF || index == 0xFFFFFFFF) return (UINT)names.size();
    if (index >= names.size()) return 0;
    const std::string& name = names[index];
    if (!file) return (UINT)name.size();
    if (size == 0) return 0;
    UINT copied = (UINT)std::min<size_t>(name.size(), size - 1);
    std::memcpy(file, name.data(), copied);
    file[copied] = 0;
    return copied;
}

BOOL DragQueryPoint(HDROP hDrop, POINT* point)
{
    auto& drops = User().drops;
    auto it = drops.find((UINT)(uintptr_t)hDrop);
    if (it == drops.end() || !point) return FALSE;
    *point = it->second.point;
    return it->second.inClient;
}

void DragFinish(HDROP hDrop) { User().drops.erase((UINT)(uintptr_t)hDrop); }

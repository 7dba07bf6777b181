// The toolbox: the tool table with its faces, cursors and flags, the creation of the 16 tool
// buttons, the drawing of their faces, and what a click on each does. Twelve buttons are
// mode tools, of which exactly one is current; four run a command and flash while it runs.
#include "palette/tools.h"

#include "palette/buttons.h"
#include "records/ids.h"
#include "records/layout.h"
#include "records/marquee.h"
#include "records/state.h"

ToolSlot ToolTable[16];

namespace {

// One row of the tool table, slot k for tool IDT_LINE + k. `command` is the one a command
// button sends; the line-width button works its command out from the new width.
struct ToolRow {
    const char* faces[3];
    const char* cursors[3];
    BYTE flags;
    int command;
};

const ToolRow kToolRows[16] = {
    {{"line"}, {"cross"}, TF_LINEWIDTH, 0},
    {{"sline"}, {"cross"}, TF_LINEWIDTH, 0},
    {{"pencil"}, {"pencil", "mpencil", "lpencil"}, TF_LINEWIDTH | TF_WIDTHCURSOR, 0},
    {{"hypo"}, {"hypo"}, 0, 0},
    {{"linesz0", "linesz1", "linesz2"}, {}, TF_COMMAND, 0},
    {{"select"}, {"cross"}, 0, 0},
    {{"horz"}, {}, TF_COMMAND, IDM_FLIPHORZ},
    {{"vert"}, {}, TF_COMMAND, IDM_FLIPVERT},
    {{"rotate"}, {}, TF_COMMAND, IDM_ROTATE},
    {{"capture"}, {}, 0, 0},  // no cursor of its own: the pointer hides over the grid
    {{"square"}, {"cross"}, TF_LINEWIDTH, 0},
    {{"fsquare"}, {"cross"}, 0, 0},
    {{"rndsqu"}, {"cross"}, TF_LINEWIDTH, 0},
    {{"frndsqu"}, {"cross"}, 0, 0},
    {{"circle"}, {"cross"}, TF_LINEWIDTH, 0},
    {{"fcircle"}, {"cross"}, 0, 0},
};

constexpr int kPencilSlot = IDT_PENCIL - IDT_LINE;
constexpr BYTE kProgramFlags = TF_SELECTED | TF_LINEWIDTH | TF_WIDTHCURSOR | TF_COMMAND;

bool IsSlot(int slot) { return slot >= 0 && slot < 16; }

void LoadSlotResources(HINSTANCE instance, int slot)
{
    ToolSlot& tool = ToolTable[slot];
    const ToolRow& row = kToolRows[slot];
    for (int i = 0; i < 3; ++i) {
        tool.face[i] = row.faces[i] ? LoadBitmap(instance, row.faces[i]) : nullptr;
        tool.cursor[i] = row.cursors[i] ? LoadCursor(instance, row.cursors[i]) : nullptr;
    }
    tool.flags |= row.flags;
    if (slot == kPencilSlot) {
        tool.flags |= TF_SELECTED;
        EditorState.SelectedSlot = (SHORT)kPencilSlot;
        EditorState.CurrentTool = (SHORT)IDT_PENCIL;
    }
}

// A face that could not be loaded: the face area in the button colour with nothing in it,
// inverted while its tool is current so that the current tool still shows.
void DrawMissingFace(HDC dc, int side, BOOL inverted)
{
    RECT area{0, 0, side, side};
    COLORREF color = GetSysColor(COLOR_BTNFACE);
    HBRUSH brush = CreateSolidBrush(color);
    FillSolid(dc, &area, brush, color);
    if (brush) DeleteObject(brush);
    if (inverted) InvertRect(dc, &area);
}

int NextLineWidth()
{
    int width = CurrentLineWidth() + 1;
    return width >= 3 ? 0 : width;
}

// The command runs inside the click, so the inverted face shows exactly while it runs.
void RunCommandButton(int slot)
{
    int toolId = IDT_LINE + slot;
    int command = kToolRows[slot].command;
    if (toolId == IDT_LINESZ) {
        EditorState.LineWidth = (SHORT)NextLineWidth();
        command = IDM_THIN - EditorState.LineWidth;
    }
    HDC dc = GetDC(ToolTable[slot].window);
    if (dc) DrawToolFace(dc, toolId, TRUE);
    SendMessage(MainWindow, WM_COMMAND, (WPARAM)command, 0);
    if (dc) {
        DrawToolFace(dc, toolId, FALSE);
        ReleaseDC(ToolTable[slot].window, dc);
    }
}

void SelectModeTool(int slot)
{
    if (ToolTable[slot].flags & TF_SELECTED) return;
    HideSelection();
    int toolId = IDT_LINE + slot;
    if (toolId == IDT_CAPTURE) {
        // Posted, so that the capture takes the mouse only after this click is over.
        EditorState.CaptureReturnSlot = EditorState.SelectedSlot;
        PostMessage(MainWindow, WM_COMMAND, IDM_CAPTURE, 0);
    }
    if (IsSlot(EditorState.SelectedSlot)) {
        ToolTable[EditorState.SelectedSlot].flags &= (BYTE)~TF_SELECTED;
        Invalidate(ToolTable[EditorState.SelectedSlot].window);
    }
    EditorState.SelectedSlot = (SHORT)slot;
    ToolTable[slot].flags |= TF_SELECTED;
    Invalidate(ToolTable[slot].window);
    EditorState.CurrentTool = (SHORT)toolId;
}

}  // namespace

BOOL CreateToolButtons(HINSTANCE instance)
{
    for (int slot = 0; slot < 16; ++slot) {
        HWND window = CreatePaletteButton(instance, CHILD_TOOL0 + slot, IDT_LINE + slot);
        ToolTable[slot].window = window;
        if (window) SubclassButton(window);
        ToolTable[slot].flags &= (BYTE)~kProgramFlags;
        LoadSlotResources(instance, slot);
        if (!window) {
            ReportError("Unable to create tool window %d", slot + 1);
            return FALSE;
        }
    }
    return TRUE;
}

int ToolLineWidth()
{
    int slot = EditorState.SelectedSlot;
    bool wide = IsSlot(slot) && (ToolTable[slot].flags & TF_LINEWIDTH);
    return wide ? CurrentLineWidth() : 0;
}

// Both mouse buttons act alike on a tool button.
void ToolButtonRelease(int id)
{
    int slot = id - IDT_LINE;
    if (ToolTable[slot].flags & TF_COMMAND)
        RunCommandButton(slot);
    else
        SelectModeTool(slot);
}

void DrawToolFace(HDC dc, int toolId, BOOL inverted)
{
    int slot = toolId - IDT_LINE;
    if (!dc || !IsSlot(slot)) return;
    int index = toolId == IDT_LINESZ ? CurrentLineWidth() : 0;
    int side = LayoutMetrics.ToolButtonSize;
    HBITMAP face = ToolTable[slot].face[index];
    HDC memory = face ? CreateCompatibleDC(dc) : nullptr;
    HGDIOBJ previous = memory ? SelectObject(memory, face) : nullptr;
    if (!previous) {
        if (memory) DeleteDC(memory);
        DrawMissingFace(dc, side, inverted);
        return;
    }
    StretchBlt(dc, 0, 0, side, side, memory, 0, 0, 32, 32, inverted ? NOTSRCCOPY : SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
}

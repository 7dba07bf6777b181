// The marquee of the selection and of the rectangle tools' drag, drawn by inversion so that
// a second call erases it.
#include "records/marquee.h"

#include "records/ids.h"
#include "records/state.h"

void ToggleMarquee(HWND window)
{
    HDC dc = GetDC(window);
    int oldRop = SetROP2(dc, R2_NOTXORPEN);
    HGDIOBJ oldPen = 0;
    bool selecting = EditorState.CurrentTool == IDT_SELECT;
    if (selecting) {
        oldPen = SelectObject(dc, (HGDIOBJ)DottedPen);
        if (EditorState.DragButton == 0 && EditorState.SelectionShown == 1) {
            HMENU menu = GetMenu(MainWindow);
            for (int item : {IDM_CUT, IDM_COPY, IDM_PASTE}) EnableMenuItem(menu, item, MF_BYCOMMAND | MF_GRAYED);
        }
    }
    const SHORT* r = EditorState.RubberBand;
    POINT outline[5] = {{r[0], r[1]}, {r[2], r[1]}, {r[2], r[3]}, {r[0], r[3]}, {r[0], r[1]}};
    Polyline(dc, outline, 5);
    SetROP2(dc, oldRop);
    if (selecting) SelectObject(dc, oldPen);
    ReleaseDC(window, dc);
    EditorState.SelectionShown ^= 1;
}

bool SelectionExists() { return EditorState.CurrentTool == IDT_SELECT && EditorState.SelectionShown == 1; }

void HideMarquee(HWND window)
{
    if (EditorState.SelectionShown == 1) ToggleMarquee(window);
}

void HideSelection()
{
    if (SelectionExists()) ToggleMarquee(EditWindow);
}

// Marked hidden first, so that drawing it does not gray Cut, Copy and Paste.
void RedrawMarquee(HWND window)
{
    if (EditorState.SelectionShown != 1) return;
    EditorState.SelectionShown = 0;
    ToggleMarquee(window);
}

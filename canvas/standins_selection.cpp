// Stand-ins for the selection's and screen capture's procedures until they are written;
// each goes when its procedure is written.
#include "canvas/canvas.h"
#include "resources/resources.h"

void FinishSelection(HWND) {}
void CopySelection(int) {}
void PasteClipboard(HWND) {}
BOOL CALLBACK STRETCHCLIPDLGPROC(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
void BeginCapture() {}
void CaptureSample(HWND, int, int) {}
void CaptureKey(int) {}
void EndCapture() {}
void AddClipboardResources(HINSTANCE) {}

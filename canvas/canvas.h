// The drawing canvas: the edit window and its mouse protocol, the pencil, the rubber band of
// the shape and select tools, the selection with the clipboard, and screen capture.
#pragma once

#include "win/windows.h"

// ---- The edit window --------------------------------------------------------------------
LRESULT CALLBACK ORVEDITPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Rubber band and shapes (edit-window client pixels, signed 16 bits) ----------------
void RubberBandStart(HWND editWindow, int button, int x, int y);
void RubberBandTrack(HWND editWindow, int x, int y);
void RubberBandFinish(HWND editWindow, int button, int x, int y, int colorIndex);
// Orders a rectangle's corners so that x1 <= x2 and y1 <= y2.
void NormalizeRect(SHORT* rect);

// ---- Selection and clipboard ------------------------------------------------------------
// Ends the select tool's drag: shows the marquee and sets Cut, Copy and Paste.
void FinishSelection(HWND editWindow);
void CopySelection(int mode);  // 1 cut, 2 copy
void PasteClipboard(HWND owner);
BOOL CALLBACK STRETCHCLIPDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Screen capture ---------------------------------------------------------------------
void BeginCapture();
void CaptureSample(HWND mainWindow, int x, int y);  // main-window client coordinates
void CaptureKey(int virtualKey);
void EndCapture();

// The window classes of a benchmark that runs the edit window without the whole
// frame: a plain main window, the program's own edit window, and a sample window of its own.
#pragma once

#include "canvas/canvas.h"
#include "win/kernel/kernel.h"
#include "win/windows.h"

inline void RegisterEditWindowClasses(const char* mainClass, WNDPROC sampleProc, const char* sampleClass)
{
    WNDCLASS wc{};
    wc.hInstance = KernelProgramInstance();
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = mainClass;
    RegisterClass(&wc);
    wc.lpfnWndProc = ORVEDITPROC;
    wc.lpszClassName = "OrvEdit";
    RegisterClass(&wc);
    wc.lpfnWndProc = sampleProc;
    wc.lpszClassName = sampleClass;
    RegisterClass(&wc);
}

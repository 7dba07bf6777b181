// What the file dialog's procedure, its listing and its OK steps share.
#pragma once

#include "win/windows.h"

// Puts text into the name field with all of it selected, so that typing replaces it.
void SetNameField(HWND dialog, LPCSTR text);
// The dialog's messages, owned by the dialog: a directory that cannot be listed, and a path
// too long for the path buffers (with the message of the operation the dialog runs for).
void ShowDirectoryFailure(HWND dialog, LPCSTR directory);
void ShowPathTooLong(HWND dialog, LPCSTR path);
// The OK button, the Enter key and a double click in either list.
void PickOk(HWND dialog);

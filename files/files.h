// The icon files: the reader and the writer that move an image between a file and the
// image model, the division of a path into directory and name, the file dialog's lasting
// state, and the File commands.
#pragma once

#include "win/windows.h"

// Each returns 0 when done and -1 when it failed, after showing its message.
int WriteIconFile(LPCSTR path);
int ReadIconFile(LPCSTR path);

// The icon file as it was read, when it holds other images beside the one being edited
// (idCount above 1), so that saving writes them back byte for byte; 0 otherwise. It goes
// with the image in hand: a successful read replaces it, New and Open drop it, and a failed
// save or read keeps it.
extern HGLOBAL KeptIconFile;
void DropKeptIconFile();

// Divides path at its last '\' or ':' into the directory (kept with that character) and
// the file name. Both outputs hold MAX_PATH_CHARS; the path must be shorter than that.
void SplitPath(LPSTR directory, LPSTR name, LPCSTR path);

// What the file dialog is shown for: its caption, and the message of a path too long.
enum FileChoice { CHOOSE_TO_OPEN, CHOOSE_TO_SAVE_AS };

// The file dialog's record and the state it keeps from one use to the next.
struct FilePickRecord {
    FileChoice choice;
    char title[MAX_PATH_CHARS];
    char path[MAX_PATH_CHARS];
    char name[MAX_PATH_CHARS];
};
extern FilePickRecord FilePick;
extern char FileSpec[MAX_PATH_CHARS];    // "*.ico"
extern char DefaultExt[MAX_PATH_CHARS];  // ".ico"
extern char CurrentDir[MAX_PATH_CHARS];  // empty: the program's current directory
// After a file could not be opened, the next dialog starts afresh.
void ResetFileDefaults();

// The answer of Save, Save As and the save question when the image was not saved and the
// image in hand must stay: cancelled, or the save failed. It is IDCANCEL's value, 2.
constexpr int NOT_SAVED = IDCANCEL;

// The File commands. FileNew: 0 done, 2 cancelled. FileOpen: 1 a file was chosen and read
// (or its failure reported), 2 cancelled. FileSave and FileSaveAs: 1 saved, else NOT_SAVED.
int FileNew();
int FileOpen(HWND owner);
int FileSave(HWND owner);
int FileSaveAs(HWND owner);
// Before the image in hand is given up: asks whether to save it when it changed. 1 when
// nothing changed or it was saved, IDNO (7) when the user declined, else NOT_SAVED.
int QuerySaveChanges();
// Drops the current file: the image is untitled ("Morvane - [untitled]"), Restore grayed.
void ResetUntitled();
// At start-up, after the main window is shown: opens the file named on the command line.
void OpenCommandLineFile(LPCSTR commandLine);
// A file dropped on the window from another program opens as File, Open opens a chosen one:
// the save question first, then the read with its messages. 1 when it was read (or its
// failure reported), NOT_SAVED when cancelled at the save question.
int FileOpenDropped(LPCSTR path);
// Whether a file dropped on the window is one it opens: a path that fits the path buffers,
// whose name ends in ".ico" in any case.
BOOL IsIconFileName(LPCSTR path);

// Unsaved changes kept in case the program is ended before it can ask (a signal, the display
// gone). KeepRecovery, before each wait for input, hands the image to the recovery store
// while it is changed; ForgetRecovery, when the run ends in order, removes what was kept.
// OfferRecoveries, at start-up, asks about each image an ended run left: true when one was
// restored, as a changed image of its file.
void KeepRecovery();
void ForgetRecovery();
bool OfferRecoveries();

// The file dialog: 1 when a path was chosen (in FilePick.path), 0 when cancelled.
int ChooseFile(HWND owner, FileChoice choice);

// The file dialog's controls (the FILE_SELECT template) and its procedure.
constexpr int IDC_FILENAME = 1002;   // the name field
constexpr int IDC_DIRECTORY = 1003;  // the directory text
constexpr int IDC_FILELIST = 1004;   // the files of the pattern
constexpr int IDC_DIRLIST = 1005;    // the subdirectories and the drives
BOOL CALLBACK FILEPICKDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Lists CurrentDir's files of FileSpec and its subdirectories and drives, and puts FileSpec
// into the name field. Afterwards CurrentDir is the absolute directory listed, ending in '\'.
void ListFiles(HWND dialog);

// A pattern whose extension has no wildcard makes that extension, with its dot, the default.
void AdoptExtension(LPSTR defaultExt, LPCSTR fileSpec);
// Appends defaultExt to a text without any dot; FALSE, the text unchanged, when the result
// would not fit in MAX_PATH_CHARS.
BOOL AppendDefaultExt(LPSTR text, LPCSTR defaultExt);

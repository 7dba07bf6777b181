// The public surface of our Windows 3.x KERNEL services: memory blocks, files and the DOS
// drive view, profile files, the module and the version, and the string helpers that
// Windows keeps in KERNEL and USER (wsprintf, lstr*, Ansi*). Every call answers as Windows
// does (0, HFILE_ERROR, a null handle) and never prints or aborts.
//
// The last part of this file, under its own banner, is ours: the loader's and the tests'
// hooks (start-up, the version, allocation failure injection, the drive map, directory
// listings, the current directory, text conversion and safe file replacement).
#pragma once

#include "win/windef.h"

#include <cstdarg>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// One size for every path and name buffer that may hold a host path. A path that does not
// fit is refused, never cut.
#define MAX_PATH_CHARS 1024

// ===================================================================================
// Memory blocks
// ===================================================================================
// Handles are opaque and never 0 for a block. A moveable block's handle is not reused, so a
// stale handle is refused rather than taken for another block; a fixed block's handle is its
// address (as a fixed local handle is on Windows 3.x), it keeps no lock count and moves on
// reallocation only when GMEM_MOVEABLE allows it, returning its new handle. Global and
// local handles are of separate families: passing one to the other family's calls fails.
// A block allocated without the ZEROINIT flag starts filled with 0xCC, so that code relying
// on zeros it did not ask for shows at once. A locked block cannot be freed (the call
// returns the handle).

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GMEM_LOWER GMEM_NOT_BANKED
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GMEM_DISCARDED 0x4000  // GlobalFlags: the block holds no memory
#define GMEM_LOCKCOUNT 0x00FF  // GlobalFlags: the lock count

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LMEM_DISCARDABLE 0x0F00
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define LMEM_DISCARDED 0x4000
#define LMEM_LOCKCOUNT 0x00FF

// The largest blocks we hand out: a local heap is 64 KB on Windows 3.x; global blocks are
// bounded so that a wild size is refused rather than taken from the host.
#define KERNEL_MAX_LOCAL_BYTES 0xFFF0u
#define KERNEL_MAX_GLOBAL_BYTES 0x4000000u  // 64 MB

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// Contents are kept up to the smaller size; GMEM_ZEROINIT zero-fills what grows. The block
// may move (a moveable block keeps its handle). GMEM_MODIFY changes only the flags.
// Returns 0 on failure, the old block staying as it was.
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags);
// Returns the block's address and counts the lock; 0 for no block, a bad handle or a block
// of 0 bytes (held as discarded).
void FAR* GlobalLock(HGLOBAL block);
// Returns TRUE while the block stays locked, FALSE once its lock count reached 0 (or for a
// bad handle).
BOOL GlobalUnlock(HGLOBAL block);
// Returns 0 when freed, the handle itself when it could not be (a bad handle, or a block
// still locked).
HGLOBAL GlobalFree(HGLOBAL block);
DWORD GlobalSize(HGLOBAL block);                // 0 for a bad handle
UINT GlobalFlags(HGLOBAL block);                // the lock count in the low byte, GMEM_DISCARDED for 0 bytes
HGLOBAL GlobalHandle(const void FAR* address);  // the block whose memory starts at address, or 0

HLOCAL LocalAlloc(UINT flags, UINT bytes);
HLOCAL LocalReAlloc(HLOCAL block, UINT bytes, UINT flags);
void NEAR* LocalLock(HLOCAL block);
BOOL LocalUnlock(HLOCAL block);
HLOCAL LocalFree(HLOCAL block);
UINT LocalSize(HLOCAL block);
UINT LocalFlags(HLOCAL block);

// ===================================================================================
// Files
// ===================================================================================
// Paths are DOS paths in the drive view (see KernelMapDrive below). HFILE values are small
// positive numbers, as DOS file handles are.

#define OFS_MAXPATHNAME MAX_PATH_CHARS

struct OFSTRUCT {
    BYTE cBytes;      // the size of the structure, set by OpenFile
    BYTE fFixedDisk;  // nonzero: the file is on a fixed disk
    WORD nErrCode;    // the DOS error code when OpenFile fails
    BYTE reserved[4];
    char szPathName[OFS_MAXPATHNAME];  // the full DOS path of the file
};
typedef OFSTRUCT* LPOFSTRUCT;

#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000

#define READ 0
#define WRITE 1
#define READ_WRITE 2

// DOS error codes left in OFSTRUCT::nErrCode.
#define DOSERR_FILE_NOT_FOUND 2
#define DOSERR_PATH_NOT_FOUND 3
#define DOSERR_TOO_MANY_OPEN_FILES 4
#define DOSERR_ACCESS_DENIED 5
#define DOSERR_INVALID_DRIVE 15
#define DOSERR_GENERAL_FAILURE 31  // a device or a pipe: there, but not a file
#define DOSERR_FILE_EXISTS 80

// OF_CREATE creates the file or empties it; OF_EXIST opens and closes again and returns a
// positive value when the file is there; OF_PARSE only fills the structure; OF_DELETE
// removes the file; OF_REOPEN takes the path from the structure. A directory cannot be
// opened as a file. A bare name that is not in the current directory is looked for in the
// program's folder (which stands in for the Windows directory), except to create or delete.
HFILE OpenFile(LPCSTR path, OFSTRUCT* info, UINT style);
HFILE _lopen(LPCSTR path, int mode);        // mode READ, WRITE or READ_WRITE
HFILE _lcreat(LPCSTR path, int attribute);  // creates or empties, read-write; attribute 1: read-only
// A read past the end is a short read; HFILE_ERROR (as UINT) only for a bad handle, a file
// not opened for reading or a host error. Compare the result with (UINT)HFILE_ERROR.
UINT _lread(HFILE file, void FAR* buffer, UINT count);
// A write of 0 bytes cuts the file at the current position.
UINT _lwrite(HFILE file, const void FAR* buffer, UINT count);
// origin 0: from the start, 1: from the current position, 2: from the end. Returns the new
// position, or HFILE_ERROR for a position before the start or beyond 2 GB.
LONG _llseek(HFILE file, LONG offset, int origin);
HFILE _lclose(HFILE file);  // 0, or HFILE_ERROR for a bad handle

// ===================================================================================
// Profile files
// ===================================================================================
// Section and key names match without regard to case, blanks around names and values are
// ignored, lines starting with ';' are comments; everything the call does not change is
// kept in place, byte for byte. A file name without a directory lies in the program's
// directory (which stands in for the Windows directory).

// The leading sign and digits of the value, as Windows reads them (a value that starts with
// no digit reads as 0); the default when the file, the section or the key is missing.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
// Copies the value (at most size - 1 characters) and returns its length; a missing key
// gives the default without its surrounding blanks. A null key lists the section's keys, a
// null section the sections, each zero-terminated, with an extra zero at the end (a list
// that does not fit is cut and the call returns size - 2).
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out, int size, LPCSTR file);
// A null value removes the key, a null key the whole section; the file is created when first
// written. Returns FALSE when the file cannot be written.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
// Ours: several keys of one section written as one change of the file, so that nobody ever
// reads some of them new and some old. Every write of a profile file (this one and
// WritePrivateProfileString) reads, changes and replaces it under a lock, so that two
// programs writing at once each keep the other's values.
BOOL KernelWriteProfileKeys(LPCSTR section, const LPCSTR* keys, const LPCSTR* values, int count, LPCSTR file);

// ===================================================================================
// Module, version and tasks
// ===================================================================================

// The running program's path in the DOS view (for any instance: there is one program);
// returns its length, or 0 and an empty buffer when it does not fit in size - 1 characters.
// The DOS folder, ending in '\\', where the program keeps its settings: its own folder when
// that is writable (a build folder, a portable copy) and is no installation's
// (<prefix>/lib/<module name>), else the desktop's configuration folder for it,
// $XDG_CONFIG_HOME/<module name> (default ~/.config/<module name>), made when missing.
// FALSE when neither can be had or the path does not fit in size.
BOOL KernelSettingsFolder(LPSTR out, UINT size);
int GetModuleFileName(HINSTANCE module, LPSTR out, int size);
// "DISPLAY" (the display driver) and the program's own module name; 0 for any other.
HMODULE GetModuleHandle(LPCSTR name);
// The display driver exports "CHECKCURSOR" on Windows 3.0 only; calling it asks the host to
// refresh the pointer.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
// Low word: the Windows version, major in the low byte, minor in the high byte (3.10 is
// 0x0A03). High word: the DOS version, major in the high byte.
DWORD GetVersion();

#define WF_PMODE 0x0001
#define WF_CPU286 0x0002
#define WF_CPU386 0x0004
#define WF_CPU486 0x0008
#define WF_STANDARD 0x0010
#define WF_WIN286 0x0010
#define WF_ENHANCED 0x0020
#define WF_WIN386 0x0020
#define WF_80x87 0x0400
DWORD GetWinFlags();
void Yield();

// Instance thunks are not needed on this platform: the procedure itself is returned.
FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE instance);
void FreeProcInstance(FARPROC procedure);

// ===================================================================================
// Strings
// ===================================================================================
// The program's 8-bit text is UTF-8, as later Windows allows for its code page, so that every
// name the host holds can be shown and typed. A byte that begins no well-formed sequence
// stands alone for its Windows-1252 character: text written in that code page reads as it
// always did, and a host name in another encoding is kept byte for byte.

#define WSPRINTF_MAX 1024  // wsprintf writes at most this many bytes, the terminator included

// %[-][#][0][width][.precision][l]type with type d, i, u, x, X, c, s and %%; "l" takes a
// LONG or DWORD (32 bits), as in Windows. A null %s prints "(null)".
int wsprintf(LPSTR out, LPCSTR format, ...);
int wvsprintf(LPSTR out, LPCSTR format, va_list arguments);

int lstrlen(LPCSTR text);
LPSTR lstrcpy(LPSTR out, LPCSTR text);
LPSTR lstrcpyn(LPSTR out, LPCSTR text, int size);  // at most size - 1 characters, terminated
LPSTR lstrcat(LPSTR out, LPCSTR text);
// -1, 0 or 1. lstrcmp sorts alphabetically as Windows does ("a" < "B", and "abc" < "ABC");
// lstrcmpi ignores case (KernelFoldCase). Null reads as empty text.
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);

// A pointer whose high word is 0 carries one character in its low byte: the converted
// character comes back the same way.
LPSTR AnsiUpper(LPSTR text);
LPSTR AnsiLower(LPSTR text);
// The Windows-1252 case pair of one byte (letters, accented letters, and Š Œ Ž Ÿ with
// š œ ž ÿ), for one character carried in a byte: menu and dialog mnemonics, drive letters.
// Text maps case by characters: these pairs, and those of Latin Extended-A, Greek and
// Cyrillic (the Ansi calls, lstrcmpi, resource names, list boxes, directory listings).
uint8_t Cp1252Upper(uint8_t c);
uint8_t Cp1252Lower(uint8_t c);
inline char Cp1252Upper(char c) { return static_cast<char>(Cp1252Upper(static_cast<uint8_t>(c))); }
inline char Cp1252Lower(char c) { return static_cast<char>(Cp1252Lower(static_cast<uint8_t>(c))); }
UINT AnsiUpperBuff(LPSTR text, UINT length);
UINT AnsiLowerBuff(LPSTR text, UINT length);
// Step by whole characters.
LPSTR AnsiNext(LPCSTR current);
LPSTR AnsiPrev(LPCSTR start, LPCSTR current);

// The characters of the program's text. TextCharLength: the bytes of the character that
// starts at `at` (1 to 4; 0 at the end). TextCharFloor: the start of the character that holds
// byte `at` (`at` itself when one starts there). TextCharStart: where the character before
// `at` starts. TextCharAt: the code point at `at` (a lone byte's Windows-1252 character).
size_t TextCharLength(std::string_view text, size_t at);
size_t TextCharFloor(std::string_view text, size_t at);
size_t TextCharStart(std::string_view text, size_t at);
char32_t TextCharAt(std::string_view text, size_t at);
// The text with every character in lower case, each in as many bytes as before: texts that
// differ only in case fold to the same bytes, and folded texts sort as lstrcmpi sorts.
std::string KernelFoldCase(std::string_view text);
// -1, 0 or 1 as the two folded texts compare, byte by byte (what lstrcmpi answers).
int KernelCompareNoCase(std::string_view a, std::string_view b);
// One character as the program's text: its UTF-8 bytes.
std::string TextOfChar(char32_t code);
// The host's UTF-8 for the program's text: lone bytes become their Windows-1252 characters
// (the five bytes Windows-1252 leaves unassigned, the control characters of their values).
std::string TextToUtf8(std::string_view text);
// The Windows-1252 byte of a character, or -1 when that code page has none.
int Cp1252ByteOf(char32_t code);

// ===================================================================================
// Ours: the loader's and the tests' hooks
// ===================================================================================

// The body of a service whose allocations the host may refuse (an address-space limit, a
// huge picture): a refusal makes the call fail as its Windows call fails, with `failed`,
// rather than end the program, whose own message then appears.
template <typename Result, typename Body>
Result UnlessOutOfMemory(Result failed, Body body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return failed;
    } catch (const std::length_error&) {
        return failed;
    }
}

// Called by the loader before WinMain with the program's own host file (for example
// /proc/self/exe resolved) and the folder it was started in: sets the module path and makes
// the start folder the current drive and directory. Maps Z: onto "/", H: onto the home
// folder ($HOME) when there is one other than "/", and forgets other drives. Before it is called, Z: is "/" and Z:\ is current.
void KernelStartup(const char* hostProgramPath, const char* hostStartDir);
// Called by the loader once at start: how the program answers the host's signals. A
// file-size limit makes the write that passes it fail. SIGTERM (logout, kill) writes the
// recovery file (below) at once, then asks the host to end the session as a session manager
// does (WM_QUERYENDSESSION, the program's save question); a second SIGTERM (two seconds or
// more after the first: one request often comes twice at once), SIGHUP (the
// terminal closed) and SIGINT write it and end the program at once. The host writes it too
// before it must end the program (the display gone, a window destroyed by another client).
void KernelHandleSignals();

// The recovery file. KernelKeepRecovery copies what should be written if the program is
// ended before it can ask its user (at most KERNEL_MAX_RECOVERY_BYTES; FALSE when there is
// no state folder, $XDG_STATE_HOME/MODULE or ~/.local/state/MODULE); KernelDropRecovery
// says there is nothing to keep any more, and removes this run's file if it was written.
// KernelWriteRecovery writes what is kept as this run's file at once, with nothing that can
// block: it is safe in a signal handler.
#define KERNEL_MAX_RECOVERY_BYTES 4096
BOOL KernelKeepRecovery(const void* bytes, UINT count);
void KernelDropRecovery();
void KernelWriteRecovery();
// The files that ended runs left, oldest first, each held (so that no other instance takes
// it meanwhile) until KernelEndRecovery: REMOVE deletes it, ADOPT makes it this run's own
// file (kept until this run drops it), LEAVE lets it be. A file is handed out once a run.
struct KernelRecovery {
    std::string bytes;
    long long written = 0;  // seconds since 1970, as the host's clock counts them
};
#define KERNEL_RECOVERY_LEAVE 0
#define KERNEL_RECOVERY_REMOVE 1
#define KERNEL_RECOVERY_ADOPT 2
BOOL KernelTakeRecovery(KernelRecovery* out);
BOOL KernelEndRecovery(UINT how);
// The instance handle of the running program: what the loader passes to WinMain.
HINSTANCE KernelProgramInstance();
// 0x0A03 is 3.10 (the default), 0x0003 is 3.0.
void KernelSetVersion(WORD version);

// Allocation failure injection, counting GlobalAlloc, GlobalReAlloc, LocalAlloc and
// LocalReAlloc together. KernelFailAllocation(1) fails the next one, 2 the one after, ...
void KernelFailAllocation(int nth);
// Every allocation of exactly this many bytes fails until the reset (several sizes allowed).
void KernelFailAllocationsOfSize(DWORD bytes);
void KernelResetAllocationFailures();
long KernelAllocationCount();  // allocations asked for since start, failed ones included
int KernelLiveBlocks();        // blocks allocated and not yet freed, both families

// Planned failures of single platform calls, so that every failure path of a program can be
// driven: each plan makes the N-th matching call from now fail once, then is gone. Plans
// of one kind count independently. The services ask KernelFailureStrikes at each call of a
// kind; a plan matches a call when its filters (a name matched without case, a size, a
// width and height) are unset or equal to the call's.
enum class KernelFailKind {
    Alloc,          // GlobalAlloc, GlobalReAlloc, LocalAlloc, LocalReAlloc; size: bytes asked
    Class,          // RegisterClass; name: the class
    Window,         // CreateWindow; name: the class
    Font,           // CreateFont, CreateFontIndirect; name: the face
    Bitmap,         // CreateBitmap, CreateBitmapIndirect, CreateCompatibleBitmap, LoadBitmap; width, height
    Brush,          // CreateSolidBrush, CreateHatchBrush, CreatePatternBrush, CreateBrushIndirect
    Pen,            // CreatePen, CreatePenIndirect
    Dc,             // CreateCompatibleDC, CreateDC (GetDC of the screen included)
    Accelerators,   // LoadAccelerators
    Read,           // _lread; size: bytes asked
    Write,          // _lwrite; size: bytes given
    ClipboardOpen,  // OpenClipboard (as when another program holds the clipboard open)
    ClipboardData,  // SetClipboardData (as when the clipboard has no memory for the data)
};
struct KernelFailure {
    KernelFailKind kind = KernelFailKind::Alloc;
    std::string name;  // empty: any
    long size = -1;    // -1: any
    int width = -1, height = -1;
    long nth = 1;  // 1: the next matching call
};
void KernelPlanFailure(const KernelFailure& failure);
// Counts this call against every plan of its kind that it matches; true when it must fail.
bool KernelFailureStrikes(
    KernelFailKind kind, const char* name = nullptr, long size = -1, int width = -1, int height = -1);
int KernelPlannedFailures();  // plans not yet struck
void KernelResetFailures();
// The system's own use of these calls (a frame drawn, a menu measured, a box laid out) is
// not the program's: while one of these lives, calls neither count nor fail.
struct KernelSystemWork {
    KernelSystemWork();
    ~KernelSystemWork();
    KernelSystemWork(const KernelSystemWork&) = delete;
    KernelSystemWork& operator=(const KernelSystemWork&) = delete;
};

// The drive view. Each drive letter maps onto a host folder; Z: is "/". DOS paths use '\'
// ('/' is taken too), names keep the host's case and are found by their exact case first,
// then by a unique case-insensitive match. A name in the DOS view is the host's name, byte
// for byte.
BOOL KernelMapDrive(char letter, const std::string& hostFolder);
void KernelUnmapDrive(char letter);
// A relative path starts from the current directory of its drive. Fails for an unmapped
// drive, an empty path, ".." past the root, a character DOS names cannot hold, a name the
// host cannot hold or a result longer than MAX_PATH_CHARS - 1.
BOOL DosPathToHost(LPCSTR dosPath, std::string* host);
// The drive whose folder holds the host path most closely; fails when none does or a name
// is not one a DOS path can hold (a wildcard, a separator, a colon, control characters).
BOOL HostPathToDos(const std::string& host, std::string* dos);
// The full DOS form of a path: "Z:\DIR\NAME", "." and ".." taken out, each name in the
// host's case where the host has it (as given where it does not exist yet).
BOOL KernelFullDosPath(LPCSTR dosPath, std::string* full);

// The current drive and, per drive, the current directory (as DOS keeps them).
char KernelGetCurrentDrive();             // 'A' … 'Z'
BOOL KernelSetCurrentDrive(char letter);  // fails for an unmapped drive
// The full current directory, "Z:\HOME\ICONS" ("Z:\" at a root); FALSE if it does not fit.
BOOL KernelGetCurrentDirectory(LPSTR out, UINT size);
// Like _chdir: a path with a drive sets that drive's directory without making it current.
BOOL KernelSetCurrentDirectory(LPCSTR dosPath);

// Listing primitives for DlgDirList and DlgDirSelect.
#define KERNEL_LIST_FILES 0x0001        // ordinary files
#define KERNEL_LIST_DIRECTORIES 0x0002  // subdirectories; ".." below a root, whatever the pattern
#define KERNEL_LIST_HIDDEN 0x0004       // also names starting with '.', as hidden ones
struct KernelDirEntry {
    std::string name;  // the host's name
    bool directory = false;
};
// DOS matching: '?' is one character (or none before a dot or the end), '*' any run;
// a final ".*" also matches a name without a dot, so "*.*" matches every name. No case.
BOOL KernelMatchPattern(LPCSTR pattern, LPCSTR name);
// The entries of a DOS folder (empty: the current directory) that match pattern (empty:
// "*.*"), sorted without regard to case, ".." first. Names that a DOS path cannot hold are
// left out. Other kinds of host files (devices, sockets) are never listed.
BOOL KernelListDirectory(LPCSTR dosFolder, LPCSTR pattern, UINT kinds, std::vector<KernelDirEntry>* out);
std::string KernelDrives();  // the mapped drive letters, in order, e.g. "CZ"

// Safe replacement of a file: KernelCreateReplacement opens a new, empty file beside
// dosPath (read-write), after removing what earlier saves of it left half-done;
// KernelCommitReplacement puts it in place of dosPath in one step, with the owner and
// group (where the process may give them), permissions and extended attributes of the
// file it replaces, both on the disk before it returns, and closes it; a file with other
// names (hard links) gets the new contents written into it instead, once they are safe
// beside it. A link is followed to its end (a link that leads nowhere gets its file),
// except one made by another user in a shared folder such as /tmp, which is refused with
// KERNEL_FOREIGN_LINK. KernelAbandonReplacement (and _lclose) closes and removes the new
// file, leaving dosPath as it was. error, when given, gets a DOS error code on failure
// (DOSERR_GENERAL_FAILURE: dosPath is a device or a pipe).
#define KERNEL_FOREIGN_LINK 0x0100
HFILE KernelCreateReplacement(LPCSTR dosPath, WORD* error = nullptr);
BOOL KernelCommitReplacement(HFILE file);
BOOL KernelAbandonReplacement(HFILE file);
int KernelOpenFiles();  // files open now, for leak tests

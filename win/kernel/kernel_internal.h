// KERNEL-internal helpers shared by its files: caseless comparison, the resolved form
// of a DOS path, and small host file helpers. Nothing outside win/kernel includes this.
#pragma once

#include "win/kernel/kernel.h"

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

bool TextEqualNoCase(std::string_view a, std::string_view b);

// A DOS path taken apart: its drive, its names from the drive's root (in the host's case
// where the host has them), and the host path they lead to.
struct ResolvedPath {
    int drive = 0;  // 0 is A:
    std::vector<std::string> names;
    std::string host;
};

// A name a DOS path can hold: not empty, not ending in a dot or a blank (DOS drops those),
// no control character, wildcard, separator, colon or <>|".
bool ValidDosName(std::string_view name);

// Resolves against the drive map and the current directories; false for the faults that
// DosPathToHost lists.
bool ResolveDosPath(LPCSTR dosPath, ResolvedPath* out);
// "Z:\NAME\NAME", or "Z:\" for a root; false when longer than MAX_PATH_CHARS - 1.
bool DosForm(int drive, const std::vector<std::string>& names, std::string* out);
// Forgets every drive but Z:, the whole host, and makes Z:\ current.
void ResetDriveView();
// The folder of the running program, as a DOS path ending with '\'.
std::string ProgramDosFolder();
// The module name Windows would give the program: its file name without extension.
std::string ProgramModuleName();

// The open files behind HFILE values, shared by the file calls and the replacements.
struct ReplacementFile;
struct OpenedFile {
    int fd = -1;
    bool canRead = false, canWrite = false;
    ReplacementFile* replacement = nullptr;  // a replacement file's plan, owned by replacement.cpp
};
OpenedFile* FindOpenedFile(HFILE file);
HFILE RegisterOpenedFile(const OpenedFile& opened);  // HFILE_ERROR when too many are open
void ForgetOpenedFile(HFILE file);

// What a host path names, links followed.
enum HostKind { HOST_NOTHING, HOST_FILE, HOST_FOLDER, HOST_DEVICE };  // device: pipes, sockets too
int HostFileKind(const std::string& host);
// Loops over short transfers and interruptions; the bytes moved, or -1 on a host error.
long long HostTransfer(int fd, uint8_t* data, size_t count, bool writing);
mode_t DefaultFileMode();  // 0666 less the umask

// Host file helpers.
// Reads a whole regular file of at most maxBytes; false otherwise. `missing`, when given,
// tells whether the failure was that nothing exists at the path, as opposed to a file that
// is there but could not be read (too large, unreadable, not a file).
bool ReadHostFile(const std::string& host, size_t maxBytes, std::string* contents, bool* missing = nullptr);
// A new run looks again for the temporaries that killed saves left beside each file.
void ForgetTemporarySearches();
// Writes through a replacement file, so that the old contents stay whole until the new are.
bool WriteHostFileReplacing(const std::string& host, std::string_view contents);

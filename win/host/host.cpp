// Holds the driver of the running host.
#include "win/host/host.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace {
// Keeps the current driver and carries an end-session request out of a signal handler: the flag is
// the request, the pipe only wakes a waiter.
const HostDriver* currentHost = nullptr;
volatile sig_atomic_t endSessionAsked = 0;
int wakePipe[2] = {-1, -1};
void (*lastWords)() = nullptr;
}  // namespace

void HostAskToEndSession()
{
    // Set before the write, so a waiter woken by the byte finds the flag already up.
    endSessionAsked = 1;
    if (wakePipe[1] >= 0) {
        char byte = 0;
        ssize_t ignored = write(wakePipe[1], &byte, 1);
        (void)ignored;
    }
}

bool HostTakeEndSession(bool take)
{
    if (!endSessionAsked || !take) return endSessionAsked != 0;
    endSessionAsked = 0;
    char drained[16];
    if (wakePipe[0] >= 0)
        while (read(wakePipe[0], drained, sizeof drained) > 0) {
        }
    return true;
}

int HostWakeDescriptor()
{
    // Non-blocking, so that draining ends at an empty pipe and a signal handler never waits on a
    // full one.
    if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
    return wakePipe[0];
}

void HostSetLastWords(void (*write)()) { lastWords = write; }

void HostLastWords()
{
    if (lastWords) lastWords();
}

const HostDriver& Host()
{
    if (!currentHost) std::abort();  // a service used before the entry point chose a host
    return *currentHost;
}

// Stores the pointer, not a copy: the driver must outlive its use through Host().
void SetHost(const HostDriver* driver) { currentHost = driver; }

bool HasHost() { return currentHost != nullptr; }

// The signals the host sends a running program, and what KERNEL makes of them.
#include "win/kernel/kernel_internal.h"

#include "win/host/host.h"

#include <csignal>
#include <ctime>

namespace {

volatile sig_atomic_t endAsked = 0;
timespec firstAsked;

// The same request often comes twice at once (timeout, or a session manager, signals the
// process and then its whole group): a SIGTERM within this time of the first is that one.
constexpr long kSameRequestSeconds = 2;

bool SoonAfterFirst()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec - firstAsked.tv_sec < kSameRequestSeconds;
}

// Whatever ends the program, the unsaved work is written first. SIGTERM, while the program
// can still ask its user, becomes the end of the session; another SIGTERM later, or any
// other of these signals, ends it now.
void OnEndSignal(int sig)
{
    KernelWriteRecovery();
    if (sig == SIGTERM && !endAsked) {
        endAsked = 1;
        clock_gettime(CLOCK_MONOTONIC, &firstAsked);
        HostAskToEndSession();
        return;
    }
    if (sig == SIGTERM && SoonAfterFirst()) return;
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

void KernelHandleSignals()
{
    // A file-size limit (ulimit -f) would end the program in the middle of a save; ignored,
    // the write that passes the limit fails, and the save reports it as any failed write.
    signal(SIGXFSZ, SIG_IGN);
    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&action.sa_mask, sig);
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaction(sig, &action, nullptr);
    HostSetLastWords(KernelWriteRecovery);
}

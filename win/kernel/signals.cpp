// The signals the host sends a running program, and what KERNEL makes of them.
#include "win/kernel/kernel_internal.h"

#include <csignal>

void KernelHandleSignals()
{
    // A file-size limit (ulimit -f) would end the program in the middle of a save; ignored,
    // the write that passes the limit fails, and the save reports it as any failed write.
    signal(SIGXFSZ, SIG_IGN);
}

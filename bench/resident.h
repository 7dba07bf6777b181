// The resident memory of a process, as Linux reports it, for the memory figures.
#pragma once

#include <fstream>
#include <string>

#include <sys/types.h>
#include <unistd.h>

// VmRSS of the process in kilobytes, or -1 when it cannot be read (the process has gone).
inline long ResidentKb(pid_t pid = getpid())
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long kb = -1;
    while (in >> key) {
        if (key == "VmRSS:") {
            in >> kb;
            break;
        }
        std::getline(in, key);
    }
    return kb;
}

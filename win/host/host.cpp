// Holds the driver of the running host.
#include "win/host/host.h"

#include <cstdlib>

namespace {
const HostDriver* currentHost = nullptr;
}

const HostDriver& Host()
{
    if (!currentHost) std::abort();  // a service used before the entry point chose a host
    return *currentHost;
}

void SetHost(const HostDriver* driver) { currentHost = driver; }

bool HasHost() { return currentHost != nullptr; }

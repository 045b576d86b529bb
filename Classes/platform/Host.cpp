/*
 * Keeps one host pointer for the whole program and hands out a built-in FallbackHost while that
 * pointer is null, so callers need no null check.
 */
#include "platform/Host.h"

#include "platform/FallbackHost.h"

namespace {
Host*& installedHost() {
    static Host* host = nullptr;
    return host;
}
} // namespace

Host* Host::current() {
    static FallbackHost fallback;
    Host* host = installedHost();
    return host != nullptr ? host : &fallback;
}

void Host::setCurrent(Host* host) { installedHost() = host; }

/*
 * Looks up ALSA's error-handler setter at run time with dlopen and dlsym, and installs a handler
 * that formats each message and passes it to the engine's log.
 */
#include "engine/backends/sdl/AlsaMessages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

#include "engine/base/Log.h"

namespace engine {

namespace {

extern "C" void alsaMessage(const char* file, int line, const char* function, int, const char* format, ...) {
    // A longer message is cut to 511 characters, as vsnprintf keeps the last byte for the
    // terminator.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    logMessage(LogLevel::Debug, LogCategory::Audio, "ALSA %s:%d (%s): %s", file, line, function, text);
}

using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaHandler = int (*)(AlsaHandler);

} // namespace

void routeAlsaMessagesToLog() {
    // The library SDL opens for its ALSA driver; kept loaded, as the handler stays set.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NODELETE);
    if (alsa == nullptr) {
        return;
    }
    if (auto setHandler = reinterpret_cast<SetAlsaHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        setHandler(alsaMessage);
    }
    dlclose(alsa);
}

} // namespace engine

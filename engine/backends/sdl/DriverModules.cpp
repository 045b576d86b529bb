#include "engine/backends/sdl/DriverModules.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace engine {

namespace {

int collectLibrary(dl_phdr_info* info, std::size_t, void* found) {
    // The first entry is the program itself, which has no name.
    if (info->dlpi_name && info->dlpi_name[0] != '\0') {
        static_cast<std::vector<std::string>*>(found)->push_back(info->dlpi_name);
    }
    return 0;
}

} // namespace

void keepGraphicsDriverLoaded() {
    // Every library loaded by now, not only the driver's: the driver pulls in others (LLVM,
    // DRM, compression) whose thread-local blocks LeakSanitizer would read after they are gone.
    std::vector<std::string> libraries;
    dl_iterate_phdr(collectLibrary, &libraries);
    for (const auto& library : libraries) {
        // Loaded already: this only marks it never to be unloaded; the handle is meant to leak.
        dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

} // namespace engine

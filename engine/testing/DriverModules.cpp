#include "engine/testing/DriverModules.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace engine::testing {

namespace {

// The driver libraries of scripts/lsan-suppressions.txt, by a part of their file name.
bool isDriverLibrary(const std::string& path) {
    for (const char* part : {"libEGL_mesa", "_dri.so", "libgallium", "libglapi", "libLLVM"}) {
        if (path.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

int collectDriverLibrary(dl_phdr_info* info, std::size_t, void* found) {
    if (info->dlpi_name && isDriverLibrary(info->dlpi_name)) {
        static_cast<std::vector<std::string>*>(found)->push_back(info->dlpi_name);
    }
    return 0;
}

} // namespace

void keepGraphicsDriverLoaded() {
    std::vector<std::string> libraries;
    dl_iterate_phdr(collectDriverLibrary, &libraries);
    for (const auto& library : libraries) {
        // Loaded already: this only marks it never to be unloaded; the handle is meant to leak.
        dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

} // namespace engine::testing

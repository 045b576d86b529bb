// The services file: any bytes as the user's services.conf give values or "".
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/ServiceSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("XDG_CONFIG_HOME", (fuzz::scratchFolder() / "config").c_str(), 1);
    // These names are taken out of the process environment before the first input runs, so
    // whatever the calling shell had set under them does not reach a run.
    for (const char* name : {ServiceSettings::kTwitterConsumerKey, ServiceSettings::kTwitterConsumerSecret,
                             ServiceSettings::kAdTestDevices, "TUVIK_API_LEVEL"}) {
        ::unsetenv(name);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeFile(ServiceSettings::configurationFile(), fuzz::asText(data, size));
    for (const char* name : {ServiceSettings::kTwitterConsumerKey, ServiceSettings::kTwitterConsumerSecret,
                             ServiceSettings::kAdTestDevices, "TUVIK_API_LEVEL", "", "="}) {
        const std::string value = ServiceSettings::get(name);
        // An empty value passes, since find gives npos for it; a newline anywhere in the value,
        // even as its last character, stops the run.
        if (value.find('\n') != std::string::npos) {
            __builtin_trap(); // a value is one line
        }
    }
    return 0;
}

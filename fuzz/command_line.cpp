// The desktop program's command line: any arguments give options or an error text.
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "host/desktop/CommandLine.h"

// Arguments are separated by NUL bytes, as the kernel hands them over.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments; // what follows the program's name
    std::string_view rest = fuzz::asText(data, size);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        arguments.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    desktop::ParseResult result = desktop::parseCommandLine(arguments);
    const desktop::Options& options = result.options;
    if (result.error.empty() && (options.windowWidth < 64 || options.windowHeight < 64 ||
                                 static_cast<long long>(options.windowWidth) * options.windowHeight > 7680LL * 4320)) {
        __builtin_trap(); // an accepted window is one the game can open
    }
    (void)desktop::usageText("tuvik-bubble");
    return 0;
}

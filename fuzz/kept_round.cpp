// A kept round from the data folder: whatever the file holds, reading it stays defined, and a
// round it accepts is written back as text that reads as the same round.
#include <cstdlib>
#include <optional>
#include <string>

#include "KeptRound.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    std::optional<KeptRound> round = KeptRound::fromText(fuzz::asText(data, size), why);
    if (!round) {
        return 0;
    }
    std::optional<KeptRound> again = KeptRound::fromText(round->toText(), why);
    if (!again || !(*again == *round)) {
        std::abort();
    }
    return 0;
}

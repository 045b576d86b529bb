// The settings database file: whatever bytes lie in the data folder as the store, opening it
// and reading every setting the game reads gives texts (or a fresh store), never a fault.
#include "MyUtils/Settings.h"
#include "engine/app/UserDefault.h"
#include "fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    fuzz::startHeadlessDirector();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path folder = fuzz::scratchFolder() / "data";
    std::error_code ignored;
    fs::remove_all(folder, ignored); // the store may have moved a broken file aside
    fuzz::writeFile(folder / "UserDefault.sqlite", fuzz::asText(data, size));
    for (const char* key : {"ElixierNumber", "ElixierNumberUsed", "ElixierTotalSeconds", "RubineNumber", "FreeTime",
                            "FreeTotalSeconds", "BestSocre", "MusicOn", "EffectOn", "AgreePolicy", "NoADByStore"}) {
        (void)Settings::getString(key);
        (void)Settings::getInteger(key);
    }
    engine::UserDefault::destroyInstance();
    return 0;
}

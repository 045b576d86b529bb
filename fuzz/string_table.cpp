// String tables: any bytes as the current language's table give texts or empty texts, with
// their line breaks and placeholders replaced as the screens do.
#include "MyUtils/Common.h"
#include "MyUtils/LocalizedStrings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    fuzz::startHeadlessDirector();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // No host answers the language question, so the English table is read.
    fuzz::writeFile(fuzz::scratchFolder() / "resources" / "myStrings" / "MyStrings_en.plist", fuzz::asText(data, size));
    for (const char* key : {"Pause", "TwitterShareGameOverString", "BestScore", "NewHighScoreString", "Free",
                            "AndroidPolicyString", "credits_dev", "Price_50", "", "\\n"}) {
        std::string text = LocalizedStrings::getStringByKey(key);
        text = Common::replacePlaceholderString(text, "<points>", "1234567");
        text = Common::replacePlaceholderString(text, "<link>", "https://tuvikbubble.example/play");
        LocalizedStrings::replaceAll(text, "\n", "\\n");
    }
    fuzz::forgetCachedResources();
    return 0;
}

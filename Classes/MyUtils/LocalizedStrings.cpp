/*
 * Looks up display texts: the current language picks a plist, the key picks an entry in it, and
 * escaped line breaks in the found text become real ones before it is returned.
 */
#include "MyUtils/LocalizedStrings.h"

#include <map>

#include "engine/app/FileUtils.h"
#include "platform/Helper.h"

std::string LocalizedStrings::tableFileForLanguage(const std::string& code) {
    static const std::map<std::string, std::string> ownTables = {
        {"DE", "de"}, {"FR", "fr"}, {"IT", "it"}, {"PL", "pl"}, {"SP", "sp"}, {"TR", "tr"},
    };
    auto own = ownTables.find(code);
    // "SP" gives "myStrings/MyStrings_sp.plist"; "EN", or a lower-case "de", matches no entry and
    // gives the "en" table.
    return "myStrings/MyStrings_" + (own != ownTables.end() ? own->second : std::string("en")) + ".plist";
}

std::string LocalizedStrings::getStringByKey(const char* key) {
    const std::string file = tableFileForLanguage(Helper::getCurLanguageString());
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->isAbsent(file)) {
        return ""; // a missing table reads as empty texts, quietly; a broken one is reported
    }
    engine::ValueMap table = files->getValueMapFromFile(file);
    auto entry = table.find(key);
    if (entry == table.end()) {
        return "";
    }
    std::string text = entry->second.asString();
    replaceAll(text, "\\n", "\n");
    return text;
}

void LocalizedStrings::replaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) {
        return; // would be found everywhere, for ever
    }
    // The search resumes behind the inserted text, so a `to` that contains `from` cannot loop:
    // replacing "a" by "aa" at 0 continues at 2.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

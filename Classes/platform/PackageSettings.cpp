/*
 * Asks FileUtils for the whole settings map on each call and picks one value from it. An empty
 * value is logged and answered just like a missing key.
 */
#include "platform/PackageSettings.h"

#include "engine/app/FileUtils.h"
#include "engine/base/Log.h"

namespace {
constexpr const char* kSettingsFile = "config/settings.plist";
}

std::string PackageSettings::get(const char* key) {
    engine::ValueMap settings = engine::FileUtils::getInstance()->getValueMapFromFile(kSettingsFile);
    auto found = settings.find(key);
    if (found == settings.end() || found->second.asString().empty()) {
        engine::log("error : no %s in %s", key, kSettingsFile);
        return "";
    }
    return found->second.asString();
}

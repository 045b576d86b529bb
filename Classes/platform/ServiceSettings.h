#pragma once

#include <string>

/// Values the game hands to outside services that must not live in the program (the sharing
/// service's consumer key and secret, the advertisement test devices). Each is read when
/// asked for: from the environment variable of its name, else from the line "NAME=value" of
/// the user's file `$XDG_CONFIG_HOME/tuvik-bubble/services.conf` (default `~/.config/...`);
/// "" when neither has it. Values are never logged.
class ServiceSettings {
public:
    static constexpr const char* kTwitterConsumerKey = "TUVIK_TWITTER_CONSUMER_KEY";
    static constexpr const char* kTwitterConsumerSecret = "TUVIK_TWITTER_CONSUMER_SECRET";
    static constexpr const char* kAdTestDevices = "TUVIK_AD_TEST_DEVICES";

    static std::string get(const std::string& name);
    /// The file the values are read from when the environment lacks them.
    static std::string configurationFile();
};

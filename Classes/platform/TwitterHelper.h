#pragma once

#include <string>

/// Sharing through the host, with one elixier as a reward per local calendar day. Main
/// thread only.
class TwitterHelper {
public:
    /// The web address shares point to.
    static std::string getShareLink();

    static void shared(const char* text, const char* picturePath, const char* link);
    /// Hands the share picture to the host to keep in the user's pictures.
    static void saveImageToSDCard(const char* path);
    /// False when today's reward was already given.
    static bool isEnableGetElixierBySharedTwitter();
    /// A share was handed over: one elixier, once a day, announced with "EventSharedTwitter".
    static void sharedSuccess();
};

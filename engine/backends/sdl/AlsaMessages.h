#pragma once

namespace engine {

/// ALSA's library prints its own lines to stderr when there is no sound card (nine of them as
/// SDL looks for a device). From now on they reach the log as debug records instead; the
/// audio backend says in one line of its own that the game stays silent. Nothing happens
/// where ALSA's library is not there.
void routeAlsaMessagesToLog();

} // namespace engine

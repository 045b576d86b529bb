#pragma once

/// Keys the Android host reports itself (back, menu, the remote's direction pad, enter, media
/// play), turned into the platform's key codes. Main thread only.
class HostKeys {
public:
    /// Dispatches at once the release of the mapped key; codes without a mapping are ignored.
    static void nativeKeyUp(int androidKeyCode);
};

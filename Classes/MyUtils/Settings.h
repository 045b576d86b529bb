#pragma once

#include <functional>
#include <string>

/// The game's settings in the shared store, read and written through UserEncrytionUtil with
/// the empty cipher key, as every call site of the game does. Writes are flushed at once and
/// say whether they were kept; each that was not is also told to the observer the screens
/// register, so that storage never calls up into them. Main thread only.
class Settings {
public:
    static std::string getString(const char* key);
    /// False when the value could not be kept; the store then reads as before.
    static bool setString(const char* key, const std::string& value);
    /// 0 when absent or not a number.
    static int getInteger(const char* key);
    /// The stored integer kept to [low, high], for values whose range the game relies on.
    static int getInteger(const char* key, int low, int high);
    static bool setInteger(const char* key, int value);
    /// Raises a stored count by one; a count at the largest int stays there.
    static void incrementInteger(const char* key);

    using WriteFailureObserver = void (*)();
    /// Called after every write that was not kept; nullptr for none.
    static void setWriteFailureObserver(WriteFailureObserver observer) { _writeFailureObserver = observer; }

    /// Runs `writes` as one change kept whole: what it writes is committed in one durable
    /// transaction when it gives true, and nothing of it is kept when it gives false or a
    /// write fails. A call inside another joins the outer change. True when the change was
    /// kept; a change that could not be kept is reported like a failed write.
    static bool keepWhole(const std::function<bool()>& writes);

    /// True when the saved settings were damaged and this run began without them.
    static bool startedAfresh();

private:
    static bool kept(bool stored);

    static WriteFailureObserver _writeFailureObserver;
    static int _wholeDepth;
};

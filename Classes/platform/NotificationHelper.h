#pragma once

/// Reminders for players who stay away, scheduled through the host after 1, 3, 7 and 14
/// days. None on TV devices. Main thread only.
class NotificationHelper {
public:
    /// The game goes to the background or quits: schedules the reminders.
    static void notification();
    /// The game is back: cancels them.
    static void cancelNotification();

private:
    static void setMessagesAndTimes(const char* const (&messageKeys)[4]);
};

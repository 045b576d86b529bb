#pragma once

#include "engine/app/Application.h"

/// The application delegate: sets up the view and the design resolution for the device's
/// orientation, the frame rate, and runs the logo scene. Going to the background it stops the
/// frames and schedules the reminders; coming back it restarts them, lets the wallet credit
/// what fell due and may put a house ad over the screen. While it lives, a write the store
/// did not keep shows the save-failure notice. It keeps no state of its own.
class AppDelegate : public engine::Application {
public:
    AppDelegate();
    ~AppDelegate() override;
    void initGLContextAttrs() override;
    /// Starts decoding the pictures the launch shows first.
    void applicationWillLaunch() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    /// Puts a house ad over the game screen or the main menu; other screens get none.
    static void showOurFullADOverScreen();
    /// A round on screen is kept as it stands, in case the game is not woken again.
    static void keepRoundOnScreen();
};

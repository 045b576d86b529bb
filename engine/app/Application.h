#pragma once

namespace engine {

/// The game's application delegate. A host (the desktop program, the Android entry, the
/// test harness) creates one and drives it through launch(), frame(), enterBackground()
/// and enterForeground(). Main thread only.
class Application {
public:
    Application();
    virtual ~Application();
    /// The delegate alive now, or null.
    static Application* getInstance();

    /// Sets the rendering context attributes before the view exists.
    virtual void initGLContextAttrs() {}
    /// Called by a host before it makes the view, once files and settings can be read: work
    /// the launch will want that can start early, such as decoding the first pictures in the
    /// background while the window opens.
    virtual void applicationWillLaunch() {}
    /// Builds the first scene; false stops the host.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    /// Host entry points. launch() first runs the tasks hosts queued for the main thread;
    /// music and effects hold while the application is in the background.
    bool launch();
    void frame(float dt);
    void enterBackground();
    void enterForeground();
    /// The system runs short of memory: textures nothing uses go (they load again when asked for).
    void receiveMemoryWarning();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
};

} // namespace engine

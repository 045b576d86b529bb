#pragma once

#include <chrono>
#include <memory>

#include "engine/app/WindowBackdrop.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scheduler;
class TextureCache;

/// Runs the frames: the running scene, the notification node above every scene, and the
/// services every node uses. One frame (`mainLoop(dt)`): a pending scene replacement → tasks
/// from other threads → the notification node's update(dt) → actions → per-frame updates by
/// priority → timers → draw → autorelease pool drain. Main thread only.
class Director {
public:
    /// The current run's director (see EngineContext).
    static Director* getInstance();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }
    /// Pictures by the path they were asked for, resolved through FileUtils; background loads
    /// arrive on the main thread at the start of a frame.
    TextureCache* getTextureCache() const { return _textureCache.get(); }

    /// The view (retained); its design resolution decides the sizes below.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view.get(); }
    /// The renderer frames are drawn with; not owned. Null draws nothing.
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* getRenderer() const { return _renderer; }

    /// The design size after the fit policy, in points.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    /// What fills the margins of a window whose shape the view does not support (see
    /// WindowBackdrop); the scene itself is cut at the visible rectangle there.
    WindowBackdrop& getWindowBackdrop() { return _backdrop; }

    /// Shows `scene` from the start of the next frame.
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the start of the next frame, at once, without transition.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene.get(); }
    /// The scene a replaceScene() of this frame put next; null when none waits.
    Scene* getNextScene() const { return _nextScene.get(); }

    /// A node above every scene whose update(dt) runs every frame while the director is not
    /// paused; it enters when set and is never drawn under a scene's transform.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return _notificationNode.get(); }

    /// Seconds between frames the backend aims for.
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    /// Frames run again; the first frame after this has dt 0.
    void startAnimation();
    /// Frames stop: mainLoop only runs the tasks queued from other threads until startAnimation.
    void stopAnimation() { _animating = false; }
    bool isAnimating() const { return _animating; }
    /// Freezes the notification node, actions and schedules; the scene is still drawn.
    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }
    void setDisplayStats(bool display) { _displayStats = display; }
    bool isDisplayStats() const { return _displayStats; }

    /// Ends the game at the next frame: scenes exit and the backend's loop stops.
    void end() { _endRequested = true; }
    bool hasEnded() const { return _ended; }

    /// Runs one frame that lasted `dt` seconds.
    void mainLoop(float dt);
    /// How many frames of `dt` seconds from now, at most `most`, would change nothing that is
    /// drawn: no scene waits, no task from another thread, no picture waits for upload, no
    /// action or per-frame update runs, no timer falls due and the notification node's update
    /// stays quiet. 0 when the next frame has work. A frame loop may sleep through them and
    /// pass them with passIdleFrame().
    int idleFramesAhead(float dt, int most) const;
    /// One of the frames idleFramesAhead() counted, without drawing: the notification node
    /// and the timers count down by `dt`, as in a frame that drew.
    void passIdleFrame(float dt);
    unsigned getTotalFrames() const { return _totalFrames; }
    float getDeltaTime() const { return _deltaTime; }

    /// Time a frame spends after its drawing handing the renderer pictures that arrived for
    /// screens still to come (at least one picture a frame while any wait).
    static constexpr std::chrono::milliseconds kUploadAheadBudget{3};

private:
    Director();
    /// One frame, drawn or not.
    void runFrame(float dt, bool draw);
    void swapToNextScene();
    void drawScene();
    void drawNodes();
    /// Draws the backdrop in the margins and the nodes inside the visible rectangle.
    void drawWithMargins();
    void purge();

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    std::unique_ptr<TextureCache> _textureCache;
    RefPtr<GLView> _view;
    Renderer* _renderer = nullptr;
    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;
    RefPtr<Node> _notificationNode;
    WindowBackdrop _backdrop;

    double _animationInterval = 1.0 / 60;
    bool _animating = true;
    bool _nextDeltaTimeZero = true;
    bool _paused = false;
    bool _displayStats = false;
    bool _endRequested = false;
    bool _ended = false;
    unsigned _totalFrames = 0;
    float _deltaTime = 0;
};

} // namespace engine

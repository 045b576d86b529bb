#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/app/ViewInput.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"

namespace engine {

/// How the design area is fitted to the screen.
enum class ResolutionPolicy {
    /// The design width fills the screen width; the visible height follows the aspect ratio.
    FIXED_WIDTH,
    /// The design area covers the screen keeping its aspect ratio; the overflow is cut off.
    NO_BORDER,
};

/// Bits of the rendering context, requested before the view exists. The SDL window takes the
/// colour bits; depth and stencil the GL renderer keeps in buffers of its own where drawing
/// needs them, so that a software rasteriser has no depth or stencil tiles to keep.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

/// The screen the game draws on: its size in pixels, the design resolution fitted to it,
/// and the door through which a backend hands in touches (in pixels, y down). Backends
/// subclass it for a window or an offscreen surface. Main thread only.
class GLView : public Ref {
public:
    using Factory = std::function<GLView*(const std::string& name)>;

    /// A view from the installed backend factory; without one, a plain view of 1080 × 1920.
    static GLView* create(const std::string& name);
    static GLView* createWithFrameSize(const std::string& name, const Size& framePixels);
    /// The backend's way to make its views; returns the previous factory.
    static Factory setFactory(Factory factory);
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return _name; }
    virtual void setFrameSize(const Size& framePixels);
    const Size& getFrameSize() const { return _frameSize; }

    /// The frame shapes (width / height) the layout is made for. The fit policy applies inside
    /// the largest centred part of the frame whose shape lies between `narrowest` and
    /// `widest` (the content); the rest of the frame is margin. Unbounded until set.
    void setSupportedAspectRatios(float narrowest, float widest);
    /// Set once: a game lays out once, so a later frame size keeps the content's shape the
    /// design resolution was fitted to and only scales it (margins take up the difference).
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The design size after the policy: fixed width stretches the height to the screen.
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    /// The part of the design area that is on screen, in points.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const { return {getVisibleOrigin(), getVisibleSize()}; }
    /// Pixels per design point, horizontally and vertically.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    /// Where the design area lies on the screen, in pixels from the bottom left.
    Rect getViewportRect() const { return _viewport; }
    /// The part of the frame the design is fitted into, in pixels from the bottom left.
    Rect getContentRect() const { return _content; }
    /// True when the frame's shape is outside the supported ones, so margins surround the content.
    bool hasMargins() const;
    /// The whole frame in design points: the visible rectangle and the margins around it.
    Rect getFrameRectInPoints() const;
    /// A screen point (pixels, y down) in design points (y up).
    Vec2 convertToDesign(const Vec2& screenPixels) const;

    void handleTouchBegin(int id, float x, float y);
    void handleTouchMove(int id, float x, float y);
    void handleTouchEnd(int id, float x, float y);
    void handleTouchCancel(int id, float x, float y);
    /// A key to the event dispatcher.
    void handleKey(KeyCode key, bool pressed);
    /// The window was minimised or restored: the application leaves or returns.
    void handleBackground();
    void handleForeground();
    /// Hands in `input` through the door of its kind, as the backend would have.
    void deliver(const ViewInput& input);
    /// Hears every input handed in through the doors above, before the game does (a session
    /// recording); an empty function stops listening.
    void setInputObserver(std::function<void(const ViewInput&)> observer) { _inputObserver = std::move(observer); }

    /// Backends: show the drawn frame, read input. A plain view does nothing.
    virtual void swapBuffers() {}
    virtual void pollEvents() {}
    virtual bool windowShouldClose() const { return false; }

protected:
    GLView(std::string name, const Size& framePixels) : _name(std::move(name)), _frameSize(framePixels) {}
    void updateDesignResolution();
    void updateContentRect();

private:
    enum class Phase { BEGAN, MOVED, ENDED, CANCELLED };
    void handleTouch(Phase phase, int id, float x, float y);
    void observe(const ViewInput& input) const;

    std::string _name;
    Size _frameSize;
    Size _requestedDesignSize;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::FIXED_WIDTH;
    float _narrowestAspect = 0;
    float _widestAspect = 0;  // 0: no bound
    float _contentAspect = 0; // fixed with the design resolution; 0: follows the range
    Rect _content;
    float _scaleX = 1;
    float _scaleY = 1;
    Rect _viewport;
    std::map<int, RefPtr<Touch>> _touches;
    std::function<void(const ViewInput&)> _inputObserver;
};

} // namespace engine

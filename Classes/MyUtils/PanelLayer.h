#pragma once

#include "MyUtils/FireTVControllerDelegate.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"

namespace engine {
class Menu;
}
class FireTVController;

/// The layer of a pop-up panel: a listener at a fixed priority that claims and swallows every
/// touch while the panel is on screen, so nothing beneath hears it, and on TV devices the
/// panel's menu on the hand cursor and the panel as the input hub's newest delegate, also
/// only while it is on screen. Main thread only.
class PanelLayer : public engine::Layer, public FireTVControllerDelegate {
public:
    ~PanelLayer() override;
    void onEnter() override;
    void onExit() override;

protected:
    PanelLayer();
    /// Claims every touch at `priority`; the caller may hang more handlers on the listener.
    engine::EventListenerTouchOneByOne* swallowTouches(int priority);
    /// With a hub (`controller` may be null): `menu`'s items go on its cursor.
    void attachController(FireTVController* controller, engine::Menu* menu);
    FireTVController* getController() const { return _controller.get(); }

private:
    engine::RefPtr<engine::EventListenerTouchOneByOne> _listener;
    int _touchPriority = 0;
    engine::RefPtr<FireTVController> _controller;
    engine::Menu* _cursorMenu = nullptr;
};

#include "MyUtils/SlideInOutManager.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"

namespace {
// Marks the manager's own moves, so that a new slide replaces the one under way.
constexpr int kSlideActionTag = 0x51DE;
} // namespace

SlideInOutManager* SlideInOutManager::create() {
    return engine::createAutoreleased(new SlideInOutManager, [](SlideInOutManager* m) { return m->init(); });
}

SlideInOutManager::~SlideInOutManager() {
    // A listed panel may outlive its screen's manager; its pending arrival must not call back.
    for (engine::Node* panel : _panelStack) {
        panel->stopActionByTag(kSlideActionTag);
    }
    for (auto& [panel, menus] : _heldMenus) {
        releaseMenus(menus);
    }
}

void SlideInOutManager::holdMenus(engine::Node* node, engine::Vector<engine::Menu*>& held) {
    if (node == nullptr) {
        return; // a panel that failed to build
    }
    if (auto* menu = dynamic_cast<engine::Menu*>(node); menu != nullptr && menu->isEnabled()) {
        menu->setEnabled(false);
        held.pushBack(menu);
    }
    for (engine::Node* child : node->getChildren()) {
        holdMenus(child, held);
    }
}

void SlideInOutManager::releaseMenus(engine::Vector<engine::Menu*>& held) {
    for (engine::Menu* menu : held) {
        menu->setEnabled(true);
    }
    held.clear();
}

void SlideInOutManager::releaseMenusOf(engine::Node* panel) {
    if (auto found = _heldMenus.find(panel); found != _heldMenus.end()) {
        releaseMenus(found->second);
        _heldMenus.erase(found);
    }
}

void SlideInOutManager::slideIn(engine::Node* panel, engine::Vec2 inPosition) {
    if (panel == nullptr) {
        return;
    }
    _inPositions.try_emplace(panel, inPosition);
    _outPositions.try_emplace(panel, panel->getPosition());
    if (panel == _currentPanel) {
        slideInNoSave(panel, _inPositions[panel]);
        return;
    }
    // Listing a panel twice would forget its positions while one entry still stands, so a
    // covered panel that is opened again moves to the top instead.
    engine::RefPtr<engine::Node> keep(panel);
    _panelStack.eraseObject(panel);
    _panelStack.pushBack(panel);
    if (_currentPanel != nullptr) {
        _currentPanel->stopAllActions();
        slideOut(_currentPanel, nullptr);
    } else {
        slideInNoSave(panel, _inPositions[panel]);
    }
}

bool SlideInOutManager::slideOut(engine::Node* panel, engine::CallFunc* done) {
    if (panel == nullptr || panel != _currentPanel) {
        engine::logMessage(engine::LogLevel::Error, engine::LogCategory::Game, "error : slide out not not in screen !");
        return false;
    }
    if (done != nullptr) {
        _completionActions[panel] = done;
    }
    moveTo(panel, _outPositions[panel], true);
    return true;
}

void SlideInOutManager::slideInNoSave(engine::Node* panel, engine::Vec2 inPosition) {
    if (panel == nullptr || !_panelStack.contains(panel)) {
        ENGINE_ASSERT(false, "slide in of a panel that is not listed");
        return;
    }
    moveTo(panel, inPosition, false);
    _currentPanel = panel;
}

void SlideInOutManager::moveTo(engine::Node* panel, engine::Vec2 position, bool thenArrive) {
    panel->stopActionByTag(kSlideActionTag);
    // A moving panel's buttons take no press: a tap meant for what was there before (a shot
    // as the round ends) must not land on a button sliding under it.
    holdMenus(panel, _heldMenus[panel]);
    engine::Action* move = nullptr;
    if (thenArrive) {
        move = engine::Sequence::create({engine::MoveTo::create(kSlideSeconds, position),
                                         engine::CallFunc::create([this, panel] { onArrivedOutside(panel); })});
    } else {
        move = engine::Sequence::create({engine::MoveTo::create(kSlideSeconds, position),
                                         engine::CallFunc::create([this, panel] { releaseMenusOf(panel); })});
    }
    move->setTag(kSlideActionTag);
    panel->runAction(move);
}

void SlideInOutManager::onArrivedOutside(engine::Node* panel) {
    // The completion action may tear down the screen, and this manager with it.
    engine::RefPtr<SlideInOutManager> keep(this);
    if (!_panelStack.contains(panel)) {
        return;
    }
    if (panel != _panelStack.back()) {
        // It made way for the panel pushed above it.
        engine::Node* top = _panelStack.back();
        slideInNoSave(top, _inPositions[top]);
        return;
    }
    popTop();
    if (_currentPanel == nullptr && !_panelStack.empty()) {
        engine::Node* top = _panelStack.back();
        slideInNoSave(top, _inPositions[top]);
    }
}

void SlideInOutManager::popTop() {
    engine::RefPtr<engine::Node> panel = _panelStack.back();
    engine::RefPtr<engine::CallFunc> done;
    if (auto found = _completionActions.find(panel.get()); found != _completionActions.end()) {
        done = std::move(found->second);
        _completionActions.erase(found);
    }
    _inPositions.erase(panel.get());
    _outPositions.erase(panel.get());
    releaseMenusOf(panel.get());
    _panelStack.popBack();
    _currentPanel = nullptr;
    if (done) {
        done->update(1);
    }
}

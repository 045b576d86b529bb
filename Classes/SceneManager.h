#pragma once

#include <vector>

#include "engine/app/EngineContext.h"
#include "screens/GameCommonLayer.h"

class b2World;
class Box2dBodyData;
class BubbleManager;

/// The physics layer: owns the Box2D world, the field controller and every fixture's
/// user-data record. Pausing it freezes the whole field.
class SceneManager : public GameCommonLayer {
public:
    static SceneManager* create();
    /// The physics layer initialised last.
    static SceneManager* sharedSceneManager();
    ~SceneManager() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;

    virtual b2World* getb2World() const { return _world; }
    virtual void setb2World(b2World* world) { _world = world; }
    virtual BubbleManager* getBubbleManager() const { return _bubbleManager; }
    virtual void setBubbleManager(BubbleManager* manager) { _bubbleManager = manager; }

    void initBox2dWorld();
    /// Steps the world and moves every splash sprite to its body.
    void b2step(float dt);
    /// Takes ownership of a fixture's record.
    void addB2Userdata(Box2dBodyData* record);
    /// Deletes the records whose bodies are gone.
    void checkClearWaste(float dt);
    std::size_t getUserDataCount() const { return _userDataList.size(); }

protected:
    SceneManager() = default;

private:
    void releaseRemainingBodies();

    // What one run keeps; it goes with the run's engine context.
    struct RunState : engine::ContextState {
        SceneManager* _sceneManager = nullptr;
    };
    static RunState& run();
    b2World* _world = nullptr;
    BubbleManager* _bubbleManager = nullptr;
    std::vector<Box2dBodyData*> _userDataList;
};

#include "host/desktop/DemoApplication.h"

#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/scene/Layer.h"

namespace desktop {

using namespace engine;

bool DemoApplication::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    if (director->getOpenGLView() == nullptr) {
        director->setOpenGLView(GLView::create("My Game"));
    }
    director->getOpenGLView()->setDesignResolutionSize(1080, 1920, ResolutionPolicy::FIXED_WIDTH);
    director->setAnimationInterval(1.0 / 60);

    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer, 0, 0);
    Node* spinner = Node::create();
    spinner->setPosition(director->getVisibleSize().width / 2, director->getVisibleSize().height / 2);
    spinner->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
    layer->addChild(spinner);
    director->runWithScene(scene);
    return true;
}

} // namespace desktop

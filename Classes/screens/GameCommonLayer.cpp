/*
 * Hands a pause or resume on from the layer to its direct children, looping over a copy of the
 * child list so that changes meanwhile cannot upset it.
 */
#include "screens/GameCommonLayer.h"

using namespace engine;

GameCommonLayer* GameCommonLayer::create() {
    return createAutoreleased(new GameCommonLayer, [](GameCommonLayer* layer) { return layer->init(); });
}

void GameCommonLayer::pause() {
    Layer::pause();
    Vector<Node*> children = getChildren();
    for (Node* child : children) {
        child->pause();
    }
}

void GameCommonLayer::resume() {
    Layer::resume();
    Vector<Node*> children = getChildren();
    for (Node* child : children) {
        child->resume();
    }
}

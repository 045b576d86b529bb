/*
 * Builds a screen-sized container; becomeScreenContainer does the setup, and init always reports
 * success.
 */
#include "engine/scene/Layer.h"

namespace engine {

Layer* Layer::create() {
    return createAutoreleased(new Layer, [](Layer* layer) { return layer->init(); });
}

bool Layer::init() {
    becomeScreenContainer();
    return true;
}

} // namespace engine

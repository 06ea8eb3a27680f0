/*
 * Stores a sorting layer name after a check labelled with the object's path, or "?" before
 * creation.
 */
#include "engine/render/WorldText.h"

#include "engine/GameObject.h"
#include "engine/render/SortingLayers.h"

namespace engine {

void WorldText::setSortingLayer(std::string name) {
    SortingLayers::check(name, "text \"" + (isCreated() ? gameObject().path() : std::string("?")) + "\"");
    layer_ = std::move(name);
}

}  // namespace engine

#pragma once

namespace engine {

class ComponentRegistry;

// Registers every canvas, widget and drawing component under its class name ("Canvas",
// "RectTransform", "Button", "Image", "Text", "SpriteRenderer", ...), each reading its
// JSON properties (see UiComponents.cpp for the names). Links to other objects are paths
// (see ObjectPath), resolved on first use.
void registerUiComponents(ComponentRegistry& registry);

}  // namespace engine

/*
 * Fills a component registry with factories keyed by type name, so that a scene or template file
 * can name a component and have it built on a game object. A factory here adds its component to
 * the object, sets it up from the file's JSON or from captured play wiring where it needs either,
 * and returns it by reference. RegisterAll puts the engine's types in first and the game's after
 * them, because RegisterGame skips some names that are already taken. The board and the play
 * screens have separate calls, since their factories need services and ports that RegisterAll is
 * not given.
 */
#include "app/boot/GameComponents.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "app/boot/GamePlayServices.h"
#include "app/boot/PlayWiring.h"
#include "app/flow/SceneInstanceManager.h"
#include "app/flow/TitleSceneEntry.h"
#include "engine/anim/AnimComponents.h"
#include "engine/pool/PoolComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiComponents.h"
#include "framework/halcyx/PopupBackdrop.h"
#include "framework/halcyx/UIPanel.h"
#include "framework/halcyx/UIPopupPanel.h"
#include "framework/localization/LocalizeTMText.h"
#include "framework/localization/LocalizeTMTextMesh.h"
#include "screens/play/board/PlayBoard.h"
#include "screens/play/help/UIGameIntroHelpPanel.h"
#include "screens/play/help/UIGameItemHelpPanel.h"
#include "screens/play/help/UIGameItemPurchasePanel.h"
#include "screens/play/hud/UIGameMainPanel.h"
#include "screens/play/offers/UIBallControllerPanel.h"
#include "screens/play/chance/UIGameLastChancePanel.h"
#include "screens/play/chance/UIWarningChancePopupPanel.h"
#include "screens/play/pause/UIGamePausePopupPanel.h"
#include "screens/play/pause/UIGameTemplatePopupPanel.h"
#include "screens/play/result/UIGameInfinityResultPanel.h"
#include "screens/play/result/UIGameResultFailurePanel.h"
#include "screens/play/result/UIGameResultSuccessPanel.h"

namespace Trelix6 {

namespace {

using Net::Orvane::Localization::LocalizeLabel;
using nlohmann::json;

// "key", "fontIndex", "forceLanguage" (a language value).
void ReadLabel(LocalizeLabel& label, const json& j) {
    // A property must match both a name and its JSON type, so "fontIndex": "2" ends in the throw
    // below just as a misspelt name does. Properties left out of the file keep the label's own
    // values.
    for (const auto& [name, value] : j.items()) {
        if (name == "key" && value.is_string()) {
            label.Key = value.get<std::string>();
        } else if (name == "fontIndex" && value.is_number_integer()) {
            label.TMFontIndex = value.get<int>();
        } else if (name == "forceLanguage" && value.is_number_integer()) {
            // Naming a language is what switches forcing on; a file without this property leaves
            // both fields alone.
            label.IsForceLanguage = true;
            label.ForceLanguage = static_cast<LocalizeLabel::SystemLanguage>(value.get<int>());
        } else if (name == "enabled" && value.is_boolean()) {
            label.setEnabled(value.get<bool>());
        } else if (name != "type" && !name.starts_with("_")) {
            // "type" and names with a leading underscore pass unread, so "_note" is accepted while
            // "note" throws.
            throw std::runtime_error("unknown or malformed label property \"" + name + "\"");
        }
    }
}

// One factory body serves every label type: T decides which component is added, and ReadLabel
// fills it as a LocalizeLabel.
template <class T>
void AddLabel(engine::ComponentRegistry& registry, const char* type) {
    registry.add(type, [](engine::GameObject& go, const json& j) -> engine::Component& {
        T& label = go.addComponent<T>();
        ReadLabel(label, j);
        return label;
    });
}

}  // namespace

// Registers types that need nothing beyond their JSON, so it can run before any services or ports
// exist. The first four names are added unconditionally; the last three give way to a factory
// already registered under the same name.
void GameComponents::RegisterGame(engine::ComponentRegistry& registry) {
    registry.add(TitleSceneEntry::kTypeName, [](engine::GameObject& go, const json& j) -> engine::Component& {
        auto& entry = go.addComponent<TitleSceneEntry>();
        TitleSceneEntry::FromJson(entry, j);
        return entry;
    });
    registry.add(SceneInstanceManager::kTypeName, [](engine::GameObject& go, const json& j) -> engine::Component& {
        auto& registryComponent = go.addComponent<SceneInstanceManager>();
        SceneInstanceManager::FromJson(registryComponent, j);
        return registryComponent;
    });
    AddLabel<Net::Orvane::Localization::LocalizeTMText>(registry, "LocalizeTMText");
    AddLabel<Net::Orvane::Localization::LocalizeTMTextMesh>(registry, "LocalizeTMTextMesh");
    if (!registry.has("UIPopupPanel"))
        registry.add("UIPopupPanel", [](engine::GameObject& go, const json&) -> engine::Component& {
            return go.addComponent<Net::Orvane::Halcyx::UIPopupPanel>();
        });
    if (!registry.has("PopupBackdrop"))
        registry.add("PopupBackdrop", [](engine::GameObject& go, const json& j) -> engine::Component& {
            auto& backdrop = go.addComponent<Net::Orvane::Halcyx::PopupBackdrop>();
            // A missing "opacity" gives 1.0, but a string there makes json::value throw instead of
            // falling back.
            backdrop.Opacity = j.value("opacity", 1.0f);
            return backdrop;
        });
    if (!registry.has("UIPanel"))
        registry.add("UIPanel", [](engine::GameObject& go, const json& j) -> engine::Component& {
            auto& panel = go.addComponent<Net::Orvane::Halcyx::UIPanel>();
            panel.IsAwakeOpen = j.value("isAwakeOpen", false);
            return panel;
        });
}

// The factory holds services by reference and ports by shared ownership, so a registered factory
// keeps the ports alive but not the services. The board's JSON is ignored: its setup comes wholly
// from what is captured.
void GameComponents::RegisterPlayBoard(engine::ComponentRegistry& registry, GamePlayServices& services,
                                       std::shared_ptr<const PlayScreenPorts> ports) {
    registry.add(PlayBoard::kTypeName, [&services, ports](engine::GameObject& go, const json&) -> engine::Component& {
        // Built anew on each call, so moving it into one board cannot leave it empty for the next.
        PlayBoard::Config config;
        config.Services = &services;
        config.PlayServices = &services;
        config.Ports = ports;
        config.IsGameState = &PlayWiring::IsGameState;
        return go.addComponent<PlayBoard>(std::move(config));
    });
}

// Panels that are given ports capture them by value, so each such factory holds its own shared
// reference and the caller may drop its copy. UIBallControllerPanel, UIGameIntroHelpPanel,
// UIGameItemHelpPanel and UIGameTemplatePopupPanel are built without them. The JSON is ignored
// throughout, so properties written on these panels are not read here.
void GameComponents::RegisterPlayScreens(engine::ComponentRegistry& registry,
                                         std::shared_ptr<const PlayScreenPorts> ports) {
    registry.add(UIGameMainPanel::kTypeName, [ports](engine::GameObject& go, const json&) -> engine::Component& {
        return go.addComponent<UIGameMainPanel>(ports);
    });
    registry.add(UIGameResultSuccessPanel::kTypeName, [ports](engine::GameObject& go, const json&) -> engine::Component& {
        return go.addComponent<UIGameResultSuccessPanel>(ports);
    });
    registry.add(UIGameResultFailurePanel::kTypeName, [ports](engine::GameObject& go, const json&) -> engine::Component& {
        return go.addComponent<UIGameResultFailurePanel>(ports);
    });
    registry.add(UIGameInfinityResultPanel::kTypeName, [ports](engine::GameObject& go, const json&) -> engine::Component& {
        return go.addComponent<UIGameInfinityResultPanel>(ports);
    });
    // The heads-up panel's slider catcher and the help and purchase pop-ups it holds.
    registry.add(UIBallControllerPanel::kTypeName, [](engine::GameObject& go, const json&) -> engine::Component& {
        return go.addComponent<UIBallControllerPanel>();
    });
    registry.add(UIGameIntroHelpPanel::kTypeName, [](engine::GameObject& go, const json&) -> engine::Component& {
        return go.addComponent<UIGameIntroHelpPanel>();
    });
    registry.add(UIGameItemHelpPanel::kTypeName, [](engine::GameObject& go, const json&) -> engine::Component& {
        return go.addComponent<UIGameItemHelpPanel>();
    });
    registry.add(UIGameItemPurchasePanel::kTypeName, [ports](engine::GameObject& go, const json&) -> engine::Component& {
        return go.addComponent<UIGameItemPurchasePanel>(ports);
    });
    registry.add(UIGameLastChancePanel::kTypeName, [ports](engine::GameObject& go, const json&) -> engine::Component& {
        return go.addComponent<UIGameLastChancePanel>(ports);
    });
    registry.add(UIWarningChancePopupPanel::kTypeName, [ports](engine::GameObject& go, const json&) -> engine::Component& {
        return go.addComponent<UIWarningChancePopupPanel>(ports);
    });
    registry.add(UIGamePausePopupPanel::kTypeName, [ports](engine::GameObject& go, const json&) -> engine::Component& {
        return go.addComponent<UIGamePausePopupPanel>(ports);
    });
    registry.add(UIGameTemplatePopupPanel::kTypeName, [](engine::GameObject& go, const json&) -> engine::Component& {
        return go.addComponent<UIGameTemplatePopupPanel>();
    });
}

// The animator and skeleton lookups keep a reference to the loader, so it must stay alive for as
// long as the registry may use them.
void GameComponents::RegisterAll(engine::ComponentRegistry& registry, engine::SceneLoader& loader) {
    // Named animator controllers ("Popup") and skeletons come from the assets' Animators and
    // Skeletons folders.
    const auto jsonAt = [&loader](const std::string& path) -> std::optional<json> {
        // The resolver is fetched at each lookup, not at registration, so a lookup uses whichever
        // one the loader has at that moment.
        const std::optional<std::string> text = loader.resolver()(path);
        if (!text) return std::nullopt;
        // The false turns off parse exceptions: broken text comes back as a discarded value and
        // becomes nullopt, the same answer as for text that is not found.
        json j = json::parse(*text, nullptr, false);
        if (j.is_discarded()) return std::nullopt;
        return j;
    };
    // jsonAt is copied into both lookups because the local is gone once this method returns. Only
    // the prefix differs: an animator "Popup" is sought at "Animators/Popup.json", a skeleton of
    // that name at "Skeletons/Popup.json".
    engine::registerAnimComponents(
        registry, [jsonAt](const std::string& name) { return jsonAt("Animators/" + name + ".json"); },
        [jsonAt](const std::string& name) { return jsonAt("Skeletons/" + name + ".json"); });
    engine::registerPoolComponents(registry, loader);
    engine::registerUiComponents(registry);
    // Runs last so that the has() checks in RegisterGame see the names the engine calls have
    // added.
    RegisterGame(registry);
}

}  // namespace Trelix6

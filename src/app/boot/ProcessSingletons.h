#pragma once

// Every process-wide instance and static state of the game, in one list. Each is held the
// one way (engine/ProcessSingleton.h) and has one reset, ResetForTests(); the engine's own
// clock keeps its engine name, and the editor's settings and the board's cell table their own. GameManager is a scene singleton that forgets itself when
// its object goes, so it needs no reset. Add a new one here, or a test will see the last
// test's instance.

#include "app/flow/ApplicationManager.h"
#include "app/flow/SceneDirectory.h"
#include "app/flow/SceneInstanceManager.h"
#include "app/flow/SceneStateManager.h"
#include "data/manager/DataManager.h"
#include "data/user/UserData.h"
#include "devtools/editor/EditorRequest.h"
#include "engine/base/WallClock.h"
#include "framework/halcyx/UIPopup.h"
#include "framework/loader/ResourceAsyncLoader.h"
#include "framework/localization/LocalizeLabel.h"
#include "framework/randomize/Selector.h"
#include "framework/sound/SoundManager.h"
#include "play/core/Constant.h"
#include "services/ads/ADManager.h"
#include "services/banner/GameMasterManager.h"
#include "services/cloud/GpgsManager.h"
#include "services/reminder/LocalPushManager.h"
#include "services/report/AccountManager.h"
#include "services/report/NetworkHelper.h"

namespace Trelix6::ProcessSingletons {

// Resets in this order: the flow first, the data it reads after, the engine's clock last.
inline constexpr void (*kResets[])() = {
    &ApplicationManager::ResetForTests,
    &SceneStateManager::ResetForTests,
    &SceneInstanceManager::ResetForTests,
    &SceneDirectory::ResetForTests,
    &UserData::ResetForTests,
    &DataManager::ResetForTests,
    &Net::Orvane::Halcyx::SoundManager::ResetForTests,
    &Net::Orvane::Halcyx::ResourceAsyncLoader::ResetForTests,
    &Net::Orvane::Halcyx::UIPopup::ResetForTests,
    &Net::Orvane::Localization::LocalizeLabel::ResetForTests,
    &Net::Orvane::Randomize::Selector::ResetForTests,
    &Constant::ResetGridAroundRelativeXY,
    &Net::Orvane::Service::ADManager::ResetForTests,
    &Net::Orvane::Service::LocalPushManager::ResetForTests,
    &Orvane::NetworkHelper::ResetForTests,
    &Orvane::AccountManager::ResetForTests,
    &GpgsManager::ResetForTests,
    &GameMasterManager::ResetForTests,
    &EditorRequest::ResetSettings,
    &engine::WallClock::reset,
};

// Tests and the end of a run: no instance of the last run survives.
inline void ResetAll() {
    for (auto reset : kResets) reset();
}

}  // namespace Trelix6::ProcessSingletons

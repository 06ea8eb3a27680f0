/*
 * Shows the rescue levels as a list in which only the current one can be started, or unlocked by
 * an ad first. ReadLadder joins the saved progress, the level table and the ad state into a
 * snapshot; layoutRows draws it once on Open, and etorCheckAD keeps the current row up to date
 * each frame. A press reads a fresh snapshot and either starts the game or shows an ad that leads
 * to unlockLevel. The gameStarted_ flag tells Close whether the panel was left for a game.
 */
#include "screens/menu/rescue/UIRescuePopupPanel.h"

#include <array>

#include "data/manager/DataManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Text.h"
#include "framework/localization/CompositeFormat.h"
#include "framework/localization/LocalizeTMText.h"
#include "framework/helpers/ScreenFields.h"

namespace Trelix6 {

namespace {

using engine::Log;

// Null while no user record is loaded. The record keeps ownership, so callers fetch the pointer
// when they need it instead of storing it.
PackedUserPersonalData* Personal() {
    if (!UserData::HasInstance()) return nullptr;
    const auto& record = UserData::Instance().ThePackedUserData();
    return record && record->ThePackedUserPersonalData ? record->ThePackedUserPersonalData.get() : nullptr;
}

// The levels of the rescue table's ladder.
std::int32_t LevelCount() {
    if (!DataManager::HasInstance()) return 0;
    const auto& table = DataManager::Instance().RawStageRescueDataCollection();
    return table && table->DataIndicesByLevelInt ? static_cast<std::int32_t>(table->DataIndicesByLevelInt->size()) : 0;
}

void Trigger(const engine::WeakRef<engine::Animator>& anim, const std::string& trigger) {
    if (engine::Animator* a = anim.get()) a->setTrigger(trigger);
}

void SetInteractable(const engine::WeakRef<engine::Button>& button, bool on) {
    if (engine::Button* b = button.get()) b->setInteractable(on);
}

}  // namespace

// Returns null and leaves the object as it is when it carries no such panel; otherwise it is made
// active before Open runs.
UIRescuePopupPanel* UIRescuePopupPanel::ShowOn(engine::GameObject* listObject) {
    UIRescuePopupPanel* list = listObject ? listObject->getComponent<UIRescuePopupPanel>() : nullptr;
    if (!list) return nullptr;
    listObject->setActive(true);
    list->Open();
    return list;
}

std::string UIRescuePopupPanel::TimeLeftText(std::int64_t nowTicks) {
    using engine::WallClock;
    const std::int64_t tomorrow = WallClock::midnightOf(nowTicks) + WallClock::kTicksPerDay;
    // Part seconds are dropped. Exactly at midnight the full day is left, so the text reads
    // 24:00:00 and not 00:00:00.
    const std::int64_t s = (tomorrow - nowTicks) / WallClock::kTicksPerSecond;
    using Net::Orvane::Localization::FormatArg;
    // For 3725 seconds the hours are 1, the minutes 62 - 60 = 2 and the seconds 5, giving
    // 01:02:05.
    const std::array<FormatArg, 3> args{FormatArg{s / 3600}, FormatArg{s / 60 - (s / 3600) * 60}, FormatArg{s % 60}};
    return Net::Orvane::Localization::CompositeFormat::Format("{0:D02}:{1:D02}:{2:D02}", args).value_or("");
}

void UIRescuePopupPanel::OnCreate() {
    const engine::GameObject& root = gameObject();
    CloseBtn = engine::WeakRef<engine::Button>(ScreenFields::Optional<engine::Button>(root, "CloseBtn"));
    TimeLeftText_ = engine::WeakRef<engine::Text>(ScreenFields::Optional<engine::Text>(root, "TimeLeftText"));
    engine::WeakRef<UIRescuePopupPanel> self(this);
    if (engine::Button* b = CloseBtn.get()) {
        b->onClick().removeAllListeners();
        b->onClick().addListener([self] {
            if (auto* p = self.get()) p->Close();
        });
    }
    items_.clear();
    // Rows are bound until an index is missing, so they must be numbered from 0 without gaps. The
    // index captured by each listener is the level it stands for.
    for (std::int32_t i = 0;; ++i) {
        engine::GameObject* row = ScreenFields::Find(root, ScreenFields::Indexed("TheItemAssets", i));
        if (!row) break;
        ItemAsset asset;
        asset.Root = engine::WeakRef<engine::GameObject>(row);
        asset.ListAnim = engine::WeakRef<engine::Animator>(row->getComponent<engine::Animator>());
        asset.GetBtn = engine::WeakRef<engine::Button>(ScreenFields::Optional<engine::Button>(*row, "GetBtn"));
        asset.GetBtnDecoAnim =
            engine::WeakRef<engine::Animator>(ScreenFields::Optional<engine::Animator>(*row, "GetBtnDecoAnim"));
        asset.StageText = engine::WeakRef<Net::Orvane::Localization::LocalizeTMText>(
            ScreenFields::Optional<Net::Orvane::Localization::LocalizeTMText>(*row, "StageText"));
        if (engine::Button* b = asset.GetBtn.get()) {
            b->onClick().removeAllListeners();
            b->onClick().addListener([self, i] {
                if (auto* p = self.get()) p->OnClickItemGetBtn(i);
            });
        }
        items_.push_back(asset);
    }
    UIPopupPanel::OnCreate();
}

bool UIRescuePopupPanel::IsShown() const {
    return gameObject().activeInHierarchy();
}

// Reads everything anew at each call, so a result is valid only for the moment. Without a user
// record it gives level 0 and no filters, which makes that level count as locked behind an ad.
RescueListRows::Ladder UIRescuePopupPanel::ReadLadder() const {
    RescueListRows::Ladder ladder;
    ladder.levelCount = LevelCount();
    ladder.adReady = services_.Menu.IsRewardedShowable && services_.Menu.IsRewardedShowable();
    if (PackedUserPersonalData* personal = Personal()) {
        ladder.current = personal->LastOpenRescueLevelIndex;
        if (personal->RescueLevelFilters) ladder.filters = *personal->RescueLevelFilters;
    }
    return ladder;
}

void UIRescuePopupPanel::Open() {
    UIPopupPanel::Open();
    // Cleared at each opening, or a game started from an earlier one would keep Close from
    // returning to the main menu.
    gameStarted_ = false;
    setGoldInput(false);
    // Both routines are stopped before they start again, so opening twice leaves one of each.
    crtCountdown_.stop();
    crtCountdown_ = startRoutine(etorCountdown());
    layoutRows();
    crtCheckAD_.stop();
    crtCheckAD_ = startRoutine(etorCheckAD());
}

void UIRescuePopupPanel::setGoldInput(bool on) const {
    engine::GameObject* go =
        services_.Menu.RegistryField ? services_.Menu.RegistryField("CurrencyBtnGRaycaster") : nullptr;
    if (auto* raycaster = go ? go->getComponent<engine::GraphicRaycaster>() : nullptr) raycaster->setEnabled(on);
}

// The trigger is taken by value and moved into the delayed call, because the row it comes from is
// a local of layoutRows and is gone by the next frame. An empty trigger means that the decoration
// stays as it is.
void UIRescuePopupPanel::decoNextFrame(std::int32_t row, std::string trigger) {
    if (row < 0 || row >= static_cast<std::int32_t>(items_.size()) || trigger.empty()) return;
    engine::WeakRef<engine::Animator> deco = items_[static_cast<std::size_t>(row)].GetBtnDecoAnim;
    engine::Engine::get().delayCall(
        0.0f, [deco, trigger = std::move(trigger)] { Trigger(deco, trigger); }, life());
}

void UIRescuePopupPanel::layoutRows() {
    const RescueListRows::Ladder ladder = ReadLadder();
    // One layout row is made per bound item, so the same index fits both lists; items beyond the
    // ladder come back as not shown.
    const auto rows = RescueListRows::Layout(ladder, static_cast<std::int32_t>(items_.size()));
    for (std::size_t i = 0; i < items_.size(); ++i) {
        ItemAsset& item = items_[i];
        const RescueListRows::Row& row = rows[i];
        if (engine::GameObject* go = item.Root.get()) go->setActive(row.shown);
        // Levels count from 0 in the data and from 1 on screen.
        if (auto* label = item.StageText.get())
            label->ForceKeyChangeWithFormat("PLAY_10", {static_cast<std::int64_t>(i + 1)});
        SetInteractable(item.GetBtn, row.interactable);
        if (!row.shown) continue;
        for (const std::string& trigger : row.listTriggers) Trigger(item.ListAnim, trigger);
        decoNextFrame(static_cast<std::int32_t>(i), row.decoTrigger);
    }
}

engine::Routine UIRescuePopupPanel::etorCountdown() {
    while (true) {
        if (engine::Text* t = TimeLeftText_.get()) t->setText(TimeLeftText(engine::WallClock::nowTicks()));
        co_await engine::WaitSeconds{kCountdownPeriod};
    }
}

// The current level's button wakes as soon as an ad is ready, while it is locked behind one.
engine::Routine UIRescuePopupPanel::etorCheckAD() {
    while (true) {
        const RescueListRows::Ladder ladder = ReadLadder();
        const std::int32_t c = ladder.current;
        // A current level outside the ad range, the ladder or the bound rows is not touched here
        // and keeps what layoutRows gave it.
        if (c >= kFirstAdLevel && c <= kLastAdLevel && c < ladder.levelCount &&
            c < static_cast<std::int32_t>(items_.size())) {
            ItemAsset& item = items_[static_cast<std::size_t>(c)];
            engine::Button* button = item.GetBtn.get();
            if (RescueListRows::FilterOf(ladder.filters, c) == 1) {
                // The button's state is compared first so that the decoration is triggered once,
                // when the button wakes, and not on every frame.
                if (button && !button->interactable()) {
                    button->setInteractable(true);
                    decoNextFrame(c, "Will");
                }
                Trigger(item.ListAnim, "HideADMark");
            } else {
                // Follows the ad state both ways: the button also goes back to sleep when the ad
                // is no longer ready, but then without a decoration trigger.
                if (button && button->interactable() != ladder.adReady) {
                    button->setInteractable(ladder.adReady);
                    if (ladder.adReady) decoNextFrame(c, "Will");
                }
                Trigger(item.ListAnim, "ShowADMark");
            }
        }
        co_await engine::NextFrame{};
    }
}

void UIRescuePopupPanel::OnClickItemGetBtn(std::int32_t index) {
    const RescueListRows::Ladder ladder = ReadLadder();
    // Only today's current level starts; a stale press on another row does nothing.
    if (!RescueListRows::IsPressable(ladder, index)) {
        Log::info("UIRescuePopupPanel: row " + std::to_string(index) + " is not the current level (" +
                  std::to_string(ladder.current) + "); ignored");
        return;
    }
    if (RescueListRows::FilterOf(ladder.filters, index) == 1) {
        if (services_.DespawnAllBalls) services_.DespawnAllBalls();
        if (services_.PlayRescue) services_.PlayRescue();
        // Must be set before Close, which would otherwise take this for leaving without a game and
        // could go to the main menu.
        gameStarted_ = true;
        Close();
        return;
    }
    if (!services_.Menu.ShowRewarded) return;
    // The panel may be gone by the time the ad has been watched, so the callback holds it weakly.
    engine::WeakRef<UIRescuePopupPanel> self(this);
    services_.Menu.ShowRewarded({},
                                [self, index] {
                                    if (auto* p = self.get()) p->unlockLevel(index);
                                },
                                {});
}

// The level stays playable for good; a second press starts it.
void UIRescuePopupPanel::unlockLevel(std::int32_t index) {
    PackedUserPersonalData* personal = Personal();
    if (!personal || index < 0 || index >= LevelCount()) return;
    if (!personal->RescueLevelFilters) personal->RescueLevelFilters.emplace();
    auto& filters = *personal->RescueLevelFilters;
    // The list may be shorter than the level number, and the gap is filled with locked entries:
    // unlocking level 3 in {1} gives {1, 0, 0, 1}. A longer list keeps its length.
    if (static_cast<std::int32_t>(filters.size()) <= index) filters.resize(static_cast<std::size_t>(index) + 1, 0);
    filters[static_cast<std::size_t>(index)] = 1;
    // Personal() returned a record, so the UserData instance is known to exist. The next pass of
    // etorCheckAD then finds the filter at 1, wakes the button and hides the ad mark.
    UserData::Instance().PropertyChanged();
    if (index < static_cast<std::int32_t>(items_.size()))
        Trigger(items_[static_cast<std::size_t>(index)].GetBtnDecoAnim, "Will");
}

bool UIRescuePopupPanel::Close() {
    UIPopupPanel::Close();
    // Gives back the currency buttons that Open switched off, before a possible change to the main
    // menu.
    setGoldInput(true);
    // Opened from a rescue result and left without a game: back to the main menu.
    if (services_.Menu.SceneState && services_.Menu.SceneState() == MenuSceneState::Game && !gameStarted_ &&
        services_.Menu.GoToMainMenu)
        services_.Menu.GoToMainMenu();
    return true;
}

// Stops the routines whenever the object is disabled, not just on Close, which doesn't stop them
// itself. Open starts them again.
void UIRescuePopupPanel::onDisable() {
    crtCountdown_.stop();
    crtCheckAD_.stop();
}

}  // namespace Trelix6

/*
 * Sets up the main menu with two inactive pop-ups over it and gives tests short ways to open them
 * and read what they changed. SetUp builds both under the overlay canvas and keeps their
 * components in starPass_ and parade_. OpenStarPass and OpenParade write the player's state first
 * and then activate and open, so the pop-up opens on that state. The other helpers read the
 * account and the reward table, or find tiers, slots and buttons by their scene path.
 */
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "data/manager/DataManager.h"
#include "data/tables/UnifiedRewardCategory.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "screens/menu/MenuFixture.h"
#include "screens/menu/parade/UIParadeRewardPanel.h"
#include "screens/menu/starpass/UIStarPassPopupPanel.h"

namespace Trelix6 {

// The main menu fixture with the star pass and the parade pop-ups built from their
// templates over it.
class RewardTracksFixture : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // An ASSERT in the base SetUp returns from that function alone, so a skip or fatal failure
        // there has to stop this one too.
        if (IsSkipped() || HasFatalFailure()) return;
        engine::GameObject* overlay = Find("OverlayCanvas");
        ASSERT_NE(overlay, nullptr);
        engine::GameObject* star = loader_->instantiate("UIStarPassPopupPanel", overlay);
        ASSERT_NE(star, nullptr) << loader_->lastError();
        star->setActive(false);
        starPass_ = star->getComponent<UIStarPassPopupPanel>();
        engine::GameObject* parade = loader_->instantiate("UIParadeRewardPanel", overlay);
        ASSERT_NE(parade, nullptr) << loader_->lastError();
        parade->setActive(false);
        parade_ = parade->getComponent<UIParadeRewardPanel>();
        ASSERT_NE(starPass_, nullptr);
        ASSERT_NE(parade_, nullptr);
    }

    void OpenStarPass(std::int64_t stars) {
        User().GetCurrency(UnifiedInventoryCurrencyType::Star)->Quantity = stars;
        starPass_->gameObject().setActive(true);
        starPass_->Open();
        Seconds(1.2f);  // the climb and the next frame's row looks
    }
    void OpenParade(std::int32_t day) {
        Service().ParadeRewardDay = day;
        parade_->gameObject().setActive(true);
        parade_->Open();
    }

    PackedServiceData& Service() { return *User().ThePackedUserData()->ThePackedServiceData; }
    std::int64_t Gold() { return User().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold); }
    // Gives -1 when the account has no record of the item, which tells that case apart from a
    // record with quantity 0.
    std::int64_t ItemCount(const std::string& id) {
        auto item = User().FindInventoryItem(UnifiedInventoryItemType::GameItem, id);
        return item ? item->Quantity : -1;
    }
    // The reward table's rows, writable for the cases that need another reward.
    static UnifiedRewardData& RewardRow(UnifiedRewardCategory category, std::size_t k) {
        // The dictionary gives the category's list of positions, and entry k of that list is the
        // row's index in DataArray. The category must be present and k in range, as neither is
        // checked here. The returned row is the manager's own, so a write shows to other readers
        // of the table.
        const auto& table = DataManager::Instance().RawUnifiedRewardDataCollection();
        const std::int32_t at = (*(*table->DataIndicesDict->find(category)))[k];
        return *(*table->DataArray)[static_cast<std::size_t>(at)];
    }
    static std::string State(engine::GameObject* go) {
        auto* a = go ? go->getComponent<engine::Animator>() : nullptr;
        if (!a) return "<no animator>";
        for (const char* name :
             {"Normal", "Obtain", "Disable", "Available", "AvailableDirect", "Unavailable", "Lock", "Idle", "Current"})
            if (a->currentStateInfo().isName(name)) return name;
        return "<other>";
    }
    // Null when no such object is under the scroller; TierButton passes that null on instead of
    // following it.
    engine::GameObject* Tier(int t) {
        return starPass_->gameObject().find("Window/Body/TheScroller/Content/Tier[" + std::to_string(t) + "]");
    }
    engine::Button* TierButton(int t, bool vip) {
        engine::GameObject* row = Tier(t);
        engine::GameObject* go = row ? row->find(vip ? "VIPBG/VIPGetBtn" : "FreeBG/FreeGetBtn") : nullptr;
        return go ? go->getComponent<engine::Button>() : nullptr;
    }
    engine::GameObject* Slot(int i) {
        return parade_->gameObject().find("Window/Body/TheScrollRect/Content/Slots/Slot[" + std::to_string(i) + "]");
    }
    // The whole line has to match, parameters included.
    int EventCount(const std::string& line) const {
        return static_cast<int>(std::count(events_.begin(), events_.end(), line));
    }

    UIStarPassPopupPanel* starPass_ = nullptr;
    UIParadeRewardPanel* parade_ = nullptr;
};

}  // namespace Trelix6

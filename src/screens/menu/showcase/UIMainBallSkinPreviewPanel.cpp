/*
 * Plays a looping demonstration of one ball skin beside a button that sells it. The character runs
 * in, fires pooled balls at a set of preview bricks, idles once they are broken and runs off, and
 * a new pick starts the next round. update() passes each frame to the current state's handler, and
 * the actEnter functions prepare a state's timers and animation. PickData chooses the table row,
 * UpdateInfos draws it and raises a brick set, and the bricks' callbacks count LiveBrickCount_
 * down to end the round. A purchase goes through a celebration into the same run-off.
 */
#include "screens/menu/PopupParts.h"
#include "screens/menu/showcase/UIMainBallSkinPreviewPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/manager/DataManager.h"
#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/save/UnifiedInventoryItemType.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizeTMText.h"
#include "framework/randomize/Selector.h"
#include "framework/randomize/SelectorExt.h"
#include "framework/sound/SoundManager.h"
#include "play/ball/ObjectBall.h"
#include "play/brick/ObjectPreviewBrick.h"
#include "play/controller/GameManager.h"
#include "play/core/Constant.h"
#include "screens/menu/IMenuScreens.h"
#include "screens/menu/NotificationType.h"
#include "screens/menu/UIMainMenuPanel.h"

namespace Trelix6 {

namespace {

using engine::Log;
using Net::Orvane::Randomize::Selector;

// The slot holds a weak reference, so it does not keep the panel alive.
engine::WeakRef<UIMainBallSkinPreviewPanel>& Registered() {
    static engine::WeakRef<UIMainBallSkinPreviewPanel> panel;
    return panel;
}

void SetShown(const engine::WeakRef<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->setActive(on);
}

std::int64_t Gold() {
    return UserData::HasInstance() ? UserData::Instance().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold) : 0;
}

// A non-null result promises that both the table and its DataArray exist, which lets callers
// dereference them unchecked. It points at the manager's own shared pointer, so it is for
// immediate use.
const std::shared_ptr<BallDataCollection>* Balls() {
    if (!DataManager::HasInstance()) return nullptr;
    const auto& balls = DataManager::Instance().RawBallDataCollection();
    return balls && balls->DataArray ? &balls : nullptr;
}

}  // namespace

UIMainBallSkinPreviewPanel::UIMainBallSkinPreviewPanel(Context context) : context_(std::move(context)) {}

UIMainBallSkinPreviewPanel::~UIMainBallSkinPreviewPanel() {
    // Only the registered panel empties the slot; destroying a second one leaves the first
    // reachable.
    if (Registered().get() == this) Registered().reset();
}

UIMainBallSkinPreviewPanel* UIMainBallSkinPreviewPanel::Instance() {
    return Registered().get();
}

// ---- creation -------------------------------------------------------------------------

void UIMainBallSkinPreviewPanel::FindWidgets() {
    engine::GameObject& root = gameObject();
    UIBallSkinBtnAsset& btn = TheUIBallSkinBtnAsset;
    btn.ThisRTTrans = engine::WeakRef<engine::GameObject>(root.find("BallSkinBtn"));
    // The price, owned mark and skeleton are searched under the button object, so they all stay
    // empty when it is missing.
    if (engine::GameObject* b = btn.ThisRTTrans.get()) {
        btn.TheBtn = engine::WeakRef<engine::Button>(b->getComponent<engine::Button>());
        btn.GoldText = PopupParts::Find<engine::Text>(*b, "PriceRTTrans/GoldText");
        btn.PriceRTTrans = engine::WeakRef<engine::GameObject>(b->find("PriceRTTrans"));
        btn.OwnRTTrans = engine::WeakRef<engine::GameObject>(b->find("OwnRTTrans"));
        btn.TheSkel = PopupParts::Find<engine::SkeletonAnimation>(*b, "TheSkel");
    }
    StartBtn = PopupParts::Find<engine::Button>(root, "StartBtn");
    StageStartLoc = PopupParts::Find<Net::Orvane::Localization::LocalizeTMText>(root, "StartBtn/StageStartLoc");
    RescueBtn = PopupParts::Find<engine::Button>(root, "RescueBtn");
    RescueTimeLeft = PopupParts::Find<engine::Text>(root, "RescueBtn/RescueTimeLeft");
    StarPassQuantity = PopupParts::Find<engine::Text>(root, "StarPass/StarPassQuantity");
    // The main menu shows its own parade and star-pass buttons beside the showcase; a
    // layout may still give the showcase its own.
    ParadeRewardBtn = PopupParts::Find<engine::Button>(root, "ParadeRewardBtn");
    CurrencyStarRewardBtn = PopupParts::Find<engine::Button>(root, "CurrencyStarRewardBtn");
}

void UIMainBallSkinPreviewPanel::FindGameAsset() {
    UIBallSkinGameAsset& game = TheUIBallSkinGameAsset;
    // An object supplied by the registry wins; the search by path is the fallback.
    engine::GameObject* root =
        context_.Services.RegistryField ? context_.Services.RegistryField("TheUIBallSkinGameAsset") : nullptr;
    if (!root) root = engine::Engine::get().find(GameAssetPath);
    game.RootTrans = engine::WeakRef<engine::GameObject>(root);
    // Both arrays are cleared before the early return, so a failed lookup leaves no sets from an
    // earlier call.
    game.ThePreviewBricksArr.clear();
    game.BallDirAngles.clear();
    if (!root) {
        Log::error("UIMainBallSkinPreviewPanel: no scene at \"" + GameAssetPath + "\"; the showcase shows no play");
        return;
    }
    game.SkelAnim = PopupParts::Find<engine::SkeletonAnimation>(*root, "CharacterRoot/BallSkinSkeletonParent/SkelAnim");
    game.BallSprRend = PopupParts::Find<engine::SpriteRenderer>(*root, "BallSprRend");
    game.BallParent = engine::WeakRef<engine::GameObject>(root->find("Balls"));
    // Brick sets are "BrickSet[i]"; each names its launch angle ("Angle<deg>" child).
    engine::GameObject* sets = root->find("BrickSets");
    // The numbering has to run from 0 without gaps, because the first missing name ends the loop:
    // sets 0, 1 and 3 give two sets.
    for (int i = 0; sets; ++i) {
        engine::GameObject* set = sets->find("BrickSet[" + std::to_string(i) + "]");
        if (!set) break;
        PreviewBricksArr arr;
        arr.Parent = engine::WeakRef<engine::GameObject>(set);
        float angle = 0.0f;
        for (const auto& owned : set->children()) {
            engine::GameObject* child = owned.get();
            if (auto* brick = child->getComponent<ObjectPreviewBrick>()) {
                arr.PreviewBricks.emplace_back(brick);
                // The brick reports only that it broke, not which one it was, so the panel keeps
                // just a count.
                brick->OnBrickDestroyed = [self = engine::WeakRef<UIMainBallSkinPreviewPanel>(this)] {
                    if (UIMainBallSkinPreviewPanel* p = self.get()) p->OnBrickDestroy();
                };
                if (context_.Services.RegistryField)
                    if (engine::GameObject* pool = context_.Services.RegistryField("BlockDestroyPool"))
                        brick->BlockDestroyPool =
                            engine::WeakRef<engine::ObjectPool>(pool->getComponent<engine::ObjectPool>());
            } else if (child->name().rfind("Angle", 0) == 0) {
                // The number starts after the five letters of "Angle": "Angle-30" gives -30, and a
                // name with no number gives 0. If a set has several such children, the last one
                // counts.
                angle = std::strtof(child->name().c_str() + 5, nullptr);
            }
        }
        // The set and its angle are pushed together, so one index serves both arrays.
        game.ThePreviewBricksArr.push_back(std::move(arr));
        game.BallDirAngles.push_back(angle);
    }
}

// Replaces the button's listeners with one that calls the given member function. A missing button
// is skipped, so a layout may leave it out.
void UIMainBallSkinPreviewPanel::Wire(engine::WeakRef<engine::Button>& button,
                                      void (UIMainBallSkinPreviewPanel::*handler)()) {
    engine::Button* b = button.get();
    if (!b) return;
    b->onClick().removeAllListeners();
    b->onClick().addListener([self = engine::WeakRef<UIMainBallSkinPreviewPanel>(this), handler] {
        if (UIMainBallSkinPreviewPanel* p = self.get()) (p->*handler)();
    });
}

void UIMainBallSkinPreviewPanel::OnCreate() {
    // The first living panel keeps the slot; a later one does not take it over.
    if (!Registered()) Registered() = this;
    AllBallOwn_ = false;
    // -1 means nothing is picked yet and makes the first UpdateInfos call PickData.
    SelectedDataIndex_ = -1;
    FindWidgets();
    FindGameAsset();
    Wire(TheUIBallSkinBtnAsset.TheBtn, &UIMainBallSkinPreviewPanel::OnClickMainBallSkinAssetBtn);
    Wire(StartBtn, &UIMainBallSkinPreviewPanel::OnClickStartBtn);
    Wire(RescueBtn, &UIMainBallSkinPreviewPanel::OnClickRescueBtn);
    // The menu is looked up at the click, not here, so this panel may be created before it.
    const auto toMenu = [](void (UIMainMenuPanel::*handler)()) {
        return [handler] {
            if (UIMainMenuPanel* menu = UIMainMenuPanel::Instance()) (menu->*handler)();
        };
    };
    if (engine::Button* b = ParadeRewardBtn.get()) {
        b->onClick().removeAllListeners();
        b->onClick().addListener(toMenu(&UIMainMenuPanel::OnClickParadeRewardBtn));
    }
    if (engine::Button* b = CurrencyStarRewardBtn.get()) {
        b->onClick().removeAllListeners();
        b->onClick().addListener(toMenu(&UIMainMenuPanel::OnClickCurrencyStarRewardBtn));
    }
    // In the Close state update() does nothing, so the showcase rests until Open.
    TheState_ = State::Close;
    UIPanel::OnCreate();
}

// ---- opening and the offer ------------------------------------------------------------

void UIMainBallSkinPreviewPanel::Open() {
    UIPanel::Open();
    std::int32_t lastOpened = 0;
    std::int64_t stars = 0;
    if (UserData::HasInstance()) {
        if (const auto& record = UserData::Instance().ThePackedUserData(); record && record->ThePackedUserPersonalData)
            lastOpened = record->ThePackedUserPersonalData->LastOpenedStageIndex;
        stars = UserData::Instance().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Star);
    }
    // The caption names the stage the button plays (past the last stage, the first again).
    const std::int32_t stage = NextStageIndex(lastOpened);
    // Stage indices start at 0 and the caption at 1, so index 4 is shown as 5.
    if (auto* label = StageStartLoc.get()) label->ForceKeyChangeWithFormat("PLAY_10", {std::int64_t{stage} + 1});
    if (engine::Text* t = StarPassQuantity.get()) t->setText(std::to_string(stars));
    // This has to come before actEnterOpenState: it initializes both skeletons anew, and the
    // opening animations are set on them afterwards.
    UpdateInfos();
    // The former clock is stopped first, or opening twice would leave two routines writing the
    // same label.
    _crtDailyTimeStamp.stop();
    _crtDailyTimeStamp = startRoutine(etorDailyTimeStamp());
    actEnterOpenState();
}

// Gives the time left until the next midnight as hours, minutes and seconds, with part seconds cut
// off. At 22:58:57 there are 3663 seconds left: 3663 / 3600 is 1, 61 % 60 is 1 and 3663 % 60 is 3,
// so the text is "01:01:03". At midnight itself it reads "24:00:00".
std::string UIMainBallSkinPreviewPanel::TimeLeftText(std::int64_t nowTicks) {
    const std::int64_t tomorrow = engine::WallClock::midnightOf(nowTicks) + engine::WallClock::kTicksPerDay;
    const std::int64_t s = std::max<std::int64_t>(0, (tomorrow - nowTicks) / engine::WallClock::kTicksPerSecond);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    return text;
}

// Loops without an end of its own; Open and onDisable stop it through _crtDailyTimeStamp. The
// label is written before the wait, so it is right from the start.
engine::Routine UIMainBallSkinPreviewPanel::etorDailyTimeStamp() {
    while (true) {
        if (engine::Text* t = RescueTimeLeft.get()) t->setText(TimeLeftText(engine::WallClock::nowTicks()));
        co_await engine::WaitSeconds{1.0f};
    }
}

// Only the clock is stopped here, and the next Open starts a new one.
void UIMainBallSkinPreviewPanel::onDisable() {
    _crtDailyTimeStamp.stop();
}

// Picks a random ball the player does not own yet. With indices 0 to 3 and balls 1 and 3 owned,
// the choice is between 0 and 2. When nothing is left to sell, it picks from the whole table and
// sets AllBallOwn_, which shows the owned mark and disables the button.
void UIMainBallSkinPreviewPanel::PickData() {
    const auto* balls = Balls();
    if (!balls) return;
    const BallDataCollection& table = **balls;
    std::vector<std::int32_t> candidates = table.RawIndices.value_or(std::vector<std::int32_t>{});
    // Owned balls leave the candidates by value; an owned ID the table does not know is
    // skipped (an old record may hold one).
    if (UserData::HasInstance())
        if (const UserData::ItemList* owned =
                UserData::Instance().GetInventoryList(UnifiedInventoryItemType::BallInventory))
            for (const auto& entry : *owned) {
                if (!entry || !entry->ID) continue;
                const auto* row = table.DataDict.find(*entry->ID);
                if (!row || !*row) continue;
                std::erase(candidates, (*row)->DataIndex);
            }
    const std::int32_t rows = static_cast<std::int32_t>(table.DataArray->size());
    // Indices that point outside DataArray are dropped before the emptiness test, so a bad index
    // cannot pass for a ball still on sale.
    std::erase_if(candidates, [rows](std::int32_t i) { return i < 0 || i >= rows; });
    AllBallOwn_ = candidates.empty();
    if (AllBallOwn_) {
        // This is a fresh copy of the table's indices, so it needs the same range filter again.
        candidates = table.RawIndices.value_or(std::vector<std::int32_t>{});
        std::erase_if(candidates, [rows](std::int32_t i) { return i < 0 || i >= rows; });
    }
    // With no usable row the former selection stays. If that is still -1, SelectedBall returns
    // null and UpdateInfos stops with an error.
    if (candidates.empty()) return;
    Net::Orvane::Randomize::SelectorExt::ShuffleList(candidates);
    // After the shuffle the front is a random candidate. The ball shown last is not excluded, so
    // it can come up again.
    SelectedDataIndex_ = candidates.front();
    ShowOwned(AllBallOwn_);
}

void UIMainBallSkinPreviewPanel::ShowOwned(bool owned) {
    SetShown(TheUIBallSkinBtnAsset.PriceRTTrans, !owned);
    SetShown(TheUIBallSkinBtnAsset.OwnRTTrans, owned);
}

// Null while nothing is picked or when the index does not fit the table. The row belongs to the
// table.
const BallData* UIMainBallSkinPreviewPanel::SelectedBall() const {
    const auto* balls = Balls();
    if (!balls || SelectedDataIndex_ < 0 ||
        SelectedDataIndex_ >= static_cast<std::int32_t>((*balls)->DataArray->size()))
        return nullptr;
    return (*(*balls)->DataArray)[static_cast<std::size_t>(SelectedDataIndex_)].get();
}

void UIMainBallSkinPreviewPanel::ApplySkin(engine::SkeletonAnimation* skel, const BallData& ball, float scale) {
    if (!skel) return;
    // A ball with no skin name, or an empty one, uses skin "001".
    const std::string skin = ball.SpineSkin && !ball.SpineSkin->empty() ? *ball.SpineSkin : std::string("001");
    // The scene's character stands for every ball's skeleton; the skin gives its colours.
    skel->initialize(skel->data(), skin);
    // The scale is written after the initialization. Being positive, it also undoes the mirroring
    // that PlayCharacter applies for facing left.
    skel->scaleX = scale;
    skel->scaleY = scale;
}

void UIMainBallSkinPreviewPanel::UpdateInfos() {
    // An existing pick is kept, so reopening the panel offers the same ball; the end of a round
    // calls PickData itself to change it.
    if (SelectedDataIndex_ == -1) PickData();
    const BallData* ball = SelectedBall();
    if (!ball) {
        Log::error("UIMainBallSkinPreviewPanel: no ball to offer");
        return;
    }
    if (engine::SpriteRenderer* s = TheUIBallSkinGameAsset.BallSprRend.get())
        s->setStyleId(ball->SpritePath.value_or("ball"));
    if (engine::Text* t = TheUIBallSkinBtnAsset.GoldText.get()) t->setText(std::to_string(ball->Price));
    ApplySkin(TheUIBallSkinBtnAsset.TheSkel.get(), *ball, 0.9f);
    ApplySkin(TheUIBallSkinGameAsset.SkelAnim.get(), *ball, 1.0f);
    // Once every ball is owned the button has nothing to sell and takes no clicks.
    if (engine::Button* b = TheUIBallSkinBtnAsset.TheBtn.get()) b->setInteractable(!AllBallOwn_);

    auto& sets = TheUIBallSkinGameAsset.ThePreviewBricksArr;
    // Counted anew from the bricks that exist in the chosen set, because OnBrickDestroy ends the
    // round when this reaches zero.
    LiveBrickCount_ = 0;
    if (!sets.empty()) {
        // The result is used directly as an index, so it has to stay below the size: 0 to 2 for
        // three sets.
        SelectedBlockSetIndex_ = Selector::RandomRange(0, static_cast<std::int32_t>(sets.size()));
        PreviewBricksArr& set = sets[static_cast<std::size_t>(SelectedBlockSetIndex_)];
        // This raises the chosen set only; hiding the others is the work of
        // ResetPreviewComponents.
        SetShown(set.Parent, true);
        const BlockData* first = nullptr;
        if (DataManager::HasInstance())
            if (const auto& blocks = DataManager::Instance().RawBlockDataCollection();
                blocks && blocks->DataArray && !blocks->DataArray->empty())
                first = blocks->DataArray->front().get();
        for (auto& ref : set.PreviewBricks) {
            ObjectPreviewBrick* brick = ref.get();
            if (!brick) continue;
            ++LiveBrickCount_;
            // Each preview brick takes the first row of the block table. Without that table the
            // bricks are still counted but not initialized.
            if (first) brick->Init(*first, kPreviewBrickHP);
        }
    }

    // This is the ball the player has in use, not the one on offer, with the default ball's ID
    // where no choice is recorded.
    const std::string selected = [] {
        if (!UserData::HasInstance()) return std::string(Constant::DefaultBallDataID);
        const auto& record = UserData::Instance().ThePackedUserData();
        return record && record->ThePackedUserPersonalData && record->ThePackedUserPersonalData->SelectedBallID
                   ? *record->ThePackedUserPersonalData->SelectedBallID
                   : std::string(Constant::DefaultBallDataID);
    }();
    if (GameManager* gm = GameManager::Instance()) {
        gm->ChangeSelectBall(selected, false);
    } else {
        // With no game manager yet, the call is tried once more after a zero delay. The ID is
        // captured by value because this function has returned by then.
        engine::Engine::get().delayCall(
            0.0f,
            [selected] {
                if (GameManager* gm = GameManager::Instance()) gm->ChangeSelectBall(selected, false);
            },
            life());
    }
}

// ---- states ---------------------------------------------------------------------------

void UIMainBallSkinPreviewPanel::SetCharacterX(float x) {
    // Moves the skeleton's parent, keeping its y and z, so the skeleton object's own position is
    // left alone.
    engine::SkeletonAnimation* skel = TheUIBallSkinGameAsset.SkelAnim.get();
    engine::GameObject* parent = skel ? skel->gameObject().parent() : nullptr;
    if (!parent) return;
    engine::Vector3 p = parent->transform().localPosition();
    p.x = x;
    parent->transform().setLocalPosition(p);
}

// facing: -1 left, +1 right.
void UIMainBallSkinPreviewPanel::PlayCharacter(const char* animation, bool loop, float speed, int facing) {
    engine::SkeletonAnimation* skel = TheUIBallSkinGameAsset.SkelAnim.get();
    if (!skel) return;
    // An animation that yields no track entry is passed over, and the speed is then not set.
    if (engine::SkeletonTrackEntry* e = skel->setAnimation(0, animation, loop)) e->timeScale = speed;
    // The absolute value comes first, so repeated calls do not flip the character back: a scaleX
    // of -1 with facing 1 gives 1. Facing 0 keeps the present direction.
    if (facing != 0) skel->scaleX = std::fabs(skel->scaleX) * static_cast<float>(facing);
}

void UIMainBallSkinPreviewPanel::actEnterOpenState() {
    open_.Elapsed = 0.0f;
    if (engine::SkeletonAnimation* s = TheUIBallSkinBtnAsset.TheSkel.get()) s->setAnimation(0, "idle_01", true);
    PlayCharacter("run_01", true, kRunTimeScale, -1);
    // The run starts at kCharMovePointX and ends at 0, where BT_OpenState takes the character.
    SetCharacterX(kCharMovePointX);
    TheState_ = State::Open;
}

void UIMainBallSkinPreviewPanel::BT_OpenState(float dt) {
    open_.Elapsed += dt;
    // t is the finished share of the run. At a quarter of kRunSeconds the character stands at
    // three quarters of kCharMovePointX.
    const float t = open_.Elapsed / kRunSeconds;
    if (t < 1.0f) {
        SetCharacterX(kCharMovePointX - kCharMovePointX * std::clamp(t, 0.0f, 1.0f));
        return;
    }
    // The last frame usually passes the end time, so the position is set to exactly 0 here.
    SetCharacterX(0.0f);
    PlayCharacter("shoot_01", true, 1.0f, 1);
    actEnterShootingState();
}

void UIMainBallSkinPreviewPanel::actEnterShootingState() {
    shooting_.Elapsed = 0.0f;
    const auto& angles = TheUIBallSkinGameAsset.BallDirAngles;
    // The angle belongs to the brick set now standing. An index without an angle gives 0, which
    // fires straight up.
    const float angle = SelectedBlockSetIndex_ >= 0 && SelectedBlockSetIndex_ < static_cast<std::int32_t>(angles.size())
                            ? angles[static_cast<std::size_t>(SelectedBlockSetIndex_)]
                            : 0.0f;
    // The direction is worked out once per round, and every shot of the round reuses it.
    shooting_.ShootingDir = engine::Vector2::rotate(engine::Vector2::up(), angle);
    // Play's launch, return and fire points move to the showcase's launch point, one frame
    // later (after the selected ball was applied to play again).
    engine::Engine::get().delayCall(
        0.0f,
        [self = engine::WeakRef<UIMainBallSkinPreviewPanel>(this)] {
            // Everything is looked up again here, since the panel, the ball picture or the game
            // manager may be gone by the time the call runs.
            UIMainBallSkinPreviewPanel* p = self.get();
            engine::SpriteRenderer* at = p ? p->TheUIBallSkinGameAsset.BallSprRend.get() : nullptr;
            GameManager* gm = GameManager::Instance();
            if (!at || !gm) return;
            const engine::Vector3 w = at->transform().position();
            // The point lies one unit below the ball picture, and launch, return and fire share
            // it.
            const engine::Vector2 point{w.x, w.y - 1.0f};
            gm->SetBallStartPoint(point);
            gm->SetBallReturnPoint(point);
            gm->SetBallFirePoint(point);
        },
        life());
    TheState_ = State::Shooting;
}

// Looked up at each use, so no pool pointer is kept between frames. Null means there is no pool,
// and callers then skip their work.
engine::ObjectPool* UIMainBallSkinPreviewPanel::BallPool() const {
    engine::GameObject* go =
        context_.Services.RegistryField ? context_.Services.RegistryField("ObjectBallPool") : nullptr;
    return go ? go->getComponent<engine::ObjectPool>() : nullptr;
}

void UIMainBallSkinPreviewPanel::BT_ShootingState(float dt) {
    // Without a HasSceneStateManager query the answer is taken as yes, so the showcase can run
    // where none is supplied.
    const bool hasStateMachine = !context_.HasSceneStateManager || context_.HasSceneStateManager();
    if (!hasStateMachine || (context_.IsStageSelectPreview && context_.IsStageSelectPreview()))
        TheState_ = State::Close;
    shooting_.Elapsed += dt;
    if (shooting_.Elapsed < kShotInterval) return;
    // Subtracting the interval, instead of resetting to zero, carries the overshoot into the next
    // shot: a shot 0.02 seconds late makes the next one due 0.02 seconds sooner. At most one ball
    // leaves per frame.
    shooting_.Elapsed -= kShotInterval;
    FireOneBall();
}

void UIMainBallSkinPreviewPanel::FireOneBall() {
    engine::ObjectPool* pool = BallPool();
    engine::SpriteRenderer* at = TheUIBallSkinGameAsset.BallSprRend.get();
    const BallData* ball = SelectedBall();
    if (!pool || !at || !ball) return;
    const engine::Vector3 from = at->transform().position();
    ObjectBall* shot = pool->spawn<ObjectBall>(from, 0.0f, TheUIBallSkinGameAsset.BallParent.get());
    if (!shot) return;
    // The ball gets its world and its pool before it is launched below.
    if (GameManager* gm = GameManager::Instance()) shot->SetWorld(&gm->TheWorld());
    shot->SetPool(pool);
    shot->Init(kBallSpeed, *ball);
    shot->Shooting(shooting_.ShootingDir);
}

// Called by each breaking brick. With three bricks the count goes 2, 1, 0, and the last call ends
// the round.
void UIMainBallSkinPreviewPanel::OnBrickDestroy() {
    --LiveBrickCount_;
    if (LiveBrickCount_ <= 0) actEnterBrickClearedState();
}

void UIMainBallSkinPreviewPanel::actEnterBrickClearedState() {
    brickCleared_.BeginTime = engine::Time::time();
    brickCleared_.StateInt = 0;
    if (engine::ObjectPool* pool = BallPool()) {
        // The loop walks its own copy of the list, so it stays valid even if gathering a ball
        // changes the pool's list.
        std::vector<engine::GameObject*> spawned = pool->spawnedObjects();
        for (auto it = spawned.rbegin(); it != spawned.rend(); ++it)
            if (auto* b = (*it)->getComponent<ObjectBall>(); b && (*it)->activeInHierarchy()) b->ChangeGatherState();
    }
    PlayCharacter("idle_01", true, 1.0f, 0);
    TheState_ = State::BrickCleared;
}

// Works in three steps held in StateInt: 0 waits a moment, 1 waits for a random idle animation to
// finish one loop, and 2 runs the character off and starts the next round.
void UIMainBallSkinPreviewPanel::BT_BrickClearedState() {
    const float now = engine::Time::time();
    switch (brickCleared_.StateInt) {
        case 0: {
            if (now - brickCleared_.BeginTime < kClearIdleWaitSeconds) return;
            brickCleared_.StateInt = 1;
            engine::SkeletonAnimation* skel = TheUIBallSkinGameAsset.SkelAnim.get();
            const char* idle = Selector::SelectOne(kIdleAnimNames);
            engine::SkeletonTrackEntry* e = skel ? skel->setAnimation(0, idle, true) : nullptr;
            if (!e) {
                // A character without that idle goes straight on to its run-off.
                brickCleared_.StateInt = 2;
                // Step 2 measures the run-off from BeginTime, so it is restarted here and likewise
                // in the completion handler.
                brickCleared_.BeginTime = now;
                PlayCharacter("run_01", true, kRunTimeScale, -1);
                return;
            }
            // The handler lives on this entry only, so it runs once, at the first loop's end.
            e->onComplete.add(
                [self = engine::WeakRef<UIMainBallSkinPreviewPanel>(this)](const engine::SkeletonTrackEntry&) {
                    UIMainBallSkinPreviewPanel* p = self.get();
                    // The animation may complete after the state has moved on, for example through
                    // a purchase during the idle, and must not start a run-off then.
                    if (!p || p->TheState_ != State::BrickCleared || p->brickCleared_.StateInt != 1) return;
                    p->brickCleared_.StateInt = 2;
                    p->brickCleared_.BeginTime = engine::Time::time();
                    p->PlayCharacter("run_01", true, kRunTimeScale, -1);
                });
            return;
        }
        // Nothing to poll here: the completion handler moves the step on to 2.
        case 1:
            return;
        case 2: {
            const float t = (now - brickCleared_.BeginTime) / kRunSeconds;
            if (t < 1.0f) {
                // The run-off goes from 0 to -kCharMovePointX, the same way the character ran in,
                // so halfway it is at -kCharMovePointX / 2.
                SetCharacterX(-kCharMovePointX * std::clamp(t, 0.0f, 1.0f));
                return;
            }
            // The old set is hidden before UpdateInfos raises a new one, which may be any of them.
            // PickData is called outright because UpdateInfos picks only when nothing is selected.
            // actEnterOpenState comes last and replaces the Close state.
            ResetPreviewComponents();
            TheState_ = State::Close;
            PickData();
            UpdateInfos();
            actEnterOpenState();
            return;
        }
        default:
            return;
    }
}

// Clears balls and bricks, switches the button to its owned look and lets both the button's
// skeleton and the scene's character celebrate.
void UIMainBallSkinPreviewPanel::actEnterBuyNSelectState() {
    buyNSelect_.BeginTime = engine::Time::time();
    buyNSelect_.State = 0;
    ResetPreviewComponents();
    ShowOwned(true);
    if (engine::SkeletonAnimation* s = TheUIBallSkinBtnAsset.TheSkel.get()) s->setAnimation(0, "clear_idle_01", true);
    PlayCharacter("clear_idle_01", true, 1.0f, 0);
    TheState_ = State::BuyNSelect;
}

void UIMainBallSkinPreviewPanel::BT_BuyNSelectState() {
    if (buyNSelect_.State != 0) return;
    if (engine::Time::time() - buyNSelect_.BeginTime < kCelebrationSeconds) return;
    // The step is closed before handing over. Joining the brick-cleared state gives a purchase the
    // same idle, run-off and new pick as a finished round.
    buyNSelect_.State = 1;
    actEnterBrickClearedState();
}

void UIMainBallSkinPreviewPanel::update() {
    const float dt = engine::Time::deltaTime();
    // The state is read once per frame, so a change made inside a handler is acted on in the next
    // frame.
    switch (TheState_) {
        case State::Open:
            BT_OpenState(dt);
            break;
        case State::Shooting:
            BT_ShootingState(dt);
            break;
        case State::BuyNSelect:
            BT_BuyNSelectState();
            break;
        case State::BrickCleared:
            BT_BrickClearedState();
            break;
        case State::Close:
            break;
    }
}

void UIMainBallSkinPreviewPanel::actEnterCloseState() {
    ResetPreviewComponents();
    TheState_ = State::Close;
}

void UIMainBallSkinPreviewPanel::ResetPreviewComponents() {
    // The pool is emptied as a whole, not just of the balls this showcase fired.
    if (engine::ObjectPool* pool = BallPool()) pool->despawnAll();
    for (auto& set : TheUIBallSkinGameAsset.ThePreviewBricksArr) SetShown(set.Parent, false);
}

// ---- buttons --------------------------------------------------------------------------

void UIMainBallSkinPreviewPanel::OnClickMainBallSkinAssetBtn() {
    const BallData* ball = SelectedBall();
    if (!ball || !ball->ID || !UserData::HasInstance()) return;
    UserData& user = UserData::Instance();
    // The ball may have been acquired elsewhere since it was picked. Then only the display
    // changes, and no gold is taken.
    if (user.FindInventoryItem(UnifiedInventoryItemType::BallInventory, *ball->ID)) {
        ShowOwned(true);
        return;
    }
    UIMainMenuPanel* menu = UIMainMenuPanel::Instance();
    // A balance equal to the price is enough: 500 gold buys a ball for 500, while 499 opens the
    // shop's gold tab with a notice.
    if (Gold() < ball->Price) {
        if (context_.Screens) context_.Screens->OpenShop(IMenuScreens::ShopTab::Gold);
        if (menu)
            menu->ShowNotifyLocKey("COMMON_40", engine::Color::white(), kToastSeconds, NotificationType::LOCTEXT, 1.0f,
                                   0.0f);
        return;
    }
    if (auto gold = user.GetCurrency(UnifiedInventoryCurrencyType::Gold)) gold->Quantity -= ball->Price;
    if (context_.LogEventGoldSpend) context_.LogEventGoldSpend(*ball->ID);
    if (UserData::ItemList* list = user.GetInventoryList(UnifiedInventoryItemType::BallInventory)) {
        auto entry = std::make_shared<PackedUnifiedInventoryItem>();
        entry->ItemType = UnifiedInventoryItemType::BallInventory;
        entry->ID = *ball->ID;
        entry->Quantity = 1;
        list->push_back(std::move(entry));
        // The list is kept ordered by ID, compared as text, so "10" comes before "9". Entries
        // without an ID go first, and equal ones keep their order.
        std::stable_sort(list->begin(), list->end(), [](const auto& a, const auto& b) {
            return (a && a->ID ? *a->ID : std::string()) < (b && b->ID ? *b->ID : std::string());
        });
    }
    // Buying a ball also makes it the one in use.
    if (const auto& record = user.ThePackedUserData(); record && record->ThePackedUserPersonalData)
        record->ThePackedUserPersonalData->SetSelectedBallID(*ball->ID);
    // Sent after gold, inventory and selection are written, so listeners see the finished
    // purchase.
    user.PropertyChanged();
    if (menu) menu->OnForceCurrencyGold();
    if (Net::Orvane::Halcyx::SoundManager::HasInstance())
        Net::Orvane::Halcyx::SoundManager::Instance().PlaySFX(Constant::AudEffID_UIBuy, 1.0f);
    if (context_.LogEvent) context_.LogEvent("PurchaseBall", "BallDataID", *ball->ID);
    actEnterBuyNSelectState();
}

// Wraps an index into the stage table. With 10 stages, 10 gives 0 and 13 gives 3. The remainder of
// a negative number is negative in C++, so the count is added and the remainder taken again: -1
// gives 9. An empty or missing table gives 0.
std::int32_t UIMainBallSkinPreviewPanel::NextStageIndex(std::int32_t lastOpened) {
    std::int32_t count = 0;
    if (DataManager::HasInstance())
        if (const auto& table = DataManager::Instance().RawStageDataCollection(); table && table->DataArray)
            count = static_cast<std::int32_t>(table->DataArray->size());
    // A player past the last stage plays a stage that exists: the index wraps.
    return count > 0 ? ((lastOpened % count) + count) % count : 0;
}

void UIMainBallSkinPreviewPanel::OnClickStartBtn() {
    std::int32_t stage = 0;
    if (UserData::HasInstance())
        if (const auto& record = UserData::Instance().ThePackedUserData();
            record && record->ThePackedUserPersonalData) {
            auto& personal = *record->ThePackedUserPersonalData;
            // The same function supplies the number in the button's caption, so the stage played
            // is the one named there.
            stage = NextStageIndex(personal.LastOpenedStageIndex);
            personal.SetLastPlayedStageIndex(stage);
        }
    // Showcase balls go back to the pool before the stage starts, so none is left flying when play
    // begins.
    if (engine::ObjectPool* pool = BallPool()) pool->despawnAll();
    if (context_.Services.PlayNormalStage) context_.Services.PlayNormalStage(stage);
}

void UIMainBallSkinPreviewPanel::OnClickRescueBtn() {
    if (UIMainMenuPanel* menu = UIMainMenuPanel::Instance()) menu->OnClickRescueModeBtn();
}

}  // namespace Trelix6

/*
 * Runs one brick as a small state machine. Init fills it from its data and starts the appearance;
 * the Change methods set a state and wake the update pass, and update calls that state's handler
 * until the brick settles. Ball hits enter through OnBallContact and area damage through
 * OnDamageAction; both lower the hit points, refresh text and colour and start a short pulse, or
 * set off an item. A brick with nothing to move leaves the update pass, so code that starts a
 * movement or pulse has to call resumeUpdate. Destroy tells the world before the object goes.
 */
#include "play/brick/ObjectBrick.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Mathf.h"
#include "engine/anim/Animator.h"
#include "engine/colliders/BoxCollider2D.h"
#include "framework/effects/AutoAnimatorDestroyer.h"
#include "framework/effects/ScoreTextInst.h"
#include "play/ball/ObjectBall.h"
#include "play/brick/DecimalText.h"
#include "play/core/Constant.h"
#include "play/core/ReflectCode.h"
#include "play/effects/PooledEffect.h"
#include "play/messages/AppearanceExitStateBrickMessage.h"
#include "play/messages/DestroyObjectBrickMessage.h"
#include "play/world/TXWorld.h"

namespace Trelix6 {

namespace {

bool isShieldKind(int action) {
    return action == Constant::BrickActionTypeShield || action == Constant::BrickActionTypeAnchorShield;
}
// A range test, so the extra-ball kinds must stay consecutive. Callers take the kind less 100 as
// the number of balls.
bool isExtraBallKind(int item) {
    return item >= Constant::BrickItemTypeExtraBall1 && item <= Constant::BrickItemTypeExtraBall5;
}
bool isLaserKind(int item) {
    return item == Constant::BrickItemTypeVLaser || item == Constant::BrickItemTypeHLaser ||
           item == Constant::BrickItemTypeCLaser || item == Constant::BrickItemTypePLaser ||
           item == Constant::BrickItemTypeXLaser;
}
engine::Color lerpColor(engine::Color a, engine::Color b, float t) {
    // The clamp keeps a step that runs past the end of a fade on the end colour instead of
    // overshooting it.
    t = engine::Mathf::clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The unit vectors toward the target before and after a step point apart: arrived.
bool reachedTarget(engine::Vector2 current, engine::Vector2 next, engine::Vector2 target) {
    // Passing the target flips one leg: a step from x = 0 to x = 3 with the target at 2 gives unit
    // legs -1 and 1, product -1. Landing on it leaves a leg without direction, product 0, which
    // counts as arrived too.
    return engine::Vector2::dot((target - next).normalized(), (target - current).normalized()) <= 0.0f;
}

}  // namespace

// BigTypeInt holds the width in its tens and the height in its units: 23 is two cells wide and
// three high. A 0 in either place, as in the plain value 0, counts as one cell.
int ObjectBrick::BigWidth() const { return blockData_.BigTypeInt == 11 ? 1 : std::max(1, blockData_.BigTypeInt / 10); }
int ObjectBrick::BigHeight() const { return blockData_.BigTypeInt == 11 ? 1 : std::max(1, blockData_.BigTypeInt % 10); }

engine::Vector3 ObjectBrick::CellPosition(int column, int row) const {
    // Without a world the cells are counted from the origin, so a brick can still be placed on its
    // own.
    engine::Vector2 start = world_ ? world_->Context().Scene.BricksStartPoint : engine::Vector2{};
    return {start.x + Constant::GameGridSize * static_cast<float>(column),
            start.y + Constant::GameGridSizeY * static_cast<float>(row), 0.0f};
}

engine::Vector3 ObjectBrick::position() const { return transform().position(); }

void ObjectBrick::setY(float y) {
    engine::Vector3 p = transform().position();
    p.y = y;
    transform().setPosition(p);
}

void ObjectBrick::setLayer(int layer) {
    gameObject().setLayer(layer);
    if (TheCollider) TheCollider->syncTransform();
}

bool ObjectBrick::IsShieldClosed() const {
    if (!isShieldKind(actionType_)) return false;
    // The phase is the parity of the row the brick appeared on plus the turn count, so it flips
    // with each turn and is not changed by dropping a row. With row parity 1 on turn 4 the sum is
    // 5 and the remainder 1; the shield is closed unless that equals BrickShieldOpenOdd.
    const int turn = world_ ? world_->TurnCount() : 0;
    return (shieldOddIndex_ + turn) % 2 != Constant::BrickShieldOpenOdd;
}

void ObjectBrick::Init(const BlockData& aBlockData, std::int32_t aHealthPoint, std::int32_t aGridIndex,
                       std::int32_t aOriginHorzIndex, std::int32_t aOriginVertIndex, std::int32_t aHorzIndex,
                       std::int32_t aVertIndex, const std::string& aColorID, float appearMomentumRatio) {
    blockData_ = aBlockData;
    itemType_ = aBlockData.ItemTypeInt;
    actionType_ = aBlockData.ActionTypeInt;
    colorize_ = aBlockData.IsColorize;
    // Sorted once here so that a ball contact can pick its path with a single comparison. Items,
    // steel, rescue images and shields need the long way through contact; a change of kind after
    // Init would have to update this as well.
    contactKind_ = itemType_ != 0 || actionType_ == Constant::BrickActionTypeSteel ||
                           actionType_ == Constant::BrickActionTypeRescueImg || isShieldKind(actionType_)
                       ? ContactKind::Other
                       : (colorize_ ? ContactKind::PlainTinted : ContactKind::Plain);
    // Both caches describe the brick's previous data. With hpTextShown_ false the next showHP
    // writes the whole text instead of patching digits of a value that no longer applies.
    healthColorMemo_ = {};
    hpTextShown_ = false;
    hpTextValue_ = 0;
    // Must come before initRescueImage and UpdateFeature, which reshape this collider. A collider
    // set by the prefab is kept.
    if (!TheCollider) TheCollider = gameObject().getComponent<engine::Collider2DComponent>();
    if (actionType_ == Constant::BrickActionTypeRescueImg) initRescueImage();
    transform().setLocalScale({1.0f, 1.0f, 1.0f});
    dataId_ = aBlockData.ID.value_or("");
    colorId_ = aColorID;
    healthPoint_ = aHealthPoint;
    gridIndex_ = aGridIndex;
    originHorzIndex_ = aOriginHorzIndex;
    originVertIndex_ = aOriginVertIndex;
    horzIndex_ = aHorzIndex;
    vertIndex_ = aVertIndex;
    // May end up null, without tables for one; the fades that use it test for that and fall back
    // to the brick's own colour.
    blockColorData_ = (world_ && world_->Context().Tables) ? world_->Context().Tables->FindBlockColorData(aColorID)
                                                          : nullptr;
    appearMomentumRatio_ = appearMomentumRatio;
    isDestroying_ = false;
    isItemTriggered_ = false;
    isReady_ = false;
    UpdateFeature();
    // -9999 stands for no previous value: the text is written at once instead of counting up to
    // it.
    UpdateHPText(-9999);
    UpdateColorize();
    // Rows 13 and up wait above the visible board, hidden and with their collider off.
    // ChangeDropdownState switches a brick on when it starts its drop from row 13.
    EnableBrick(vertIndex_ < 13);
    actAppearanceState();
}

void ObjectBrick::initRescueImage() {
    // Needs a world, unlike most of Init, so a rescue brick must have been given one before.
    const StageRescueData& row = world_->TheStageRescueData();
    auto& dict = TheRescueAsset.ImageDirectorDict;
    dict.clear();
    // The map points into the asset array, so it is rebuilt here, and the array must not grow or
    // be replaced while the map is in use.
    for (auto& asset : TheRescueAsset.TheImageDirectorAssetArr) dict[asset.Name] = &asset;
    // Gives null for a missing, empty or unknown name, and each use below tests for it, so a row
    // may leave out any of its pictures.
    auto find = [&](const std::optional<std::string>& name) -> ImageDirectorAsset* {
        if (!name || name->empty()) return nullptr;
        auto it = dict.find(*name);
        return it == dict.end() ? nullptr : it->second;
    };
    const std::string bg = row.BlockBGResName.value_or("");
    if (bg == "Jail_01" || bg == "Jail_02")
        if (ImageDirectorAsset* a = find(row.BlockBGResName)) a->RootActive = true;
    // The offset is the centre of a block two cells wide and three high, measured from its lower
    // left cell: 0.32 times 1 and 0.32 times 2. If BigTypeInt is neither 0 nor 11, UpdateFeature
    // runs later in Init and replaces this shape.
    if (bg == "Jail_02")
        if (auto* box = dynamic_cast<engine::BoxCollider2D*>(TheCollider)) box->setShape({1.28f, 1.96f}, {0.32f, 0.64f});
    if (ImageDirectorAsset* a = find(row.ClearResName)) {
        const std::string& n = *row.ClearResName;
        if (n == "Character_01" || n == "Character_02" || n == "Character_03")
            a->SkeletonTrack = {{"Rescue/rescue_jail_idle_01", true}};
        else if (n == "Character_04")
            a->SkeletonTrack = {{"Rescue/rescue_jail_idle_02", true}};
        a->RootAnimActive = true;
    }
    for (const auto* name : {&row.Switch1ResName, &row.Switch2ResName, &row.FailResName})
        if (ImageDirectorAsset* a = find(*name)) a->RootAnimActive = true;
    world_->RegisterRescueImageBrick(this);
}

void ObjectBrick::UpdateFeature() {
    // These are the resting scales that the item pulse multiplies and returns to, so they have to
    // be taken before a pulse has changed them.
    rendererScales_.clear();
    for (const auto& r : TheRenderers) rendererScales_.push_back(r.LocalScale);
    // A brick of one cell keeps the shape its prefab gave it.
    if (blockData_.BigTypeInt == 11 || blockData_.BigTypeInt == 0) return;
    const int w = blockData_.BigTypeInt / 10;
    const int h = blockData_.BigTypeInt % 10;
    const engine::Vector2 size{0.64f * static_cast<float>(w), 0.64f * static_cast<float>(h)};
    for (std::size_t i = 0; i < TheRenderers.size(); ++i) {
        // The first two renderers are stretched over the whole block in any case, later ones only
        // if they were sliced already.
        if (i < 2 || TheRenderers[i].DrawSliced) {
            TheRenderers[i].DrawSliced = true;
            TheRenderers[i].Size = size;
        }
    }
    if (auto* box = dynamic_cast<engine::BoxCollider2D*>(TheCollider)) {
        // The brick's own position is its lower left cell, so the centre moves by half a cell for
        // each further cell. For 21 the size is 1.28 by 0.64 and the offset (0.32, 0), and the hit
        // points are centred there too.
        const engine::Vector2 offset{static_cast<float>(w - 1) * 0.32f, 0.32f * static_cast<float>(h - 1)};
        box->setShape({size.x - Constant::GameGridMarginSize, size.y - Constant::GameGridMarginSize}, offset);
        HPText.LocalPosition = {offset.x, offset.y, 0.0f};
    }
}

// The text and hpTextValue_ have to change together: Rewrite works from the digits of the value
// last shown, so a text altered on its own would come out wrong on the next hit.
inline void ObjectBrick::showHP(std::int32_t value) {
    if (hpTextShown_)
        DecimalText::Rewrite(HPText.Text, hpTextValue_, value);
    else
        DecimalText::Write(HPText.Text, value);
    hpTextValue_ = value;
    hpTextShown_ = true;
}

void ObjectBrick::UpdateHPText(std::int32_t prevHP) {
    if (!HPText.Present) return;
    if (prevHP == -9999) {
        showHP(healthPoint_);
        return;
    }
    // The running count is stopped first, otherwise two routines would write different numbers
    // into the same text.
    crtUpdateHPText_.stop();
    crtUpdateHPText_ = startRoutine(etorUpdateHPText(prevHP));
}

// Counts the text to the new value in half a second. healthPoint_ is read anew in each round, so a
// hit in between moves the end. From 40 to 20, after 0.25 s, t is 0.5 and the text reads 30; the
// last line writes the exact value whatever the frame times were.
engine::Routine ObjectBrick::etorUpdateHPText(std::int32_t prevHP) {
    float elapsed = 0.0f;
    while (elapsed < 0.5f) {
        const float t = engine::Mathf::clamp01(elapsed / 0.5f);
        showHP(static_cast<int>(static_cast<float>(prevHP) + t * static_cast<float>(healthPoint_ - prevHP)));
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    showHP(healthPoint_);
}

inline const engine::Color& ObjectBrick::bandColor(const IPlayTables& tables, std::int32_t highest) const {
    // The band colours are fixed once the tables are loaded.
    const HealthColorMemo& memo = healthColorMemo_;
    // The remembered colour holds while the tables and the board's highest hit points are the same
    // and the brick's own lie within the band. The reference leads into the memo, so copy the
    // colour before a further look-up overwrites it.
    if (memo.Tables == &tables && memo.HighestHP == highest && healthPoint_ >= memo.LowHP && healthPoint_ <= memo.HighHP)
        return memo.TheColor;
    return lookUpHealthColor(tables, highest);
}

inline const engine::Color& ObjectBrick::healthColor() const {
    const IPlayTables* tables = world_ ? world_->Context().Tables : nullptr;
    // Needs at least one renderer. Handing back the colour already there makes colorize leave the
    // brick as it is when no tables are present.
    if (!tables) return TheRenderers[0].TheColor;
    return bandColor(*tables, world_->HighestBrickHP());
}

const engine::Color& ObjectBrick::lookUpHealthColor(const IPlayTables& tables, std::int32_t highest) const {
    HealthColorMemo& memo = healthColorMemo_;
    memo.Tables = &tables;
    memo.HighestHP = highest;
    // The look-up also sets the two ends of the band, which is what lets later hits in that band
    // skip it.
    memo.TheColor = tables.GetNormalizedColorSpan(healthPoint_, highest, memo.LowHP, memo.HighHP);
    return memo.TheColor;
}

inline void ObjectBrick::colorize() {
    if (!colorize_ || TheRenderers.empty()) return;
    TheRenderers[0].TheColor = healthColor();
}

void ObjectBrick::UpdateColorize() { colorize(); }

void ObjectBrick::EnableBrick(bool enable) {
    for (auto& r : TheRenderers) r.Enabled = enable;
    for (auto& t : TheTexts) t.Enabled = enable;
    HPText.Enabled = enable;
    // The collider goes with the visuals, so a hidden brick is not hit either.
    if (TheCollider) TheCollider->setEnabled(enable);
    EffDecosPlaying = HasEffDecos && enable;
}

// --- Appearance ----------------------------------------------------------------------------

void ObjectBrick::actAppearanceState() {
    const engine::Vector3 cell = CellPosition(horzIndex_, vertIndex_);
    const float startY0 = world_ ? world_->Context().Scene.BricksStartPoint.y : 0.0f;
    // The start lies one row above the brick's cell, except for rows from 15 up, which start level
    // with it. Outside Infinity, rows up to 14 are raised by another 9.6, fifteen rows of 0.64:
    // row 3 starts 2.56 + 9.6 = 12.16 above the first row.
    float y = vertIndex_ + 1 < 16 ? startY0 + 0.64f * static_cast<float>(vertIndex_ + 1)
                                  : startY0 + 0.64f * static_cast<float>(vertIndex_);
    if (world_ && world_->LastGameModeType() != GameModeType::Infinity && vertIndex_ <= 14) y += 9.6f;
    transform().setPosition({cell.x, y, 0.0f});
    monmentum_ = appearMomentumRatio_ * Constant::BricksGravity;
    appearance_ = {};
    appearance_.TargetYOffset = cell.y;
    // Taken once, on the row of appearance; IsShieldClosed counts from it for as long as the brick
    // drops.
    if (isShieldKind(actionType_)) shieldOddIndex_ = vertIndex_ % 2;
    EffDecosPlaying = HasEffDecos && !TheRenderers.empty() && TheRenderers[0].Enabled;
    state_ = State::Appearance;
    resumeUpdate();
}

void ObjectBrick::fallOrPosition(float& targetY, bool& needPositioning, bool playDropSound) {
    const float y = position().y;
    if (!needPositioning) {
        // The momentum is a distance per call and is added as it stands; the frame time enters
        // through the gravity alone.
        monmentum_ += Constant::BricksGravity * btTimeData_;
        const float next = y + monmentum_;
        setY(next);
        if (next <= targetY) {
            // Touching down ends the first phase, so the sound is played once per fall.
            if (playDropSound && world_ && world_->Context().Services)
                world_->Context().Services->PlaySFX(Constant::AudEffID_BrickDropDown);
            needPositioning = true;
        }
        return;
    }
    setY(y + 0.7f * (targetY - y));
}

void ObjectBrick::BT_AppearanceState() {
    float& target = appearance_.TargetYOffset;
    if (appearance_.NeedPositioningState && std::fabs(target - position().y) <= 0.05f) {
        setY(target);
        // Sent before actReadyState, so whoever receives it finds the brick still in its
        // appearance state and not yet ready.
        if (world_) world_->SendMessage(AppearanceExitStateBrickMessage(this));
        actReadyState();
        if (itemType_ != 0 && vertIndex_ <= 12) {
            crtItemAppearanceFlash_.stop();
            crtItemAppearanceFlash_ = startRoutine(etorItemAppearanceFlash());
        }
        return;
    }
    fallOrPosition(target, appearance_.NeedPositioningState, vertIndex_ <= 12);
}

void ObjectBrick::actReadyState() {
    isReady_ = true;
    if (isShieldKind(actionType_) && HasAnimator) {
        const int turn = world_ ? world_->TurnCount() : 0;
        // The animator is set from the same parity that IsShieldClosed uses, so picture and
        // behaviour follow one count.
        LastAnimatorTrigger = (shieldOddIndex_ + turn) % 2 == 1 ? "Off" : "On";
    }
    state_ = State::Ready;
    if (itemType_ == Constant::BrickItemTypeRotator1) resumeUpdate();  // its arm turns
}

// --- Drop ----------------------------------------------------------------------------------

bool ObjectBrick::lookDownHolds() const {
    // Looks down the column for the first thing that decides. An empty cell or a brick being
    // destroyed means this one can move; an anchor or steel brick with no gap before it holds the
    // stack. From row 5, steel on row 3 holds if row 4 is filled and does not if it is empty.
    // Reaching the bottom without either lets the stack drop.
    for (int r = vertIndex_ - 1; r >= 0; --r) {
        ObjectBrick* below = world_ ? world_->BrickAt(horzIndex_, r) : nullptr;
        if (!below || below->IsDestroying()) return false;  // a gap: the stack can fall into it
        const int a = below->TheBlockData().ActionTypeInt;
        if (a == Constant::BrickActionTypeAnchor || a == Constant::BrickActionTypeAnchorShield ||
            a == Constant::BrickActionTypeSteel)
            return true;
    }
    return false;
}

void ObjectBrick::ChangeDropdownState() {
    // An item set off by a ball stays on the board for the rest of the turn and goes here, when
    // the board next moves down.
    if (isItemTriggered_) {
        state_ = State::None;
        Destroy(true);
        return;
    }
    if (vertIndex_ == 13) {
        EnableBrick(true);
        const bool normalOrRescue = world_ && world_->LastGameModeType() != GameModeType::Infinity;
        crtEnterAppearance_.stop();
        crtEnterAppearance_ = startRoutine(etorEnterAppearance(normalOrRescue ? 0.35f : 0.45f));
    }
    monmentum_ = 0.0f;
    dropdown_ = {};
    const int a = actionType_;
    const bool fixed = a == Constant::BrickActionTypeAnchor || a == Constant::BrickActionTypeAnchorShield ||
                       a == Constant::BrickActionTypeSteel;
    // A brick that stays goes through the same state with its own row as target and the falling
    // phase skipped. It therefore settles by the same path and becomes ready again without
    // changing its row.
    const bool drops = !fixed && !lookDownHolds();
    dropdown_.NeedPreventDropdown = !drops;
    dropdown_.TargetYOffset = CellPosition(horzIndex_, drops ? vertIndex_ - 1 : vertIndex_).y;
    dropdown_.NeedPositioningState = !drops;
    EffDecosPlaying = HasEffDecos && !TheRenderers.empty() && TheRenderers[0].Enabled;
    state_ = State::Dropdown;
    resumeUpdate();
}

void ObjectBrick::BT_DropdownState() {
    float& target = dropdown_.TargetYOffset;
    if (dropdown_.NeedPositioningState && std::fabs(target - position().y) <= 0.05f) {
        setY(target);
        // The row changes on landing, not at the start, so during the fall vertIndex_ is still the
        // row the brick came from.
        if (!dropdown_.NeedPreventDropdown) --vertIndex_;
        actReadyState();
        return;
    }
    bool sound = false;
    if (!dropdown_.NeedPreventDropdown && world_) {
        const GameModeType mode = world_->LastGameModeType();
        // In Infinity a brick coming in from row 13 lands silently, except on turn 0; other modes
        // sound for each brick that drops.
        sound = mode != GameModeType::Infinity || !(vertIndex_ == 13 && world_->TurnCount() != 0);
    }
    fallOrPosition(target, dropdown_.NeedPositioningState, sound);
}

void ObjectBrick::UpdatePosition() {
    transform().setPosition(CellPosition(horzIndex_, vertIndex_));
    if (TheCollider) TheCollider->syncTransform();
}

// --- Undo ----------------------------------------------------------------------------------

void ObjectBrick::ChangeUndoState() { actUndoState(); }

void ObjectBrick::actUndoState() {
    // Rebuilt on its current row, a shield takes back the phase of the row it first appeared on.
    if (isShieldKind(actionType_)) shieldOddIndex_ = originVertIndex_ % 2;
    UpdatePosition();
    // Has to run before the colours below are collected, because the colour it leaves is the one
    // the fade ends on.
    UpdateColorize();
    undo_ = {};
    for (std::size_t i = 0; i < TheRenderers.size(); ++i) {
        // A tinted brick fades in from its appearance colour. Without that colour it starts from
        // the one it ends on, merely with full alpha.
        engine::Color begin = (colorize_ && blockColorData_) ? blockColorData_->AppearanceColor
                                                                          : TheRenderers[i].TheColor;
        begin.a = 1.0f;
        undo_.BeginColors.push_back(begin);
        undo_.EndColors.push_back(TheRenderers[i].TheColor);
    }
    state_ = State::Undo;
    resumeUpdate();
}

void ObjectBrick::BT_UndoState() {
    undo_.Elapsed += btTimeData_;
    const float t = engine::Mathf::clamp01(undo_.Elapsed / 0.778f);
    if (undo_.Elapsed < 0.778f) {
        // One begin and one end colour were stored per renderer, so renderers must not be added
        // while the fade runs.
        for (std::size_t i = 0; i < TheRenderers.size(); ++i)
            TheRenderers[i].TheColor = lerpColor(undo_.BeginColors[i], undo_.EndColors[i], t);
        HPText.TheColor = {t, t, t, t};
        return;
    }
    // The last frame rarely falls on 0.778 s exactly, so the end colours are set outright before
    // the brick is ready again.
    for (std::size_t i = 0; i < TheRenderers.size(); ++i) TheRenderers[i].TheColor = undo_.EndColors[i];
    HPText.TheColor = engine::Color::white();
    actReadyState();
}

// --- Extra-ball fall -----------------------------------------------------------------------

void ObjectBrick::actEnterExtraBallState() {
    // Layer 0 takes the item off the brick layer for its fall to the return line.
    setLayer(0);
    const engine::Vector2 home = world_->Context().Host->BallReturnPoint();
    extraBall_ = {};
    extraBall_.TargetYOffset = home.y;
    extraBall_.MoveTargetPoint = home;
    monmentum_ = -0.05f;
    if (!TheRenderers.empty()) TheRenderers[0].LocalScale = {1.0f, 1.0f, 1.0f};
    if (!TheTexts.empty()) TheTexts[0].LocalScale = {1.0f, 1.0f, 1.0f};
    state_ = State::ExtraBall;
    resumeUpdate();
}

void ObjectBrick::BT_ExtraBallState() {
    if (!TheRenderers.empty()) TheRenderers[0].LocalScale = {0.8f, 0.8f, 1.0f};
    if (!TheTexts.empty()) TheTexts[0].LocalScale = {0.8f, 0.8f, 1.0f};
    const float target = extraBall_.TargetYOffset;
    const float y = position().y;
    if (!extraBall_.NeedPositioningState) {
        monmentum_ += Constant::BricksGravity * btTimeData_;
        // The same fall as other bricks, at 2.5 times the distance per call. Once below the target
        // it is drawn back by 70 percent a call and snapped within 0.05.
        setY(y + 2.5f * monmentum_);
        if (position().y <= target) extraBall_.NeedPositioningState = true;
        return;
    }
    if (std::fabs(target - y) > 0.05f) {
        setY(y + 0.7f * (target - y));
        return;
    }
    setY(target);
    // Once the first ball is back the gathering point is settled and the item can fly there. Until
    // then it is put on the world's waiting list and rests in state None, until
    // ChangeAbsorbExtraBallState sends it on.
    if (world_->IsFirstTouchReturnBall()) {
        actEnterAbsorbExtraBallState();
    } else {
        world_->AddExtraBallWaitingBrick(this);
        state_ = State::None;
    }
}

void ObjectBrick::ChangeAbsorbExtraBallState() { actEnterAbsorbExtraBallState(); }

void ObjectBrick::actEnterAbsorbExtraBallState() {
    setLayer(0);
    absorb_.ReturnVelocity = 0.1f;
    absorb_.MoveTargetPoint = world_ ? world_->Context().Host->BallReturnPoint() : engine::Vector2{};
    state_ = State::AbsorbExtraBall;
    resumeUpdate();
}

void ObjectBrick::BT_AbsorbExtraBallState() {
    // The speed grows by the gather gravity while the item flies, and the step is that speed times
    // the frame time.
    absorb_.ReturnVelocity += Constant::BallGatherGravity * btTimeData_;
    const engine::Vector2 pos = position().xy();
    const engine::Vector2 dir = (absorb_.MoveTargetPoint - pos).normalized();
    const engine::Vector2 next = pos + dir * (absorb_.ReturnVelocity * btTimeData_);
    // Tested before moving, so a step that would pass the target is not taken and the item is put
    // exactly on the target instead.
    if (!reachedTarget(pos, next, absorb_.MoveTargetPoint)) {
        transform().setPosition({next.x, next.y, 0.0f});
        return;
    }
    transform().setPosition({absorb_.MoveTargetPoint.x, absorb_.MoveTargetPoint.y, 0.0f});
    state_ = State::None;
    // startExtraBallItem has already set isDestroying_, so Destroy would return without effect;
    // the engine is asked directly.
    engine::Engine::get().destroy(gameObject());
    if (world_ && world_->Context().Hud) world_->Context().Hud->PopBallCountLabel();
}

// --- Per frame -----------------------------------------------------------------------------

void ObjectBrick::stepRotator() {
    if (itemType_ != Constant::BrickItemTypeRotator1 || !isReady_ || TheRenderers.size() < 2) return;
    // The remainder keeps the elapsed time within one period, so it does not lose precision over a
    // long game. The arm turns 180 per second: half a second gives -90.
    rotateElapsed_ = std::fmod(rotateElapsed_ + btTimeData_, kRotatePeriod);
    rotateElapsed_ = engine::Mathf::clamp(rotateElapsed_, 0.0f, kRotatePeriod);
    TheRenderers[1].LocalRotation = -180.0f * rotateElapsed_;
}

void ObjectBrick::update() {
    // Read once here; the state handlers, the arm and the pulse all step by this value, so none of
    // them should be called outside update.
    btTimeData_ = engine::Time::deltaTime();
    // Most bricks that run are at rest with a hit's pulse going: that alone, in short.
    const bool turning = itemType_ == Constant::BrickItemTypeRotator1 && isReady_;
    if (!turning && !movingState()) [[likely]] {
        // Only the pulse to step; once it is over the brick leaves the pass, as below.
        if (triggerHit_.Running) advanceHitPulse();
        if (!triggerHit_.Running) setUpdatePaused(true);
        return;
    }
    updateMoving(turning);
}

void ObjectBrick::updateMoving(bool turning) {
    // Describes the state on entry. A handler that has just settled the brick still counts as
    // moving, so the brick is paused one update later, and one that went on to a new state is not
    // paused by mistake.
    bool moving = true;
    switch (state_) {
        case State::Appearance: BT_AppearanceState(); break;
        case State::Dropdown: BT_DropdownState(); break;
        case State::Undo: BT_UndoState(); break;
        case State::ExtraBall: BT_ExtraBallState(); break;
        case State::AbsorbExtraBall: BT_AbsorbExtraBallState(); break;
        default: moving = false; break;
    }
    stepRotator();
    // After the states: the pulse's colour lies over the undo fade's.
    if (triggerHit_.Running) advanceHitPulse();
    // A brick at rest with no pulse and no arm to turn leaves the update pass; a hit or a new
    // state brings it back (resumeUpdate) before there is anything to do.
    if (!moving && !turning && !triggerHit_.Running) setUpdatePaused(true);
}

void ObjectBrick::onDisable() {
    // Leaving the active hierarchy stops a brick's routines; its pulse stops with them, where
    // it stands, until the next hit.
    if (!gameObject().activeInHierarchy()) triggerHit_.Running = false;
}

// --- Bottom test, halving, destruction -----------------------------------------------------

bool ObjectBrick::TestOverBoard(std::int32_t /*turnCount*/, bool& needWarning) {
    needWarning = false;
    // True means that a plain brick has reached the bottom. An item there is removed instead, and
    // an extra-ball item still gives its balls first, so that they are not lost with it.
    if (vertIndex_ <= 0) {
        if (itemType_ == 0 && !isDestroying_) return true;
        if (isExtraBallKind(itemType_) && !isDestroying_)
            world_->Context().Host->BallCounts().AddExtraBall(itemType_ - 100);
        Destroy(true);
        return false;
    }
    // One row above the bottom a plain brick asks for the warning and passes its hit points on.
    if (vertIndex_ == 1 && itemType_ == 0 && !isDestroying_) {
        world_->SetWarningBlockHightestHP(healthPoint_, false);
        needWarning = true;
    }
    return false;
}

void ObjectBrick::OnGameItem(int /*type*/) {
    ObjectBall::DoLightningPolyEff(*world_, horzIndex_, vertIndex_, 0.334f);
    const std::int32_t prev = healthPoint_;
    // Halved with rounding down but not below 1, so this cannot destroy a brick: 7 becomes 3 and 1
    // stays 1.
    healthPoint_ = std::max(1, healthPoint_ / 2);
    UpdateHPText(prev);
    DoTriggerHit();
}

void ObjectBrick::Destroy(bool fromGameLogic) {
    if (isDestroying_) return;
    // Set before the message goes out, so that a receiver calling Destroy on this brick again
    // returns at once. Without fromGameLogic the brick disappears with no message, sound or
    // effect.
    isDestroying_ = true;
    if (fromGameLogic && world_) {
        world_->SendMessage(DestroyObjectBrickMessage(this));
        const int a = actionType_;
        // Another range test: the bomb kinds must lie together between these two values.
        if (a >= Constant::BrickActionTypeBomb && a <= Constant::BrickActionTypeXBomb) {
            if (world_->Context().Services) world_->Context().Services->PlaySFX(Constant::AudEffID_BlockBomb);
            auto it = world_->Context().Scene.BlockBombPools.find(a);
            if (it != world_->Context().Scene.BlockBombPools.end())
                spawnEffect(it->second.get(), a == Constant::BrickActionTypeBomb || a == Constant::BrickActionTypeXBomb);
        }
        if (itemType_ == 0) {
            engine::ObjectPool* pool = world_->Context().Scene.BlockDestroyPool.get();
            // Spawning may give nothing, in which case the tint is skipped.
            if (engine::GameObject* fx = PooledEffect::Spawn(pool, position(), {1, 1, 1}))
                if (colorize_) PooledEffect::TintParticles(*fx, PooledEffect::kDestroyParticleColor);
        }
    }
    engine::Engine::get().destroy(gameObject());
}

void ObjectBrick::spawnEffect(engine::ObjectPool* pool, bool scaleByScreen) {
    PooledEffect::Spawn(pool, position(), {1.0f, scaleByScreen ? Constant::ScreenYScaleFactor : 1.0f, 1.0f});
}

// --- Hit response --------------------------------------------------------------------------

[[gnu::always_inline]] inline void ObjectBrick::startHitPulse(long long frame, const engine::Color& from) {
    HPText.LocalScale = {1.0f, 1.0f, 1.0f};
    triggerHit_.From = from;
    triggerHit_.To = world_ ? world_->Context().Scene.TriggerColor : engine::Color::white();
    triggerHit_.Elapsed = 0.0f;
    // The first step is the caller's; the rest follow from the next frame on.
    triggerHit_.Running = true;
    // Marks the pulse as newer than the fade-in, which clears this when it starts;
    // hitPulseColorHolds uses it to decide which of the two may set the colour.
    triggerHit_.StartedAfterFadeIn = true;
    triggerHit_.StartFrame = frame;
    resumeUpdate();
}

[[gnu::always_inline]] inline void ObjectBrick::takeHit(std::int32_t attackPoint, long long frame) {
    // As startHitPulse(frame), showHP and colorize() in turn, with the tables looked up once.
    const bool tint = colorize_ && !TheRenderers.empty();
    // Null for a brick without tint, which then skips the colour work and pulses from the colour
    // it has.
    const IPlayTables* tables = tint && world_ ? world_->Context().Tables : nullptr;
    const std::int32_t highest = tables ? world_->HighestBrickHP() : 0;
    // The pulse's first step (scale 1, the colour before the hit) is not shown: the colour
    // after the damage below takes its place at once.
    if (HPText.Present) {
        if (TheRenderers.empty())
            startHitPulse(frame, engine::Color::white());
        else
            startHitPulse(frame, tables ? bandColor(*tables, highest) : TheRenderers[0].TheColor);
    }
    // Damage beyond what is left stops at 0: 3 hit points less 5 give 0, which the text shows
    // before the brick is destroyed.
    healthPoint_ = std::max(0, healthPoint_ - attackPoint);
    if (HPText.Present) showHP(healthPoint_);
    if (tables) TheRenderers[0].TheColor = bandColor(*tables, highest);
    if (healthPoint_ < 1 && !isDestroying_) {
        if (world_->Context().Services) world_->Context().Services->PlaySFX(Constant::AudEffID_BrickDestroy);
        Destroy(true);
    }
}

inline void ObjectBrick::resetDamageBookkeeping(long long frame) {
    // Clearing an empty set still wipes its buckets; most bricks were not hit by an action.
    if (!damageActionGridCache_.empty()) damageActionGridCache_.clear();
    // A ball hit empties the set and stamps the frame, so a damage action that follows in the same
    // frame still counts.
    lastDamageActionFrameCount_ = frame;
}

void ObjectBrick::OnBallContact(ObjectBall& aBall, std::int32_t& reflectType) {
    // Set first because several paths below return early and rely on the ball bouncing off.
    reflectType = ToInt(ReflectCode::Reflect);
    // When the quick way declines it has changed nothing, so contact can handle the hit from the
    // start.
    if (contactKind_ == ContactKind::PlainTinted && quickPlainHit(aBall)) [[likely]]
        return;
    contact(aBall, reflectType);
}

[[gnu::always_inline]] inline bool ObjectBrick::quickPlainHit(const ObjectBall& aBall) {
    // The usual hit, many a frame: a plain brick showing its hit points and band colour that
    // stays in its band and on the board. Everything is checked before anything changes; the
    // hit then writes what takeHit would, and the calls it may need come last, as tail calls.
    // The sound follows the hit's own changes, which no sound reads.
    const std::int32_t attackPoint = aBall.AttackPoint;
    const std::int32_t before = healthPoint_;
    // Left with at least 1 and no more than before: the memo's band holds both when it holds the ends.
    if (!world_ || !HPText.Present || TheRenderers.empty() || !damageActionGridCache_.empty() || attackPoint < 0 ||
        attackPoint >= before)
        return false;
    const std::int32_t after = before - attackPoint;
    // A memo without tables is the empty one (HighHP -1), which holds no value of 1 or more.
    const HealthColorMemo& memo = healthColorMemo_;
    // With a band from 10 to 20 and 15 hit points, an attack of 1 leaves 14 and the colour holds.
    // An attack of 6 leaves 9, outside the band, and the full way has to look up a new colour.
    if (memo.Tables != world_->Context().Tables || memo.HighestHP != world_->HighestBrickHP() ||
        after < memo.LowHP || before > memo.HighHP)
        return false;
    const long long frame = engine::Time::frameCount();
    lastDamageActionFrameCount_ = frame;
    HPText.LocalScale = {1.0f, 1.0f, 1.0f};
    triggerHit_.From = memo.TheColor;
    triggerHit_.To = world_->Context().Scene.TriggerColor;
    triggerHit_.Elapsed = 0.0f;
    triggerHit_.Running = true;
    triggerHit_.StartedAfterFadeIn = true;
    triggerHit_.StartFrame = frame;
    healthPoint_ = after;
    // Written although the band is the same, because an earlier pulse may have left a blended
    // colour on the renderer.
    TheRenderers[0].TheColor = memo.TheColor;
    // The text's usual step, one down from the value shown, as DecimalText::Rewrite takes it
    // (a text not yet shown holds 0, which no hit steps down to a value of 1 or more).
    const bool textStep = std::int64_t{after} + 1 == hpTextValue_ && !updatePaused();
    // StepDown leaves the text untouched when it returns false, as for 100 to 99, so showHP can
    // still rewrite it from hpTextValue_. A paused brick goes this way as well, since the pulse
    // just started needs resumeUpdate.
    if (!textStep || !DecimalText::StepDown(HPText.Text)) [[unlikely]] {
        finishQuickHit(aBall);
        return true;
    }
    hpTextValue_ = after;
    playHitSound(aBall);
    return true;
}

void ObjectBrick::finishQuickHit(const ObjectBall& aBall) {
    resumeUpdate();
    showHP(healthPoint_);
    playHitSound(aBall);
}

inline void ObjectBrick::playHitSound(const ObjectBall& aBall) {
    // No test of world_ is needed: both callers run after quickPlainHit has checked it. The impact
    // test is made only if the sound can be heard.
    if (IPlayServices* sfx = world_->Context().Services; sfx && sfx->HearsSFX())
        sfx->PlaySFX(aBall.IsImpactBallState() ? Constant::AudEffID_Thunder : Constant::AudEffID_BrickHit);
}

void ObjectBrick::contact(ObjectBall& aBall, std::int32_t& reflectType) {
    if (contactKind_ != ContactKind::Other) {
        // The way below, for a brick without item or armour, in one piece.
        if (IPlayServices* sfx = world_ ? world_->Context().Services : nullptr)
            sfx->PlaySFX(aBall.IsImpactBallState() ? Constant::AudEffID_Thunder : Constant::AudEffID_BrickHit);
        const long long frame = engine::Time::frameCount();
        resetDamageBookkeeping(frame);
        takeHit(aBall.AttackPoint, frame);
        return;
    }
    IPlayServices* sfx = world_ ? world_->Context().Services : nullptr;
    auto play = [&](int id) { if (sfx) sfx->PlaySFX(id); };
    const int action = actionType_;
    const int item = itemType_;
    // These take no damage from balls; the ball bounces off with the iron sound and the hit is not
    // recorded.
    if (action == Constant::BrickActionTypeSteel || action == Constant::BrickActionTypeRescueImg) {
        play(Constant::AudEffID_BrickIron);
        return;
    }
    // An open shield goes on from here and is hit like a plain brick.
    if (isShieldKind(action) && IsShieldClosed()) {
        play(Constant::AudEffID_BrickIron);
        return;
    }
    if (item == 0) {
        play(aBall.IsImpactBallState() ? Constant::AudEffID_Thunder : Constant::AudEffID_BrickHit);
    } else {
        // An item lets the ball through unless its case below chooses another code.
        reflectType = ToInt(ReflectCode::Pass);
        switch (item) {
            case Constant::BrickItemTypeFan:
                play(Constant::AudEffID_BrickHit);
                DoTriggerItem();
                reflectType = ToInt(ReflectCode::Fan);
                break;
            case Constant::BrickItemTypeWarpEnter: {
                play(Constant::AudEffID_BrickHit);
                DoTriggerItem();
                // Marks entrance and exit alike, so both go when the board next moves down. The
                // return skips onTriggerCommon, so the world is not told of a triggered item here.
                isItemTriggered_ = true;
                ObjectBrick* exit = world_ ? world_->WarpExitBrickInst() : nullptr;
                if (exit) {
                    exit->DoTriggerItem();
                    exit->isItemTriggered_ = true;
                    reflectType = ToInt(ReflectCode::Warp);
                }
                // Without its exit the entrance lets the ball pass.
                return;
            }
            case Constant::BrickItemTypeWarpExit: return;
            case Constant::BrickItemTypeRotator1:
                play(Constant::AudEffID_BrickHit);
                // The ball keeps the brick it met so that it can follow this brick's arm after the
                // contact.
                aBall.TheRotatorBrick = this;
                DoTriggerItem();
                reflectType = ToInt(ReflectCode::Rotator);
                break;
            default:
                if (isExtraBallKind(item)) {
                    // The balls are counted here and the brick is marked as destroying in
                    // startExtraBallItem just after, so a second ball touching it adds nothing.
                    if (isDestroying_) return;
                    world_->Context().Host->BallCounts().AddExtraBall(item - 100);
                }
                break;
        }
    }
    resetDamageBookkeeping(engine::Time::frameCount());
    onTriggerCommon(aBall.AttackPoint, false);
}

void ObjectBrick::OnDamageAction(std::int32_t attackPoint) {
    const int action = actionType_;
    if (action == Constant::BrickActionTypeSteel || action == Constant::BrickActionTypeRescueImg) return;
    if (isShieldKind(action) && IsShieldClosed()) return;
    const long long frame = engine::Time::frameCount();
    if (frame != lastDamageActionFrameCount_) {
        // Entries from an earlier frame no longer matter; the set exists to stop repeated damage
        // within one frame.
        damageActionGridCache_.clear();
        lastDamageActionFrameCount_ = frame;
    }
    // Packs the cell into one number: row 5 in column 2 gives 131077. If the key is already there,
    // a further action in this frame is ignored.
    const std::int32_t key = vertIndex_ + 65536 * horzIndex_;
    if (!damageActionGridCache_.insert(key).second) return;
    onTriggerCommon(attackPoint, true);
}

void ObjectBrick::onTriggerCommon(std::int32_t attackPoint, bool fromAction) {
    const int item = itemType_;
    if (item != 0) {
        // Items react to balls; lasers, bombs and other damage actions pass over them.
        if (fromAction) return;
        if (isLaserKind(item)) {
            if (world_->Context().Services) world_->Context().Services->PlaySFX(Constant::AudEffID_ItemLaser);
            auto it = world_->Context().Scene.ItemLaserPools.find(item);
            if (it != world_->Context().Scene.ItemLaserPools.end())
                spawnEffect(it->second.get(), item == Constant::BrickItemTypeCLaser || item == Constant::BrickItemTypeXLaser);
            DoTriggerItem();
        } else if (item == Constant::BrickItemTypeThunder) {
            DoTriggerItem();
        } else if (isExtraBallKind(item)) {
            // Returns before onItemTriggered because this brick leaves the board now instead of
            // waiting for the next drop.
            startExtraBallItem();
            return;
        }
        onItemTriggered();
        return;
    }
    takeHit(attackPoint, engine::Time::frameCount());
}

void ObjectBrick::onItemTriggered() {
    world_->OnProcessItemTypeBrick(horzIndex_, vertIndex_, blockData_);
    // The mark does not block further contacts: until the drop removes it, another ball sets the
    // item off again.
    isItemTriggered_ = true;
}

void ObjectBrick::startExtraBallItem() {
    if (isDestroying_) return;
    if (world_->Context().Services) world_->Context().Services->PlaySFX(Constant::AudEffID_ItemBallPlus);
    showExtraBallText(itemType_ - 100);
    // From here on the brick counts as gone, and bricks above it see a gap, though the object
    // lives on until it has reached the return point.
    isDestroying_ = true;
    world_->DetachExtraBallBrick(this);
    actEnterExtraBallState();
}

void ObjectBrick::showExtraBallText(std::int32_t count) {
    using Net::Orvane::Halcyx::AutoAnimatorDestroyer;
    using Net::Orvane::Halcyx::ScoreTextInst;
    engine::ObjectPool* pool = world_->Context().Scene.ExtraBallTextPool.get();
    engine::GameObject* label =
        pool ? pool->spawn(position(), 0.0f, world_->Context().Scene.ExtraBallTextInstRoot.get()) : nullptr;
    if (!label) return;
    auto* text = label->getComponent<ScoreTextInst>();
    AutoAnimatorDestroyer* destroyer = text ? text->TheAutoAnimatorDestroyer.get() : nullptr;
    if (!destroyer) {
        // A label that cannot show its count or hand itself back is not shown at all.
        pool->despawn(*label);
        return;
    }
    destroyer->FullNameStringHash = engine::Animator::StringToHash(kExtraBallTextOpenState);
    // The label hands itself back when its animation ends, by which time the pool may be gone; the
    // weak reference makes that case do nothing.
    destroyer->DestroyAction = [poolRef = engine::WeakRef<engine::ObjectPool>(pool)](AutoAnimatorDestroyer* d) {
        if (engine::ObjectPool* p = poolRef.get(); p && d) p->despawn(d->gameObject());
    };
    text->Init(count, true);
}

// --- Pulses and fades ----------------------------------------------------------------------

void ObjectBrick::DoTriggerHit() {
    if (!HPText.Present) return;
    // Restores the band colour first, so a pulse that interrupts another does not start from a
    // blended one.
    UpdateColorize();
    startHitPulse(engine::Time::frameCount());
    stepTriggerHit();
}

void ObjectBrick::startHitPulse(long long frame) {
    // From the body's colour as UpdateColorize leaves it.
    startHitPulse(frame, TheRenderers.empty() ? engine::Color::white()
                                              : (colorize_ ? healthColor() : TheRenderers[0].TheColor));
}

inline void ObjectBrick::stepTriggerHit() {
    // Runs from 0 to 1 over 0.1 s. Halfway, at 0.05 s, the text is at scale 1.4 and the body
    // halfway to the trigger colour.
    const float t = triggerHit_.Elapsed / 0.1f;
    HPText.LocalScale = {1.0f + 0.8f * t, 1.0f + 0.8f * t, 1.0f};
    if (colorize_ && !TheRenderers.empty())
        TheRenderers[0].TheColor = lerpColor(triggerHit_.From, triggerHit_.To, t);
}

inline void ObjectBrick::advanceHitPulse() {
    const long long frame = engine::Time::frameCount();
    if (frame <= triggerHit_.StartFrame) return;  // started this frame
    // Noted also on the frame that ends the pulse, so the fade-in does not paint over the settled
    // colour in that frame.
    triggerHit_.ColorFrame = frame;
    triggerHit_.Elapsed += btTimeData_;
    if (triggerHit_.Elapsed < 0.1f) {
        stepTriggerHit();
        return;
    }
    settleHitPulse();
}

void ObjectBrick::settleHitPulse() {
    triggerHit_.Running = false;
    HPText.LocalScale = {1.0f, 1.0f, 1.0f};
    // Takes the colour for the hit points as they are now, which later hits may have moved out of
    // the band the pulse began in.
    UpdateColorize();
}

bool ObjectBrick::hitPulseColorHolds() const {
    // True when a pulse started since the fade-in began and has set the colour in this frame; the
    // fade then leaves the colour alone.
    return triggerHit_.StartedAfterFadeIn && triggerHit_.ColorFrame == engine::Time::frameCount();
}

void ObjectBrick::setBodyColorUnderPulse(const engine::Color& color) {
    if (!hitPulseColorHolds()) TheRenderers[0].TheColor = color;
}

void ObjectBrick::DoTriggerItem() {
    crtTriggerItem_.stop();
    // Puts the resting scales back after a pulse cut short. The second bound skips renderers added
    // after UpdateFeature took the scales.
    for (std::size_t i = 0; i < TheRenderers.size() && i < rendererScales_.size(); ++i)
        TheRenderers[i].LocalScale = rendererScales_[i];
    crtTriggerItem_ = startRoutine(etorTriggerItem());
}

engine::Routine ObjectBrick::etorTriggerItem() {
    float elapsed = 0.0f;
    while (elapsed < 0.0667f) {
        // Grows to about 1.334 times the resting scale in 0.0667 s, then snaps back after the
        // loop.
        const float k = 1.0f + 0.334f * elapsed / 0.0667f;
        for (std::size_t i = 0; i < TheRenderers.size() && i < rendererScales_.size(); ++i)
            TheRenderers[i].LocalScale = rendererScales_[i] * k;
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    for (std::size_t i = 0; i < TheRenderers.size() && i < rendererScales_.size(); ++i)
        TheRenderers[i].LocalScale = rendererScales_[i];
}

engine::Routine ObjectBrick::etorItemAppearanceFlash() {
    if (!OverlayEffRenderer.Present) co_return;
    const engine::Color original = OverlayEffRenderer.TheColor;
    OverlayEffRenderer.Enabled = true;
    float elapsed = 0.0f;
    while (elapsed < 0.667f) {
        // Rises to 1 at the middle and falls back to 0. The two curve pieces meet at t = 0.5,
        // where both give 0.5, and the top gives 1, so the brick swells to 1.3 times its size and
        // the overlay is brightest there.
        const float t = 1.0f - std::fabs(elapsed - 0.3335f) / 0.3335f;
        float a = t < 0.5f ? 2.0f * t * t : -2.0f * t * t + 4.0f * t - 1.0f;
        a = engine::Mathf::clamp01(a);
        OverlayEffRenderer.TheColor = {a, a, a, a};
        transform().setLocalScale({1.0f + 0.3f * a, 1.0f + 0.3f * a, 1.0f});
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    OverlayEffRenderer.Enabled = false;
    OverlayEffRenderer.TheColor = original;
    transform().setLocalScale({1.0f, 1.0f, 1.0f});
}

engine::Routine ObjectBrick::etorEnterAppearance(float delay) {
    UpdateColorize();
    // Pulses already running lose their claim on the colour; those that start from now on win over
    // the fade.
    triggerHit_.StartedAfterFadeIn = false;
    co_await engine::WaitSeconds{delay};
    if (colorize_ && blockColorData_ && !TheRenderers.empty()) {
        float elapsed = 0.0f;
        while (elapsed < 0.334f) {
            // healthColor is asked anew each frame, so a hit during the fade changes the colour it
            // is heading for.
            setBodyColorUnderPulse(lerpColor(blockColorData_->AppearanceColor, healthColor(), elapsed / 0.334f));
            co_await engine::NextFrame{};
            elapsed += engine::Time::deltaTime();
        }
    }
    // The loop stops short of the full blend, so the final colour is set here; this also covers a
    // brick without an appearance colour.
    if (colorize_ && !TheRenderers.empty()) setBodyColorUnderPulse(healthColor());
}

}  // namespace Trelix6

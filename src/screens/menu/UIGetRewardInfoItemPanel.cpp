#include "screens/menu/UIGetRewardInfoItemPanel.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Text.h"

namespace Trelix6 {

void UIGetRewardInfoItemPanel::OnCreate() {
    // Child i is the asset of reward kind i; its animator sits on it, its text below it.
    TheGetRewardInfoItemAsset.clear();
    for (int i = 0; i < gameObject().childCount(); ++i) {
        engine::GameObject* root = gameObject().child(i);
        GetRewardInfoItemAsset asset;
        asset.ItemRootRTTrans = root;
        asset.TheAnimator = root->getComponent<engine::Animator>();
        asset.QuantityText = root->getComponentInChildren<engine::Text>(true);
        TheGetRewardInfoItemAsset.push_back(asset);
    }
    UIPanel::OnCreate();
}

void UIGetRewardInfoItemPanel::Open(engine::Vector3 position, int typeIndex, std::string textString) {
    UIPanel::Open();
    startRoutine(etorShow(position, typeIndex, std::move(textString)));
}

engine::Routine UIGetRewardInfoItemPanel::etorShow(engine::Vector3 position, int typeIndex, std::string text) {
    const engine::Vector3 at = transform().position();
    transform().setPosition({position.x, position.y, at.z});
    engine::Animator* animator = nullptr;
    if (typeIndex >= 0 && typeIndex < static_cast<int>(TheGetRewardInfoItemAsset.size())) {
        GetRewardInfoItemAsset& asset = TheGetRewardInfoItemAsset[static_cast<std::size_t>(typeIndex)];
        if (engine::GameObject* root = asset.ItemRootRTTrans.get()) root->setActive(true);
        if (engine::Text* t = asset.QuantityText.get()) t->setText(std::move(text));
        animator = asset.TheAnimator.get();
    }
    engine::WeakRef<engine::Animator> anim(animator);
    co_await engine::NextFrame{};
    while (anim.get() && anim.get()->currentStateInfo(0).isName(kOpenState)) co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    Close();
}

bool UIGetRewardInfoItemPanel::Close() {
    UIPanel::Close();
    startRoutine(etorReturnAfterClose());
    return true;
}

// The label goes back to its pool once its close has played, so labels do not pile up.
engine::Routine UIGetRewardInfoItemPanel::etorReturnAfterClose() {
    co_await engine::NextFrame{};
    // An animator without the closed state would hold the label for ever: a second at most.
    const float until = engine::Time::unscaledTime() + kCloseLimitSeconds;
    while (RootAnimator.get() && !RootAnimator.get()->currentStateInfo(0).isName(kClosedState) &&
           engine::Time::unscaledTime() < until)
        co_await engine::NextFrame{};
    ReturnToPool();
}

void UIGetRewardInfoItemPanel::ReturnToPool() {
    if (engine::ObjectPool* pool = pool_.get(); pool && pool->isSpawned(gameObject()))
        pool->despawn(gameObject());
    else
        gameObject().setActive(false);
}

}  // namespace Trelix6

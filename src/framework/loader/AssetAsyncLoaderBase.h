#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "framework/loader/LoaderTask.h"
#include "engine/ProcessSingleton.h"

namespace Net::Orvane::Halcyx {

// Watches asynchronous loads (requests with isDone()) and calls each one's completion once
// it is done, in the first frame step after that. One loader per type, on its own object
// (named TLoader::kObjectName) kept across scene loads.
template <class TLoader, class TRequest>
class AssetAsyncLoaderBase : public engine::Behaviour {
public:
    using Task = LoaderTask<TRequest>;
    using CompletedAction = std::function<void(const std::shared_ptr<TRequest>&)>;

    static TLoader& Instance() {
        if (TLoader* l = _instance.get()) return *l;
        auto& go = engine::Engine::get().createObject(TLoader::kObjectName);
        TLoader& made = go.template addComponent<TLoader>();
        return _instance.set(made);
    }
    // Tests: forget the loader of this type.
    static void ResetForTests() { _instance.reset(); }

    // The request must already be started by the caller.
    void RegistLoader(std::shared_ptr<TRequest> request, CompletedAction completeAction) {
        if (!request) {
            engine::Log::error(std::string(TLoader::kObjectName) + ": no request to watch");
            return;
        }
        _requests.push_back(Task{std::move(request), std::move(completeAction), ++_nextSerial});
    }
    int AsyncCount() const { return static_cast<int>(_requests.size()); }

    void onCreate() override { this->gameObject().dontDestroyOnLoad(); }
    void update() override { Step(); }

protected:
    // Completions run over a snapshot: a completion may register new loads, which are
    // looked at from the next step on.
    void Step() {
        if (_requests.empty()) return;
        const std::vector<Task> snapshot = _requests;
        for (const Task& task : snapshot) {
            if (!task.Request->isDone()) continue;
            _flushDestroys.push_back(task);
            if (task.CompletedAction) task.CompletedAction(task.Request);
        }
        for (const Task& done : _flushDestroys)
            std::erase_if(_requests, [&](const Task& t) { return t.Serial == done.Serial; });
        _flushDestroys.clear();
    }

    static inline engine::SceneSingleton<TLoader> _instance;
    std::vector<Task> _requests;
    std::vector<Task> _flushDestroys;
    std::uint64_t _nextSerial = 0;
};

}  // namespace Net::Orvane::Halcyx

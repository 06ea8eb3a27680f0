#pragma once

#include <memory>

#include "data/DataManagerFixture.h"
#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/net/HttpClient.h"
#include "engine/net/LoopbackServer.h"

namespace Trelix6::test {

// A headless engine at a fixed frame time over the player record of UserDataFixture, with
// one settled HTTP client polled in the routines phase, as the game does headless.
class ServicesFixture : public UserDataFixture {
protected:
    static constexpr float kDt = 0.1f;

    ServicesFixture() {
        engine.makeCurrent();
        engine.setBackend(&backend);
        engine.setActiveScene(engine.createScene("Main", 1));
        engine.addHook(engine::Engine::Phase::Routines, [this] { http->poll(); });
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kDt);
    }
    // Frames until `done` holds or the limit passes; false at the limit.
    template <class F>
    bool framesUntil(F done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine.step(kDt);
        }
        return done();
    }
    double realtime() const { return engine.clock().realtime; }

    // Before the client, so the client's kept-alive connections close before the server stops.
    LoopbackServer server;
    engine::HeadlessBackend backend;
    engine::Engine engine;
    std::shared_ptr<engine::HttpClient> http = std::make_shared<engine::HttpClient>(engine::HttpClient::Mode::Settled);
};

}  // namespace Trelix6::test

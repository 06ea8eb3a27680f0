#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"

namespace engine {
class FileStore;
class ResourceStore;
}  // namespace engine

namespace Trelix6 {

// What running play without a window stands on: an engine of its own made current, the
// seeded random source, the tables from a built assets folder and the player record in a
// data folder of the caller's choosing. Asynchronous loads finish in the frame after they
// are asked for, so runs repeat frame for frame. Shutting down resets what it set up.
class HeadlessPlayRuntime {
public:
    struct Options {
        std::filesystem::path Assets;      // the built assets folder
        std::filesystem::path DataFolder;  // the player record's folders go below it
        std::uint32_t Seed = 0;            // the random source's seed
        std::string DeviceUniqueIdentifier = "headless";
    };

    explicit HeadlessPlayRuntime(const Options& options);
    ~HeadlessPlayRuntime();
    HeadlessPlayRuntime(const HeadlessPlayRuntime&) = delete;
    HeadlessPlayRuntime& operator=(const HeadlessPlayRuntime&) = delete;

    engine::Engine& Engine() { return *engine_; }

    // Ends the engine, then resets the player record, the tables and the random source.
    // The destructor does it when nobody did before.
    void Shutdown();

private:
    std::unique_ptr<engine::Engine> engine_;
    std::shared_ptr<engine::ResourceStore> resources_;
    std::shared_ptr<engine::FileStore> files_;
    bool running_ = true;
};

}  // namespace Trelix6

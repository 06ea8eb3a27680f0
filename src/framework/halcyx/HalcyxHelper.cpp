/*
 * Switches user-interface raycasters off for a while, hashes text, and moves image bytes between
 * the cache folder and textures. Both input blocks start in blockRaycasters, which returns a
 * shared list of what it disabled; the closure that ends the block keeps that list and passes it
 * to liftBlock. The two cache functions check the name first, then put "/" before it and give it
 * to the FileStore as a name of outside origin.
 */
#include "framework/halcyx/HalcyxHelper.h"

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/base/FileStore.h"
#include "engine/base/Log.h"
#include "engine/base/Md5.h"
#include "engine/image/Texture.h"
#include "engine/ui/GraphicRaycaster.h"

namespace Net::Orvane::Halcyx {

namespace {

using RaycasterList = std::vector<engine::WeakRef<engine::GraphicRaycaster>>;

std::shared_ptr<RaycasterList> blockRaycasters() {
    std::vector<engine::GraphicRaycaster*> found;
    engine::GraphicRaycaster::collectActive(engine::Engine::get(), found);
    auto blocked = std::make_shared<RaycasterList>();
    blocked->reserve(found.size());
    // Weak references are kept because a raycaster may be destroyed before the block ends.
    for (engine::GraphicRaycaster* r : found) {
        r->setEnabled(false);
        blocked->emplace_back(r);
    }
    return blocked;
}

void liftBlock(const RaycasterList& blocked) {
    // Destroyed raycasters give null and are skipped. Those created after the block began are not
    // in the list, so they are left alone.
    for (const auto& r : blocked)
        if (engine::GraphicRaycaster* g = r.get()) g->setEnabled(true);
}

}  // namespace

void HalcyxHelper::PreventUIRaycastEventsDelay(float delay) {
    auto blocked = blockRaycasters();
    engine::Engine::get().delayRealtimeCall(delay, [blocked] { liftBlock(*blocked); });
}

void HalcyxHelper::PreventUIRaycastEventsFunc(std::function<bool()>& restore) {
    auto blocked = blockRaycasters();
    // The assignment drops whatever `restore` held without calling it, so a caller that reuses one
    // variable must call it first to end the earlier block.
    restore = [blocked] {
        liftBlock(*blocked);
        return true;
    };
}

std::string HalcyxHelper::Md5Sum(std::string_view strToEncrypt) {
    return engine::Md5::hex(strToEncrypt);
}

bool HalcyxHelper::IsPlainCacheFileName(std::string_view filename) {
    // The ".." test matches anywhere in the name, so "a..b.png" is refused as well. A NUL
    // character is refused because a path passed on as a C string would end there.
    return !filename.empty() && filename.find('/') == std::string_view::npos &&
           filename.find('\\') == std::string_view::npos &&
           filename.find("..") == std::string_view::npos &&
           filename.find('\0') == std::string_view::npos;
}

bool HalcyxHelper::LoadTextureToFile(const engine::FileStore& files, std::string_view filename,
                                     engine::Texture& texture) {
    if (!IsPlainCacheFileName(filename)) {
        engine::Log::error("LoadTextureToFile: bad file name \"" + std::string(filename) + "\"");
        return false;
    }
    auto bytes = files.read(engine::FileFolder::Cache, "/" + std::string(filename),
                            engine::NameOrigin::Outside);
    if (!bytes) {
        engine::Log::error("LoadTextureToFile: " + bytes.message);
        return false;
    }
    // Decoding goes into a local texture, which is moved to the caller's only on success; a failed
    // decode therefore cannot leave `texture` half changed.
    engine::Texture decoded;
    std::string error;
    if (!decoded.loadImage(bytes.value, &error)) {
        engine::Log::error("LoadTextureToFile: \"" + std::string(filename) + "\" is no image: " + error);
        return false;
    }
    texture = std::move(decoded);
    return true;
}

engine::FileStatus HalcyxHelper::SaveTextureToFile(const engine::FileStore& files,
                                                   std::string_view filename,
                                                   std::span<const std::uint8_t> bytes) {
    if (!IsPlainCacheFileName(filename)) {
        engine::Log::error("SaveTextureToFile: bad file name \"" + std::string(filename) + "\"");
        return engine::FileStatus::failure(engine::FileError::BadName,
                                           "Bad file name \"" + std::string(filename) + "\"");
    }
    auto status = files.write(engine::FileFolder::Cache, "/" + std::string(filename), bytes,
                              engine::NameOrigin::Outside);
    // A failure is both logged and returned, so callers need not log it again.
    if (!status) engine::Log::error("SaveTextureToFile: " + status.message);
    return status;
}

}  // namespace Net::Orvane::Halcyx

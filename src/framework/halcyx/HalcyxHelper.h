#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/FileResult.h"

namespace engine {
class FileStore;
class Texture;
}  // namespace engine

namespace Net::Orvane::Halcyx {

// Small helpers shared by the screens: the user-interface input block, text digests and
// cached images.
class HalcyxHelper {
public:
    // Disables every user-interface raycaster that exists now on an active object and
    // enables each of them again after `delay` seconds of real time (so also while the
    // game is paused at time scale 0). Blocks do not nest: the first to end enables every
    // raycaster it collected, whatever their state was before.
    static void PreventUIRaycastEventsDelay(float delay);
    // The same block, lifted when `restore` is called (it answers true).
    static void PreventUIRaycastEventsFunc(std::function<bool()>& restore);

    // 32 lowercase hex digits of the MD5 of the text's UTF-8 bytes.
    static std::string Md5Sum(std::string_view strToEncrypt);

    // A cached file's name must be a plain file name: no "/", "\" or "..".
    static bool IsPlainCacheFileName(std::string_view filename);
    // Reads "<cache folder>/<filename>" and decodes it into `texture`. False (and a logged
    // error) for a bad name, a missing or unreadable file, or bytes that are no image;
    // the texture is then left as it was.
    static bool LoadTextureToFile(const engine::FileStore& files, std::string_view filename,
                                  engine::Texture& texture);
    // Writes downloaded image bytes to "<cache folder>/<filename>"; refuses bad names.
    static engine::FileStatus SaveTextureToFile(const engine::FileStore& files,
                                                std::string_view filename,
                                                std::span<const std::uint8_t> bytes);
};

}  // namespace Net::Orvane::Halcyx

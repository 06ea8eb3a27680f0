/*
 * Keeps saved games as files and answers through the callback before the call returns. Open,
 * commit and read share one order of checks: the noAnswer fault, the sign-in, the other faults and
 * the name, then the disk. A sign-in has to succeed first, since signedIn_ starts false and these
 * requests then answer AuthenticationError. Metadata leads back to the files by name alone, so a
 * read returns what is on disk at that moment.
 */
#include "services/desktop/FileGameService.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace Trelix6 {

namespace {

// Writes a ".tmp" file beside the target and renames it over the target, so a write that fails
// leaves the previous save in place. An error from creating the folder is not checked on its own:
// it shows when the temp file cannot be opened.
bool WriteWhole(const std::filesystem::path& file, const void* data, std::size_t size) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) return false;
    }
    std::filesystem::rename(temp, file, ec);
    return !ec;
}

}  // namespace

FileGameService::FileGameService(std::filesystem::path folder, bool enabled)
    : folder_(std::move(folder)), enabled_(enabled) {}

// Has to pass before fileOf is used, since the name becomes part of a path. "slot.1" passes; "a/b"
// and "a..b" do not.
bool FileGameService::PlainName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

std::filesystem::path FileGameService::fileOf(const std::string& name, const char* extension) const {
    return folder_ / (name + extension);
}

void FileGameService::Authenticate(std::function<void(SignInStatus)> done) {
    if (faults_.noAnswer) return;
    // A refused attempt also ends an earlier sign-in, while noAnswer above leaves the state as it
    // was.
    signedIn_ = enabled_ && !faults_.signInRefused;
    if (done) done(signedIn_ ? SignInStatus::Success : SignInStatus::Canceled);
}

void FileGameService::SignIn(std::function<void(bool)> done) {
    if (faults_.noAnswer) return;
    signedIn_ = enabled_ && !faults_.signInRefused;
    if (done) done(signedIn_);
}

void FileGameService::OpenWithAutomaticConflictResolution(const std::string& name, OpenDone done) {
    if (faults_.noAnswer || !done) return;
    if (!signedIn_) return done(SavedGameRequestStatus::AuthenticationError, nullptr);
    if (faults_.openFails || !PlainName(name)) return done(SavedGameRequestStatus::InternalError, nullptr);
    auto game = std::make_shared<SavedGameMetadata>();
    game->Filename = name;
    std::ifstream in(fileOf(name, ".json"), std::ios::binary);
    if (in) {
        // With exceptions off, broken JSON gives a discarded value that is no object, so the
        // description stays empty and the open still succeeds.
        const nlohmann::json meta = nlohmann::json::parse(in, nullptr, false);
        if (meta.is_object() && meta.contains("description") && meta["description"].is_string())
            game->Description = meta["description"].get<std::string>();
    }
    if (faults_.nullDescription) game->Description = "(null)";
    done(SavedGameRequestStatus::Success, game);
}

void FileGameService::CommitUpdate(const SavedGame& game, const std::string& description,
                                   std::vector<std::uint8_t> data, OpenDone done) {
    if (faults_.noAnswer || !done) return;
    if (!signedIn_) return done(SavedGameRequestStatus::AuthenticationError, nullptr);
    if (faults_.commitFails || !game || !PlainName(game->Filename))
        return done(SavedGameRequestStatus::InternalError, nullptr);
    const std::string meta = nlohmann::json{{"description", description}}.dump();
    // The data goes first and || stops at a failure, so no new description is written for data
    // that was not stored.
    if (!WriteWhole(fileOf(game->Filename, ".bin"), data.data(), data.size()) ||
        !WriteWhole(fileOf(game->Filename, ".json"), meta.data(), meta.size())) {
        engine::Log::error("FileGameService: cannot write the saved game under " + folder_.string());
        return done(SavedGameRequestStatus::InternalError, nullptr);
    }
    auto written = std::make_shared<SavedGameMetadata>();
    written->Filename = game->Filename;
    written->Description = description;
    done(SavedGameRequestStatus::Success, written);
}

void FileGameService::ReadBinaryData(const SavedGame& game, ReadDone done) {
    if (faults_.noAnswer || !done) return;
    if (!signedIn_) return done(SavedGameRequestStatus::AuthenticationError, {});
    if (faults_.readFails || !game || !PlainName(game->Filename)) return done(SavedGameRequestStatus::InternalError, {});
    std::ifstream in(fileOf(game->Filename, ".bin"), std::ios::binary);
    // A game opened without ever being saved has no ".bin", so reading it ends here; an existing
    // empty file gives Success with no bytes.
    if (!in) return done(SavedGameRequestStatus::InternalError, {});
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    done(SavedGameRequestStatus::Success, std::move(bytes));
}

}  // namespace Trelix6

#pragma once

#include "game/online/ExternalContentProvider.h"

namespace Game
{
    // The desktop's provider: uploads are files in a folder of the user data, which the player can
    // take from there. There is nothing to sign in to and no link to share. An upload name must be a
    // plain file name (no folder parts, no "..") and is written beside its final name, then renamed,
    // so that a cut-short upload never leaves a partial file under that name.
    class FolderContentProvider : public ExternalContentProvider
    {
    public:
        static constexpr const char* DefaultFolder = "data:Exports";

        explicit FolderContentProvider(std::string folder = DefaultFolder) : folder(std::move(folder)) {}

        const std::string& Folder() const { return folder; }

        std::string DisplayName() const override;
        bool RequiresLogin() const override { return false; }
        bool IsLoggedIn() const override { return true; }
        // Succeeds at once.
        void Login(std::shared_ptr<CancellableProgress> progress, std::function<void()> success,
                   Failure failure) override;
        // Copies in pieces of 64 KiB, reporting each and stopping with a cancellation error when asked;
        // both callbacks run on the calling thread.
        void Upload(const std::string& name, std::istream& stream, std::shared_ptr<CancellableProgress> progress,
                    std::function<void(const std::string& link)> success, Failure failure) override;

    private:
        std::string folder;
    };
} // namespace Game

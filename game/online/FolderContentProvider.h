#pragma once

#include "game/online/ExternalContentProvider.h"

namespace Game
{
    // The desktop's provider: files in a folder of the user data, which the player can take from
    // there and put there. There is nothing to sign in to and no link to share. A path names a file
    // or folder inside that folder ("/" or "" is the folder itself); a path that leaves it (a ".."
    // part, a drive or storage prefix, a backslash, a control character) is an argument error. An
    // upload is written beside its final name, then renamed, so that a cut-short upload never leaves
    // a partial file under that name. Every callback runs on the calling thread, before the call returns.
    class FolderContentProvider : public ExternalContentProvider
    {
    public:
        static constexpr const char* DefaultFolder = "data:Exports";

        explicit FolderContentProvider(std::string folder = DefaultFolder) : folder(std::move(folder)) {}

        const std::string& Folder() const { return folder; }

        std::string DisplayName() const override;
        std::string Description() const override;
        bool RequiresLogin() const override { return false; }
        bool SupportsListing() const override { return true; }
        bool SupportsLinks() const override { return false; }
        bool IsLoggedIn() const override { return true; }
        // Succeeds at once.
        void Login(std::shared_ptr<CancellableProgress> progress, std::function<void()> success,
                   Failure failure) override;
        void Logout() override {}
        // The folder's folders, then its files, each in name order (a missing folder lists as empty).
        void List(const std::string& path, std::shared_ptr<CancellableProgress> progress,
                  std::function<void(const ExternalContentEntry& folder)> success, Failure failure) override;
        void Download(const std::string& path, std::shared_ptr<CancellableProgress> progress,
                      std::function<void(std::shared_ptr<std::iostream> data)> success, Failure failure) override;
        // Copies in pieces of 64 KiB, reporting each and stopping with a cancellation error when asked.
        void Upload(const std::string& path, std::istream& stream, std::shared_ptr<CancellableProgress> progress,
                    std::function<void()> success, Failure failure) override;
        // Always an invalid-operation failure: files here have no links.
        void Link(const std::string& path, std::shared_ptr<CancellableProgress> progress,
                  std::function<void(const std::string& link)> success, Failure failure) override;

        // The storage path of a provider path inside the folder; an argument error for one outside.
        std::string StoragePath(const std::string& path) const;

    private:
        std::string folder;
    };
} // namespace Game

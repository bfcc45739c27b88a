#pragma once

#include "engine/serialization/DateTime.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace Game
{
    class CancellableProgress;

    // One file or folder of a provider's listing. Type is an ExternalContentType value: 1 for a
    // folder; for a file the kind its extension names, 0 when it names none.
    struct ExternalContentEntry
    {
        // 1 January 2000, the time of an entry whose listing gives none.
        static Engine::DateTime DefaultTime() { return Engine::DateTime(630822816000000000, Engine::DateTimeKind::Utc); }

        // The full path in the provider; empty for the root of a listing.
        std::string Path;
        std::vector<ExternalContentEntry> Children;
        std::int32_t Type = 0;
        std::int64_t Size = 0;
        Engine::DateTime Time = DefaultTime();
    };

    // A place outside the game where worlds and packs are kept and shared: it may need the user to
    // sign in; it lists folders, downloads and uploads files under their paths and makes share links.
    // Every operation returns at once. Failures reach the failure callback, never the caller as
    // exceptions; the failure callback gets null when the user gave up. Which thread runs the
    // callbacks is the provider's to say (the network providers use the main thread).
    class ExternalContentProvider
    {
    public:
        using Failure = std::function<void(const std::exception_ptr&)>;

        virtual ~ExternalContentProvider() = default;

        virtual std::string DisplayName() const = 0;
        // A line about the provider and the user's state in it.
        virtual std::string Description() const = 0;
        // Whether the user must sign in before anything else.
        virtual bool RequiresLogin() const = 0;
        // Whether folders can be listed and files downloaded.
        virtual bool SupportsListing() const = 0;
        // Whether Link can make a link to share a file.
        virtual bool SupportsLinks() const = 0;
        virtual bool IsLoggedIn() const = 0;
        virtual void Login(std::shared_ptr<CancellableProgress> progress, std::function<void()> success,
                           Failure failure) = 0;
        virtual void Logout() = 0;
        // The folder at the path with its items as children.
        virtual void List(const std::string& path, std::shared_ptr<CancellableProgress> progress,
                          std::function<void(const ExternalContentEntry& folder)> success, Failure failure) = 0;
        // The file's bytes, in a stream positioned at its start.
        virtual void Download(const std::string& path, std::shared_ptr<CancellableProgress> progress,
                              std::function<void(std::shared_ptr<std::iostream> data)> success, Failure failure) = 0;
        // Stores the stream's bytes from its current position under the path. The stream is read
        // before Upload returns, so it may be closed once the call is back.
        virtual void Upload(const std::string& path, std::istream& stream, std::shared_ptr<CancellableProgress> progress,
                            std::function<void()> success, Failure failure) = 0;
        // An address under which anyone can download the file.
        virtual void Link(const std::string& path, std::shared_ptr<CancellableProgress> progress,
                          std::function<void(const std::string& link)> success, Failure failure) = 0;
    };
} // namespace Game

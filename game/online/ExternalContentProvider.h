#pragma once

#include <exception>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace Game
{
    class CancellableProgress;

    // A place outside the game where worlds and packs are shared: it may need the user to sign in,
    // and it takes an upload under a name, reporting to a progress object. The callbacks run on the
    // thread the provider calls them from; the failure callback gets null when the user gave up.
    class ExternalContentProvider
    {
    public:
        using Failure = std::function<void(const std::exception_ptr&)>;

        virtual ~ExternalContentProvider() = default;

        virtual std::string DisplayName() const = 0;
        // A line about the provider under its name in the provider chooser.
        virtual std::string Description() const { return std::string(); }
        // Whether it can give a link under which what it holds is shared.
        virtual bool SupportsLinks() const { return false; }
        virtual bool RequiresLogin() const = 0;
        virtual bool IsLoggedIn() const = 0;
        virtual void Login(std::shared_ptr<CancellableProgress> progress, std::function<void()> success,
                           Failure failure) = 0;
        // Stores the stream's bytes from its current position under the name; the success callback
        // gets a link to share the upload, or an empty text when the provider has none.
        virtual void Upload(const std::string& name, std::istream& stream, std::shared_ptr<CancellableProgress> progress,
                            std::function<void(const std::string& link)> success, Failure failure) = 0;
    };
} // namespace Game

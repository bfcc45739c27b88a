#pragma once

#include "game/online/ExternalContentProvider.h"

#include <memory>
#include <optional>
#include <string>

namespace Game
{
    class Dialog;
    class JsonObject;
    class LoopbackRedirectReceiver;

    // The player's cloud storage account: folders listed, files downloaded, uploaded and shared as
    // links through the service's HTTP API, one request per operation with the access token in the
    // authorisation header and the arguments as JSON. The service's addresses and the application
    // key are settings; the access token lives in the credential store, never in the settings file
    // and never in the log. Replies and their errors arrive on the main thread; an error found before
    // a request is sent (signed out, a bad address) reaches the failure callback at once, on the
    // caller's thread, and nothing is sent.
    //
    // Signing in (OAuth 2.0, implicit grant, the way of RFC 8252 for native applications): the
    // sign-in page opens in the system browser, and the service redirects the browser to a listener
    // of the game on 127.0.0.1 with the token in the address's fragment, which that listener's page
    // posts back. The answer must carry the random state value the sign-in sent, or it is refused.
    // The other way in is a code: the player signs in on the page, which shows a code, types that
    // code into the game, and the game exchanges it for the token. Where no browser opens, the game
    // shows that page's address (and puts it on the clipboard) for the player to open on any device.
    class DropboxExternalContentProvider : public ExternalContentProvider
    {
    public:
        // What a sign-in under way keeps: the callbacks and progress of the caller of Login, whether
        // the sign-in page was opened, and the state value its answer must carry.
        struct PendingSignIn
        {
            std::function<void()> Success;
            ExternalContentProvider::Failure Failure;
            std::shared_ptr<CancellableProgress> Progress;
            bool Started = false;
            std::string State;
        };

        static constexpr const char* AlreadySigningInMessage = "A sign-in is already in progress.";
        static constexpr const char* SignedOutMessage = "You are not signed in to the cloud storage.";
        static constexpr const char* NoAppKeyMessage =
            "Cloud storage is not set up in this copy of the game, so there is nothing to sign in to.";
        static constexpr const char* SignInFailedMessage = "The sign-in did not succeed.";
        static constexpr const char* WrongStateMessage = "The sign-in answer does not belong to this sign-in.";
        static constexpr const char* NoLinkMessage = "The cloud storage gave no link for the file.";
        static constexpr const char* SignInTitle = "Sign in";
        static constexpr const char* NoBrowserMessage =
            "No browser opens here. Open this address in a browser on any device, sign in, and type in the code "
            "that the page shows (the address is on the clipboard too):";
        static constexpr const char* EnterCodeText = "Enter code";
        // The largest code the code entry takes.
        static constexpr std::size_t MaxCodeLength = 256;

        DropboxExternalContentProvider();
        ~DropboxExternalContentProvider() override;

        std::string DisplayName() const override;
        std::string Description() const override;
        bool RequiresLogin() const override { return true; }
        bool SupportsListing() const override { return true; }
        bool SupportsLinks() const override { return true; }
        bool IsLoggedIn() const override;
        // Opens the sign-in page in the browser; the callbacks run when the answer came back, the
        // failure callback with null when the progress object was cancelled.
        void Login(std::shared_ptr<CancellableProgress> progress, std::function<void()> success,
                   Failure failure) override;
        void Logout() override;
        void List(const std::string& path, std::shared_ptr<CancellableProgress> progress,
                  std::function<void(const ExternalContentEntry& folder)> success, Failure failure) override;
        void Download(const std::string& path, std::shared_ptr<CancellableProgress> progress,
                      std::function<void(std::shared_ptr<std::iostream> data)> success, Failure failure) override;
        // An upload never replaces a file: a taken name gets a number added by the service.
        void Upload(const std::string& path, std::istream& stream, std::shared_ptr<CancellableProgress> progress,
                    std::function<void()> success, Failure failure) override;
        void Link(const std::string& path, std::shared_ptr<CancellableProgress> progress,
                  std::function<void(const std::string& link)> success, Failure failure) override;

        // The same start as Login, but the page opened shows a code, which the player types into the
        // game's text entry; the code is then exchanged for the token.
        void LoginWithCode(std::shared_ptr<CancellableProgress> progress, std::function<void()> success,
                           Failure failure);

        // Decides on an address the browser was sent to: an address at the redirect address is the
        // sign-in's answer (false: nothing to load), none means the sign-in was given up (false), any
        // other address may load (true).
        bool CheckRedirect(const std::optional<std::string>& address);
        // Reads the token or the error from the answer's address and ends the sign-in with it.
        void ProcessRedirect(const std::string& address);
        // Asks for the code of a sign-in that was not started in the browser.
        void ShowCodeEntry();
        // The sign-in page that shows a code to type into the game.
        static std::string CodePageAddress();
        // Where no browser opens: a dialog shows the page's address, with a button that goes on to
        // the code entry and one that gives the sign-in up.
        void ShowSignInAddress(const std::string& page);
        void OnProgressCancelled();

        bool IsSigningIn() const { return pending != nullptr; }
        // Where the browser is sent back to during a sign-in; empty otherwise.
        const std::string& RedirectAddress() const { return redirectAddress; }

        // "/" and "" are the root (""); other paths get a leading slash when they lack one.
        static std::string NormalizePath(const std::string& path);
        // The entries of a listing reply, as children of a root entry without a path.
        static ExternalContentEntry ParseListResult(const JsonObject& reply);
        // The address of a shared-link reply, made into one that downloads the file itself.
        static std::string ParseLinkResult(const JsonObject& reply);
        // Strict "YYYY-MM-DDTHH:MM:SS" with an optional fraction and "Z", as the service writes its
        // times; anything else is a format error.
        static Engine::DateTime ParseTime(const std::string& text);
        // JSON text fit for a header value: every character outside ASCII written as \uXXXX.
        static std::string HeaderJson(const std::string& json);

    private:
        // Checks that a sign-in may start and makes it pending; false (after calling the failure
        // callback) when it may not.
        bool BeginSignIn(std::shared_ptr<CancellableProgress> progress, std::function<void()> success,
                         Failure failure);
        // Throws the reason why no sign-in may start now; signs out otherwise.
        void CheckSignInStart();
        // Forgets the sign-in and, when no other is under way, closes the listener.
        void Finish(const std::shared_ptr<PendingSignIn>& signIn);
        void StartSignIn();
        void Succeed(std::shared_ptr<PendingSignIn> signIn);
        void Fail(std::shared_ptr<PendingSignIn> signIn, std::exception_ptr error);
        std::shared_ptr<PendingSignIn> TakePending();
        void ExchangeCode(std::shared_ptr<PendingSignIn> signIn, const std::string& code);

        std::shared_ptr<PendingSignIn> pending;
        std::unique_ptr<LoopbackRedirectReceiver> receiver;
        std::string redirectAddress;
        std::weak_ptr<Dialog> addressDialog;
        // Lets callbacks queued for the main thread know that the provider still exists.
        std::shared_ptr<DropboxExternalContentProvider*> self;
    };
} // namespace Game

#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/online/CancellableProgress.h"
#include "game/online/WebRequests.h"
#include "game/shell/content/ExternalContentManager.h"

namespace Game
{
    // One item of the community service's list.
    struct CommunityEntry
    {
        std::string Name;
        // Where the item's content file is downloaded from.
        std::string Address;
        // The game version the item was made with; "0.0" when the service gives none.
        std::string Version = "0.0";
        std::string UserText;
        ExternalContentType Kind = ExternalContentType::Unknown;
        std::int64_t Size = 0;
        float Rating = 0.0f;
    };

    // The client of the community content service, where players share worlds and packs: listing,
    // downloading into the game, publishing a link to content, deleting one's own items, rating and
    // other feedback. Every request but a download is a form POST to the service address of the
    // settings; a download fetches the content's own address. The client remembers which address each
    // downloaded item came from and which feedback was already sent (so that nobody rates an item
    // twice), in a small XML file written whenever the game is deactivated.
    // Callbacks: replies and request errors arrive on the main thread; the outcome of an import (a
    // download's, a link check's, and so a publish's when its link check fails) arrives on the
    // import's background thread, and the already-sent failure on a thread of its own.
    class CommunityContentClient
    {
    public:
        using Done = std::function<void()>;
        // A download's success: the installed item's name as the player sees it in the game.
        using Installed = std::function<void(const std::string& name)>;
        using Failure = WebRequests::Failure;
        using ListSuccess = std::function<void(std::vector<CommunityEntry> entries, std::string cursor)>;

        static constexpr const char* StatePath = "data:CommunityState.xml";
        // A state file that does not load is kept under its name with this suffix.
        static constexpr const char* DamagedSuffix = ".damaged";
        static constexpr const char* NoNetworkMessage = "No network connection is available.";
        static constexpr const char* AlreadySentMessage = "This feedback was already sent.";
        // The feedback kinds.
        static constexpr const char* RatingFeedback = "Rating";
        static constexpr const char* TextFeedback = "Report";
        static constexpr const char* NumberFeedback = "Number";
        static constexpr const char* PlayedFeedback = "Played";
        static constexpr const char* DownloadedFeedback = "Downloaded";
        static constexpr const char* DownloadFailedFeedback = "DownloadFailed";
        static constexpr const char* ImportFailedFeedback = "ImportFailed";
        // The wait before the already-sent failure, in milliseconds.
        static inline int AlreadySentDelay = 1500;

        // Reads the state file (a damaged one is logged and kept aside) and keeps the source addresses
        // of removed items and the state file up to date (a failed save is logged). Once at start-up.
        static void Initialize();
        // The address the item was downloaded from, or none.
        static std::optional<std::string> GetSourceAddress(ExternalContentType kind, const std::string& name);
        // Whether an item downloaded from the address is installed.
        static bool IsInstalled(const std::string& address);
        // Whether the user already rated the address (also when that attempt failed).
        static bool WasRated(const std::string& address, const std::string& user);

        // The seven list texts: cursor, user, search text, kind, sort order, period and filter (an
        // empty text leaves that choice open).
        static void List(const std::string& cursor, const std::string& user, const std::string& search,
                         const std::string& kind, const std::string& sort, const std::string& period,
                         const std::string& filter, std::shared_ptr<CancellableProgress> progress,
                         ListSuccess success, Failure failure);
        // Downloads the address into a file of its own (at most what its kind may take, hashed as it
        // arrives), then imports it under the name on a background thread; the item keeps the address
        // as its source. A download that breaks off installs nothing.
        static void Download(const std::string& address, const std::string& name, ExternalContentType kind,
                             const std::string& user, std::shared_ptr<CancellableProgress> progress, Installed success,
                             Failure failure);
        // Checks that the address leads to importable content, then publishes it under the name.
        static void Publish(const std::string& address, const std::string& name, ExternalContentType kind,
                            const std::string& user, std::shared_ptr<CancellableProgress> progress, Done success,
                            Failure failure);
        static void Delete(const std::string& address, const std::string& user,
                           std::shared_ptr<CancellableProgress> progress, Done success, Failure failure);
        // A rating of 1 to 5 (others are clamped), once per address and user.
        static void Rate(const std::string& address, const std::string& user, int rating,
                         std::shared_ptr<CancellableProgress> progress, Done success, Failure failure);
        static void SendTextFeedback(const std::string& address, const std::string& user, const std::string& text,
                                     std::shared_ptr<CancellableProgress> progress, Done success, Failure failure);
        // The number rounded to the nearest integer (halves away from zero).
        static void SendNumberFeedback(const std::string& address, const std::string& user, double number,
                                       std::shared_ptr<CancellableProgress> progress, Done success, Failure failure);
        // The report that a world used the content at the address for the game time (seconds).
        static void Feedback(const std::string& address, const std::string& user, double gameTime,
                             std::shared_ptr<CancellableProgress> progress, Done success, Failure failure);
        // Downloads the address and imports it under a temporary name that is deleted again; success
        // gets the SHA-256 digest of the download (ComputeHash's form) and its length.
        static void VerifyLink(const std::string& address, const std::string& name, ExternalContentType kind,
                               std::shared_ptr<CancellableProgress> progress,
                               std::function<void(const std::string& hash, std::int64_t size)> success,
                               Failure failure);
        static void SendFeedback(const std::optional<std::string>& address, const std::string& feedbackKind,
                                 const std::optional<std::string>& value, const std::optional<std::string>& detail,
                                 std::int64_t size, const std::string& user,
                                 std::shared_ptr<CancellableProgress> progress, Done success, Failure failure);

        // The SHA-256 digest of the bytes as 64 lower-case hexadecimal digits.
        static std::string ComputeHash(const std::vector<std::uint8_t>& bytes);
        static std::string MakeFeedbackKey(const std::string& address, const std::string& kind, const std::string& user);
        static std::string MakeItemKey(ExternalContentType kind, const std::string& name);
        // The kind's name as the service knows it ("World"), and back (Unknown for other texts).
        static std::string KindName(ExternalContentType kind);
        static ExternalContentType KindFromName(const std::string& name);
        // Reads the list reply; a reply that is not such a list is a format error.
        static std::vector<CommunityEntry> ParseList(const std::vector<std::uint8_t>& reply, std::string& cursor);

        // The state file: LoadState adds what the file holds (a missing file adds nothing; a broken one
        // is an error); SaveState writes both memories.
        static void LoadState();
        static void SaveState();
        // Forgets both memories (tests).
        static void ResetState();
    };
} // namespace Game

/*
 * Talks to the community content service and remembers, on this machine, what came from it.
 * Listing, deleting, feedback and publishing are form POSTs through one helper, which adds the
 * build and version pairs to each of them. A download streams into a file while it is hashed, then
 * is imported, its source address recorded and a feedback message sent; publishing first runs the
 * same download and import as a trial. The source addresses and the keys of feedback already sent
 * live in one mutex-guarded state, which is loaded by Initialize and written back when the window
 * is deactivated. Call Initialize before relying on that state, since lookups read only the memory
 * copy.
 */
#include "game/online/CommunityContentClient.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <sstream>
#include <thread>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "engine/platform/Window.h"
#include "game/common/ZipArchive.h"
#include "game/shell/AtomicFile.h"
#include "game/shell/content/DesignPackManager.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/content/SkinPackManager.h"
#include "game/shell/content/TexturePackManager.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"

namespace Game
{
    namespace
    {
        // Request texts of the service.
        constexpr const char* ActionKey = "Action";
        constexpr const char* ListAction = "list";
        constexpr const char* PublishAction = "publish";
        constexpr const char* DeleteAction = "delete";
        constexpr const char* FeedbackAction = "feedback";
        constexpr const char* CursorKey = "Cursor";
        constexpr const char* UserKey = "UserId";
        constexpr const char* SearchKey = "Search";
        // Serves three places: the filter of a list request, the kind in a publish request and the
        // attribute that ParseList reads from each entry.
        constexpr const char* KindKey = "Type";
        constexpr const char* SortKey = "Sort";
        constexpr const char* PeriodKey = "Period";
        constexpr const char* FilterKey = "Filter";
        constexpr const char* NameKey = "Name";
        constexpr const char* AddressKey = "Url";
        constexpr const char* HashKey = "Hash";
        constexpr const char* SizeKey = "Size";
        // Also names the section of the state file that holds the sent feedback keys, so a new
        // text here would change the file format along with the request.
        constexpr const char* FeedbackKey = "Feedback";
        constexpr const char* FeedbackValueKey = "FeedbackValue";
        constexpr const char* BuildNumberKey = "BuildNumber";
        // In a request this carries the game's own version, in a list reply the version of the
        // entry.
        constexpr const char* VersionKey = "Version";
        // Reply attributes besides the shared keys.
        constexpr const char* CursorAttribute = "Cursor";
        constexpr const char* UserTextAttribute = "UserText";
        constexpr const char* RatingAttribute = "Rating";
        // Separator of the three parts of a feedback key.
        constexpr const char* FeedbackKeySeparator = "|";
        // The name under which a link check imports what it downloaded, deleted right after.
        constexpr const char* VerifyItemName = "Community link check";
        // State file names.
        constexpr const char* StateRoot = "CommunityState";
        constexpr const char* AddressSection = "Sources";
        constexpr const char* ItemElement = "Item";
        constexpr const char* KeyAttribute = "Key";
        constexpr const char* SourceAddressAttribute = "Address";

        // Lock guards both containers. SourceAddresses maps a MakeItemKey text to the address the
        // item was downloaded from, and SentFeedback holds MakeFeedbackKey texts. The mutex is not
        // recursive, so a holder must let go before calling a method that takes it again.
        struct State
        {
            std::mutex Lock;
            std::map<std::string, std::string> SourceAddresses;
            std::set<std::string> SentFeedback;
        };

        // The state is built on the first call, which C++ makes thread-safe, so it does not depend
        // on the order in which static objects of other source files are constructed.
        State& S()
        {
            static State state;
            return state;
        }

        // Packs the exception without throwing it, because failures travel through callbacks as
        // exception pointers.
        std::exception_ptr NoNetworkError()
        {
            return std::make_exception_ptr(Engine::InvalidOperationException(CommunityContentClient::NoNetworkMessage));
        }

        // Common step 2: without a network the failure is called at once and nothing is sent.
        bool ReportedNoNetwork(const CommunityContentClient::Failure& failure)
        {
            // A true result means the failure has been delivered, and the caller must return
            // without sending or reporting again.
            if (WebRequests::IsNetworkAvailable())
                return false;
            if (failure)
                failure(NoNetworkError());
            return true;
        }

        // Takes the pairs by value and appends to that copy, so the common pairs come after those
        // of the request.
        WebParameters WithCommonPairs(WebParameters pairs)
        {
            // The build number is the third part of the version number; the whole version goes in
            // the next pair.
            pairs.emplace_back(BuildNumberKey, std::to_string(WorldVersionManager::VersionNumber[2]));
            pairs.emplace_back(VersionKey, WorldVersionManager::Version());
            return pairs;
        }

        // Common steps 3 to 5: the form POST to the service; replies and errors on the main thread.
        void PostToService(WebParameters pairs, std::shared_ptr<CancellableProgress> progress,
                           std::function<void(std::vector<std::uint8_t>)> onReply, CommunityContentClient::Failure failure)
        {
            // The caller's failure may be empty, so it is wrapped in a lambda that checks it
            // first. onReply is passed on as it is, and the callers here always give one.
            WebRequests::Post(SettingsManager::CommunityServiceAddress(), {},
                              {{"Content-Type", "application/x-www-form-urlencoded"}},
                              UrlHelpers::UrlEncodeParameters(WithCommonPairs(std::move(pairs))), std::move(progress),
                              std::move(onReply), [failure](const std::exception_ptr& error) {
                                  if (failure)
                                      failure(error);
                              });
        }

        // Callers may pass no progress; a fresh one takes its place so that the later steps can
        // share a real object.
        std::shared_ptr<CancellableProgress> OrNew(std::shared_ptr<CancellableProgress> progress)
        {
            return progress ? progress : std::make_shared<CancellableProgress>();
        }

        // An import error as the player should read it: the few import errors that carry no message of
        // their own (an archive that is no ZIP file) get one.
        std::exception_ptr ClearImportError(const std::exception_ptr& error)
        {
            // An exception pointer cannot be inspected directly, so the error is rethrown to reach
            // its message. The pointer must not be null. Errors with a message of their own, and
            // those not derived from std::exception, come back unchanged.
            try
            {
                std::rethrow_exception(error);
            }
            catch (const std::exception& e)
            {
                if (std::string_view(e.what()).empty() || std::string_view(e.what()) == ZipArchive::NotAnArchiveMessage)
                    return std::make_exception_ptr(
                        Engine::FormatException("The downloaded file is not content that the game can import."));
            }
            catch (...)
            {
            }
            return error;
        }

        // Plain decimal digits with a leading minus where needed and no digit grouping, for
        // example -1200 becomes "-1200".
        std::string InvariantNumber(long long value) { return std::to_string(value); }

        // SHA-256 (FIPS 180-4), fed piece by piece as a download arrives.
        class Sha256
        {
        public:
            // Fills the 64-byte block and compresses it whenever it is full, so pieces may have
            // any size and give the same digest as the whole body at once. With 60 bytes waiting,
            // a piece of 10 is split: 4 complete the block, 6 stay for the next. An empty piece
            // changes nothing.
            void Update(std::span<const std::uint8_t> data)
            {
                length += data.size();
                while (!data.empty())
                {
                    std::size_t take = std::min(data.size(), block.size() - used);
                    std::copy_n(data.begin(), take, block.begin() + static_cast<std::ptrdiff_t>(used));
                    used += take;
                    data = data.subspan(take);
                    if (used == block.size())
                    {
                        Compress();
                        // Between calls used therefore stays below 64, which Final relies on when
                        // it writes its first padding byte without a check.
                        used = 0;
                    }
                }
            }

            // Pads the message, compresses the rest and returns the digest. This alters the block
            // and the hash words, so it may be called once per object, with no Update after it.
            std::array<std::uint8_t, 32> Final()
            {
                // Taken from length, which counts message bytes only; the padding is written
                // straight into the block and must not be included.
                std::uint64_t bits = length * 8;
                block[used++] = 0x80;
                // The last 8 bytes of the final block hold the length, so the marker must end by
                // byte 56. With 55 bytes waiting, the marker makes 56 and one block is enough;
                // with 56 it makes 57, so this block is zero-filled and compressed and the length
                // goes into another one.
                if (used > 56)
                {
                    std::fill(block.begin() + static_cast<std::ptrdiff_t>(used), block.end(), 0);
                    Compress();
                    used = 0;
                }
                // Clears what earlier data left between the marker and the length. For a message
                // of 3 bytes, bytes 4 to 55 become zero and the length field holds 24 bits.
                std::fill(block.begin() + static_cast<std::ptrdiff_t>(used), block.begin() + 56, 0);
                for (int i = 0; i < 8; ++i)
                    block[56 + i] = static_cast<std::uint8_t>(bits >> (8 * (7 - i)));
                Compress();
                // Each word is written with its highest byte first whatever the byte order of the
                // machine, so 0x6a09e667 becomes 6a 09 e6 67.
                std::array<std::uint8_t, 32> digest{};
                for (int i = 0; i < 8; ++i)
                    for (int j = 0; j < 4; ++j)
                        digest[4 * i + j] = static_cast<std::uint8_t>(h[i] >> (24 - 8 * j));
                return digest;
            }

        private:
            // Mixes the full block into the eight hash words. It reads all 64 bytes, so callers
            // must have filled or zeroed every one of them.
            void Compress()
            {
                static constexpr std::uint32_t k[64] = {
                    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
                    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
                    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
                    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
                    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
                    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
                    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
                    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
                // Rotates right. n must lie between 1 and 31, because a shift by 32 is undefined
                // for a 32-bit value; the amounts used below are all in that range.
                auto rotate = [](std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
                std::uint32_t w[64];
                // Bytes are joined with the highest first, so 61 62 63 80 gives 0x61626380. The
                // cast comes before the shift to keep the arithmetic unsigned.
                for (int i = 0; i < 16; ++i)
                    w[i] = (std::uint32_t(block[4 * i]) << 24) | (std::uint32_t(block[4 * i + 1]) << 16) |
                           (std::uint32_t(block[4 * i + 2]) << 8) | std::uint32_t(block[4 * i + 3]);
                for (int i = 16; i < 64; ++i)
                {
                    std::uint32_t s0 = rotate(w[i - 15], 7) ^ rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
                    std::uint32_t s1 = rotate(w[i - 2], 17) ^ rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
                    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
                }
                // The rounds work on copies, because the old hash words are still needed for the
                // additions at the end. Unsigned overflow wraps, as the algorithm requires.
                std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
                for (int i = 0; i < 64; ++i)
                {
                    std::uint32_t t1 = hh + (rotate(e, 6) ^ rotate(e, 11) ^ rotate(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
                    std::uint32_t t2 = (rotate(a, 2) ^ rotate(a, 13) ^ rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
                    // The order matters: each variable takes its neighbour's value before that
                    // neighbour is overwritten, and the commas guarantee that sequence.
                    hh = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
                }
                h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += hh;
            }

            std::uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                  0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
            std::array<std::uint8_t, 64> block{};
            // Bytes waiting in the block, which is also the index of the next free one.
            std::size_t used = 0;
            std::uint64_t length = 0;
        };

        // Two lowercase digits per byte, high half first, so 0x0f gives "0f" and the text is
        // always 64 characters long.
        std::string HexDigest(const std::array<std::uint8_t, 32>& digest)
        {
            static constexpr char digits[] = "0123456789abcdef";
            std::string text;
            for (std::uint8_t b : digest)
            {
                text += digits[b >> 4];
                text += digits[b & 15];
            }
            return text;
        }

        // A download of content: into a file of its own, hashed as it arrives, so that neither the
        // main thread nor the memory ever holds the whole body.
        struct ContentDownload
        {
            // Drawn when the object is built, so each download gets its path together with its own
            // hash.
            std::string Path = ExternalContentManager::NewDownloadPath();
            Sha256 Hash;
            std::string Digest;
        };

        // Accepts the text only if the whole of it is a number. "12" passes, while "12 MB", " 12",
        // "+12", an empty text and a value too large for T all throw a FormatException that quotes
        // the text. The locale plays no part.
        template <typename T>
        T ParseNumber(const char* text, const char* what)
        {
            std::string_view view(text);
            T value{};
            auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
            if (error != std::errc() || end != view.data() + view.size() || view.empty())
                throw Engine::FormatException(std::string("The list's ") + what + " \"" + text + "\" is not a number.");
            return value;
        }
    } // namespace

    void CommunityContentClient::Initialize()
    {
        try
        {
            // Loading comes before the save handler is added below, so a deactivation cannot write
            // an empty state over a file that has not been read yet.
            LoadState();
        }
        catch (const std::exception& error)
        {
            // The game starts all the same; the damaged file is kept beside the new one.
            Engine::Log::Warning("The community state could not be read and is kept as " + std::string(StatePath) +
                                 DamagedSuffix + ": " + error.what());
            try
            {
                // The copy is needed because the next save replaces the file at StatePath. If
                // copying fails, the start goes on without it.
                Engine::FileStorage::CopyFile(StatePath, std::string(StatePath) + DamagedSuffix);
            }
            catch (const std::exception&)
            {
                // Nothing more can be kept.
            }
        }
        // Builds a deletion handler for one kind. As the kind is part of the key, deleting a world
        // named "Castle" erases "World:Castle" and leaves "Skin:Castle" alone. Erasing a key that
        // was never recorded does nothing.
        auto forget = [](ExternalContentType kind)
        {
            return [kind](const std::string& name)
            {
                State& s = S();
                std::lock_guard lock(s.Lock);
                s.SourceAddresses.erase(MakeItemKey(kind, name));
            };
        };
        // Each call of Initialize adds another set of handlers, so it is meant to run once.
        WorldStore::WorldDeleted.Add(forget(ExternalContentType::World));
        TexturePackManager::PackDeleted.Add(forget(ExternalContentType::TexturePack));
        SkinPackManager::PackDeleted.Add(forget(ExternalContentType::Skin));
        DesignPackManager::PackDeleted.Add(forget(ExternalContentType::DesignPack));
        Engine::Window::Deactivated.Add(
            []
            {
                // A failed save is only logged; the state stays in memory and the next
                // deactivation tries again.
                try
                {
                    SaveState();
                }
                catch (const std::exception& error)
                {
                    Engine::Log::Warning("The community state could not be saved: " + std::string(error.what()));
                }
            });
    }

    // Returns a copy, since a reference into the map could be changed or erased by another thread
    // once the lock is released. Items without a recorded download give no value.
    std::optional<std::string> CommunityContentClient::GetSourceAddress(ExternalContentType kind, const std::string& name)
    {
        State& s = S();
        std::lock_guard lock(s.Lock);
        auto found = s.SourceAddresses.find(MakeItemKey(kind, name));
        if (found == s.SourceAddresses.end())
            return std::nullopt;
        return found->second;
    }

    bool CommunityContentClient::IsInstalled(const std::string& address)
    {
        State& s = S();
        std::lock_guard lock(s.Lock);
        // The map is keyed by item, so finding an address means looking through the values. The
        // comparison is exact: the same content under a differently written address does not
        // match.
        return std::any_of(s.SourceAddresses.begin(), s.SourceAddresses.end(),
                           [&](const auto& pair) { return pair.second == address; });
    }

    // Answers from the local record without asking the service. It must build its key just as
    // SendFeedback does for Rate, or a rating already sent would not be found.
    bool CommunityContentClient::WasRated(const std::string& address, const std::string& user)
    {
        State& s = S();
        std::lock_guard lock(s.Lock);
        return s.SentFeedback.contains(MakeFeedbackKey(address, RatingFeedback, user));
    }

    void CommunityContentClient::List(const std::string& cursor, const std::string& user, const std::string& search,
                                      const std::string& kind, const std::string& sort, const std::string& period,
                                      const std::string& filter, std::shared_ptr<CancellableProgress> progress,
                                      ListSuccess success, Failure failure)
    {
        progress = OrNew(std::move(progress));
        if (ReportedNoNetwork(failure))
            return;
        // Every pair is sent even when its text is empty. To go on with a list, pass the cursor
        // that the previous success handed over.
        WebParameters pairs{{ActionKey, ListAction}, {CursorKey, cursor},   {UserKey, user},     {SearchKey, search},
                            {KindKey, kind},         {SortKey, sort},       {PeriodKey, period}, {FilterKey, filter}};
        PostToService(std::move(pairs), progress,
                      [success, failure](std::vector<std::uint8_t> reply)
                      {
                          std::vector<CommunityEntry> entries;
                          std::string next;
                          try
                          {
                              // Parsing errors are turned into a failure here, since no caller is
                              // left on the stack to catch them by the time the reply arrives.
                              entries = ParseList(reply, next);
                          }
                          catch (...)
                          {
                              if (failure)
                                  failure(std::current_exception());
                              return;
                          }
                          // Called outside the try block, so an exception from the caller's own
                          // callback is not reported as a bad list and cannot cause both callbacks
                          // to run.
                          if (success)
                              success(std::move(entries), std::move(next));
                      },
                      failure);
    }

    // Reads one entry from each child element of the root, whatever its name, and hands back the
    // next cursor through the parameter. One malformed number rejects the whole list. The cursor
    // is set before the entries are read, so after an exception its value should not be used.
    std::vector<CommunityEntry> CommunityContentClient::ParseList(const std::vector<std::uint8_t>& reply, std::string& cursor)
    {
        std::string text = UrlHelpers::Utf8ToText(reply);
        pugi::xml_document document;
        pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size(), pugi::parse_default,
                                                             pugi::encoding_utf8);
        pugi::xml_node root = document.document_element();
        // An empty reply ends here too, since it has no root element.
        if (!parsed || !root)
            throw Engine::FormatException("The community service's list is not an XML document.");
        cursor = root.attribute(CursorAttribute).value();
        std::vector<CommunityEntry> entries;
        for (pugi::xml_node item : root.children())
        {
            // Text between the elements is a child node as well and would otherwise be read as an
            // entry without attributes.
            if (item.type() != pugi::node_element)
                continue;
            CommunityEntry entry;
            // A kind this build does not know becomes Unknown, and the entry stays in the list.
            entry.Kind = KindFromName(item.attribute(KindKey).value());
            entry.Name = item.attribute(NameKey).value();
            entry.Address = item.attribute(AddressKey).value();
            // A missing and an empty version are treated alike: the field keeps its default.
            if (pugi::xml_attribute version = item.attribute(VersionKey); version && *version.value())
                entry.Version = version.value();
            // The size is mandatory. A missing attribute reads as an empty text, which ParseNumber
            // refuses.
            entry.Size = ParseNumber<std::int64_t>(item.attribute(SizeKey).value(), "size");
            entry.UserText = item.attribute(UserTextAttribute).value();
            // The rating may be left out, but if it is present it must be a number.
            if (pugi::xml_attribute rating = item.attribute(RatingAttribute))
                entry.Rating = ParseNumber<float>(rating.value(), "rating");
            entries.push_back(std::move(entry));
        }
        return entries;
    }

    void CommunityContentClient::Delete(const std::string& address, const std::string& user,
                                        std::shared_ptr<CancellableProgress> progress, Done success, Failure failure)
    {
        progress = OrNew(std::move(progress));
        if (ReportedNoNetwork(failure))
            return;
        // The reply's body is ignored; its arrival alone counts as success.
        PostToService({{ActionKey, DeleteAction}, {UserKey, user}, {AddressKey, address}}, progress,
                      [success](std::vector<std::uint8_t>) {
                          if (success)
                              success();
                      },
                      failure);
    }

    // All feedback passes through here, and each combination of address, feedback kind and user is
    // sent once. The value is not part of the key, so a second rating with another number is
    // refused too. Absent optional parts are left out of the request, while an empty text is still
    // sent.
    void CommunityContentClient::SendFeedback(const std::optional<std::string>& address, const std::string& feedbackKind,
                                              const std::optional<std::string>& value,
                                              const std::optional<std::string>& detail, std::int64_t size,
                                              const std::string& user, std::shared_ptr<CancellableProgress> progress,
                                              Done success, Failure failure)
    {
        progress = OrNew(std::move(progress));
        if (ReportedNoNetwork(failure))
            return;
        // Without an address the first part of the key is empty, which keeps such feedback apart
        // from that of any real address.
        std::string key = MakeFeedbackKey(address.value_or(std::string()), feedbackKind, user);
        {
            State& s = S();
            std::lock_guard lock(s.Lock);
            // The insertion both tests and records the key under one lock, so of two equal calls
            // at the same moment only one gets through. Recording before sending also refuses a
            // repeat while the first request is still under way.
            if (!s.SentFeedback.insert(key).second)
            {
                std::thread(
                    [failure]
                    {
                        std::this_thread::sleep_for(std::chrono::milliseconds(AlreadySentDelay));
                        if (failure)
                            failure(std::make_exception_ptr(Engine::InvalidOperationException(AlreadySentMessage)));
                    })
                    .detach();
                return;
            }
        }
        // The lock has been released by now, so it is not held while the request is handed over.
        WebParameters pairs{{ActionKey, FeedbackAction}, {FeedbackKey, feedbackKind}};
        if (value)
            pairs.emplace_back(FeedbackValueKey, *value);
        pairs.emplace_back(UserKey, user);
        if (address)
            pairs.emplace_back(AddressKey, *address);
        if (detail)
            pairs.emplace_back(HashKey, *detail);
        // Zero means that no size is known, and the pair is then omitted.
        if (size > 0)
            pairs.emplace_back(SizeKey, InvariantNumber(size));
        PostToService(std::move(pairs), progress,
                      [success](std::vector<std::uint8_t>) {
                          if (success)
                              success();
                      },
                      failure);
    }

    void CommunityContentClient::Rate(const std::string& address, const std::string& user, int rating,
                                      std::shared_ptr<CancellableProgress> progress, Done success, Failure failure)
    {
        // Values outside the scale move to its nearest end: 0 is sent as 1 and 9 as 5.
        rating = std::clamp(rating, 1, 5);
        SendFeedback(address, RatingFeedback, InvariantNumber(rating), std::nullopt, 0, user, std::move(progress),
                     std::move(success), std::move(failure));
    }

    void CommunityContentClient::SendTextFeedback(const std::string& address, const std::string& user,
                                                  const std::string& text, std::shared_ptr<CancellableProgress> progress,
                                                  Done success, Failure failure)
    {
        SendFeedback(address, TextFeedback, text, std::nullopt, 0, user, std::move(progress), std::move(success),
                     std::move(failure));
    }

    void CommunityContentClient::SendNumberFeedback(const std::string& address, const std::string& user, double number,
                                                    std::shared_ptr<CancellableProgress> progress, Done success,
                                                    Failure failure)
    {
        // NaN and infinity cannot be rounded to an integer, and the limit stays below the largest
        // 64-bit value of about 9.22e18, so llround cannot overflow. Halves round away from zero:
        // 2.5 is sent as 3 and -2.5 as -3.
        if (!std::isfinite(number) || std::fabs(number) > 9.0e18)
        {
            if (failure)
                failure(std::make_exception_ptr(Engine::ArgumentOutOfRangeException("The number is out of range.")));
            return;
        }
        SendFeedback(address, NumberFeedback, InvariantNumber(std::llround(number)), std::nullopt, 0, user,
                     std::move(progress), std::move(success), std::move(failure));
    }

    void CommunityContentClient::Feedback(const std::string& address, const std::string& user, double gameTime,
                                          std::shared_ptr<CancellableProgress> progress, Done success, Failure failure)
    {
        // Unlike SendNumberFeedback, an unusable time is no error here: NaN, infinite, negative
        // and huge values are sent as "0". A time of 90.4 is sent as "90".
        std::string seconds = std::isfinite(gameTime) && gameTime >= 0.0 && gameTime < 9.0e18
                                  ? InvariantNumber(std::llround(gameTime))
                                  : std::string("0");
        SendFeedback(address, PlayedFeedback, seconds, std::nullopt, 0, user, std::move(progress), std::move(success),
                     std::move(failure));
    }

    // Runs in three stages: fetch to a file, import it, then record the address and send feedback.
    // Failed fetches and failed imports each send a feedback kind of their own before the caller's
    // failure is called. Those messages get no callbacks, so their own outcome never reaches the
    // caller.
    void CommunityContentClient::Download(const std::string& address, const std::string& name, ExternalContentType kind,
                                          const std::string& user, std::shared_ptr<CancellableProgress> progress,
                                          Installed success, Failure failure)
    {
        progress = OrNew(std::move(progress));
        if (ReportedNoNetwork(failure))
            return;
        // Shared by the callbacks below, because the pieces are hashed in one and the digest is
        // finished in another, after this method has returned.
        auto download = std::make_shared<ContentDownload>();
        WebRequests::GetToFile(
            address, {}, download->Path, ExternalContentManager::DownloadLimits(kind), progress,
            [download](std::span<const std::uint8_t> piece) { download->Hash.Update(piece); },
            [address, name, kind, user, progress, success, failure, download](std::int64_t size)
            {
                // Finished once, here, and then passed on as text, since Final may not run twice
                // on the same hash.
                std::string hash = HexDigest(download->Hash.Final());
                ExternalContentManager::ImportFileAsync(
                    download->Path, kind, name,
                    [address, kind, user, progress, success, hash, size](const std::string& imported)
                    {
                        {
                            // The inner block releases the lock before SendFeedback, which takes
                            // the same mutex and would otherwise deadlock. The key uses the name
                            // that the import hands back, which need not be the requested one.
                            State& s = S();
                            std::lock_guard lock(s.Lock);
                            s.SourceAddresses[MakeItemKey(kind, imported)] = address;
                        }
                        // Downloading the same address again as the same user finds the key
                        // already recorded, so nothing is sent, and the empty failure keeps that
                        // silent.
                        SendFeedback(address, DownloadedFeedback, std::nullopt, hash, size, user, progress, nullptr, nullptr);
                        if (success)
                            success(ExternalContentManager::ItemDisplayName(kind, imported));
                    },
                    [address, user, failure, hash, size](const std::exception_ptr& error)
                    {
                        SendFeedback(address, ImportFailedFeedback, std::nullopt, hash, size, user, nullptr, nullptr, nullptr);
                        if (failure)
                            failure(ClearImportError(error));
                    });
            },
            [address, user, failure](const std::exception_ptr& error)
            {
                SendFeedback(address, DownloadFailedFeedback, std::nullopt, std::nullopt, 0, user, nullptr, nullptr, nullptr);
                if (failure)
                    failure(error);
            });
    }

    // Proves a link by really downloading and importing its content, then removes the imported
    // item. It records no source address and sends no feedback. The second parameter is not used,
    // and there is no network check here; Publish makes one before calling.
    void CommunityContentClient::VerifyLink(const std::string& address, const std::string&, ExternalContentType kind,
                                            std::shared_ptr<CancellableProgress> progress,
                                            std::function<void(const std::string& hash, std::int64_t size)> success,
                                            Failure failure)
    {
        auto download = std::make_shared<ContentDownload>();
        WebRequests::GetToFile(
            address, {}, download->Path, ExternalContentManager::DownloadLimits(kind), std::move(progress),
            [download](std::span<const std::uint8_t> piece) { download->Hash.Update(piece); },
            [kind, success, failure, download](std::int64_t size)
            {
                std::string hash = HexDigest(download->Hash.Final());
                ExternalContentManager::ImportFileAsync(
                    download->Path, kind, VerifyItemName,
                    [kind, success, hash, size](const std::string& imported)
                    {
                        // Deleted by the name the import returned, and before success is called,
                        // so the trial item is gone by the time the caller goes on.
                        ExternalContentManager::DeleteItem(kind, imported);
                        if (success)
                            success(hash, size);
                    },
                    [failure](const std::exception_ptr& error)
                    {
                        if (failure)
                            failure(ClearImportError(error));
                    });
            },
            failure);
    }

    void CommunityContentClient::Publish(const std::string& address, const std::string& name, ExternalContentType kind,
                                         const std::string& user, std::shared_ptr<CancellableProgress> progress,
                                         Done success, Failure failure)
    {
        progress = OrNew(std::move(progress));
        if (ReportedNoNetwork(failure))
            return;
        // Nothing is announced to the service unless the trial succeeds, because the request is
        // built in its success callback. The hash and size sent are those of the content just
        // fetched, not figures supplied by the caller.
        VerifyLink(
            address, name, kind, progress,
            [address, name, kind, user, progress, success, failure](const std::string& hash, std::int64_t size)
            {
                WebParameters pairs{{ActionKey, PublishAction},
                                    {UserKey, user},
                                    {NameKey, name},
                                    {AddressKey, address},
                                    {KindKey, KindName(kind)},
                                    {HashKey, hash},
                                    {SizeKey, InvariantNumber(static_cast<long long>(size))}};
                PostToService(std::move(pairs), progress,
                              [success](std::vector<std::uint8_t>) {
                                  if (success)
                                      success();
                              },
                              failure);
            },
            failure);
    }

    // Hashes bytes already in memory and gives the same text as a streamed download of the same
    // bytes. An empty vector is valid and gives the SHA-256 of an empty message.
    std::string CommunityContentClient::ComputeHash(const std::vector<std::uint8_t>& bytes)
    {
        Sha256 hash;
        hash.Update(bytes);
        return HexDigest(hash.Final());
    }

    // These texts are stored in the state file, so a change to their order or separator would keep
    // saved feedback from being recognised.
    std::string CommunityContentClient::MakeFeedbackKey(const std::string& address, const std::string& kind,
                                                        const std::string& user)
    {
        return address + FeedbackKeySeparator + kind + FeedbackKeySeparator + user;
    }

    // The kind names contain no colon, so the first colon always ends the kind, whatever the
    // item's name contains.
    std::string CommunityContentClient::MakeItemKey(ExternalContentType kind, const std::string& name)
    {
        return KindName(kind) + ":" + name;
    }

    // These names go into requests and into the saved item keys, so they must stay as they are
    // even if the enumerators are renamed.
    std::string CommunityContentClient::KindName(ExternalContentType kind)
    {
        switch (kind)
        {
        case ExternalContentType::Directory: return "Directory";
        case ExternalContentType::World: return "World";
        case ExternalContentType::TexturePack: return "TexturePack";
        case ExternalContentType::Skin: return "Skin";
        case ExternalContentType::DesignPack: return "DesignPack";
        default: return "Unknown";
        }
    }

    // Searches by calling KindName, so the two directions cannot disagree on a spelling. The match
    // is case-sensitive. A new kind must be added to this list as well as to the switch, or its
    // name reads back as Unknown.
    ExternalContentType CommunityContentClient::KindFromName(const std::string& name)
    {
        for (auto kind : {ExternalContentType::Directory, ExternalContentType::World, ExternalContentType::TexturePack,
                          ExternalContentType::Skin, ExternalContentType::DesignPack})
            if (KindName(kind) == name)
                return kind;
        return ExternalContentType::Unknown;
    }

    void CommunityContentClient::LoadState()
    {
        // No file is the normal case of a first start and leaves the state as it is.
        if (!Engine::FileStorage::FileExists(StatePath))
            return;
        // The inner block closes the stream before parsing, so the file is no longer open if an
        // exception leads Initialize to copy it.
        std::string text;
        {
            std::unique_ptr<std::fstream> stream = Engine::FileStorage::OpenFile(StatePath, 0);
            std::stringstream buffer;
            buffer << stream->rdbuf();
            text = buffer.str();
        }
        pugi::xml_document document;
        pugi::xml_node root;
        // An unparsable text, a missing root and a root of another name are all rejected before
        // anything is added to the state.
        if (!document.load_buffer(text.data(), text.size()) || !(root = document.document_element()) ||
            std::string_view(root.name()) != StateRoot)
            throw Engine::FormatException("The community state file is not readable.");
        auto section = [&](const char* name)
        {
            pugi::xml_node node = root.child(name);
            if (!node)
                throw Engine::FormatException(std::string("The community state file has no ") + name + " section.");
            return node;
        };
        // Tells a missing attribute, which is an error, from an empty one, which is accepted.
        auto required = [](pugi::xml_node item, const char* name)
        {
            pugi::xml_attribute attribute = item.attribute(name);
            if (!attribute)
                throw Engine::FormatException(std::string("An item of the community state file has no ") + name + ".");
            return std::string(attribute.value());
        };
        State& s = S();
        // Entries are added to what is in memory, not put in its place. Feedback comes first, so
        // if the address section turns out to be damaged, the feedback keys already read are kept.
        for (pugi::xml_node item : section(FeedbackKey).children(ItemElement))
        {
            std::string key = required(item, KeyAttribute);
            std::lock_guard lock(s.Lock);
            s.SentFeedback.insert(key);
        }
        for (pugi::xml_node item : section(AddressSection).children(ItemElement))
        {
            // Both attributes are read before the lock is taken and the map touched, so an
            // incomplete item throws without leaving half an entry.
            std::string key = required(item, KeyAttribute);
            std::string value = required(item, SourceAddressAttribute);
            std::lock_guard lock(s.Lock);
            s.SourceAddresses[key] = value;
        }
    }

    void CommunityContentClient::SaveState()
    {
        pugi::xml_document document;
        pugi::xml_node root = document.append_child(StateRoot);
        {
            State& s = S();
            // Held while the tree is built, so both sections show the same moment. The set_value
            // calls copy the texts, which lets the file be written after the lock is released and
            // spares other threads the wait for the disk.
            std::lock_guard lock(s.Lock);
            pugi::xml_node feedback = root.append_child(FeedbackKey);
            for (const std::string& key : s.SentFeedback)
                feedback.append_child(ItemElement).append_attribute(KeyAttribute).set_value(key.c_str());
            pugi::xml_node addresses = root.append_child(AddressSection);
            for (const auto& [key, value] : s.SourceAddresses)
            {
                pugi::xml_node item = addresses.append_child(ItemElement);
                item.append_attribute(KeyAttribute).set_value(key.c_str());
                item.append_attribute(SourceAddressAttribute).set_value(value.c_str());
            }
        }
        AtomicFile::WriteXml(StatePath, root);
    }

    // Clears the memory only. The file keeps its old content until the next SaveState.
    void CommunityContentClient::ResetState()
    {
        State& s = S();
        std::lock_guard lock(s.Lock);
        s.SourceAddresses.clear();
        s.SentFeedback.clear();
    }
} // namespace Game

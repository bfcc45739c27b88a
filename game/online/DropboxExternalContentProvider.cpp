/*
 * Lists, downloads, uploads and shares files through Dropbox's web API, and runs the sign-in that
 * yields its access token. The file operations read the token from the settings and pass errors,
 * also those made while a request is built, to the failure callback. BeginSignIn sets up one
 * pending sign-in. Login then waits for a browser redirect to a local listener, while
 * LoginWithCode, or a browser that does not open, leads to a typed code that ExchangeCode turns
 * into a token. Succeed and Fail clean up through Finish before they call back. Late callbacks
 * reach the provider through a weak pointer, which shows them when it is gone.
 */
#include "game/online/DropboxExternalContentProvider.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Log.h"
#include "engine/platform/UrlLauncher.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/MessageDialog.h"
#include "game/online/CancellableProgress.h"
#include "game/online/JsonLibrary.h"
#include "game/online/JsonValue.h"
#include "game/online/LoopbackRedirectReceiver.h"
#include "game/online/UrlHelpers.h"
#include "game/online/WebRequests.h"
#include "game/shell/content/ExternalContentManager.h"
#include "game/shell/SettingsManager.h"

#include <cctype>
#include <cstdio>
#include <iterator>
#include <random>
#include <sstream>

namespace Game
{
    namespace
    {
        // The API's paths under the service's API and content addresses.
        constexpr const char* ListPath = "/2/files/list_folder";
        // Downloads and uploads go to the content address; listing, links and the token exchange
        // go to the API address.
        constexpr const char* DownloadPath = "/2/files/download";
        constexpr const char* UploadPath = "/2/files/upload";
        constexpr const char* LinkPath = "/2/sharing/create_shared_link";
        constexpr const char* TokenPath = "/oauth2/token";

        constexpr const char* AuthorizationHeader = "Authorization";
        constexpr const char* BearerPrefix = "Bearer ";
        constexpr const char* ContentTypeHeader = "Content-Type";
        constexpr const char* JsonContentType = "application/json";
        constexpr const char* BytesContentType = "application/octet-stream";
        // A download or upload carries its JSON arguments in this header, as the body is kept for
        // the file's bytes. Header text must be plain ASCII, which HeaderJson sees to.
        constexpr const char* ArgumentHeader = "Dropbox-API-Arg";

        constexpr const char* PathKey = "path";
        constexpr const char* EntriesKey = "entries";
        constexpr const char* TagKey = ".tag";
        constexpr const char* FolderTag = "folder";
        constexpr const char* DisplayPathKey = "path_display";
        constexpr const char* TimeKey = "client_modified";
        constexpr const char* DropboxSizeKey = "size";
        constexpr const char* UrlKey = "url";
        constexpr const char* AccessTokenKey = "access_token";
        constexpr const char* ErrorKey = "error";
        constexpr const char* ErrorDescriptionKey = "error_description";
        constexpr const char* StateKey = "state";

        // A shared link opens a page about the file; these turn it into one that gives the file.
        constexpr const char* LinkPageHost = "://www.dropbox.com/";
        constexpr const char* LinkFileHost = "://dl.dropboxusercontent.com/";

        // https anywhere, plain http only to this machine.
        std::string CheckedAddress(std::string address)
        {
            if (!WebRequests::IsAllowedAddress(address))
                throw Engine::InvalidOperationException("The cloud storage address must be an https address: " +
                                                        address);
            // The API paths begin with a slash, so slashes at the end of the setting go; otherwise
            // the joined address would have two in a row.
            while (!address.empty() && address.back() == '/')
                address.pop_back();
            return address;
        }

        // Read anew for each request, so signing out takes effect with the next one. Being signed
        // out is an exception, which the file operations turn into a failure callback.
        std::string Token()
        {
            std::string token = SettingsManager::CloudAccessToken();
            if (token.empty())
                throw Engine::InvalidOperationException(DropboxExternalContentProvider::SignedOutMessage);
            return token;
        }

        // The writer gives no text for arguments it cannot write; that becomes an exception, so no
        // request goes out without its arguments.
        std::string Text(const JsonObject& object)
        {
            std::optional<std::string> text = object.ToString();
            if (!text)
                throw Engine::InvalidOperationException("The request's arguments could not be written.");
            return *text;
        }

        // Both the kind and the pointer are checked, so callers can dereference the result without
        // a test of their own. An array or a bare text as reply is a format error.
        std::shared_ptr<JsonObject> ReplyObject(const std::vector<std::uint8_t>& reply)
        {
            JsonValue value = JsonLibrary::DeserializeObject(UrlHelpers::Utf8ToText(reply));
            if (value.Kind() != JsonKind::Object || !value.AsObject())
                throw Engine::FormatException("The cloud storage's reply is not a JSON object.");
            return value.AsObject();
        }

        // The stream owns its text, so a request can still read it after the function that started
        // it has returned.
        std::shared_ptr<std::istream> TextStream(std::string text)
        {
            return std::make_shared<std::istringstream>(std::move(text), std::ios::in | std::ios::binary);
        }

        // Runs the reply handler, sending what it throws to the failure callback.
        template <typename Handler>
        WebRequests::Success Guarded(Handler handler, ExternalContentProvider::Failure failure)
        {
            return [handler = std::move(handler), failure](std::vector<std::uint8_t> reply)
            {
                // The handlers of List and Link also call the caller's success callback, so an
                // exception from that callback ends up in the failure callback as well.
                try
                {
                    handler(reply);
                }
                catch (...)
                {
                    if (failure)
                        failure(std::current_exception());
                }
            };
        }

        // A request of the API whose arguments are its JSON body; the reply object goes to the handler.
        // Errors while it is built are thrown to the caller.
        template <typename Handler>
        void PostJson(const char* path, const JsonObject& arguments, std::shared_ptr<CancellableProgress> progress,
                      Handler handler, const ExternalContentProvider::Failure& failure)
        {
            // Token throws when nobody is signed in, so in that case nothing is sent.
            WebParameters headers{{AuthorizationHeader, BearerPrefix + Token()}, {ContentTypeHeader, JsonContentType}};
            // The reply object lives only as long as the handler's call, so a handler must copy
            // what it wants to keep.
            WebRequests::Post(
                CheckedAddress(SettingsManager::CloudApiAddress()) + path, {}, headers, TextStream(Text(arguments)),
                std::move(progress),
                Guarded([handler = std::move(handler)](const std::vector<std::uint8_t>& reply)
                        { handler(*ReplyObject(reply)); },
                        failure),
                failure);
        }

        // Eight pieces of four hexadecimal digits make a text of 32 characters. ProcessRedirect
        // accepts only an answer that repeats it, so it must be hard to guess and new for each
        // sign-in.
        std::string RandomState()
        {
            std::random_device device;
            std::string text;
            for (int i = 0; i < 8; ++i)
            {
                // Four digits and the terminator; the mask keeps the number within four digits,
                // and the format pads it, so 0x2A becomes "002a".
                char piece[5];
                std::snprintf(piece, sizeof piece, "%04x", static_cast<unsigned>(device() & 0xFFFF));
                text += piece;
            }
            return text;
        }

        std::string Trimmed(const std::string& text)
        {
            // The two ends move towards each other and stop when they meet, so a text of blanks
            // alone gives an empty one. The casts are needed because std::isspace is undefined for
            // negative char values, which bytes of UTF-8 text can be.
            std::size_t start = 0, end = text.size();
            while (start < end && std::isspace(static_cast<unsigned char>(text[start])))
                ++start;
            while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1])))
                --end;
            return text.substr(start, end - start);
        }
    } // namespace

    DropboxExternalContentProvider::DropboxExternalContentProvider()
        : self(std::make_shared<DropboxExternalContentProvider*>(this))
    {
    }

    // A callback that has just locked the holder keeps it alive beyond the provider. The pointer
    // inside is therefore cleared, and callbacks test both the holder and the pointer.
    DropboxExternalContentProvider::~DropboxExternalContentProvider()
    {
        *self = nullptr;
    }

    std::string DropboxExternalContentProvider::DisplayName() const
    {
        return "Dropbox";
    }

    std::string DropboxExternalContentProvider::Description() const
    {
        return IsLoggedIn() ? "Signed in: your worlds and packs in your cloud storage."
                            : "Sign in to keep worlds and packs in your cloud storage.";
    }

    bool DropboxExternalContentProvider::IsLoggedIn() const
    {
        // Tells whether a token is stored; whether the service still accepts it shows with the
        // next request.
        return !SettingsManager::CloudAccessToken().empty();
    }

    void DropboxExternalContentProvider::Logout()
    {
        // An empty token stands for signed out. Only the local copy is dropped; no request is
        // made.
        SettingsManager::CloudAccessToken(std::string());
    }

    // The API names the root folder by an empty path and wants a leading slash on others: "/"
    // becomes "", "Worlds/a" becomes "/Worlds/a", and an empty path stays empty.
    std::string DropboxExternalContentProvider::NormalizePath(const std::string& path)
    {
        if (path == "/")
            return std::string();
        if (!path.empty() && path.front() != '/')
            return "/" + path;
        return path;
    }

    Engine::DateTime DropboxExternalContentProvider::ParseTime(const std::string& text)
    {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
        // %n stores how many characters the pattern has matched. Exactly 19, with the dashes and
        // colons in their places, refuses times with shortened fields such as "2024-3-1T12:00:00".
        if (text.size() < 19 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour,
                                            &minute, &second, &used) != 6 || used != 19 || text[4] != '-' ||
            text[7] != '-' || text[13] != ':' || text[16] != ':')
            throw Engine::FormatException("The time \"" + text + "\" is not a date and time.");
        std::size_t at = 19;
        // The scale shrinks tenfold with each digit before the digit is added, so ".25" gives two
        // tenths and five hundredths of TicksPerSecond. Digits finer than one tick are skipped
        // without rounding.
        std::int64_t fraction = 0, scale = Engine::DateTime::TicksPerSecond;
        if (at < text.size() && text[at] == '.')
            for (++at; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
                if (scale > 1)
                {
                    scale /= 10;
                    fraction += (text[at] - '0') * scale;
                }
        // The Z may be left out. Whatever follows it fails the length check below, so a zone
        // offset such as "+02:00" is an error and not silently taken for UTC.
        if (at < text.size() && text[at] == 'Z')
            ++at;
        // The days before each month of a common year; the leap day is added separately for months
        // after February.
        static constexpr int DaysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
        bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        int monthDays = month == 2 ? (leap ? 29 : 28) : (month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31);
        if (at != text.size() || year < 1 || month < 1 || month > 12 || day < 1 || day > monthDays || hour > 23 ||
            minute > 59 || second > 59)
            throw Engine::FormatException("The time \"" + text + "\" is not a date and time.");
        // Counts the days since 1 January of year 1, which is day 0. For 2024-03-01 the 2023 full
        // years give 738395 + 505 - 20 + 5 = 738885 days; January and February add 59 and the leap
        // day 1, which makes 738945.
        std::int64_t y = year - 1;
        std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + DaysBefore[month - 1] + (leap && month > 2 ? 1 : 0) +
                            (day - 1);
        std::int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
        return Engine::DateTime(seconds * Engine::DateTime::TicksPerSecond + fraction, Engine::DateTimeKind::Utc);
    }

    std::string DropboxExternalContentProvider::HeaderJson(const std::string& json)
    {
        // ASCII bytes are copied, and each other character becomes a JSON escape with the same
        // meaning. This fits because, in JSON, characters beyond ASCII can stand only inside
        // texts. An "é", the bytes C3 A9, gives 3 from the first byte and 29 (hexadecimal) from
        // the second, together E9, and is written as the escape 00e9.
        std::string result;
        for (std::size_t i = 0; i < json.size();)
        {
            auto c = static_cast<unsigned char>(json[i]);
            if (c < 0x80)
            {
                result += json[i++];
                continue;
            }
            // One UTF-8 sequence; a broken one is a format error rather than a mangled path.
            int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
            // Length 0 is a continuation byte with no start before it; the second test stops a
            // sequence cut off at the end of the text from being read past that end.
            if (length == 0 || i + static_cast<std::size_t>(length) > json.size())
                throw Engine::FormatException("A path is not valid UTF-8.");
            // The shifted mask keeps the start byte's payload bits: 1F for two bytes, 0F for three
            // and 07 for four.
            std::uint32_t code = c & (0x7F >> length);
            for (int k = 1; k < length; ++k)
            {
                auto next = static_cast<unsigned char>(json[i + static_cast<std::size_t>(k)]);
                // Continuation bytes have the form 10xxxxxx; each adds its lower six bits.
                if ((next & 0xC0) != 0x80)
                    throw Engine::FormatException("A path is not valid UTF-8.");
                code = (code << 6) | (next & 0x3F);
            }
            i += static_cast<std::size_t>(length);
            auto unit = [&result](std::uint32_t u)
            {
                // Room for the backslash, the u, four digits and the terminator; the units passed
                // in have at most 16 bits.
                char text[7];
                std::snprintf(text, sizeof text, "\\u%04x", static_cast<unsigned>(u));
                result += text;
            };
            if (code >= 0x10000)
            {
                // A JSON escape holds 16 bits, so a larger code is split into a surrogate pair.
                // For 1F600 the rest is F600: its upper ten bits give D83D, its lower ten DE00.
                code -= 0x10000;
                unit(0xD800 + (code >> 10));
                unit(0xDC00 + (code & 0x3FF));
            }
            else
                unit(code);
        }
        return result;
    }

    ExternalContentEntry DropboxExternalContentProvider::ParseListResult(const JsonObject& reply)
    {
        // The result is a nameless folder that carries the entries as its children. A reply
        // without a list gives an empty folder, not an error.
        ExternalContentEntry root;
        JsonValue entries;
        if (!reply.TryGetValue(EntriesKey, entries))
            return root;
        for (const JsonValue& element : *entries.AsArray())
        {
            const JsonObject& item = *element.AsObject();
            ExternalContentEntry entry;
            entry.Path = item.Get(DisplayPathKey).AsText();
            JsonValue tag;
            // Only the folder tag makes a directory; an item with another tag, or with none, is a
            // file whose type follows from its extension.
            if (item.TryGetValue(TagKey, tag) && tag.Kind() == JsonKind::Text && tag.AsText() == FolderTag)
                entry.Type = static_cast<std::int32_t>(ExternalContentType::Directory);
            else
                entry.Type = static_cast<std::int32_t>(
                    ExternalContentManager::ContentTypeFromExtension(Engine::FileStorage::GetExtension(entry.Path)));
            if (entry.Type != static_cast<std::int32_t>(ExternalContentType::Directory))
            {
                // Time and size are read for files only; if the reply leaves one out, the entry
                // keeps its default.
                JsonValue value;
                if (item.TryGetValue(TimeKey, value))
                    entry.Time = ParseTime(value.AsText());
                if (item.TryGetValue(DropboxSizeKey, value))
                    entry.Size = value.AsInt64();
            }
            root.Children.push_back(std::move(entry));
        }
        return root;
    }

    std::string DropboxExternalContentProvider::ParseLinkResult(const JsonObject& reply)
    {
        // Turns the page's link into one to the file. A link that ends in "?a=1&dl=0#p" ends in
        // "?a=1&dl=1#p" afterwards, and one without a query gets "?dl=1".
        JsonValue url;
        if (!reply.TryGetValue(UrlKey, url))
            throw Engine::InvalidOperationException(NoLinkMessage);
        std::string link = url.AsText();
        // Ends because the new host does not contain the text searched for. A link to another host
        // keeps its host.
        for (std::size_t at; (at = link.find(LinkPageHost)) != std::string::npos;)
            link.replace(at, std::char_traits<char>::length(LinkPageHost), LinkFileHost);
        // The "dl" pair of the query asks for the page (0) or the file (1): the link asks for the file.
        std::string fragment;
        // The fragment is taken off first and put back last, since a pair added behind it would
        // belong to the fragment and not to the query.
        if (std::size_t hash = link.find('#'); hash != std::string::npos)
        {
            fragment = link.substr(hash);
            link.erase(hash);
        }
        std::size_t question = link.find('?');
        std::string base = link.substr(0, question);
        std::string query;
        if (question != std::string::npos)
        {
            std::string rest = link.substr(question + 1);
            std::size_t start = 0;
            // The last pair sets start to one past the size, which ends the loop. An empty query
            // makes one round with an empty pair, which is skipped.
            while (start <= rest.size())
            {
                std::size_t end = rest.find('&', start);
                if (end == std::string::npos)
                    end = rest.size();
                std::string pair = rest.substr(start, end - start);
                // The name must match in full, so a pair such as "dlx=1" stays, and the order of
                // the kept pairs does not change.
                if (!pair.empty() && pair != "dl" && pair.rfind("dl=", 0) != 0)
                    query += (query.empty() ? "" : "&") + pair;
                start = end + 1;
            }
        }
        return base + "?" + query + (query.empty() ? "" : "&") + "dl=1" + fragment;
    }

    void DropboxExternalContentProvider::List(const std::string& path, std::shared_ptr<CancellableProgress> progress,
                                              std::function<void(const ExternalContentEntry& folder)> success,
                                              Failure failure)
    {
        // The request is built inside the try, so a signed-out state or a refused address reaches
        // the failure callback, possibly before List returns, and not the caller as an exception.
        try
        {
            JsonObject arguments;
            // Asks for the folder's direct children alone; to show a subfolder, its own path is
            // listed.
            arguments.Add(PathKey, NormalizePath(path));
            arguments.Add("recursive", false);
            arguments.Add("include_media_info", false);
            arguments.Add("include_deleted", false);
            arguments.Add("include_has_explicit_shared_members", false);
            PostJson(ListPath, arguments, std::move(progress),
                     [success](const JsonObject& reply)
                     {
                         ExternalContentEntry folder = ParseListResult(reply);
                         if (success)
                             success(folder);
                     },
                     failure);
        }
        catch (...)
        {
            if (failure)
                failure(std::current_exception());
        }
    }

    void DropboxExternalContentProvider::Download(const std::string& path, std::shared_ptr<CancellableProgress> progress,
                                                  std::function<void(std::shared_ptr<std::iostream> data)> success,
                                                  Failure failure)
    {
        try
        {
            // The path travels in the argument header; the request has no JSON body as PostJson's
            // have.
            JsonObject arguments;
            arguments.Add(PathKey, NormalizePath(path));
            WebParameters headers{{AuthorizationHeader, BearerPrefix + Token()},
                                  {ArgumentHeader, HeaderJson(Text(arguments))}};
            // The file goes to the disk as it arrives; the stream handed on stays open on it after
            // its name is gone, so nothing is left behind whatever becomes of the stream.
            std::string file = ExternalContentManager::NewDownloadPath();
            // The callbacks run after this function may have returned, so they hold their own
            // copies of the file name and of both callbacks.
            WebRequests::GetToFile(CheckedAddress(SettingsManager::CloudContentAddress()) + DownloadPath, headers, file,
                                   WebRequests::WorldLimits, std::move(progress), nullptr,
                                   [success, failure, file](std::int64_t)
                                   {
                                       std::shared_ptr<std::iostream> data;
                                       try
                                       {
                                           // The order matters: the file is opened first, and on
                                           // Linux an open file stays readable after its name is
                                           // deleted.
                                           data = Engine::FileStorage::OpenFile(file, 1);
                                           Engine::FileStorage::DeleteFile(file);
                                       }
                                       catch (...)
                                       {
                                           if (failure)
                                               failure(std::current_exception());
                                           return;
                                       }
                                       // Stands outside the try, so an exception from the success
                                       // callback is not reported as a failure to open the file.
                                       if (success)
                                           success(data);
                                   },
                                   failure);
        }
        catch (...)
        {
            if (failure)
                failure(std::current_exception());
        }
    }

    void DropboxExternalContentProvider::Upload(const std::string& path, std::istream& stream,
                                                std::shared_ptr<CancellableProgress> progress,
                                                std::function<void()> success, Failure failure)
    {
        try
        {
            JsonObject arguments;
            arguments.Add(PathKey, NormalizePath(path));
            // "add" together with autorename makes the service store the file under a changed name
            // if the path is taken, so an upload does not overwrite a file.
            arguments.Add("mode", "add");
            arguments.Add("autorename", true);
            arguments.Add("mute", false);
            WebParameters headers{{AuthorizationHeader, BearerPrefix + Token()},
                                  {ContentTypeHeader, BytesContentType},
                                  {ArgumentHeader, HeaderJson(Text(arguments))}};
            std::string address = CheckedAddress(SettingsManager::CloudContentAddress()) + UploadPath;
            // The bytes are taken now, so the caller's stream is free once this returns.
            std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
            if (stream.bad())
                throw Engine::IOException("Reading what is uploaded failed.");
            // The reply's content is not looked at, so the caller does not learn the name under
            // which the file was stored.
            WebRequests::Post(address, {}, headers, TextStream(std::move(bytes)), std::move(progress),
                              [success](std::vector<std::uint8_t>)
                              {
                                  if (success)
                                      success();
                              },
                              failure);
        }
        catch (...)
        {
            if (failure)
                failure(std::current_exception());
        }
    }

    void DropboxExternalContentProvider::Link(const std::string& path, std::shared_ptr<CancellableProgress> progress,
                                              std::function<void(const std::string& link)> success, Failure failure)
    {
        try
        {
            // The same path through PostJson as a listing; ParseLinkResult throws if the reply has
            // no link, and Guarded passes that to the failure callback.
            JsonObject arguments;
            arguments.Add(PathKey, NormalizePath(path));
            arguments.Add("short_url", false);
            PostJson(LinkPath, arguments, std::move(progress),
                     [success](const JsonObject& reply)
                     {
                         std::string link = ParseLinkResult(reply);
                         if (success)
                             success(link);
                     },
                     failure);
        }
        catch (...)
        {
            if (failure)
                failure(std::current_exception());
        }
    }

    // Signing in.

    bool DropboxExternalContentProvider::BeginSignIn(std::shared_ptr<CancellableProgress> progress,
                                                     std::function<void()> success, Failure failure)
    {
        // A refused start calls the failure callback and returns false, which tells Login and
        // LoginWithCode to stop. A sign-in already under way keeps its pending state.
        try
        {
            CheckSignInStart();
        }
        catch (...)
        {
            if (failure)
                failure(std::current_exception());
            return false;
        }
        // ExchangeCode passes the sign-in's progress on to its request, so one is made when the
        // caller gives none.
        if (!progress)
            progress = std::make_shared<CancellableProgress>();
        // The progress may outlive the provider, so its listener holds a weak pointer and does
        // nothing once the provider is gone.
        std::weak_ptr<DropboxExternalContentProvider*> weak = self;
        progress->Cancellation.Cancelled.Add(
            [weak]
            {
                if (auto provider = weak.lock(); provider && *provider)
                    (*provider)->OnProgressCancelled();
            });
        pending = std::make_shared<PendingSignIn>();
        pending->Progress = progress;
        pending->Success = std::move(success);
        pending->Failure = std::move(failure);
        // StartSignIn sets this when it waits for a redirect. ShowCodeEntry works only while it is
        // false.
        pending->Started = false;
        pending->State = RandomState();
        return true;
    }

    void DropboxExternalContentProvider::CheckSignInStart()
    {
        // One sign-in at a time: the listener, the redirect address and the address dialog are
        // single members that two would have to share.
        if (pending)
            throw Engine::InvalidOperationException(AlreadySigningInMessage);
        if (!WebRequests::IsNetworkAvailable())
            throw Engine::InvalidOperationException(WebRequests::NoNetworkMessage);
        if (SettingsManager::CloudAppKey().empty())
            throw Engine::InvalidOperationException(NoAppKeyMessage);
        // Called for the exceptions alone: an address that is not allowed shows up here, before a
        // browser or dialog opens.
        CheckedAddress(SettingsManager::CloudSignInAddress());
        CheckedAddress(SettingsManager::CloudApiAddress());
        // The old token goes last, after each check has passed, so a refused start leaves the
        // player signed in as before.
        SettingsManager::CloudAccessToken(std::string());
    }

    void DropboxExternalContentProvider::Login(std::shared_ptr<CancellableProgress> progress,
                                               std::function<void()> success, Failure failure)
    {
        // When BeginSignIn returns false the failure callback has already run, so nothing more is
        // to be done here.
        if (BeginSignIn(progress, std::move(success), std::move(failure)))
            StartSignIn();
    }

    void DropboxExternalContentProvider::LoginWithCode(std::shared_ptr<CancellableProgress> progress,
                                                       std::function<void()> success, Failure failure)
    {
        if (!BeginSignIn(progress, std::move(success), std::move(failure)))
            return;
        // The page shows the code when it has no address to send the browser back to. A browser that
        // does not open leaves the player the page's address to open elsewhere.
        std::string page = CodePageAddress();
        if (!Engine::UrlLauncher::Open(page))
        {
            ShowSignInAddress(page);
            return;
        }
        ShowCodeEntry();
    }

    std::string DropboxExternalContentProvider::CodePageAddress()
    {
        // Asks for a code and names no redirect address, unlike the page of StartSignIn, which
        // asks for the token itself.
        WebParameters pairs{{"response_type", "code"}, {"client_id", SettingsManager::CloudAppKey()}};
        return CheckedAddress(SettingsManager::CloudSignInAddress()) + "?" + UrlHelpers::FormatParameters(pairs);
    }

    void DropboxExternalContentProvider::ShowSignInAddress(const std::string& page)
    {
        Engine::Log::Information("No browser opened for the cloud storage sign-in; its page is " + page);
        // The address also goes to the clipboard, to be pasted into a browser or a message.
        try
        {
            // Only a help: if the clipboard fails, the dialog below still shows the address.
            Engine::Clipboard::Text(page);
        }
        catch (const std::exception&)
        {
        }
        std::weak_ptr<DropboxExternalContentProvider*> weak = self;
        // Kept to recognise the sign-in by its pointer: a button pressed after it ended, or after
        // a newer one began, does nothing.
        std::shared_ptr<PendingSignIn> signIn = pending;
        auto dialog = std::make_shared<MessageDialog>(
            SignInTitle, std::string(NoBrowserMessage) + "\n" + page, EnterCodeText, "Cancel",
            [weak, signIn](MessageDialogButton button)
            {
                auto provider = weak.lock();
                if (!provider || !*provider || (*provider)->pending != signIn)
                    return;
                // The first button carries the enter-code text; any other answer gives the sign-in
                // up like a cancelled progress.
                if (button == MessageDialogButton::Button1)
                    (*provider)->ShowCodeEntry();
                else
                    (*provider)->OnProgressCancelled();
            });
        // Lets Finish close the dialog when the sign-in ends in another way, such as by its
        // progress being cancelled.
        addressDialog = dialog;
        DialogManager::ShowDialog(nullptr, dialog);
    }

    void DropboxExternalContentProvider::StartSignIn()
    {
        // A local reference that tells this sign-in from a later one in the callbacks, and keeps
        // it for Fail after pending has been cleared.
        std::shared_ptr<PendingSignIn> signIn = pending;
        if (!signIn)
            return;
        signIn->Started = true;
        try
        {
            std::weak_ptr<DropboxExternalContentProvider*> weak = self;
            // Comes before the page's address is built, because the redirect address is known only
            // once the listener exists.
            receiver = std::make_unique<LoopbackRedirectReceiver>(
                [weak, signIn](const std::string& fragment)
                {
                    // The listener's thread: the answer is handled on the main thread.
                    Engine::Dispatcher::Dispatch(
                        [weak, signIn, fragment]
                        {
                            // By the time this runs on the main thread, the provider may be gone
                            // or the sign-in replaced; either way the answer is dropped.
                            auto provider = weak.lock();
                            if (!provider || !*provider || (*provider)->pending != signIn)
                                return;
                            (*provider)->CheckRedirect((*provider)->redirectAddress + "#" + fragment);
                        });
                });
            redirectAddress = receiver->RedirectAddress();
            // With response type "token" the service puts the token into the fragment of the
            // redirect address. The state comes back with it and ties the answer to this sign-in.
            WebParameters pairs{{"response_type", "token"},
                                {"client_id", SettingsManager::CloudAppKey()},
                                {"redirect_uri", redirectAddress},
                                {"force_reapprove", "true"},
                                {StateKey, signIn->State}};
            std::string page =
                CheckedAddress(SettingsManager::CloudSignInAddress()) + "?" + UrlHelpers::FormatParameters(pairs);
            if (!Engine::UrlLauncher::Open(page))
            {
                // No browser here: the player opens the page that shows a code, on this machine or
                // another, and types the code in.
                receiver.reset();
                redirectAddress.clear();
                // ShowCodeEntry returns at once while Started is set, so it must be cleared before
                // the dialog offers the code entry.
                signIn->Started = false;
                ShowSignInAddress(CodePageAddress());
            }
        }
        catch (...)
        {
            // The sign-in is released before the failure is reported, so that the failure callback
            // can start a new one.
            if (pending == signIn)
                pending = nullptr;
            Fail(signIn, std::current_exception());
        }
    }

    bool DropboxExternalContentProvider::CheckRedirect(const std::optional<std::string>& address)
    {
        // No address means that the player gave up, which Fail reports with a null error. False
        // says the address is dealt with; true says that it is no sign-in answer.
        if (!address)
        {
            if (std::shared_ptr<PendingSignIn> signIn = TakePending())
                Fail(signIn, nullptr);
            return false;
        }
        // The test for an empty redirect address is needed because any text starts with an empty
        // prefix; without it each address would count as an answer.
        if (!redirectAddress.empty() && address->rfind(redirectAddress, 0) == 0)
        {
            ProcessRedirect(*address);
            return false;
        }
        return true;
    }

    void DropboxExternalContentProvider::ProcessRedirect(const std::string& address)
    {
        // An answer that no sign-in of this game waits for is refused: taking its token would sign the
        // player in to whichever account sent it.
        if (!pending)
        {
            Engine::Log::Warning("A sign-in answer came while no sign-in was under way; it was ignored.");
            return;
        }
        if (!pending->Started)
        {
            TakePending();
            return;
        }
        WebParameters pairs;
        if (std::size_t hash = address.find('#'); hash != std::string::npos)
        {
            std::string fragment = address.substr(hash);
            // The fragment still begins with its mark, and there may be several; the parser gets
            // what follows them. Marks alone leave the pairs empty.
            std::size_t start = fragment.find_first_not_of('#');
            if (start != std::string::npos)
            {
                try
                {
                    pairs = UrlHelpers::ParseQueryPairs(std::string_view(fragment).substr(start));
                }
                catch (const std::exception&)
                {
                    // An unreadable fragment is treated like an empty one: it has no state, so it
                    // is ignored below and the sign-in goes on waiting.
                    pairs.clear();
                }
            }
        }
        // The answer must belong to this sign-in before it may end it: an answer with another state,
        // or one that names a key twice, is someone else's and the sign-in under way goes on.
        for (std::size_t i = 0; i < pairs.size(); ++i)
            for (std::size_t j = i + 1; j < pairs.size(); ++j)
                if (pairs[i].first == pairs[j].first)
                {
                    Engine::Log::Warning("A sign-in answer named \"" + pairs[i].first + "\" twice; it was ignored.");
                    return;
                }
        const std::string* state = UrlHelpers::Find(pairs, StateKey);
        if (!state || *state != pending->State)
        {
            Engine::Log::Warning(std::string("A sign-in answer was ignored: ") + WrongStateMessage);
            return;
        }
        // From here the answer belongs to this sign-in and ends it, so it is taken out of pending
        // first; a second answer then finds nothing to end.
        std::shared_ptr<PendingSignIn> signIn = TakePending();
        try
        {
            // A token that is present but empty does not count, as an empty stored token means
            // signed out; the error texts are looked at next.
            if (const std::string* token = UrlHelpers::Find(pairs, AccessTokenKey); token && !token->empty())
            {
                SettingsManager::CloudAccessToken(*token);
                Succeed(signIn);
                return;
            }
            if (const std::string* error = UrlHelpers::Find(pairs, ErrorKey))
            {
                const std::string* description = UrlHelpers::Find(pairs, ErrorDescriptionKey);
                // The service's description is preferred to the bare error name. The exception
                // goes to the catch below, so a refusal and an answer without a token fail in the
                // same way.
                throw Engine::InvalidOperationException(
                    description && !description->empty() ? *description : "The sign-in was refused (" + *error + ").");
            }
            throw Engine::InvalidOperationException(SignInFailedMessage);
        }
        catch (...)
        {
            Fail(signIn, std::current_exception());
        }
    }

    void DropboxExternalContentProvider::ShowCodeEntry()
    {
        // Nothing to enter a code for: either no sign-in is pending or it is waiting for a browser
        // redirect.
        if (!pending || pending->Started)
            return;
        // From here on the callbacks carry the sign-in themselves, and Fail and ExchangeCode work
        // with it although it is no longer pending.
        std::shared_ptr<PendingSignIn> signIn = TakePending();
        std::weak_ptr<DropboxExternalContentProvider*> weak = self;
        // The sign-in is no longer pending while the player types: a new one may start meanwhile.
        auto cancelled = [weak, signIn]
        {
            if (auto provider = weak.lock(); provider && *provider)
                (*provider)->Fail(signIn, nullptr);
        };
        Engine::Keyboard::ShowKeyboard(
            "Sign-in code", "Type the code that the sign-in page shows.", std::string(), false,
            [weak, signIn, cancelled](const std::string& text)
            {
                // Cut to the limit first and trimmed afterwards, so leading blanks count towards
                // the limit.
                std::string code = Trimmed(text.substr(0, std::min(text.size(), MaxCodeLength)));
                auto provider = weak.lock();
                if (!provider || !*provider)
                    return;
                // An empty entry counts as giving up, with a null error like the cancelled
                // keyboard, and sends no request.
                if (code.empty())
                    (*provider)->Fail(signIn, nullptr);
                else
                    (*provider)->ExchangeCode(signIn, code);
            },
            cancelled);
    }

    void DropboxExternalContentProvider::ExchangeCode(std::shared_ptr<PendingSignIn> signIn, const std::string& code)
    {
        std::weak_ptr<DropboxExternalContentProvider*> weak = self;
        // Serves errors from building the request, from the request itself and from reading the
        // reply. If the provider is gone, the failure is dropped without a callback.
        auto failed = [weak, signIn](const std::exception_ptr& error)
        {
            if (auto provider = weak.lock(); provider && *provider)
                (*provider)->Fail(signIn, error);
        };
        try
        {
            // Sent as form parameters, not as JSON, and without an authorization header, since
            // there is no token yet.
            WebParameters parameters{{"code", code},
                                     {"client_id", SettingsManager::CloudAppKey()},
                                     {"grant_type", "authorization_code"}};
            WebRequests::Post(CheckedAddress(SettingsManager::CloudApiAddress()) + TokenPath, parameters, {},
                              TextStream(std::string()), signIn->Progress,
                              [weak, signIn, failed](std::vector<std::uint8_t> reply)
                              {
                                  // Locked for the whole handler, so the holder stays valid from
                                  // this check to the call of Succeed after the try.
                                  auto provider = weak.lock();
                                  if (!provider || !*provider)
                                      return;
                                  try
                                  {
                                      std::shared_ptr<JsonObject> answer = ReplyObject(reply);
                                      std::string token = answer->Get(AccessTokenKey).AsText();
                                      // An empty token would be stored as signed out while the
                                      // caller heard of success, so it is made a failure.
                                      if (token.empty())
                                          throw Engine::InvalidOperationException(SignInFailedMessage);
                                      // Stored before Succeed runs, so that the success callback
                                      // already finds the provider signed in.
                                      SettingsManager::CloudAccessToken(token);
                                  }
                                  catch (...)
                                  {
                                      failed(std::current_exception());
                                      return;
                                  }
                                  (*provider)->Succeed(signIn);
                              },
                              failed);
        }
        catch (...)
        {
            failed(std::current_exception());
        }
    }

    void DropboxExternalContentProvider::OnProgressCancelled()
    {
        // Without a pending sign-in this does nothing, so a cancel that comes after the end, or
        // comes twice, reports no second failure.
        if (std::shared_ptr<PendingSignIn> signIn = TakePending())
            Fail(signIn, nullptr);
    }

    std::shared_ptr<DropboxExternalContentProvider::PendingSignIn> DropboxExternalContentProvider::TakePending()
    {
        // Moves the ownership out, so whoever gets the sign-in is the one to end it, and others
        // that look at pending find none. Gives null when there was none.
        std::shared_ptr<PendingSignIn> signIn = std::move(pending);
        pending = nullptr;
        return signIn;
    }

    void DropboxExternalContentProvider::Finish(const std::shared_ptr<PendingSignIn>& signIn)
    {
        // Callers may have taken the sign-in out already, and a newer one may be pending by now;
        // only this one is cleared.
        if (pending == signIn)
            pending = nullptr;
        // The address of a sign-in that ended is of no more use.
        if (auto dialog = addressDialog.lock())
            DialogManager::HideDialog(dialog.get());
        // Forgets the dialog, so that a later Finish does not try to hide it again.
        addressDialog.reset();
        // The listener serves the sign-in under way, which may be a newer one.
        if (!pending)
        {
            receiver.reset();
            redirectAddress.clear();
        }
    }

    void DropboxExternalContentProvider::Succeed(std::shared_ptr<PendingSignIn> signIn)
    {
        // The clean-up comes before the callback, so the callback can start another sign-in
        // without being told that one is under way.
        Finish(signIn);
        Engine::Log::Information("Signed in to the cloud storage.");
        if (signIn && signIn->Success)
            signIn->Success();
    }

    void DropboxExternalContentProvider::Fail(std::shared_ptr<PendingSignIn> signIn, std::exception_ptr error)
    {
        // As in Succeed, cleaned up first. A null error means that the player gave up; it is
        // logged as such and handed on as null, so failure callbacks must expect it.
        Finish(signIn);
        Engine::Log::Information(error ? "The cloud storage sign-in failed: " + ExternalContentManager::ErrorText(error)
                                       : std::string("The cloud storage sign-in was given up."));
        if (signIn && signIn->Failure)
            signIn->Failure(error);
    }
} // namespace Game

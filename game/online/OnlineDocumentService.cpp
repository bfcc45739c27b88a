/*
 * Checks on a timer for a new archive, takes one XML text out of it, keeps that text in a setting
 * and turns it into the document that callers read. Update drives it: on a poll it runs Check,
 * which starts a request that ends in OnDownloaded or OnError. OnDownloaded does not parse; it
 * clears the document and stores the text, and a later Update parses what is stored. A text left
 * in the setting by an earlier run takes the same route. The document and the state of the newest
 * download sit in file-level variables shared by these methods.
 */
#include "game/online/OnlineDocumentService.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "game/common/ZipArchive.h"
#include "game/online/WebRequests.h"
#include "game/shell/SettingsManager.h"
#include "game/ui/WidgetBase.h"
#include "game/worlds/WorldVersionManager.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <sstream>

namespace Game
{
    Engine::Event<> OnlineDocumentService::DocumentChanged;

    namespace
    {
        // Null means there is no parsed document yet; together with a non-empty stored text it is
        // the signal for Update to parse.
        std::shared_ptr<const OnlineDocument> document;
        std::shared_future<void> lastDownload;
        std::shared_ptr<CancellableProgress> downloadProgress;

        // Entry names compare as the content folders compare file names: with forward slashes and
        // without regard to the case of ASCII letters.
        bool SameEntryName(const std::string& a, const std::string& b)
        {
            std::string cleanA = ZipArchive::CleanEntryName(a);
            std::string cleanB = ZipArchive::CleanEntryName(b);
            // The sizes are compared first because std::equal reads as many characters from the
            // second name as the first one has. The casts keep bytes above 127 from reaching
            // tolower as negative values, which is undefined.
            return cleanA.size() == cleanB.size() &&
                   std::equal(cleanA.begin(), cleanA.end(), cleanB.begin(),
                              [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
        }

        std::string ErrorMessage(const std::exception_ptr& error)
        {
            // An exception_ptr can't be inspected directly, so it is rethrown here to reach
            // what(). A null pointer, or an exception not derived from std::exception, ends in the
            // fallback text.
            try
            {
                if (error)
                    std::rethrow_exception(error);
            }
            catch (const std::exception& e)
            {
                return e.what();
            }
            catch (...)
            {
            }
            return "unknown error";
        }

        Engine::DateTime Now()
        {
            return OnlineDocumentService::Clock ? OnlineDocumentService::Clock() : Engine::DateTime::Now();
        }
    } // namespace

    void OnlineDocumentService::OpenWebPage() { WebRequests::OpenUrl(WebPageAddress); }

    const std::shared_ptr<const OnlineDocument>& OnlineDocumentService::Document() { return document; }

    void OnlineDocumentService::Document(std::shared_ptr<const OnlineDocument> value)
    {
        document = std::move(value);
        // Raised on every call, also when the new value is null, so subscribers must cope with
        // there being no document.
        DocumentChanged.Raise();
    }

    void OnlineDocumentService::ForceCheck() { SettingsManager::NextOnlineCheckTime(Engine::DateTime::MinValue()); }

    void OnlineDocumentService::CheckVersion()
    {
        // Works only while the setting still holds the version of the previous launch, so this has
        // to run before the current version is written there.
        if (WorldVersionManager::Version() != SettingsManager::LastLaunchedVersion())
            ForceCheck();
    }

    std::shared_future<void> OnlineDocumentService::LastDownload() { return lastDownload; }

    void OnlineDocumentService::CancelDownload()
    {
        if (downloadProgress)
            downloadProgress->Cancellation.Cancel();
    }

    void OnlineDocumentService::Reset()
    {
        // Cancelling comes first, while the progress object is still held. The document is then
        // reset directly, not through the setter, so no subscriber is told.
        CancelDownload();
        downloadProgress.reset();
        lastDownload = {};
        document.reset();
        DocumentChanged.Clear();
    }

    void OnlineDocumentService::Update()
    {
        if (Engine::Time::PeriodicEvent(PollPeriod, 0.0))
            Check();
        if (!document && !SettingsManager::OnlineCheckState().empty())
        {
            Document(ParseDocument(SettingsManager::OnlineCheckState()));
            // Without clearing the text, a document that can't be parsed would be tried again, and
            // logged again, on every call.
            if (!document)
                SettingsManager::OnlineCheckState(std::string());
        }
    }

    void OnlineDocumentService::Check()
    {
        Engine::DateTime now = Now();
        // The check time itself still counts as too early: with 18:00 stored, a call at exactly
        // 18:00 returns and a later one downloads. ForceCheck stores the smallest date so that
        // this test passes.
        if (now <= SettingsManager::NextOnlineCheckTime())
            return;
        // Moved on before the request starts, so a failed or cancelled download also waits the
        // full interval: a check at 10:00 sets 18:00 whatever the outcome.
        SettingsManager::NextOnlineCheckTime(now.AddHours(CheckIntervalHours));
        Engine::Log::Information("Downloading the online document");
        // A fresh object for each download, so that an earlier cancellation does not carry over to
        // this one.
        downloadProgress = std::make_shared<CancellableProgress>();
        lastDownload = WebRequests::Get(SettingsManager::OnlineDocumentAddress(), {}, {},
                                        WebRequests::NewsArchiveLimits, downloadProgress,
                                        [](std::vector<std::uint8_t> bytes) { OnDownloaded(bytes); }, &OnError);
    }

    void OnlineDocumentService::OnDownloaded(const std::vector<std::uint8_t>& bytes)
    {
        std::string text;
        try
        {
            text = ExtractDocumentText(bytes);
        }
        catch (...)
        {
            // Any failure to extract takes the same path as a failed request, and leaves before
            // the document or the stored text is touched.
            OnError(std::current_exception());
            return;
        }
        // Update parses only while there is no document, so the old one has to go for the new text
        // to be read. Subscribers first hear of the missing document, then of the parsed one.
        Document(nullptr);
        SettingsManager::OnlineCheckState(text);
        Engine::Log::Information("Downloaded the online document");
    }

    void OnlineDocumentService::OnError(const std::exception_ptr& error)
    {
        try
        {
            // Rethrown to tell a cancellation, which is logged as information, from a failure.
            // Everything else, a null error included, falls through to the warning.
            if (error)
                std::rethrow_exception(error);
        }
        catch (const OperationCancelledException&)
        {
            Engine::Log::Information("The download of the online document was cancelled");
            return;
        }
        catch (...)
        {
        }
        Engine::Log::Warning("The online document could not be downloaded: " + ErrorMessage(error));
    }

    std::string OnlineDocumentService::ExtractDocumentText(const std::vector<std::uint8_t>& bytes)
    {
        auto stream = std::make_unique<std::stringstream>(std::string(bytes.begin(), bytes.end()));
        std::unique_ptr<ZipArchive> archive;
        try
        {
            archive = ZipArchive::Open(std::move(stream));
        }
        catch (const Engine::FormatException&)
        {
            throw Engine::FormatException("The online document's download is not a ZIP archive.");
        }
        // Set before the entries are read. One entry is all that gets extracted, so the total may
        // be as large as a single entry: 1024 * 1024 = 1048576 bytes.
        archive->MaxEntrySize = MaxEntrySize;
        archive->MaxTotalSize = MaxEntrySize;
        for (const ZipArchiveEntry& entry : archive->ReadEntries())
        {
            // The first matching entry wins; later ones with the same name are not looked at.
            if (!SameEntryName(entry.Name, EntryName))
                continue;
            std::ostringstream text;
            archive->ExtractEntry(entry, text);
            return text.str();
        }
        throw Engine::InvalidOperationException(std::string("The archive has no entry named ") + EntryName);
    }

    std::shared_ptr<const OnlineDocument> OnlineDocumentService::ParseDocument(const std::string& text)
    {
        try
        {
            std::size_t start = text.find(StartMarker);
            if (start == std::string::npos)
                throw Engine::FormatException("The text holds no online document");
            std::size_t end = text.find(EndMarker);
            // The first end marker in the text counts, so one that stands before the start marker
            // makes the text invalid.
            if (end == std::string::npos || end < start)
                throw Engine::FormatException("The online document has no end");
            // Moves from the start of the end marker to just past it. In "x<News></News>y" the
            // start is 1 and the end marker is at 7; adding its 7 characters gives 14, so 13
            // characters are parsed.
            end += std::char_traits<char>::length(EndMarker);
            auto xml = std::make_shared<pugi::xml_document>();
            pugi::xml_parse_result parsed = xml->load_buffer(text.data() + start, end - start, pugi::parse_default, pugi::encoding_utf8);
            if (!parsed)
                throw Engine::FormatException(std::string("The online document is not well-formed XML: ") + parsed.description());
            pugi::xml_node root = xml->document_element();
            auto result = std::make_shared<OnlineDocument>();
            for (pugi::xml_node element : root.children())
            {
                // Elements filtered out here are skipped before their number is read, so a bad
                // number in one of them does no harm.
                if (element.type() != pugi::node_element || !WidgetBase::PassesPlatformFilter(element))
                    continue;
                OnlineDocumentItem item;
                std::string_view valueText = element.attribute(ValueAttribute).value();
                auto converted = std::from_chars(valueText.data(), valueText.data() + valueText.size(), item.Value);
                // The whole attribute must be a number: "7.5" passes, while "7.5s" stops at the
                // "s" and fails. A missing attribute reads as empty. One bad item rejects the
                // entire document, not just itself.
                if (valueText.empty() || converted.ec != std::errc() || converted.ptr != valueText.data() + valueText.size())
                    throw Engine::FormatException("An online document item's " + std::string(ValueAttribute) + " is not a number");
                item.Layout = element.first_child();
                while (item.Layout && item.Layout.type() != pugi::node_element)
                    item.Layout = item.Layout.next_sibling();
                // The element's own text, without the markup of any child element.
                for (pugi::xml_node part : element.children())
                    if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata)
                        item.Text += part.value();
                // Layout is a bare handle into the XML tree. Sharing the tree lets an item copied
                // elsewhere outlive the document it came from.
                item.Owner = xml;
                result->Items.push_back(std::move(item));
            }
            return result;
        }
        catch (const std::exception& error)
        {
            Engine::Log::Warning(std::string("The online document could not be read: ") + error.what());
            return nullptr;
        }
    }
} // namespace Game

#pragma once

#include "engine/core/Event.h"
#include "engine/serialization/DateTime.h"

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace Game
{
    // One item of the online document: a page of the title screen's news panel.
    struct OnlineDocumentItem
    {
        // The item element's first child element, a widget layout (empty when it has none); it
        // belongs to the document, which the item keeps alive.
        pugi::xml_node Layout;
        // The item element's text content (the text of its child elements included).
        std::string Text;
        // The item element's Duration attribute: how many seconds the page stays.
        float Value = 0.0f;
        std::shared_ptr<const pugi::xml_document> Owner;
    };

    struct OnlineDocument
    {
        std::vector<OnlineDocumentItem> Items;
    };

    // Keeps the small document of news items that the game fetches from its document address (a
    // setting). At most every 8 hours (looked at every 2 seconds) it downloads a ZIP archive, takes
    // the text of the entry EntryName out of it and stores it in a setting, so that the last document
    // is there at the next start even without a network. A failed download, or an archive without
    // the entry, keeps the stored text and document. Main thread only, apart from the download.
    class OnlineDocumentService
    {
    public:
        static constexpr const char* WebPageAddress = "https://cellworld.invalid/";
        static constexpr const char* EntryName = "News.xml";
        // The document is the text from the start marker up to and including the end marker.
        static constexpr const char* StartMarker = "<News";
        static constexpr const char* EndMarker = "</News>";
        static constexpr const char* ValueAttribute = "Duration";
        static constexpr double CheckIntervalHours = 8.0;
        static constexpr double PollPeriod = 2.0;
        // The largest document entry that is read out of an archive.
        static constexpr std::uint32_t MaxEntrySize = 1024 * 1024;

        // Opens the game's web page in the browser.
        static void OpenWebPage();

        static const std::shared_ptr<const OnlineDocument>& Document();
        // Stores the document, then raises DocumentChanged.
        static void Document(std::shared_ptr<const OnlineDocument> document);
        static Engine::Event<> DocumentChanged;

        // Makes the next poll download.
        static void ForceCheck();
        // Forces a check when this version of the game was not the last one launched.
        static void CheckVersion();
        // Once per frame: every 2 seconds of frame time the check time is looked at; a stored text
        // without a document is parsed (a text that does not parse is dropped).
        static void Update();

        // The text of the archive's document entry; an archive without it, or bytes that are no
        // archive, are errors.
        static std::string ExtractDocumentText(const std::vector<std::uint8_t>& bytes);
        // The document of the text; none (and a log line) when the text holds no document.
        static std::shared_ptr<const OnlineDocument> ParseDocument(const std::string& text);

        // The download started by the last check (empty before the first); it is over, and its
        // outcome queued for the main thread, once the task is ready.
        static std::shared_future<void> LastDownload();
        // Stops the download under way, if any (it then ends as cancelled and changes nothing); the
        // game does so as it shuts down.
        static void CancelDownload();

        // The local date and time now (tests fix it).
        static inline std::function<Engine::DateTime()> Clock;
        // Forgets the document and the subscribers (tests).
        static void Reset();

    private:
        static void Check();
        static void OnDownloaded(const std::vector<std::uint8_t>& bytes);
        static void OnError(const std::exception_ptr& error);
    };
} // namespace Game

/*
 * Keeps named texts in small XML files: a lookup or change loads the file into a sorted map, and a
 * change then writes the whole map back. No contents are kept between calls, so each call sees the
 * file as it stands on disk. One mutex serves all instances, whatever their path. The credential
 * and user-default classes are static fronts, each over one instance of its own that differs in
 * path and privacy flag.
 */
#include "game/shell/KeyValueFile.h"

#include <map>
#include <mutex>

#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "entity/XmlHelpers.h"
#include "game/shell/AtomicFile.h"

namespace Game
{
    namespace
    {
        constexpr const char* RootElement = "Entries";
        constexpr const char* EntryElement = "Entry";
        constexpr const char* NameAttribute = "Name";
        constexpr const char* ValueAttribute = "Value";

        // Every change rewrites the whole file under this lock, so two writers never interleave.
        std::mutex mutex;

        // Takes no lock itself: the caller holds the mutex from this read through the write, or a
        // change made in between would be lost. The std::less<> comparator lets find take a
        // string_view without building a string.
        std::map<std::string, std::string, std::less<>> ReadEntries(const std::string& path)
        {
            std::map<std::string, std::string, std::less<>> entries;
            try
            {
                if (!Engine::FileStorage::FileExists(path))
                    return entries;
                std::unique_ptr<std::fstream> stream = Engine::FileStorage::OpenFile(path, 0);
                Entities::XmlDocument document = Entities::XmlHelpers::LoadXml(*stream);
                // A repeated name keeps its last value. A missing attribute reads as empty text,
                // so an entry without a name lands under the empty key.
                for (pugi::xml_node entry = document.Root().child(EntryElement); entry;
                     entry = entry.next_sibling(EntryElement))
                    entries[entry.attribute(NameAttribute).as_string()] = entry.attribute(ValueAttribute).as_string();
            }
            catch (const std::exception& e)
            {
                Engine::Log::Warning("The file " + path + " cannot be read and counts as empty: " + e.what());
                // Entries read before the exception are dropped too, so the result is the whole
                // file or nothing.
                entries.clear();
            }
            return entries;
        }

        void WriteEntries(const std::string& path, const std::map<std::string, std::string, std::less<>>& entries,
                          bool privateFile)
        {
            pugi::xml_document document;
            pugi::xml_node root = document.append_child(RootElement);
            for (const auto& [key, value] : entries)
            {
                pugi::xml_node entry = root.append_child(EntryElement);
                entry.append_attribute(NameAttribute).set_value(key.c_str());
                entry.append_attribute(ValueAttribute).set_value(value.c_str());
            }
            // The root node is only a handle into the local document, which must outlive this
            // call.
            AtomicFile::WriteXml(path, root, privateFile);
        }

        KeyValueFile& Credentials()
        {
            static KeyValueFile file(CredentialStore::FilePath, true);
            return file;
        }

        KeyValueFile& Defaults()
        {
            static KeyValueFile file(UserDefaults::FilePath, false);
            return file;
        }
    } // namespace

    std::optional<std::string> KeyValueFile::Get(std::string_view key) const
    {
        std::lock_guard lock(mutex);
        auto entries = ReadEntries(path);
        auto it = entries.find(key);
        if (it == entries.end())
            return std::nullopt;
        return it->second;
    }

    void KeyValueFile::Set(std::string_view key, std::string_view value)
    {
        std::lock_guard lock(mutex);
        auto entries = ReadEntries(path);
        entries[std::string(key)] = std::string(value);
        WriteEntries(path, entries, privateFile);
    }

    void KeyValueFile::Remove(std::string_view key)
    {
        std::lock_guard lock(mutex);
        auto entries = ReadEntries(path);
        auto it = entries.find(key);
        // An unknown key returns before the write, so the file is left untouched.
        if (it == entries.end())
            return;
        entries.erase(it);
        WriteEntries(path, entries, privateFile);
    }

    std::string CredentialStore::Read(std::string_view key)
    {
        return Credentials().Get(key).value_or(std::string());
    }

    void CredentialStore::Store(std::string_view key, std::string_view value)
    {
        // Read gives the empty text for a missing entry, so deleting here looks the same to a
        // reader and leaves no empty entry behind.
        if (value.empty())
            Delete(key);
        else
            Credentials().Set(key, value);
    }

    void CredentialStore::Delete(std::string_view key)
    {
        Credentials().Remove(key);
    }

    std::optional<std::string> UserDefaults::Get(std::string_view key)
    {
        // Unlike the credentials, a missing key stays distinct from a stored empty text.
        return Defaults().Get(key);
    }

    void UserDefaults::Set(std::string_view key, std::string_view value)
    {
        Defaults().Set(key, value);
    }
} // namespace Game

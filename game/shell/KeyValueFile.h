#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Game
{
    // A small file of named texts in the user data folder, rewritten whole (and atomically) on every
    // change. A file that cannot be read counts as empty and is logged. Thread-safe.
    class KeyValueFile
    {
    public:
        // The file at the storage path; a private file is readable by its owner only.
        KeyValueFile(std::string path, bool privateFile) : path(std::move(path)), privateFile(privateFile) {}

        std::optional<std::string> Get(std::string_view key) const;
        void Set(std::string_view key, std::string_view value);
        void Remove(std::string_view key);

        const std::string& Path() const { return path; }

    private:
        std::string path;
        bool privateFile;
    };

    // The secure credential store: secrets such as the cloud access token, in a file of the user data
    // folder that only its owner may read (mode 0600), never in the settings file.
    class CredentialStore
    {
    public:
        static constexpr const char* FilePath = "data:Credentials.xml";

        // The empty text when nothing is stored under the key.
        static std::string Read(std::string_view key);
        // Storing the empty text deletes the entry.
        static void Store(std::string_view key, std::string_view value);
        static void Delete(std::string_view key);
    };

    // Texts the game keeps for itself outside the settings, such as the local user's identifier.
    class UserDefaults
    {
    public:
        static constexpr const char* FilePath = "data:UserDefaults.xml";

        static std::optional<std::string> Get(std::string_view key);
        static void Set(std::string_view key, std::string_view value);
    };
} // namespace Game

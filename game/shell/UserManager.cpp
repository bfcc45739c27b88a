#include "game/shell/UserManager.h"

#include <mutex>
#include <random>

#include "engine/serialization/Guid.h"
#include "game/shell/KeyValueFile.h"
#include "game/shell/SettingsManager.h"

namespace Game
{
    namespace
    {
        std::vector<std::shared_ptr<UserData>> Build()
        {
            std::optional<std::string> id = UserDefaults::Get(UserManager::UserIdKey);
            if (!id || id->empty())
            {
                std::random_device random;
                std::uint8_t bytes[16];
                for (std::uint8_t& b : bytes)
                    b = static_cast<std::uint8_t>(random());
                // A version-4 identifier: random apart from its version and variant bits.
                bytes[7] = static_cast<std::uint8_t>((bytes[7] & 0x0F) | 0x40);
                bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
                id = Engine::Guid::FromBytes(bytes).ToString();
                UserDefaults::Set(UserManager::UserIdKey, *id);
            }
            return {std::make_shared<UserData>(*id, UserManager::DefaultDisplayName)};
        }

        std::vector<std::shared_ptr<UserData>>& List()
        {
            static std::vector<std::shared_ptr<UserData>> users = Build();
            return users;
        }
    } // namespace

    const std::vector<std::shared_ptr<UserData>>& UserManager::Users()
    {
        return List();
    }

    std::shared_ptr<UserData> UserManager::ActiveUser()
    {
        if (std::shared_ptr<UserData> user = FindUser(SettingsManager::ActiveUserId()))
            return user;
        return List().empty() ? nullptr : List().front();
    }

    void UserManager::ActiveUser(const std::shared_ptr<UserData>& user)
    {
        SettingsManager::ActiveUserId(user ? user->UniqueId : std::string());
    }

    std::shared_ptr<UserData> UserManager::FindUser(const std::string& uniqueId)
    {
        for (const auto& user : List())
            if (user->UniqueId == uniqueId)
                return user;
        return nullptr;
    }

    void UserManager::Reload()
    {
        List() = Build();
    }
} // namespace Game

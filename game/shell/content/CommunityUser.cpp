#include "game/shell/content/CommunityUser.h"

#include "game/shell/SettingsManager.h"
#include "game/shell/UserManager.h"

#include <mutex>
#include <optional>

namespace Game
{
    namespace
    {
        std::mutex usersMutex;
        std::optional<std::vector<std::shared_ptr<CommunityUser>>> replaced;
    } // namespace

    std::vector<std::shared_ptr<CommunityUser>> CommunityUser::All()
    {
        {
            std::lock_guard lock(usersMutex);
            if (replaced)
                return *replaced;
        }
        std::vector<std::shared_ptr<CommunityUser>> users;
        for (const auto& user : UserManager::Users())
            users.push_back(std::make_shared<CommunityUser>(user->UniqueId, user->DisplayName));
        return users;
    }

    std::shared_ptr<CommunityUser> CommunityUser::Current()
    {
        std::vector<std::shared_ptr<CommunityUser>> users = All();
        const std::string& id = SettingsManager::ActiveUserId();
        for (const auto& user : users)
            if (user->Id == id)
                return user;
        return users.empty() ? nullptr : users.front();
    }

    void CommunityUser::SetCurrent(const std::shared_ptr<CommunityUser>& user)
    {
        SettingsManager::ActiveUserId(user ? user->Id : std::string());
    }

    void CommunityUser::ReplaceUsers(std::vector<std::shared_ptr<CommunityUser>> users)
    {
        std::lock_guard lock(usersMutex);
        replaced = std::move(users);
    }

    void CommunityUser::UseInstallationUsers()
    {
        std::lock_guard lock(usersMutex);
        replaced.reset();
    }
} // namespace Game

#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Game
{
    // One local user of the game.
    class UserData
    {
    public:
        UserData(std::string uniqueId, std::string displayName)
            : UniqueId(std::move(uniqueId)), DisplayName(std::move(displayName))
        {
        }

        const std::string UniqueId;
        const std::string DisplayName;
    };

    // The local users and the active one, whose identifier goes with online requests. Every
    // installation has one user, whose identifier is made once and kept in the user defaults.
    class UserManager
    {
    public:
        static constexpr const char* UserIdKey = "UserId";
        static constexpr const char* DefaultDisplayName = "Player";

        static const std::vector<std::shared_ptr<UserData>>& Users();
        // The user named by the active-user setting, else the first user.
        static std::shared_ptr<UserData> ActiveUser();
        // Null stores the empty text, which selects the first user.
        static void ActiveUser(const std::shared_ptr<UserData>& user);
        static std::shared_ptr<UserData> FindUser(const std::string& uniqueId);

        // Builds the list again from the user defaults (tests).
        static void Reload();
    };
} // namespace Game

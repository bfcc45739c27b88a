#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Game
{
    // Who the player acts as towards the community content service: an identifier sent with every
    // request and a name shown to the player. The selectable users are the installation's users;
    // the current one is kept in the settings (the active-user setting), so it lasts between runs.
    class CommunityUser
    {
    public:
        CommunityUser(std::string id, std::string name) : Id(std::move(id)), Name(std::move(name)) {}

        std::string Id;
        std::string Name;

        // The user named by the setting, else the first one; null when there is no user.
        static std::shared_ptr<CommunityUser> Current();
        static std::vector<std::shared_ptr<CommunityUser>> All();
        // Stores the user's identifier in the setting; null goes back to the first user.
        static void SetCurrent(const std::shared_ptr<CommunityUser>& user);

        // Puts other users in place of the installation's (tests); UseInstallationUsers goes back.
        static void ReplaceUsers(std::vector<std::shared_ptr<CommunityUser>> users);
        static void UseInstallationUsers();
    };
} // namespace Game

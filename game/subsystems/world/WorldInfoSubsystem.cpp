/*
 * Keeps an open world's settings, seed, folder, play time and user list, and moves them between
 * memory and the world's value tree. Load has to run inside a container for the game clock and the
 * current community user to be picked up. Update then advances the play time and watches the
 * clock. When the clock crosses the feedback threshold, SendCommunityFeedback gathers the
 * references from ContentReferences and reports each one. Save writes back what Load reads, except
 * the folder name.
 */
#include "game/subsystems/world/WorldInfoSubsystem.h"

#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/online/CommunityContentClient.h"
#include "game/shell/content/CommunityUser.h"
#include "game/shell/content/SkinPackManager.h"
#include "game/shell/content/TexturePackManager.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/worlds/WorldLimits.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    // The member has the same name as its type, so the type needs the Game:: prefix. Creating the
    // settings here keeps the pointer non-null before Load runs.
    WorldInfoSubsystem::WorldInfoSubsystem() : WorldSettings(std::make_shared<Game::WorldSettings>()) {}

    WorldInfoSubsystem::~WorldInfoSubsystem() = default;

    void WorldInfoSubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        gameClock = Container() ? Container()->FindSubsystem<GameClockSubsystem>(false) : nullptr;
        // A fresh object replaces the old settings, so nothing from an earlier load remains. A
        // shared pointer copied before this line still refers to the previous object.
        WorldSettings = std::make_shared<Game::WorldSettings>();
        // A world's values always hold its settings; a bare test world keeps the defaults of a new one.
        if (values.ContainsKey(Game::WorldSettings::Keys::Name))
            WorldSettings->Load(values);
        DirectoryName = values.GetValue<std::string>(DirectoryKey, "");
        StoredInt = values.GetValue<int32_t>(SeedKey, 0);
        totalGameTime = values.GetBoundedValue("TotalGameTime", 0.0, 0.0, WorldLimits::MaxGameTime);
        // AddUser appends, so a second Load without this would mix the users of both value trees.
        users.clear();
        if (Entities::ValueTree* list = values.FindTree(UsersKey))
            for (const auto& entry : *list)
                if (const Entities::ValueTree* user = entry.Value.Tree())
                    AddUser(user->GetValue<std::string>("Id", ""), user->GetValue<std::string>("Name", ""));
        // Whoever opens the world is one of its users from now on.
        if (Container())
            if (std::shared_ptr<CommunityUser> current = CommunityUser::Current())
                AddUser(current->Id, current->Name);
    }

    void WorldInfoSubsystem::Save(Entities::ValueTree& values)
    {
        Entities::Subsystem::Save(values);
        WorldSettings->Save(values, false);
        values.SetValue(SeedKey, StoredInt);
        values.SetValue("TotalGameTime", totalGameTime);
        auto list = std::make_shared<Entities::ValueTree>();
        for (size_t i = 0; i < users.size(); ++i)
        {
            auto user = std::make_shared<Entities::ValueTree>();
            user->SetValue("Id", users[i].Id);
            user->SetValue("Name", users[i].DisplayName);
            // The position in the list becomes the key: the first user is stored under "0", the
            // second under "1".
            list->SetValue(std::to_string(i), std::move(user));
        }
        values.SetValue(UsersKey, std::move(list));
    }

    void WorldInfoSubsystem::AddUser(const std::string& id, const std::string& displayName)
    {
        if (id.empty())
            return;
        // The first entry for an identifier wins. If "a" is listed as "Ann" and comes again as
        // "Anna", the stored name stays "Ann".
        for (const WorldUserEntry& user : users)
            if (user.Id == id)
                return;
        users.push_back({id, displayName});
    }

    void WorldInfoSubsystem::Update(float dt)
    {
        totalGameTime += dt;
        // Measured between totals rather than taken from dt, so a total changed through the setter
        // counts too. With 100 at the last update, a total set to 500 and a step of 0.5, this
        // gives 400.5.
        timeSinceLastUpdate = lastUpdateTime ? static_cast<float>(totalGameTime - *lastUpdateTime) : 0.0f;
        lastUpdateTime = totalGameTime;
        // The time of day needs no step here: it is a function of the game time (time of day
        // subsystem), so a world's days keep their length whatever the frame rate.
        if (gameClock)
        {
            double now = gameClock->GameTime();
            // True just for the frame that crosses the threshold. At 600.01 with a frame of 0.02
            // the previous time was 599.99, so feedback goes out; a world opened at 700 sends
            // none.
            if (now >= FeedbackGameTime && now - gameClock->FrameDelta() < FeedbackGameTime)
                SendCommunityFeedback();
        }
    }

    std::vector<ContentReference> WorldInfoSubsystem::ContentReferences() const
    {
        std::vector<ContentReference> references;
        // Drops content without a source address, so callers can offer every candidate unchecked.
        auto add = [&](ExternalContentType kind, const std::string& name, std::string displayName)
        {
            std::optional<std::string> address = CommunityContentClient::GetSourceAddress(kind, name);
            if (address && !address->empty())
                references.push_back({*address, std::move(displayName), static_cast<std::int32_t>(kind)});
        };
        add(ExternalContentType::World, DirectoryName, WorldSettings->Name);
        if (!WorldSettings->BlocksTextureName.empty())
            add(ExternalContentType::TexturePack, WorldSettings->BlocksTextureName,
                TexturePackManager::GetDisplayName(WorldSettings->BlocksTextureName));
        if (PlayerRegistrySubsystem* registry = Container() ? Container()->FindSubsystem<PlayerRegistrySubsystem>(false)
                                                            : nullptr)
        {
            // There is no check for duplicates: two players wearing the same custom skin yield two
            // references.
            for (const auto& player : registry->Players())
                if (player && !SkinPackManager::IsBuiltIn(player->AppearanceName()))
                    add(ExternalContentType::Skin, player->AppearanceName(),
                        SkinPackManager::GetDisplayName(player->AppearanceName()));
        }
        return references;
    }

    void WorldInfoSubsystem::SendCommunityFeedback()
    {
        std::shared_ptr<CommunityUser> user = CommunityUser::Current();
        if (!user)
            return;
        // Counts the attempt, before any reference is looked up, so a world without downloaded
        // content still raises it.
        ++communityFeedbackCount;
        double gameTime = gameClock ? gameClock->GameTime() : totalGameTime;
        // Both callbacks do nothing, so a failed report is dropped silently and the remaining
        // references are still sent.
        for (const ContentReference& reference : ContentReferences())
            CommunityContentClient::Feedback(reference.Address, user->Id, gameTime, nullptr, [] {},
                                             [](const std::exception_ptr&) {});
    }
} // namespace Game

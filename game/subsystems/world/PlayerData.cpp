/*
 * Sets up a player record, checks names, saves and restores its values, and ties it to the
 * player's entity while that entity is in the world. A world record starts with a picked
 * appearance and a name derived from it; Load then replaces both with the saved ones. Load has to
 * run before the record joins the registry, because the class is locked from then on. Entity
 * events reach the record through OnEntityAdded and OnEntityRemoved, which keep the component
 * pointer and the game view's target in step.
 */
#include "game/subsystems/world/PlayerData.h"

#include <algorithm>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/math/RandomGenerator.h"
#include "engine/serialization/TextForms.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/components/player/PlayerComponent.h"
#include "game/shell/content/SkinPackManager.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/FirstPersonCamera.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    namespace
    {
        // These strings are the saved format, shared by Load and Save. Renaming one makes Load
        // fall back to its default for worlds already saved.
        constexpr const char* SpawnPositionKey = "SpawnPosition";
        constexpr const char* FirstSpawnTimeKey = "FirstSpawnTime";
        constexpr const char* LastSpawnTimeKey = "LastSpawnTime";
        constexpr const char* SpawnsCountKey = "SpawnsCount";
        constexpr const char* NameKey = "Name";
        constexpr const char* LevelKey = "Level";
        constexpr const char* InputOptionKey = "InputOption";
        constexpr const char* DefaultName = "Player";

        // Letters and digits in the Unicode sense, told apart from punctuation, symbols and spaces by
        // the blocks that hold those (no locale data is loaded: the answer is the same everywhere).
        bool IsLetterOrDigit(char32_t c)
        {
            if (c < 0x80)
                return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
            // Of the symbols between ASCII and U+00C0, only the ordinal signs, the superscript
            // digits, the micro sign and the three fractions pass.
            if (c < 0xC0)
                return c == 0xAA || c == 0xB2 || c == 0xB3 || c == 0xB5 || c == 0xB9 || c == 0xBA ||
                       (c >= 0xBC && c <= 0xBE);
            // Both ends are inclusive.
            struct Range
            {
                char32_t First, Last;
            };
            // Spacing and punctuation, symbols, arrows, mathematical operators, box drawing, shapes,
            // dingbats, CJK punctuation, private use, surrogates, specials, full-width punctuation and
            // the emoji and symbol planes.
            static constexpr Range notLetters[] = {
                {0xD7, 0xD7},       {0xF7, 0xF7},       {0x2000, 0x2BFF},   {0x2E00, 0x2E7F},
                {0x3000, 0x3003},   {0x3008, 0x3020},   {0x3030, 0x3030},   {0xD800, 0xF8FF},
                {0xFE10, 0xFE1F},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF0F},   {0xFF1A, 0xFF20},
                {0xFF3B, 0xFF40},   {0xFF5B, 0xFF65},   {0xFFF0, 0xFFFF},   {0x1F000, 0x1FAFF},
                {0xE0000, 0x10FFFF}};
            // What no range lists counts as a letter, so scripts need no entry of their own. The
            // gaps between ranges matter: 0xFF10 to 0xFF19, the full-width digits, pass because
            // the ranges beside them stop at 0xFF0F and resume at 0xFF1A.
            for (const Range& range : notLetters)
                if (c >= range.First && c <= range.Last)
                    return false;
            return c <= 0x10FFFF;
        }
    }

    PlayerData::PlayerData() = default;

    // The order matters: PickAppearance looks through the registry for looks already in use, and
    // SetDefaultName reads the appearance just picked. The class is still 0 here, so the look is
    // one for the first class.
    PlayerData::PlayerData(Entities::EntityContainer& container) : container(&container)
    {
        views = container.FindSubsystem<GameViewsSubsystem>(true);
        registry = container.FindSubsystem<PlayerRegistrySubsystem>(true);
        terrain = container.FindSubsystem<TerrainSubsystem>(true);
        worldInfo = container.FindSubsystem<WorldInfoSubsystem>(true);
        sky = container.FindSubsystem<SkySubsystem>(true);
        PickAppearance();
        SetDefaultName();
        AddLifeCycleStates();
    }

    PlayerData::~PlayerData()
    {
        HideSpawnDialog();
    }

    bool PlayerData::IsValidName(std::string_view text)
    {
        // Length is measured in UTF-16 units, not bytes, so a character outside the basic plane
        // uses two of the 14.
        std::u16string units = Engine::TextForms::Utf8ToUtf16(text);
        if (units.size() < 2 || units.size() > 14)
            return false;
        if (units.front() == u' ' || units.back() == u' ')
            return false;
        for (std::size_t i = 0; i < units.size(); ++i)
        {
            // For example, 0xD83D followed by 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600,
            // which lies in a refused range. A surrogate without its partner stays as it is and is
            // refused by the range from 0xD800.
            char32_t c = units[i];
            // A pair of surrogates is one character.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
                c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
            if (c != U' ' && !IsLetterOrDigit(c))
                return false;
        }
        return true;
    }

    // Setting the same name again leaves the default flag alone. The text is not checked here;
    // IsValidName is a separate call.
    void PlayerData::Name(const std::string& value)
    {
        if (value == name)
            return;
        name = value;
        nameIsDefault = 0;
    }

    void PlayerData::PlayerClass(int value)
    {
        // A record without a registry can change class freely. One that has joined throws even
        // when the value equals its present class.
        if (registry)
        {
            const auto& players = registry->Players();
            if (std::any_of(players.begin(), players.end(), [this](const auto& p) { return p.get() == this; }))
                throw Engine::InvalidOperationException("A player's class cannot change once the player has joined.");
        }
        playerClass = value;
    }

    // Collects the built-in looks of the record's class, then draws at random from those no
    // registered player wears. With candidates A, B and C and B worn, the draw is between A and C;
    // with all three worn it is among all three. Without candidates the appearance stays
    // unchanged.
    void PlayerData::PickAppearance()
    {
        Engine::RandomGenerator random;
        SkinPackManager::UpdatePackList();
        std::vector<std::string> candidates;
        for (const std::string& skin : SkinPackManager::PackNames())
        {
            // An empty answer means the skin is tied to neither class, and it is passed over.
            std::optional<bool> first = SkinPackManager::IsFirstPlayerClass(skin);
            if (SkinPackManager::IsBuiltIn(skin) && first && (*first ? 0 : 1) == playerClass)
                candidates.push_back(skin);
        }
        std::vector<std::string> free;
        for (const std::string& candidate : candidates)
        {
            bool taken = false;
            if (registry)
                for (const auto& player : registry->Players())
                    taken = taken || player->AppearanceName() == candidate;
            if (!taken && std::find(free.begin(), free.end(), candidate) == free.end())
                free.push_back(candidate);
        }
        const std::vector<std::string>& pool = free.empty() ? candidates : free;
        if (!pool.empty())
            appearanceName = pool[static_cast<std::size_t>(random.Int(0, static_cast<int>(pool.size()) - 1))];
    }

    void PlayerData::SetDefaultName()
    {
        // Writes the field directly, since going through Name would clear the flag for any new
        // text.
        name = SkinPackManager::GetDisplayName(appearanceName);
        nameIsDefault = 1;
    }

    void PlayerData::Load(const Entities::ValueTree& values)
    {
        spawnPosition = values.GetBoundedValue(SpawnPositionKey, -WorldLimits::MaxCoordinate, WorldLimits::MaxCoordinate, Engine::Vector3::Zero);
        firstSpawnTime = values.GetBoundedValue(FirstSpawnTimeKey, 0.0, -WorldLimits::MaxGameTime, WorldLimits::MaxGameTime);
        lastSpawnTime = values.GetBoundedValue(LastSpawnTimeKey, 0.0, -WorldLimits::MaxGameTime, WorldLimits::MaxGameTime);
        spawnsCount = values.GetValue<int>(SpawnsCountKey, 0);
        // Goes through the setter, so a saved name that differs from the current one clears the
        // default flag, while an equal one keeps it.
        Name(values.GetValue<std::string>(NameKey, DefaultName));
        // Throws for a record already in its registry, by which time the fields above have been
        // overwritten.
        PlayerClass(values.GetValue<int>(PlayerClassKey, 0));
        level = values.GetBoundedValue(LevelKey, 1.0f, 1.0f, WorldLimits::MaxFactor);
        const std::vector<std::string>& skins = SkinPackManager::PackNames();
        appearanceName = values.GetValue<std::string>(WorldFile::SkinKey, skins.empty() ? std::string() : skins.front());
        // Without a saved value the current option stays.
        inputOption = values.GetValue<int>(InputOptionKey, inputOption);
    }

    void PlayerData::Save(Entities::ValueTree& values) const
    {
        values.SetValue(SpawnPositionKey, spawnPosition);
        values.SetValue(FirstSpawnTimeKey, firstSpawnTime);
        values.SetValue(LastSpawnTimeKey, lastSpawnTime);
        values.SetValue(SpawnsCountKey, spawnsCount);
        values.SetValue(NameKey, name);
        values.SetValue(PlayerClassKey, playerClass);
        values.SetValue(LevelKey, level);
        values.SetValue(WorldFile::SkinKey, appearanceName);
        values.SetValue(InputOptionKey, inputOption);
    }

    void PlayerData::OnEntityAdded(Entities::Entity& entity)
    {
        // Called for entities of other kinds and other players too; only the one whose component
        // points back to this record goes further.
        Game::PlayerComponent* component = entity.FindComponent<Game::PlayerComponent>();
        if (!component || component->PlayerData() != this)
            return;
        // Checked before anything changes, so the first binding survives the error.
        if (playerComponent)
            throw Engine::InvalidOperationException("Player " + std::to_string(playerIndex) +
                                                    " already has an entity in the world.");
        playerComponent = component;
        if (GameViewWidget* gameView = FindView())
        {
            gameView->ActiveCamera(gameView->FindCamera<FirstPersonCamera>(true));
            gameView->Target(component);
        }
        // Negative means never spawned, so later respawns keep the time of the first one.
        if (firstSpawnTime < 0.0 && worldInfo)
            firstSpawnTime = worldInfo->TotalGameTime();
    }

    void PlayerData::OnEntityRemoved(Entities::Entity& entity)
    {
        // Compares the entity itself, so removing any other leaves the binding alone.
        if (playerComponent && playerComponent->Entity() == &entity)
        {
            // The view must not follow a creature that is gone.
            if (GameViewWidget* gameView = FindView(); gameView && gameView->Target() == playerComponent)
                gameView->Target(nullptr);
            // Cleared only after the view's target has been compared with it. The place of death
            // is kept, as it is still needed after the respawn.
            playerComponent = nullptr;
            deathTime.reset();
        }
    }
} // namespace Game

#pragma once

namespace Game
{
    // The fixed names of a world folder and of its world file, shared by the world store, the game
    // session and the format steps. The world file is the saved state of the world's entity
    // container: a root element with the container template's identifier and name and the format
    // version, the subsystems section (one value tree per subsystem, named after its template) and,
    // when there are entities, the entities section.
    struct WorldFile
    {
        static constexpr const char* FileName = "World.xml";
        // The previous world file, kept while a new one is written.
        static constexpr const char* BackupFileName = "World.xml.bak";
        static constexpr const char* RootElement = "World";
        static constexpr const char* VersionAttribute = "Version";

        // The container template of every world, in the game's template database.
        static constexpr const char* ProjectTemplateName = "GameProject";
        // Subsystem template names whose trees the world store reads and the session overrides.
        static constexpr const char* GameInfoName = "GameInfo";
        // The terrain's tree, which names the save the world file belongs to.
        static constexpr const char* TerrainName = "Terrain";
        static constexpr const char* PlayersName = "Players";
        static constexpr const char* ViewsName = "Views";
        // In the players tree: the nested list of player records, and each record's skin.
        static constexpr const char* PlayersListKey = "Players";
        static constexpr const char* SkinKey = "CharacterSkinName";
    };
} // namespace Game

#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace Game
{
    // The texts by which the world-format steps find and rewrite parts of older world files and
    // world folders. Where a text is also read by the running game, the game's own constant is
    // named here instead of a copy, so that both always agree.
    struct WorldFormatNames
    {
        // Lists of items whose values are cell values: dropped items, projectiles, and the list of a
        // subsystem that no longer exists.
        static constexpr const char* DroppedItemListKey = "DroppedItems";
        static constexpr const char* ProjectileListKey = "Projectiles";
        static constexpr const char* RetiredSubsystemName = "LooseItems";
        static constexpr const char* RetiredListKey = "LooseItems";
        // The component whose nested tree holds ';'-separated lists of cell values.
        static constexpr const char* ListComponentName = "ItemLists";
        static constexpr const char* ItemListsKey = "Lists";
        // The components whose trees hold inventory slots.
        static constexpr std::array<const char*, 6> InventoryComponentNames = {
            "Inventory", "CraftingTable", "Chest", "Furnace", "Dispenser", "Backpack"};

        // The folder of per-chunk files of the oldest worlds.
        static constexpr const char* OldChunkFolderName = "Chunks";

        // A value text of the oldest worlds and its replacement.
        static constexpr const char* OldValueText = "Unlimited";
        static constexpr const char* NewValueText = "Creative";

        // The two components whose transform matrix is split into a position and a rotation, and
        // the type texts that the split writes (renamed again by a later step).
        static constexpr std::array<const char*, 2> TransformComponentNames = {"Frame", "Body"};
        static constexpr const char* TransformValueName = "Transform";
        static constexpr const char* OldVector3TypeText = "Vec3";
        static constexpr const char* OldQuaternionTypeText = "Quat";

        // A subsystem's nested tree and two of its values, renamed.
        static constexpr const char* OldVisitsTreeName = "VisitedChunks";
        static constexpr const char* NewVisitsTreeName = "Chunks";
        static constexpr const char* OldVisitsValueName1 = "Point";
        static constexpr const char* NewVisitsValueName1 = "Coords";
        static constexpr const char* OldVisitsValueName2 = "Time";
        static constexpr const char* NewVisitsValueName2 = "LastVisitedTime";

        // Value type texts of older worlds and their current names, tested in this order.
        static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> TypeNameRenames = {{
            {"Boolean", "bool"},
            {OldVector3TypeText, "Vector3"},
            {"Int32", "int"},
            {OldQuaternionTypeText, "Quaternion"},
            {"Single", "float"},
            {"String", "string"},
            {"Vec2", "Vector2"},
            {"Pt3", "Point3"},
        }};

        // Player data of format 28 and older.
        static constexpr const char* OldTerrainModeText = "Flat";
        static constexpr const char* NewTerrainModeText = "FlatContinent";
        static constexpr const char* DefaultPlayerClassText = "0";
        static constexpr const char* PlayerClassTypeText = "int";
        static constexpr const char* OldPlayerTreeName = "Player";
        static constexpr const char* FirstPlayerRecordKey = "1";
        static constexpr const char* NextPlayerIndexText = "2";
        static constexpr const char* IntegerTypeText = "int";
        static constexpr const char* OldStatisticsTreeName = "Statistics";
        static constexpr const char* StatisticsKey = "PlayerStatistics";
        static constexpr const char* PlayerTemplateId = "c311f0a0-5d2e-4b7a-9e61-000000000201";
        static constexpr const char* PlayerTemplateName = "Player";
        static constexpr const char* RemovedValueName = "LookOrder";

        // Terrain mode text of format 29 and its replacement.
        static constexpr const char* OldTerrainModeText2 = "Normal";
        static constexpr const char* NewTerrainModeText2 = "Continent";

        // The steps that never overwrite a world's files in place write new files under the
        // temporary extension and keep replaced ones under the backup extension until the step is
        // committed.
        static constexpr const char* TemporaryExtension = ".upgrade";
        static constexpr const char* BackupExtension = ".replaced";
    };
} // namespace Game

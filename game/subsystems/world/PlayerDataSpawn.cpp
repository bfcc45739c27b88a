// Where a player spawns: the searches and scores of spawn points around a provisional point, and the
// creation of the player's entity there.
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/Contents.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/shapes/FluidBlock.h"
#include "game/blocks/items/BodyTextureItemBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/MountComponent.h"
#include "game/components/creatures/RiderComponent.h"
#include "game/components/inventories/LayeredSlotsInventory.h"
#include "game/components/player/IntroSequenceComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/generation/ContentGenerator.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/content/SkinPackManager.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/worlds/WorldSettings.h"

#include "engine/core/Exceptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Game
{
    namespace
    {
        TerrainSubsystem& SpawnTerrain(GameViewsSubsystem* views)
        {
            if (views == nullptr || views->TerrainSubsystem() == nullptr)
                throw Engine::InvalidOperationException("The player's world has no terrain.");
            return *views->TerrainSubsystem();
        }

        const BlockType& BlockAt(const Terrain& terrain, int x, int y, int z)
        {
            return *BlockRegistry::Block(terrain.ReadCellContent(x, y, z));
        }

        // Open water below this content keeps a ray going; anything else ends the view.
        constexpr int WaterContent = Contents::Water;
        // A piece of clothing; a new player's first item.
        constexpr int ClothingContent = Contents::Clothes;
        constexpr int StartingItemContent = Contents::StartingItem;

        std::shared_ptr<Entities::ValueTree> Group(std::shared_ptr<Entities::ValueTree> parent, const char* key)
        {
            auto child = std::make_shared<Entities::ValueTree>();
            parent->SetValue(key, child);
            return child;
        }

        // A piece of a new player's clothes: its index in the clothing table and its colour.
        struct StartingPiece
        {
            int Index;
            int Colour;
        };
        constexpr StartingPiece None{-1, 0};
        // What a new player wears on each part of the body (head, torso, legs, feet), innermost
        // first, by player class, then by the look: the three built-in looks that carry a marker, then
        // any other. Index -1 is no piece.
        constexpr StartingPiece startingClothes[2][4][4][2] = {
            {{{{26, 6}, {29, 0}}, {{25, 8}, None}, {{13, 0}, {5, 0}}, {None, None}},
             {{{26, 6}, {8, 0}}, {{0, 15}, None}, {{37, 5}, None}, {{32, 0}, None}},
             {{{26, 6}, {8, 0}}, {{0, 0}, None}, {{15, 14}, None}, {{31, 0}, None}},
             {{{26, 6}, {29, 0}}, {{0, 12}, None}, {{37, 0}, {1, 9}}, {{32, 0}, None}}},
            {{{{26, 6}, {27, 0}}, {{16, 14}, None}, {{37, 2}, None}, {None, None}},
             {{{29, 0}, None}, {{17, 15}, None}, {{13, 7}, {5, 0}}, {{31, 0}, None}},
             {{{26, 6}, {8, 0}}, {{25, 7}, None}, {{14, 6}, None}, {{30, 7}, None}},
             {{{26, 6}, {29, 0}}, {{0, 12}, None}, {{37, 3}, {1, 3}}, {{30, 12}, None}}}};

        // A column's score without the view ahead: near the centre, its top 64 to 85 high, not cold,
        // not topped by a see-through block, with room above; top: the column's top height.
        float GroundScore(const Terrain& terrain, int cx, int cz, Engine::Vector2 centre, int& top)
        {
            float s = -0.01f * Engine::Vector2::Distance(
                                   Engine::Vector2(static_cast<float>(cx), static_cast<float>(cz)), centre);
            top = terrain.TopHeight(cx, cz);
            if (top < 64 || top > 85)
                s -= 5.0f;
            if (terrain.Temperature(cx, cz) < 8)
                s -= 5.0f;
            if (BlockAt(terrain, cx, top, cz).IsTransparent)
                s -= 5.0f;
            for (int x = cx - 1; x <= cx + 1; ++x)
                for (int z = cz - 1; z <= cz + 1; ++z)
                    if (terrain.ReadCellContent(x, top + 2, z) != Contents::Air)
                        s -= 1.0f;
            return s;
        }

        // The score of the ground less 2 for each of the views ahead, level and a little up and down,
        // that is blocked by anything but open water.
        float ViewScore(TerrainSubsystem& subsystem, int cx, int cz, int top, float ground)
        {
            float s = ground;
            if (const ContentGenerator* generator = subsystem.ContentGenerator())
            {
                Engine::Vector2 d = generator->ViewDirection(static_cast<float>(cx), static_cast<float>(cz));
                Engine::Vector3 start(static_cast<float>(cx), static_cast<float>(top) + 1.5f, static_cast<float>(cz));
                for (int k = -1; k <= 1; ++k)
                {
                    Engine::Vector3 end =
                        start + Engine::Vector3(30.0f * d.X, 5.0f * static_cast<float>(k), 30.0f * d.Y);
                    auto hit =
                        subsystem.Raycast(start, end, false, true,
                                          [](int value, float) { return CellValue::Content(value) != Contents::Air; });
                    if (hit)
                    {
                        int content = CellValue::Content(hit->Value);
                        if (content != Contents::Air && content != WaterContent)
                            s -= 2.0f;
                    }
                }
            }
            return s;
        }
    } // namespace

    int PlayerData::StartingLook(const std::string& appearanceName)
    {
        if (!SkinPackManager::IsBuiltIn(appearanceName))
            return 3;
        for (int variant = 0; variant < 3; ++variant)
            if (appearanceName.find(LookMarkers[variant]) != std::string::npos)
                return variant;
        return 3;
    }

    std::array<std::string, 4> PlayerData::StartingClothing(int mode, int playerClass, const std::string& appearanceName)
    {
        std::array<std::string, 4> texts;
        if (mode == 2)
            return texts;
        const auto& clothes = startingClothes[playerClass == 1 ? 1 : 0][StartingLook(appearanceName)];
        for (int part = 0; part < 4; ++part)
            for (const StartingPiece& piece : clothes[part])
            {
                // A piece that the clothing table does not hold, or that is worn on another part of
                // the body, is left out.
                const BodyTextureRecord* record = piece.Index >= 0 ? BodyTextureItemBlock::GetRecord(piece.Index) : nullptr;
                if (record == nullptr || record->Slot != part)
                    continue;
                std::string& text = texts[static_cast<std::size_t>(part)];
                if (!text.empty())
                    text += ClothingSeparator;
                text += ClothingValueText(piece.Index, piece.Colour);
            }
        return texts;
    }

    Engine::Vector3 PlayerData::FindSpawnColumn(Engine::Vector2 centre) const
    {
        TerrainSubsystem& subsystem = SpawnTerrain(views);
        const Terrain& terrain = *subsystem.Terrain();
        // The columns with their scores without the view ahead, in the order of the search.
        struct Column
        {
            float Ground;
            int Order;
            int X;
            int Z;
            int Top;
        };
        std::vector<Column> columns;
        columns.reserve(31 * 31);
        int x0 = static_cast<int>(std::floor(centre.X)), z0 = static_cast<int>(std::floor(centre.Y));
        for (int dx = -30; dx <= 30; dx += 2)
            for (int dz = -30; dz <= 30; dz += 2)
            {
                Column column{0.0f, static_cast<int>(columns.size()), x0 + dx, z0 + dz, 0};
                column.Ground = GroundScore(terrain, column.X, column.Z, centre, column.Top);
                columns.push_back(column);
            }
        // A blocked view only lowers a score, so the views are traced from the best ground on, and
        // the search ends at the first column whose ground alone cannot beat the best score found:
        // the column chosen is the one a trace of every view would choose, the first of equal scores.
        std::sort(columns.begin(), columns.end(),
                  [](const Column& a, const Column& b)
                  { return a.Ground > b.Ground || (a.Ground == b.Ground && a.Order < b.Order); });
        const Column* best = nullptr;
        float bestScore = -INFINITY;
        for (const Column& column : columns)
        {
            if (column.Ground < bestScore)
                break;
            if (best != nullptr && column.Ground == bestScore && column.Order > best->Order)
                continue;
            float score = ViewScore(subsystem, column.X, column.Z, column.Top, column.Ground);
            if (score > bestScore || (best != nullptr && score == bestScore && column.Order < best->Order))
            {
                bestScore = score;
                best = &column;
            }
        }
        int y = terrain.TopHeight(best->X, best->Z) + 1;
        return Engine::Vector3(static_cast<float>(best->X) + 0.5f, static_cast<float>(y) + 0.01f,
                               static_cast<float>(best->Z) + 0.5f);
    }

    float PlayerData::ScoreColumn(int cx, int cz, Engine::Vector2 centre) const
    {
        TerrainSubsystem& subsystem = SpawnTerrain(views);
        int top = 0;
        float ground = GroundScore(*subsystem.Terrain(), cx, cz, centre, top);
        return ViewScore(subsystem, cx, cz, top, ground);
    }

    Engine::Vector3 PlayerData::FindSpawnCell(Engine::Vector3 position) const
    {
        int x0 = static_cast<int>(std::floor(position.X)), y0 = static_cast<int>(std::floor(position.Y)),
            z0 = static_cast<int>(std::floor(position.Z));
        int bestX = x0, bestY = y0, bestZ = z0;
        float best = -INFINITY;
        for (int dx = -8; dx <= 8; ++dx)
            for (int dy = -8; dy <= 8; ++dy)
                for (int dz = -8; dz <= 8; ++dz)
                {
                    float score = ScoreCell(x0 + dx, y0 + dy, z0 + dz, position);
                    if (score > best)
                    {
                        best = score;
                        bestX = x0 + dx;
                        bestY = y0 + dy;
                        bestZ = z0 + dz;
                    }
                }
        return Engine::Vector3(static_cast<float>(bestX) + 0.5f, static_cast<float>(bestY) + 0.01f,
                               static_cast<float>(bestZ) + 0.5f);
    }

    float PlayerData::ScoreCell(int x, int y, int z, Engine::Vector3 position) const
    {
        const Terrain& terrain = *SpawnTerrain(views).Terrain();
        Engine::Vector3 cell(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        float s = -0.01f * Engine::Vector3::Distance(cell, position);
        if (y < 1 || y > 254)
            s -= 100.0f;
        const BlockType& below = BlockAt(terrain, x, y - 1, z);
        const BlockType& here = BlockAt(terrain, x, y, z);
        const BlockType& above = BlockAt(terrain, x, y + 1, z);
        if (below.IsTransparent)
            s -= 10.0f;
        if (!below.IsCollidable)
            s -= 10.0f;
        if (here.IsCollidable)
            s -= 10.0f;
        if (above.IsCollidable)
            s -= 10.0f;
        // Players spawning together spread out a little.
        if (registry != nullptr)
            for (const auto& other : registry->Players())
                if (other.get() != this && Engine::Vector3::DistanceSquared(other->SpawnPosition(), cell) < 4.0f)
                    s -= 1.0f;
        return s;
    }

    bool PlayerData::HasNoGroundBelow(Engine::Point3 cell) const
    {
        const Terrain& terrain = *SpawnTerrain(views).Terrain();
        for (int x = cell.X - 1; x <= cell.X; ++x)
            for (int z = cell.Z - 1; z <= cell.Z; ++z)
                for (int y = cell.Y; y >= 1; --y)
                {
                    const BlockType& block = BlockAt(terrain, x, y, z);
                    if (block.IsCollidable)
                        return false;
                    if (dynamic_cast<const FluidBlock*>(&block) != nullptr)
                        break;
                }
        return true;
    }

    std::string PlayerData::ClothingValueText(int index, int colour)
    {
        int value = CellValue::Make(ClothingContent, 0, ((colour & 15) << 12) | (index & 255));
        return std::to_string(value);
    }

    void PlayerData::SpawnPlayer(int mode, Engine::Vector3 position)
    {
        std::shared_ptr<Entities::Entity> vehicle;
        // Over open water a new player gets a boat first.
        if (mode != 2 && ContentTableManager::FindTemplate(VehicleTemplateName, false) &&
            HasNoGroundBelow(Engine::Point3(static_cast<int>(std::floor(position.X)),
                                            static_cast<int>(std::floor(position.Y)),
                                            static_cast<int>(std::floor(position.Z)))))
        {
            vehicle = ContentTableManager::CreateEntity(*container, VehicleTemplateName, true);
            vehicle->FindComponent<MountComponent>(true);
            vehicle->FindComponent<FrameComponent>(true)->Position(position);
            vehicle->FindComponent<FrameComponent>(true)->Rotation(
                Engine::Quaternion::CreateFromAxisAngle(Engine::Vector3::UnitY, 0.78539816f));
            container->AddEntity(vehicle);
            if (auto* body = vehicle->FindComponent<BodyComponent>())
                position.Y += body->BoxSize().Y;
        }

        // The overrides of the template: which record the player is, whether this is the world's
        // first spawn, and the first item (only where items are not free).
        auto overrides = std::make_shared<Entities::ValueTree>();
        auto player = Group(overrides, "Player");
        player->SetValue(PlayerComponent::PlayerIndexKey, playerIndex);
        player->SetValue("FirstSpawn", mode == 0);
        std::array<std::string, 4> clothing = StartingClothing(mode, playerClass, appearanceName);
        auto worn = Group(Group(overrides, "Clothing"), LayeredSlotsInventory::WornItemsKey);
        for (int part = 0; part < 4; ++part)
            worn->SetValue(LayeredSlotsInventory::SlotItemsKeys[part], clothing[static_cast<std::size_t>(part)]);
        // The first player of a new world arrives from the sea, as a castaway: not in the creative mode,
        // where nothing is to be survived.
        if (mode == 0 && worldInfo->WorldSettings->GameMode != GameMode::Creative)
            Group(overrides, "IntroSequence")->SetValue(IntroSequenceComponent::PendingKey, true);
        const BlockType& startingItem = *BlockRegistry::Block(StartingItemContent);
        if (startingItem.BlockIndex == StartingItemContent)
        {
            auto slot = Group(Group(Group(overrides, "Inventory"), "Slots"), "Slot0");
            slot->SetValue("Value", StartingItemContent);
            slot->SetValue("Count", static_cast<int>(worldInfo->WorldSettings->GameMode) <= 2 ? 1 : 0);
        }

        // The new player looks along the generator's view direction (forward is -z at yaw 0).
        float yaw = 0.0f;
        if (const ContentGenerator* generator = SpawnTerrain(views).ContentGenerator())
        {
            Engine::Vector2 d = generator->ViewDirection(position.X, position.Z);
            yaw = std::atan2(-d.X, -d.Y);
        }
        std::shared_ptr<Entities::Entity> entity =
            ContentTableManager::CreateEntity(*container, TemplateName(), *overrides, true);
        FrameComponent* frame = entity->FindComponent<FrameComponent>(true);
        frame->Position(position);
        frame->Rotation(Engine::Quaternion::CreateFromAxisAngle(Engine::Vector3::UnitY, yaw));
        // Adding the entity binds it to this record (through the registry).
        container->AddEntity(entity);
        // A castaway over open water gets into the boat at once.
        if (vehicle)
            entity->FindComponent<RiderComponent>(true)->StartMounting(*vehicle->FindComponent<MountComponent>(true));
        lastSpawnTime = worldInfo->TotalGameTime();
        ++spawnsCount;
    }
} // namespace Game

/*
 * Keeps a timed record for each placed sapling and turns mature ones into trees or dry shrubs.
 * Records enter through OnBlockAdded or Load, leave through OnBlockRemoved, and are written out by
 * Save. Update walks the map a few records per frame and passes each to GrowSapling, which checks
 * the time, the surrounding land, the soil, the light and the climate before GrowTree looks for a
 * shape that fits. The map, the cursor and the restart flag belong together: whatever changes the
 * map must set restart, or the cursor may point at an erased record.
 */
#include "game/subsystems/blocks/plants/SaplingBehaviourSubsystem.h"

#include <algorithm>
#include <string>
#include <typeinfo>
#include <string_view>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/serialization/ValueTextConverter.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/generation/PlantGenerationData.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainBrush.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    namespace
    {
        // The state of a chunk whose generation, light and neighbours are complete.
        constexpr int ReadyChunkState = 9;

        // Empty parts are kept: "a;;b" gives three parts and an empty text gives one. The parts
        // are views into the text, which must outlive them.
        std::vector<std::string_view> Split(std::string_view text, char separator)
        {
            std::vector<std::string_view> parts;
            while (true)
            {
                std::size_t end = text.find(separator);
                parts.push_back(text.substr(0, end));
                if (end == std::string_view::npos)
                    return parts;
                text = text.substr(end + 1);
            }
        }
    } // namespace

    void SaplingBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(true);
        Entities::ValueTree* saved = values.FindTree(SaplingsKey);
        if (saved == nullptr)
            return;
        // The entry names are ignored, since each text carries its own cell. If two entries name
        // the same cell, the later one replaces the earlier.
        for (const auto& entry : *saved)
        {
            const std::string* text = entry.Value.TryGet<std::string>();
            if (text == nullptr)
                throw Engine::InvalidOperationException("A saved sapling is not a text.");
            std::vector<std::string_view> parts = Split(*text, ';');
            if (parts.size() != 3)
                throw Engine::InvalidOperationException("A saved sapling is not three parts apart by ';'.");
            SaplingData sapling;
            sapling.Point = Engine::ValueTextConverter::FromText<Engine::Point3>(parts[0]);
            sapling.Type = Engine::ValueTextConverter::FromText<int>(parts[1]);
            sapling.MatureTime = Engine::ValueTextConverter::FromText<double>(parts[2]);
            AddSapling(sapling);
        }
    }

    void SaplingBehaviourSubsystem::Save(Entities::ValueTree& values)
    {
        // The names are just running numbers that keep the entries apart. The order of the three
        // parts must match what Load reads.
        auto saved = std::make_shared<Entities::ValueTree>();
        int n = 0;
        for (const auto& [point, sapling] : saplings)
        {
            std::string text = Engine::ValueTextConverter::ToText(sapling.Point);
            text += ';';
            text += Engine::ValueTextConverter::ToText(sapling.Type);
            text += ';';
            text += Engine::ValueTextConverter::ToText(sapling.MatureTime);
            saved->SetValue(std::to_string(n++), std::move(text));
        }
        values.SetValue(SaplingsKey, std::move(saved));
    }

    void SaplingBehaviourSubsystem::OnBlockAdded(int value, int, int x, int y, int z)
    {
        bool creative = worldInfo->WorldSettings->GameMode == GameMode::Creative;
        // The delay is 8 to 12 seconds in creative mode and 8 to 10 minutes otherwise. The record
        // holds an absolute time: a sapling placed at 1000 outside creative mode matures between
        // 1480 and 1600.
        double delay = creative ? random.Float(8.0f, 12.0f) : random.Float(480.0f, 600.0f);
        AddSapling(SaplingData{Engine::Point3(x, y, z), CellValue::Data(value), worldInfo->TotalGameTime() + delay});
    }

    void SaplingBehaviourSubsystem::OnBlockRemoved(int, int, int x, int y, int z)
    {
        RemoveSapling(Engine::Point3(x, y, z));
    }

    void SaplingBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int, int, int)
    {
        int below = TerrainSubsystem()->Terrain()->ReadCell(x, y - 1, z);
        // This test is looser than the one in GrowSapling: on an opaque block other than dirt or
        // grass the sapling stands until it matures, and then dies.
        if (BlockRegistry::Block(below)->IsTransparent)
            TerrainSubsystem()->DestroyCell(0, x, y, z, 0, false, false);
    }

    void SaplingBehaviourSubsystem::AddSapling(const SaplingData& sapling)
    {
        saplings.insert_or_assign(sapling.Point, sapling);
        restart = true;
    }

    void SaplingBehaviourSubsystem::RemoveSapling(const Engine::Point3& point)
    {
        // Erasing invalidates a cursor that points at this record, so the next visit must start
        // afresh. A cell without a record is no error.
        saplings.erase(point);
        restart = true;
    }

    // With 25 unchanging records, three frames visit 10, 10 and 5; the third then reaches the end
    // and sets restart for the next frame. If a visit changes the map, the following visit begins
    // again at the first record, even within the same frame.
    void SaplingBehaviourSubsystem::Update(float)
    {
        for (int i = 0; i < VisitsPerFrame; ++i)
        {
            if (restart)
            {
                cursor = saplings.begin();
                restart = false;
            }
            else if (cursor != saplings.end())
                ++cursor;
            if (cursor == saplings.end())
            {
                restart = true;
                return;
            }
            GrowSapling(cursor->second);
        }
    }

    // Only the four corners of the square are looked at. That covers every chunk the square
    // touches as long as a chunk is at least 12 cells wide.
    bool SaplingBehaviourSubsystem::IsNeighbourhoodLoaded(int x, int z) const
    {
        const Terrain* terrain = TerrainSubsystem()->Terrain();
        for (int dx : {-NeighbourhoodRadius, NeighbourhoodRadius})
            for (int dz : {-NeighbourhoodRadius, NeighbourhoodRadius})
            {
                const TerrainChunk* chunk = terrain->ChunkAtCell(x + dx, z + dz);
                if (chunk == nullptr || chunk->State != ReadyChunkState)
                    return false;
            }
        return true;
    }

    void SaplingBehaviourSubsystem::GrowSapling(SaplingData& sapling)
    {
        double now = worldInfo->TotalGameTime();
        if (now < sapling.MatureTime)
            return;
        // The record may go while the cell changes: keep what is needed.
        const int x = sapling.Point.X, y = sapling.Point.Y, z = sapling.Point.Z;
        const int type = sapling.Type;
        if (!IsNeighbourhoodLoaded(x, z))
        {
            // Moving the time forward makes the dark survival time count from the last visit with
            // the land unloaded. Otherwise a sapling in the dark could die as soon as its land
            // came back after a long absence.
            sapling.MatureTime = now;
            return;
        }
        Game::TerrainSubsystem* terrainSubsystem = TerrainSubsystem();
        Terrain* terrain = terrainSubsystem->Terrain();
        // A record kept for a cell that holds no sapling any more (a world whose records and cells
        // disagree) is dropped rather than turning whatever is there into a tree.
        if (terrain->ReadCellContent(x, y, z) != Index)
        {
            // This erases the record that the sapling parameter refers to, so it must not be used
            // afterwards.
            RemoveSapling(Engine::Point3(x, y, z));
            return;
        }
        int below = terrain->ReadCellContent(x, y - 1, z);
        if (below != DirtContent && below != GrassContent)
        {
            terrainSubsystem->ChangeCell(x, y, z, CellValue::Make(DeadContent, 0, 0));
            return;
        }
        if (terrain->ReadCellLight(x, y + 1, z) < MinGrowLight)
        {
            // Until then the sapling waits and is tried again on later visits. One that matured at
            // 1500 dies on the first dark visit after 2700, but goes on to the growth test if
            // light reaches it before that.
            if (now > sapling.MatureTime + DarkSurvivalTime)
                terrainSubsystem->ChangeCell(x, y, z, CellValue::Make(DeadContent, 0, 0));
            return;
        }
        // Water of the kind of content 18 in the layer of the soil around it.
        const BlockType& water = *BlockRegistry::Block(WaterContent);
        bool waterNearby = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz)
            {
                const BlockType& block = *BlockRegistry::Block(terrain->ReadCell(x + dx, y - 1, z + dz));
                // The block classes are compared, not the contents, so any block of the same class
                // as water counts.
                waterNearby = waterNearby || typeid(block) == typeid(water);
            }
        float probability = 1.0f;
        if (worldInfo->WorldSettings->GameMode != GameMode::Creative)
        {
            int temperature = terrain->SeasonalTemperature(x, z) + WeatherSubsystem::HeightTemperatureOffset(y);
            int humidity = terrain->SeasonalHumidity(x, z);
            if (waterNearby)
            {
                // Water nearby pulls the temperature halfway towards 10 and lifts the humidity to
                // at least 12: a temperature of 2 becomes 6, and 14 becomes 12.
                temperature = (temperature + 10) / 2;
                humidity = std::max(humidity, 12);
            }
            // The doubling means that a tree probability of 0.5 is already enough for certain
            // growth.
            probability = 2.0f * PlantGenerationData::TreeProbability(type, temperature, humidity, y);
        }
        if (random.Bool(probability))
        {
            // The sapling is cleared before the tree is tried, so a failed GrowTree leaves an
            // empty cell that the dry shrub then fills.
            terrainSubsystem->ChangeCell(x, y, z, 0);
            if (!GrowTree(x, y, z, type))
                terrainSubsystem->ChangeCell(x, y, z, CellValue::Make(DeadContent, 0, 0));
        }
        else
            terrainSubsystem->ChangeCell(x, y, z, CellValue::Make(DeadContent, 0, 0));
    }

    // Only the content is compared, so leaves of any tree kind match whatever their data.
    bool SaplingBehaviourSubsystem::IsLeaves(int value)
    {
        int content = CellValue::Content(value);
        for (int kind = 0; kind < PlantGenerationData::TreeKindCount; ++kind)
            if (CellValue::Content(PlantGenerationData::LeafValue(kind)) == content)
                return true;
        return false;
    }

    bool SaplingBehaviourSubsystem::GrowTree(int x, int y, int z, int type)
    {
        // The kind comes from cell data or a saved record, so it may lie outside the known kinds.
        // The caller turns false into a dry shrub.
        if (type < 0 || type >= PlantGenerationData::TreeKindCount)
            return false;
        auto shapes = PlantGenerationData::TreeShapes(type);
        if (shapes.empty())
            return false;
        Terrain* terrain = TerrainSubsystem()->Terrain();
        for (int attempt = 0; attempt < ShapeAttempts; ++attempt)
        {
            // Shapes are drawn anew each time, so one may be tried twice and another not at all;
            // false does not prove that no shape would fit.
            const TerrainBrush& shape = *shapes[static_cast<std::size_t>(random.Int(static_cast<int>(shapes.size())))];
            bool fits = true;
            for (const TerrainBrush::Cell& cell : *shape.Cells())
            {
                // Cells below the base are not tested, so the soil there does not stop a tree. The
                // base is the sapling's own cell.
                if (cell.Y < 0 || (cell.X == 0 && cell.Y == 0 && cell.Z == 0))
                    continue;
                int value = terrain->ReadCell(x + cell.X, y + cell.Y, z + cell.Z);
                if (CellValue::Content(value) != Contents::Air && !IsLeaves(value))
                {
                    fits = false;
                    break;
                }
            }
            if (fits)
            {
                // Painting waits until the whole shape has passed, so a rejected attempt leaves
                // nothing behind.
                shape.Paint(*TerrainSubsystem(), x, y, z);
                return true;
            }
        }
        return false;
    }
} // namespace Game

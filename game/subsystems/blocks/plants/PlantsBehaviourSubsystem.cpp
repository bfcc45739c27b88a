/*
 * Breaks small plants when their ground no longer carries them and moves them through their growth
 * stages on polls. A neighbour change leads to IsSupported, and a plant that fails it is destroyed
 * at once. A poll passes from OnPoll to Grow, which handles tall grass and flowers itself and
 * hands a crop to GrowCrop with the rule of its kind. Growth does not write to the terrain: new
 * cell values go through Queue to the cell change queue. Load must run before the first poll,
 * because it sets the pointers that polls use.
 */
#include "game/subsystems/blocks/plants/PlantsBehaviourSubsystem.h"

#include <algorithm>

#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/cubes/LowTopCubeBlock.h"
#include "game/blocks/shapes/CrossSpriteBlock.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/subsystems/world/CellChangeQueueSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    void PlantsBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        cellChangeQueue = Container()->FindSubsystem<CellChangeQueueSubsystem>(true);
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(true);
    }

    bool PlantsBehaviourSubsystem::IsSupported(int content, int belowValue) const
    {
        int below = CellValue::Content(belowValue);
        if (content == GourdContent || content == SpoiltGourdContent)
            return below == DirtContent || below == GrassContent || below == FarmlandContent;
        if (content == BowlContent)
        {
            const BlockType* block = BlockRegistry::Block(belowValue);
            // Tilled soil carries it whatever its top looks like.
            if (dynamic_cast<const LowTopCubeBlock*>(block) != nullptr)
                return true;
            return !block->SeeThroughFace(nullptr, 4, belowValue);
        }
        // Sand counts here too, so wild rye can stand on it; GrowCrop then makes it wither because
        // it is off farmland.
        return below == DirtContent || below == SandContent || below == GrassContent || below == FarmlandContent;
    }

    void PlantsBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int, int, int)
    {
        Terrain* terrain = TerrainSubsystem()->Terrain();
        int content = terrain->ReadCellContent(x, y, z);
        if (!IsSupported(content, terrain->ReadCell(x, y - 1, z)))
            TerrainSubsystem()->DestroyCell(0, x, y, z, 0, false, false);
    }

    void PlantsBehaviourSubsystem::OnPoll(int value, int x, int y, int z, int pollPass)
    {
        if (worldInfo->WorldSettings->ModeSetting1 == EnvironmentBehaviour::Living)
            Grow(value, x, y, z, pollPass);
    }

    // The stage sits in the low bits, and the masks leave WitherFlag out. Gourds count down: data
    // 7 is stage 0 and data 0 is stage 7, so only this pair of methods should translate between
    // data and stage.
    int PlantsBehaviourSubsystem::CropStage(int content, int data)
    {
        switch (content)
        {
        case RyeContent:
            return data & 7;
        case GrainContent:
            return data & 3;
        case GourdContent:
            return 7 - (data & 7);
        default:
            return 0;
        }
    }

    // Bits outside the stage, WitherFlag among them, are kept. Rye data 11 (withering, stage 3)
    // set to stage 4 gives 12; gourd data 5 (stage 2) set to stage 3 gives 4.
    int PlantsBehaviourSubsystem::WithCropStage(int content, int data, int stage)
    {
        switch (content)
        {
        case RyeContent:
            return (data & ~7) | (stage & 7);
        case GrainContent:
            return (data & ~3) | (stage & 3);
        case GourdContent:
            return (data & ~7) | ((7 - stage) & 7);
        default:
            return data;
        }
    }

    void PlantsBehaviourSubsystem::Queue(int x, int y, int z, int value)
    {
        cellChangeQueue->QueueCellChange(x, y, z, value, false);
    }

    void PlantsBehaviourSubsystem::Grow(int value, int x, int y, int z, int pollPass)
    {
        // Growth reads the cells at y - 1 and y + 1, so y from 1 to 254 keeps both reads within
        // layers 0 to 255.
        if (y <= 0 || y >= 255)
            return;
        Terrain* terrain = TerrainSubsystem()->Terrain();
        int content = CellValue::Content(value);
        int data = CellValue::Data(value);
        if (content == TallGrassContent)
        {
            // In tall grass bit 3 marks a young plant, not a withering one. Once it is cleared,
            // later polls change nothing.
            if ((data & 8) != 0 && terrain->ReadCellLight(x, y + 1, z) >= MinGrowLight)
                Queue(x, y, z, CellValue::WithData(value, data & ~8));
            return;
        }
        if (content == RyeContent)
            GrowCrop(value, x, y, z, pollPass, RyeRule);
        else if (content == GrainContent)
            GrowCrop(value, x, y, z, pollPass, GrainRule);
        else if (content == GourdContent)
            GrowCrop(value, x, y, z, pollPass, GourdRule);
        else if (dynamic_cast<const FlaggedSpriteBlock*>(BlockRegistry::Block(value)) != nullptr)
        {
            // A seedling flower opens in the light.
            if ((data & 1) != 0 && terrain->ReadCellLight(x, y + 1, z) >= MinGrowLight)
                Queue(x, y, z, CellValue::WithData(value, data & ~1));
        }
    }

    void PlantsBehaviourSubsystem::GrowCrop(int value, int x, int y, int z, int pollPass, const CropRule& rule)
    {
        Terrain* terrain = TerrainSubsystem()->Terrain();
        if (terrain->ReadCellLight(x, y + 1, z) < MinGrowLight)
            return;
        int content = CellValue::Content(value);
        int data = CellValue::Data(value);
        int stage = CropStage(content, data);
        bool withering = (data & WitherFlag) != 0;
        bool isGourd = content == GourdContent;
        // A withering gourd stays at its stage for good, while the other crops run on below.
        if (isGourd && withering)
            return;
        // This comes before the farmland test, so a fully grown crop is not marked as withering
        // when its farmland goes.
        if (stage >= rule.LastStage)
            return;
        int belowValue = terrain->ReadCell(x, y - 1, z);
        bool onFarmland = CellValue::Content(belowValue) == FarmlandContent;
        if (!isGourd)
        {
            // A withering crop runs on to its last stage, one stage a poll.
            if (withering)
            {
                Queue(x, y, z, CellValue::WithData(value, WithCropStage(content, data, std::min(stage + 1, rule.LastStage))));
                return;
            }
            // Only the flag is set on this poll; the stage starts to move on the next one. Gourds
            // are exempt and merely lose the farmland advantages.
            if (!onFarmland)
            {
                Queue(x, y, z, CellValue::WithData(value, data | WitherFlag));
                return;
            }
        }

        int farmlandData = onFarmland ? CellValue::Data(belowValue) : 0;
        bool wet = onFarmland && LowTopCubeBlock::IsMoist(farmlandData);
        int fertiliser = onFarmland ? LowTopCubeBlock::GetLevel(farmlandData) : 0;
        int temperature = terrain->SeasonalTemperature(x, z) + WeatherSubsystem::HeightTemperatureOffset(y);
        int period = rule.BasePeriod;
        float chance = rule.BaseChance;
        // Rye on wet, fertilised farmland has two advantages: the period falls from 4 to 2 and the
        // chance of withering from 0.8 to 0. In the cold the period is then 2 + 4 = 6.
        int advantages = (isGourd && onFarmland ? 1 : 0) + (fertiliser > 0 ? 1 : 0) + (wet ? 1 : 0);
        for (int i = 0; i < advantages; ++i)
        {
            period -= rule.PeriodStep;
            chance -= rule.ChanceStep;
        }
        if (temperature <= ColdTemperature)
            period += rule.ColdPenalty;
        // The remainder below needs a period of at least 1. A gourd with all three advantages just
        // reaches it: 4 - 3 = 1.
        period = std::max(period, 1);
        if (pollPass % period != 0)
            return;

        int newData = WithCropStage(content, data, std::min(stage + 1, rule.LastStage));
        float r = random.Float();
        // The stage before this step is compared, so rye can start to wither only on its way from
        // stage 3 to 4.
        if (r < chance && (rule.WitherStage < 0 || stage == rule.WitherStage))
            newData |= WitherFlag;
        Queue(x, y, z, CellValue::WithData(value, newData));
        // Fertiliser is paid for once, on the step into the last stage, and never drops below 0: a
        // gourd uses 3, so level 2 becomes 0.
        if (stage + 1 == rule.LastStage && onFarmland)
            Queue(x, y - 1, z,
                  CellValue::WithData(belowValue,
                                      LowTopCubeBlock::SetLevel(farmlandData, std::max(fertiliser - rule.FertiliserUse, 0))));
    }
} // namespace Game

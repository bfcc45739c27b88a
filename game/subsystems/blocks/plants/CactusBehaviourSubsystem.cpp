/*
 * Applies the cactus's rules for standing, growing and hurting to terrain cells and to the bodies
 * that touch them. Neighbour changes and polls look only at the cells directly above and below,
 * and keep nothing between calls except the random generator. Load supplies the world settings
 * that each poll checks first.
 */
#include "game/subsystems/blocks/plants/CactusBehaviourSubsystem.h"

#include <cmath>

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/blocks/Contents.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    void CactusBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(true);
        BlockBehaviourSubsystem::Load(values);
    }

    void CactusBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int, int, int)
    {
        int below = TerrainSubsystem()->Terrain()->ReadCellContent(x, y - 1, z);
        if (below != SandContent && below != Index)
            TerrainSubsystem()->DestroyCell(0, x, y, z, 0, false, false);
    }

    void CactusBehaviourSubsystem::OnPoll(int, int x, int y, int z, int)
    {
        if (worldInfo->WorldSettings->ModeSetting1 != EnvironmentBehaviour::Living)
            return;
        Terrain* terrain = TerrainSubsystem()->Terrain();
        int above = terrain->ReadCell(x, y + 1, z);
        // Growth needs air above with enough light in that upper cell: light 12 passes, 11 does
        // not.
        if (CellValue::Content(above) != Contents::Air || CellValue::Light(above) < MinGrowLight)
            return;
        // Two cactus cells below make this one the third, so the column stops here. With only one
        // below, a third can still be added.
        if (terrain->ReadCellContent(x, y - 1, z) == Index && terrain->ReadCellContent(x, y - 2, z) == Index)
            return;
        if (random.Float(0.0f, 1.0f) < GrowChance)
            TerrainSubsystem()->ChangeCell(x, y + 1, z, CellValue::Make(Index, 0, 0), true);
    }

    void CactusBehaviourSubsystem::OnCollide(const CellFace&, float velocity, BodyComponent& body)
    {
        auto* hub = body.Entity()->FindComponent<CreatureHub>();
        // Damage grows with the speed of contact, whichever sign it has: a velocity of -5 costs
        // 0.05, and zero costs nothing.
        if (hub != nullptr && hub->Health() != nullptr)
            hub->Health()->Injure(0.01f * std::abs(velocity), nullptr, false, ContactCause);
    }
} // namespace Game

#include "game/subsystems/blocks/support/AttachedBlockBehaviourSubsystem.h"

#include <cmath>

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        // The fluid these blocks live in, and the bits of its level and top-surface flag that they keep.
        constexpr int WaterContent = Contents::Water;
        constexpr int FluidDataMask = 0x1F;
    } // namespace

    void AttachedBlockBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        TerrainSubsystem(Container()->FindSubsystem<Game::TerrainSubsystem>(false));
    }

    // Without the sanitizer's dynamic type check: it needs the block types' type information in
    // every program that links this file.
    __attribute__((no_sanitize("vptr"))) bool AttachedBlockBehaviourSubsystem::IsCarriedBy(int carrierValue,
                                                                                           int attachmentFace) const
    {
        const BlockType* carrier = BlockRegistry::Block(carrierValue);
        if (!carrier->IsCollidable)
            return false;
        // No mesher is at hand here (the generators ask on the updater's thread).
        return !carrier->SeeThroughFace(nullptr, CellFace::OppositeFace(attachmentFace), carrierValue);
    }

    void AttachedBlockBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY,
                                                                 int neighborZ)
    {
        BlockBehaviourSubsystem::OnNeighborBlockChanged(x, y, z, neighborX, neighborY, neighborZ);
        Terrain* terrain = TerrainSubsystem()->Terrain();
        int value = terrain->ReadCell(x, y, z);
        int face = (CellValue::Data(value) >> 8) & 7;
        // Bits 6 and 7 name no face: such a block hangs on nothing and is left alone.
        if (face > 5)
            return;
        Engine::Point3 d = CellFace::FaceToPoint3(CellFace::OppositeFace(face));
        if (IsCarriedBy(terrain->ReadCell(x + d.X, y + d.Y, z + d.Z), face))
            return;
        int water = CellValue::Make(WaterContent, 0, CellValue::Data(value) & FluidDataMask);
        TerrainSubsystem()->DestroyCell(0, x, y, z, water, false, false);
    }

    void AttachedBlockBehaviourSubsystem::OnCollide(const CellFace& cellFace, float velocity, BodyComponent& body)
    {
        if (TerrainSubsystem()->Terrain()->ReadCellContent(cellFace.X, cellFace.Y, cellFace.Z) != SpinyContent)
            return;
        auto* hub = body.Entity()->FindComponent<CreatureHub>();
        if (hub != nullptr && hub->Health() != nullptr)
            hub->Health()->Injure(0.01f * std::abs(velocity), nullptr, false, ContactCause);
    }
} // namespace Game

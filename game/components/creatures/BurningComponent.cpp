#include "game/components/creatures/BurningComponent.h"

#include <algorithm>

#include "engine/math/BoundingBox.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        constexpr int FireContent = 104;
        // A cell that burns inside, away from its faces.
        constexpr int GlowingContent = 209;
        constexpr int TouchesToCatchFire = 5;
    } // namespace

    void BurningComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        terrainSubsystem = Container()->FindSubsystem<TerrainSubsystem>(true);
        body = Entity()->FindComponent<BodyComponent>(true);
        float value = values.GetValue<float>("BurnTime");
        if (value > 0.0f)
            SetOnFire(nullptr, value);
    }

    void BurningComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex&)
    {
        values.SetValue("BurnTime", burnTime);
    }

    void BurningComponent::SetOnFire(CreatureHub* newAttacker, float duration)
    {
        if (!IsBurning())
            attacker = newAttacker;
        burnTime = std::max(burnTime, duration);
    }

    void BurningComponent::Extinguish()
    {
        attacker = nullptr;
        burnTime = 0.0f;
    }

    void BurningComponent::Update(float dt)
    {
        if (!IsAddedToContainer())
            return;
        if (IsBurning())
        {
            burnTime = std::max(burnTime - dt, 0.0f);
            // Water puts the fire out (the hissing comes with the fire's sounds).
            if (body->ImmersionFactor() > 0.5f && dynamic_cast<TintedFluidBlock*>(body->ImmersionFluidBlock()))
                Extinguish();
        }
        double time = gameClock->GameTime();
        if (time > nextTouchCheckTime)
        {
            nextTouchCheckTime = time + static_cast<double>(random.Float(0.9f, 1.1f));
            isTouchingFire = TouchesFireCells();
            if (isTouchingFire)
            {
                // Counting on past 5 lengthens the fire at every further touching check.
                if (++touchCount >= TouchesToCatchFire)
                    SetOnFire(nullptr, random.Float(12.0f, 15.0f));
            }
            else
                touchCount = 0;
            // The opaque fluids are the hot ones.
            if (body->ImmersionFactor() > 0.2f && dynamic_cast<OpaqueFluidBlock*>(body->ImmersionFluidBlock()))
                SetOnFire(nullptr, random.Float(12.0f, 15.0f));
        }
    }

    bool BurningComponent::TouchesFireCells() const
    {
        Engine::BoundingBox box = body->BoundingBox();
        box.Min = box.Min - Engine::Vector3(0.25f, 0.25f, 0.25f);
        box.Max = box.Max + Engine::Vector3(0.25f, 0.25f, 0.25f);
        const Terrain& terrain = *terrainSubsystem->Terrain();
        auto meets = [&](const Engine::Vector3& min, const Engine::Vector3& max)
        { return box.Intersects(Engine::BoundingBox(min, max)); };
        for (int x = Terrain::ToCell(box.Min.X); x <= Terrain::ToCell(box.Max.X); ++x)
            for (int y = Terrain::ToCell(box.Min.Y); y <= Terrain::ToCell(box.Max.Y); ++y)
                for (int z = Terrain::ToCell(box.Min.Z); z <= Terrain::ToCell(box.Max.Z); ++z)
                {
                    int value = terrain.ReadCell(x, y, z);
                    int content = CellValue::Content(value);
                    int data = CellValue::Data(value);
                    Engine::Vector3 c(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                    if (content == FireContent)
                    {
                        if (data == 0)
                        {
                            if (meets(c, c + Engine::Vector3(1.0f, 1.0f, 1.0f)))
                                return true;
                            continue;
                        }
                        // Each of the low four data bits burns one half of the cell.
                        if ((data & 1) != 0 &&
                            meets(c + Engine::Vector3(0.0f, 0.0f, 0.5f), c + Engine::Vector3(1.0f, 1.0f, 1.0f)))
                            return true;
                        if ((data & 2) != 0 &&
                            meets(c + Engine::Vector3(0.5f, 0.0f, 0.0f), c + Engine::Vector3(1.0f, 1.0f, 1.0f)))
                            return true;
                        if ((data & 4) != 0 && meets(c, c + Engine::Vector3(1.0f, 1.0f, 0.5f)))
                            return true;
                        if ((data & 8) != 0 && meets(c, c + Engine::Vector3(0.5f, 1.0f, 1.0f)))
                            return true;
                    }
                    else if (content == GlowingContent && data > 0 &&
                             meets(c + Engine::Vector3(0.2f, 0.2f, 0.2f), c + Engine::Vector3(0.8f, 0.8f, 0.8f)))
                        return true;
                }
        return false;
    }
} // namespace Game

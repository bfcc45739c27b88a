#include "game/components/player/VitalStatsComponent.h"

#include "engine/math/MathHelpers.h"
#include "entity/ValueTree.h"

namespace Game
{
    using Engine::MathHelpers;

    void VitalStatsComponent::Food(float value)
    {
        food = MathHelpers::Saturate(value);
    }
    void VitalStatsComponent::Stamina(float value)
    {
        stamina = MathHelpers::Saturate(value);
    }
    void VitalStatsComponent::Sleep(float value)
    {
        sleep = MathHelpers::Saturate(value);
    }
    void VitalStatsComponent::Temperature(float value)
    {
        temperature = MathHelpers::Clamp(value, 0.0f, 24.0f);
    }
    void VitalStatsComponent::Wetness(float value)
    {
        wetness = MathHelpers::Saturate(value);
    }

    void VitalStatsComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        Food(values.GetValue<float>("Food"));
        Stamina(values.GetValue<float>("Stamina"));
        Sleep(values.GetValue<float>("Sleep"));
        Temperature(values.GetValue<float>("Temperature"));
        Wetness(values.GetValue<float>("Wetness"));
    }

    void VitalStatsComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids)
    {
        Component::Save(values, ids);
        values.SetValue("Food", food);
        values.SetValue("Stamina", stamina);
        values.SetValue("Sleep", sleep);
        values.SetValue("Temperature", temperature);
        values.SetValue("Wetness", wetness);
    }
} // namespace Game

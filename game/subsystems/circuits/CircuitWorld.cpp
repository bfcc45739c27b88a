/*
 * Gives circuit elements their access to the world through the pointers held by the circuit
 * subsystem. Reading a cell, playing a sound or asking the time tolerates a missing pointer and
 * yields 0 or silence, whereas changing or destroying a cell without a terrain subsystem throws.
 * The remaining helpers combine input voltages and space out polling.
 */
#include "game/subsystems/circuits/CircuitWorld.h"

#include <algorithm>
#include <cstdint>

#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/circuits/CircuitElement.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game::CircuitWorld
{
    int ReadCell(const CircuitSubsystem& circuits, int x, int y, int z)
    {
        if (circuits.WorldCells)
            return circuits.WorldCells->ReadCell(x, y, z);
        if (circuits.WorldTerrain && circuits.WorldTerrain->Terrain())
            return circuits.WorldTerrain->Terrain()->ReadCell(x, y, z);
        return 0;
    }

    void ChangeCell(const CircuitSubsystem& circuits, int x, int y, int z, int value)
    {
        if (!circuits.WorldTerrain)
            throw Engine::InvalidOperationException("The circuits have no terrain to change");
        circuits.WorldTerrain->ChangeCell(x, y, z, value, true);
    }

    void DestroyCell(const CircuitSubsystem& circuits, int x, int y, int z)
    {
        if (!circuits.WorldTerrain)
            throw Engine::InvalidOperationException("The circuits have no terrain to change");
        circuits.WorldTerrain->DestroyCell(0, x, y, z, 0, false, false);
    }

    void PlaySound(const CircuitSubsystem& circuits, const std::string& name, float volume, float pitch,
                   const Engine::Vector3& position, float range)
    {
        if (circuits.Audio)
            circuits.Audio->PlayPositionedSound(name, volume, pitch, position, range, true);
    }

    float MaxInputVoltage(const CircuitElement& element)
    {
        float voltage = 0.0f;
        // Starting from 0 keeps the result from going negative. With the running maximum as first
        // argument, std::max also passes over a NaN voltage.
        for (const CircuitConnection& c : element.Connections())
            if (c.IsInput())
                voltage = std::max(voltage, c.NeighborVoltage());
        return voltage;
    }

    double GameTime(const CircuitSubsystem& circuits)
    {
        return circuits.GameClock ? circuits.GameClock->GameTime() : 0.0;
    }

    int IdentityHash(const void* object)
    {
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object));
        // The odd multiplier maps distinct folded addresses to distinct results. The number holds
        // only while the object stays at its address, so it must not be saved.
        return static_cast<int>(static_cast<std::uint32_t>(bits ^ (bits >> 32)) * 2654435761u);
    }

    int SpreadPollSteps(const void* object, float period)
    {
        const int h = IdentityHash(object);
        // The remainder keeps the sign of h, so it spans -999 to 999. With period 0.5 and
        // remainder 250 the factor is 0.95, giving 0.475 seconds or 47 steps.
        const float seconds = period * (0.9f + 0.0002f * static_cast<float>(h % 1000));
        return std::max(1, static_cast<int>(seconds / CircuitSubsystem::StepDuration));
    }
}

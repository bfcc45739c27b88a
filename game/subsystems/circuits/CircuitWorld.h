#pragma once

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/math/Vector3.h"
#include "entity/EntityContainer.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/terrain/CellFace.h"

namespace Game
{
    // What the circuit elements reach of their world, through the circuit subsystem: cells, sounds
    // and the other subsystems of the same container.
    namespace CircuitWorld
    {
        // The click of switches, buttons and design cells: the same as a gate's turn.
        inline constexpr const char* ClickSound = "Audio/UI/Click";
        inline constexpr const char* PlateSound = "Audio/Circuits/Plate";
        inline constexpr const char* DetectSound = "Audio/Circuits/Detect";

        // The subsystem of that type in the circuits' world; an invalid-operation error when the
        // circuits belong to no world or the world has none.
        template <typename T>
        T& Find(const CircuitSubsystem& circuits)
        {
            Entities::EntityContainer* container = circuits.Container();
            if (!container)
                throw Engine::InvalidOperationException("The circuits belong to no world");
            return *container->FindSubsystem<T>(true);
        }

        // 0 where there are no cells (or the chunk is not loaded).
        int ReadCell(const CircuitSubsystem& circuits, int x, int y, int z);
        // Through the terrain subsystem, so that the block handlers and the circuits hear of it.
        void ChangeCell(const CircuitSubsystem& circuits, int x, int y, int z, int value);
        // Breaks the cell with its drops and debris and leaves it empty.
        void DestroyCell(const CircuitSubsystem& circuits, int x, int y, int z);
        // A positioned sound; nothing when the world has no audio.
        void PlaySound(const CircuitSubsystem& circuits, const std::string& name, float volume, float pitch,
                       const Engine::Vector3& position, float range);
        // The minimum corner and the centre of the cell of a face.
        inline Engine::Vector3 Corner(const CellFace& face)
        {
            return Engine::Vector3(static_cast<float>(face.X), static_cast<float>(face.Y), static_cast<float>(face.Z));
        }
        inline Engine::Vector3 Centre(const CellFace& face)
        {
            return Corner(face) + Engine::Vector3(0.5f, 0.5f, 0.5f);
        }
        // The largest voltage on the element's inputs, 0 when it has none.
        float MaxInputVoltage(const class CircuitElement& element);
        // The game time of the circuits' clock; 0 without one.
        double GameTime(const CircuitSubsystem& circuits);
        // A stable 32-bit number per element object (it may be negative), for spreading polls.
        int IdentityHash(const void* object);
        // The steps between two polls of an element that polls about every period seconds, spread by
        // its identity hash over 0.7 to 1.1 times the period.
        int SpreadPollSteps(const void* object, float period);
    }
}

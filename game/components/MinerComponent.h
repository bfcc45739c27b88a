#pragma once

#include <optional>

#include "entity/Component.h"
#include "game/terrain/CellFace.h"

namespace Game
{
    class CreatureHub;

    // The component through which a player or a creature digs, places and uses what it holds. For now
    // only its own creature, through which block placement reads the direction the creature looks;
    // digging, placing and the ray queries come with the player's control. What is being dug is
    // already here, for the crack overlay that shows it.
    class MinerComponent : public Entities::Component
    {
    public:
        CreatureHub* Creature() const { return creature; }
        void Creature(CreatureHub* value) { creature = value; }

        // The face being dug; none while not digging.
        const std::optional<CellFace>& DigCellFace() const { return digCellFace; }
        void DigCellFace(const std::optional<CellFace>& value) { digCellFace = value; }
        // 0..1, 0 while not digging.
        float DigProgress() const { return digProgress; }
        void DigProgress(float value) { digProgress = value; }
        // Seconds since the dig started, 0 while not digging.
        float DigTime() const { return digTime; }
        void DigTime(float value) { digTime = value; }

    private:
        CreatureHub* creature = nullptr;
        std::optional<CellFace> digCellFace;
        float digProgress = 0.0f;
        float digTime = 0.0f;
    };
} // namespace Game

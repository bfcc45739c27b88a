#pragma once

#include <array>

#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    // The handler of the blocks that hang in the water on one neighbouring block (the face they hang
    // on is in their data bits 8-10): such a block breaks when that neighbour can no longer carry
    // it, and the spiny one (content 226) hurts creatures that run into it. The terrain generators
    // ask the same carrying rule when they place these growths.
    class AttachedBlockBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int SpinyContent = Contents::SeaUrchin;
        static constexpr const char* ContactCause = "Pricked by spines";

        std::span<const int> HandledBlocks() const override { return handled; }
        // The terrain when there is one: the generators ask the carrying rule of a handler in
        // containers that may hold no terrain, where no cell events come either.
        void Load(Entities::ValueTree& values) override;

        // Whether a cell of carrierValue can carry a block attached at face attachmentFace of the
        // attached block, the carrier lying across the opposite face: the carrier must stop bodies and
        // must not let its face towards the attached block show through.
        bool IsCarriedBy(int carrierValue, int attachmentFace) const;

        // A block whose carrier went breaks, and leaves the water it stood in (its level kept).
        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;
        // Spines hurt by 0.01 for each cell per second of the speed of the contact.
        void OnCollide(const CellFace& cellFace, float velocity, BodyComponent& body) override;

    private:
        static constexpr std::array<int, 2> handled{Contents::SeaUrchin, Contents::Starfish};
    };
} // namespace Game

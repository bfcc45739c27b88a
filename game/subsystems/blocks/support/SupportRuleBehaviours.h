#pragma once

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Point3.h"
#include "game/shell/Updatable.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    // The handlers that remove a block when what holds it goes, or when heavy bodies keep landing on
    // it. Every removal goes through the terrain's DestroyCell, so the block drops what it yields and
    // leaves its debris.

    // The pit cover (content 87): bodies heavier than 20 landing on its top build up a strain that
    // relaxes by 0.5 a second; above 1 the cover breaks together with the covers beside it in its
    // layer.
    class FragileBlockBehaviourSubsystem : public BlockBehaviourSubsystem, public Updatable
    {
    public:
        static constexpr int Index = Contents::GrassCover;
        static constexpr float MinMass = 20.0f;
        static constexpr float Relaxation = 0.5f;

        struct StrainRecord
        {
            float Strain = 0.0f;
        };
        struct PointHash
        {
            std::size_t operator()(const Engine::Point3& p) const { return static_cast<std::size_t>(p.GetHashCode()); }
        };

        std::span<const int> HandledBlocks() const override { return handled; }
        int UpdateOrder() const override { return 0; }

        void OnCollide(const CellFace& cellFace, float velocity, BodyComponent& body) override;
        void Update(float dt) override;

        // The strain of a cell now, 0 when it has none.
        float StrainAt(const Engine::Point3& cell) const;

    private:
        static constexpr std::array<int, 1> handled{Index};
        std::unordered_map<Engine::Point3, std::shared_ptr<StrainRecord>, PointHash> strains;
        std::vector<Engine::Point3> toForget;
    };

    // The tilted standing models (content 189): they go when the block below them is see-through.
    class FloorSupportBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int Index = Contents::MarkerStone;

        std::span<const int> HandledBlocks() const override { return handled; }
        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;

    private:
        static constexpr std::array<int, 1> handled{Index};
    };

    // Blocks fixed to a wall (the ladders): data bits 0-1 hold the horizontal face towards the
    // carrying block; they go when the carrier's face towards them is see-through.
    class WallSupportBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr std::array<int, 3> Contents{Game::Contents::WoodenLadder, Game::Contents::IronLadder,
                                                     Game::Contents::RopeLadder};

        std::span<const int> HandledBlocks() const override { return Contents; }
        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;
    };

    // Plants that stand only on dirt (content 2), sand (7) or clay (72), or on a plant of their own
    // content (a stack). The plant contents that want it name this handler; it serves none by itself.
    class PlantSupportBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr std::array<int, 3> Grounds{Contents::Dirt, Contents::Sand, Contents::Mud};

        std::span<const int> HandledBlocks() const override { return {}; }
        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;
    };
} // namespace Game

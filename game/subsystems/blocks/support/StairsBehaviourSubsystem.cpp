/*
 * Decides from one neighbour whether a straight stair becomes a corner, and writes the new shape
 * and rotation back into its cell. The three block events all end in UpdateShape, which checks the
 * stair, reads the neighbour ahead and otherwise the one behind, and looks the pair up in a rule
 * table. No matching rule means no change. Which contents are stairs is worked out once, on first
 * use, and kept for every later call.
 */
#include "game/subsystems/blocks/support/StairsBehaviourSubsystem.h"

#include <array>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/StairBlockBase.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        // One row of a corner table: the first three fields are the condition and the last is the
        // result. The resulting shape is not part of the row, since it follows from which table
        // matched.
        struct CornerRule
        {
            int Rotation;
            int NeighbourRotation;
            // -1: any shape but an inner corner (the front rules); otherwise the neighbour's shape.
            int NeighbourShape;
            // May equal Rotation, in which case only the shape of the stair changes.
            int NewRotation;
        };

        // A stair climbing onto a stair turned a quarter: the raised quarter continues the raised half
        // of the stair in front.
        constexpr std::array<CornerRule, 8> frontRules{{
            {0, 1, -1, 1},
            {0, 3, -1, 0},
            {1, 0, -1, 1},
            {1, 2, -1, 2},
            {2, 1, -1, 2},
            {2, 3, -1, 3},
            {3, 0, -1, 0},
            {3, 2, -1, 3},
        }};

        // A stair whose low side meets a stair turned a quarter, or the raised side of an inner
        // corner: the raised front quarter continues the neighbour's raised half.
        constexpr std::array<CornerRule, 16> backRules{{
            {0, 1, 0, 1},
            {0, 3, 0, 0},
            {0, 2, 2, 1},
            {0, 3, 2, 0},
            {1, 0, 0, 1},
            {1, 2, 0, 2},
            {1, 3, 2, 2},
            {1, 0, 2, 1},
            {2, 1, 0, 2},
            {2, 3, 0, 3},
            {2, 0, 2, 3},
            {2, 1, 2, 2},
            {3, 0, 0, 0},
            {3, 2, 0, 3},
            {3, 2, 2, 3},
            {3, 1, 2, 0},
        }};

        // Looks for the first row that fits both rotations and the neighbour's shape. Pairs with
        // equal rotations have no row in either table, so stairs in a straight run stay straight.
        // Opposite rotations occur only in the back table, with an inner corner as the neighbour.
        template <std::size_t N>
        std::optional<int> Match(const std::array<CornerRule, N>& rules, int rotation, int neighbourRotation,
                                 int neighbourShape)
        {
            for (const CornerRule& rule : rules)
            {
                if (rule.Rotation != rotation || rule.NeighbourRotation != neighbourRotation)
                    continue;
                // A row with -1 accepts the neighbour shapes 0 and 1 and refuses 2, the inner
                // corner; the other rows need exactly the shape they name.
                bool shapeMatches =
                    rule.NeighbourShape < 0 ? neighbourShape != 2 : rule.NeighbourShape == neighbourShape;
                if (shapeMatches)
                    return rule.NewRotation;
            }
            return std::nullopt;
        }
    } // namespace

    // Fills the vector and the bitset together, so that the list handed out and the test in
    // IsStair agree. It is const because the const queries call it, which is why the fields it
    // fills are mutable.
    void StairsBehaviourSubsystem::FindStairs() const
    {
        if (stairsFound)
            return;
        std::span<BlockType* const> blocks = BlockRegistry::GetBlocks();
        for (std::size_t i = 0; i < blocks.size() && i < isStair.size(); ++i)
            // Unused indexes repeat entry 0, which is no stair.
            if (blocks[i]->BlockIndex == static_cast<int>(i) && dynamic_cast<const StairBlockBase*>(blocks[i]))
            {
                handledContents.push_back(static_cast<int>(i));
                isStair.set(i);
            }
        // Set last and never cleared: the vector does not grow again, so spans returned by
        // HandledBlocks stay valid as long as this object lives.
        stairsFound = true;
    }

    bool StairsBehaviourSubsystem::IsStair(int value) const
    {
        FindStairs();
        // The bitset has 1024 places, and test throws for an index beyond them.
        return isStair.test(static_cast<std::size_t>(CellValue::Content(value)));
    }

    std::span<const int> StairsBehaviourSubsystem::HandledBlocks() const
    {
        FindStairs();
        return handledContents;
    }

    void StairsBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int, int, int)
    {
        UpdateShape(TerrainSubsystem()->Terrain()->ReadCell(x, y, z), x, y, z, true);
    }

    void StairsBehaviourSubsystem::OnBlockGenerated(int value, int x, int y, int z, bool)
    {
        // A shape settled during generation is not counted as a modification of the chunk, unlike
        // the changes that follow placing or a neighbour.
        UpdateShape(value, x, y, z, false);
    }

    void StairsBehaviourSubsystem::OnBlockAdded(int value, int, int x, int y, int z)
    {
        UpdateShape(value, x, y, z, true);
    }

    // For example, rotation 0 with a front neighbour of rotation 1 gives 1, and with rotation 3 it
    // gives 0. The table is symmetric: rotation 1 in front of which stands rotation 0 also gives
    // 1.
    std::optional<int> StairsBehaviourSubsystem::FrontCornerRotation(int rotation, int neighbourRotation,
                                                                      int neighbourShape)
    {
        return Match(frontRules, rotation, neighbourRotation, neighbourShape);
    }

    // With a straight neighbour the results equal those of the front table. With an inner corner
    // behind, rotation 0 gives 1 for a neighbour of rotation 2 and 0 for one of rotation 3. An
    // outer corner behind matches no row.
    std::optional<int> StairsBehaviourSubsystem::BackCornerRotation(int rotation, int neighbourRotation,
                                                                     int neighbourShape)
    {
        return Match(backRules, rotation, neighbourRotation, neighbourShape);
    }

    void StairsBehaviourSubsystem::UpdateShape(int value, int x, int y, int z, bool countModification)
    {
        if (!IsStair(value))
            return;
        const int data = CellValue::Data(value);
        // Besides keeping corners as they are, this stops repeated work: once a stair has been
        // reshaped, further calls for it end here.
        if (StairBlockBase::GetShape(data) != 0)
            return;
        const int rotation = StairBlockBase::GetRotation(data);
        const bool upsideDown = StairBlockBase::GetIsUpsideDown(data);
        const Engine::Point3 d = StairBlockBase::GetBackDirection(rotation);
        const Game::Terrain& terrain = *TerrainSubsystem()->Terrain();

        int shape = 0;
        std::optional<int> newRotation;
        const int front = terrain.ReadCell(x + d.X, y + d.Y, z + d.Z);
        // Any stair in front takes the decision, even one that hangs the other way up or matches
        // no rule; the cell behind is then not read at all.
        if (IsStair(front))
        {
            const int frontData = CellValue::Data(front);
            if (StairBlockBase::GetIsUpsideDown(frontData) == upsideDown)
            {
                newRotation = FrontCornerRotation(rotation, StairBlockBase::GetRotation(frontData),
                                                  StairBlockBase::GetShape(frontData));
                shape = ShapedByFront;
            }
        }
        else
        {
            const int back = terrain.ReadCell(x - d.X, y - d.Y, z - d.Z);
            const int backData = CellValue::Data(back);
            if (IsStair(back) && StairBlockBase::GetIsUpsideDown(backData) == upsideDown)
            {
                newRotation = BackCornerRotation(rotation, StairBlockBase::GetRotation(backData),
                                                 StairBlockBase::GetShape(backData));
                shape = ShapedByBack;
            }
        }
        if (!newRotation)
            return;
        // Shape and rotation are replaced within the old data, so the other data bits keep their
        // values. A straight stair of rotation 0 with a straight one of rotation 3 in front ends
        // as shape 1, rotation 0.
        const int newData = StairBlockBase::SetRotation(StairBlockBase::SetShape(data, shape), *newRotation);
        TerrainSubsystem()->ChangeCell(x, y, z, CellValue::WithData(value, newData), countModification);
    }
} // namespace Game

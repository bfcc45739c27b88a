// The body's movement through the world: collision boxes of cells, moving blocks and other bodies,
// axis-by-axis moves with smooth rising and the crouching edge guard, and the search that frees a
// body stuck inside blocks.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/components/body/BodyComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/MovingBlocksSubsystem.h"

namespace Game
{
    namespace
    {
        constexpr const char* StuckSound = "Audio/BodyStuck";
        // Stands in for "nothing hit": both LargestSeparation overloads point their record here
        // when no box overlaps, so callers can read the record's fields without a null test.
        const CollisionBox NoCollisionBox{};

        float& Axis(Engine::Vector3& v, int axis) { return axis == 0 ? v.X : (axis == 1 ? v.Y : v.Z); }
        float Axis(const Engine::Vector3& v, int axis) { return axis == 0 ? v.X : (axis == 1 ? v.Y : v.Z); }

        // Positive amounts move the faces inwards. The low and high sides are given separately, so
        // TryFree can raise the bottom of a box much more than it lowers the top.
        Engine::BoundingBox Shrunk(const Engine::BoundingBox& box, const Engine::Vector3& min, const Engine::Vector3& max)
        {
            return Engine::BoundingBox(box.Min + min, box.Max - max);
        }

        // Visits the collision boxes of the collidable cells among the box's cells, each moved to its
        // cell, column by column and upwards in each column, with the cell's value, skipping the cells
        // whose value `skip` answers true for without looking at their block; stops at the first box
        // for which `visit` answers true, and answers whether one did.
        template <typename Skip, typename Visit>
        bool VisitTerrainBoxes(TerrainSubsystem* terrainSubsystem, const Engine::BoundingBox& box, Skip skip,
                               Visit visit)
        {
            const Terrain& terrain = *terrainSubsystem->Terrain();
            const Terrain::CellSpan xs = Terrain::ToCellSpan(box.Min.X, box.Max.X);
            const Terrain::CellSpan zs = Terrain::ToCellSpan(box.Min.Z, box.Max.Z);
            // Heights are clamped to the cells 0 to 255, so a box reaching from 254.5 to 256.3
            // visits only 254 and 255. A box wholly above or below that range leaves y0 greater
            // than y1, and nothing is visited.
            int y0 = std::max(Terrain::ToCell(box.Min.Y), 0), y1 = std::min(Terrain::ToCell(box.Max.Y), 255);
            for (int x = xs.First; x <= xs.Last; ++x)
                for (int z = zs.First; z <= zs.Last; ++z)
                {
                    // Columns without a chunk contribute no boxes, so they neither stop nor
                    // obstruct a body.
                    TerrainChunk* chunk = terrain.ChunkAtCell(x, z);
                    if (!chunk)
                        continue;
                    for (int y = y0; y <= y1; ++y)
                    {
                        // Masking with 15 gives the position inside the chunk for negative
                        // coordinates too: x = -1 becomes 15.
                        int value = chunk->ReadCellLocal(x & 15, y, z & 15);
                        if (skip(value))
                            continue;
                        BlockType* block = BlockRegistry::Block(value);
                        if (!block->GetIsCollidable(value))
                            continue;
                        Engine::Vector3 corner(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                        // Block boxes are relative to their cell, hence the shift by its corner.
                        // They are not tested against the searched box here, so a visitor that
                        // needs a real overlap must test for it itself.
                        for (const Engine::BoundingBox& b : block->GetCollisionBoxes(terrainSubsystem, value))
                            if (visit(value, Engine::BoundingBox(b.Min + corner, b.Max + corner)))
                                return true;
                    }
                }
            return false;
        }

        // Answers only whether the cell's block is collidable at all. The shape of its boxes is
        // ignored, so a partly filled cell counts as support for the edge guard.
        bool IsCollidableCell(const Terrain& terrain, int x, int y, int z)
        {
            int value = terrain.ReadCell(x, y, z);
            return BlockRegistry::Block(value)->GetIsCollidable(value);
        }
    } // namespace

    // Answers how far `a` must move along the axis to just touch `b`: negative towards lower
    // coordinates, 0 when the boxes are apart or merely touch. All three axes are tested first,
    // because boxes overlap only if they do so on every axis.
    float BodyComponent::CalculateAxisSeparation(const Engine::BoundingBox& a, const Engine::BoundingBox& b, int axis)
    {
        if (a.Max.X <= b.Min.X || a.Min.X >= b.Max.X || a.Max.Y <= b.Min.Y || a.Min.Y >= b.Max.Y ||
            a.Max.Z <= b.Min.Z || a.Min.Z >= b.Max.Z)
            return 0.0f;
        // Both values are doubled to avoid halving twice: w is the distance between the centres, f
        // the sum of the sizes. For a = 0..1 and b = 0.8..1.8, w is 1.6 and f is 2, giving (1.6 -
        // 2) / 2 = -0.2, which moves a to -0.2..0.8. With equal centres the push is positive.
        float w = (Axis(b.Min, axis) + Axis(b.Max, axis)) - (Axis(a.Min, axis) + Axis(a.Max, axis));
        float f = (Axis(a.Max, axis) - Axis(a.Min, axis)) + (Axis(b.Max, axis) - Axis(b.Min, axis));
        w = w > 0.0f ? w - f : w + f;
        return w / 2.0f;
    }

    // Finds the deepest overlap by size, keeping its sign. `record` is set to the matching entry
    // of `list`, so it is valid only until that list is changed or refilled.
    float BodyComponent::LargestSeparation(const Engine::BoundingBox& box, int axis,
                                           const std::vector<CollisionBox>& list, const CollisionBox*& record)
    {
        float best = 0.0f;
        record = &NoCollisionBox;
        for (const CollisionBox& c : list)
        {
            float s = CalculateAxisSeparation(box, c.Box, axis);
            // The strict comparison keeps the earlier entry when two overlaps are equally deep, so
            // the order in which boxes were gathered decides ties.
            if (std::abs(s) > std::abs(best))
            {
                best = s;
                record = &c;
            }
        }
        return best;
    }

    // Works like the other overload but picks the tested box for each entry. With the raised box,
    // an obstacle that ends below the raised bottom gives 0 and does not stop the move.
    float BodyComponent::LargestSeparation(const Engine::BoundingBox& box, const Engine::BoundingBox& raisedBox,
                                           int axis, const std::vector<CollisionBox>& list,
                                           const CollisionBox*& record) const
    {
        float best = 0.0f;
        record = &NoCollisionBox;
        for (const CollisionBox& c : list)
        {
            // Low obstacles are climbed by rising, unless their block forbids it.
            const Engine::BoundingBox& tested = BlockRegistry::Block(c.Value)->DroppedItemFlagB ? box : raisedBox;
            float s = CalculateAxisSeparation(tested, c.Box, axis);
            if (std::abs(s) > std::abs(best))
            {
                best = s;
                record = &c;
            }
        }
        return best;
    }

    bool BodyComponent::IsColliding(const Engine::BoundingBox& box, const std::vector<CollisionBox>& list)
    {
        return std::any_of(list.begin(), list.end(), [&](const CollisionBox& c) { return box.Intersects(c.Box); });
    }

    // Appends without clearing, so boxes already in the list, such as the edge guard's walls, are
    // kept. The caller clears the list when it wants a fresh one.
    void BodyComponent::GatherTerrainBoxes(const Engine::BoundingBox& box, std::vector<CollisionBox>& list) const
    {
        VisitTerrainBoxes(
            terrainSubsystem, box, [](int value) { return (value & 0x3FF) == 0; },
            [&](int value, const Engine::BoundingBox& b)
            {
                // Terrain entries carry zero velocity and no body, which MoveAxis later copies
                // into the body's velocity and standing state. Answering false keeps the visit
                // going through all cells.
                list.push_back(CollisionBox{value, Engine::Vector3(), nullptr, b});
                return false;
            });
    }

    // Looks only at cells whose low ten bits name ice and stops at the first of their boxes that
    // really intersects, so nothing has to be gathered into a list.
    bool BodyComponent::TouchesIce(const Engine::BoundingBox& box) const
    {
        return VisitTerrainBoxes(
            terrainSubsystem, box, [](int value) { return (value & 0x3FF) != Contents::Ice; },
            [&](int, const Engine::BoundingBox& b) { return box.Intersects(b); });
    }

    void BodyComponent::GatherBodyBoxes(const Engine::Vector3& position, std::vector<CollisionBox>& list)
    {
        // The grid hands out every body of the cells around; only those within reach of a move in one
        // update (2 of a gap between the boxes) can touch this one.
        Engine::BoundingBox own = BoxAt(position);
        own = Engine::BoundingBox(own.Min - Engine::Vector3(2.0f), own.Max + Engine::Vector3(2.0f));
        bodyTracking->VisitBodiesAroundPoint(Engine::Vector2(position.X, position.Z), 4.0f,
                                             [&](BodyComponent* body)
                                             {
                                                 // The body itself, the body it is attached to and
                                                 // the bodies attached to it are left out. Otherwise
                                                 // a rider and its carrier, whose boxes may overlap,
                                                 // would push each other apart.
                                                 if (body == this || body == parentBody || body->parentBody == this)
                                                     return;
                                                 Engine::BoundingBox box = body->BoundingBox();
                                                 if (own.Intersects(box))
                                                     list.push_back(CollisionBox{0, Engine::Vector3(), body, box});
                                             });
    }

    void BodyComponent::GatherMovingBlockBoxes(const Engine::Vector3& position, std::vector<CollisionBox>& list)
    {
        Engine::BoundingBox box = BoxAt(position);
        box = Engine::BoundingBox(box.Min - Engine::Vector3(1.0f), box.Max + Engine::Vector3(1.0f));
        // The query list is a member reused between calls, so it has to be emptied before the
        // search adds to it.
        movingBlockSetsQuery.clear();
        movingBlocks->FindMovingBlockSets(box, false, movingBlockSetsQuery);
        for (MovingBlockSet* set : movingBlockSetsQuery)
            for (const MovingBlock& block : set->Blocks())
            {
                BlockType* type = BlockRegistry::Block(block.Value);
                if (!type->GetIsCollidable(block.Value))
                    continue;
                // A block's offset counts from the position of its set, which need not lie on
                // whole cells, so these boxes can sit anywhere between the cells of the terrain.
                Engine::Vector3 corner = set->Position + Engine::Vector3(block.Offset);
                // The velocity of the set travels with each box. MoveAxis hands its component
                // along the axis to a body that hits the box, which is how a moving platform
                // pushes or lifts.
                for (const Engine::BoundingBox& b : type->GetCollisionBoxes(terrainSubsystem, block.Value))
                    list.push_back(CollisionBox{block.Value, set->CurrentVelocity, nullptr,
                                                Engine::BoundingBox(b.Min + corner, b.Max + corner)});
            }
    }

    // Adds invisible walls in the cell of p, one cell high, when the cell below it gives no
    // support but a neighbour does. They let the body hang over the edge only as far as the margin
    // allows. Without any supporting neighbour no wall is added, and the body moves freely.
    void BodyComponent::GatherEdgeGuardWalls(const Engine::Vector3& p, float marginX, float marginZ,
                                             std::vector<CollisionBox>& list) const
    {
        const Terrain& terrain = *terrainSubsystem->Terrain();
        Engine::Point3 cell = Terrain::ToCell(p);
        int x = cell.X, y = cell.Y, z = cell.Z;
        if (IsCollidableCell(terrain, x, y - 1, z))
            return;
        // Only the neighbours on the nearer side are looked at. At p.X = 5.9 the cell is 5 and the
        // body is past its middle, so the support is sought in cell 6.
        bool west = p.X < static_cast<float>(x) + 0.5f;
        bool north = p.Z < static_cast<float>(z) + 0.5f;
        int dx = west ? -1 : 1, dz = north ? -1 : 1;
        bool supportX = IsCollidableCell(terrain, x + dx, y - 1, z);
        bool supportZ = IsCollidableCell(terrain, x, y - 1, z + dz);
        bool supportDiagonal = IsCollidableCell(terrain, x + dx, y - 1, z + dz);
        float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
        // The walls fill the part of the body's cell farther than the margin from the supporting side.
        float zMin = north ? fz + marginZ : fz, zMax = north ? fz + 1.0f : fz + 1.0f - marginZ;
        // With support in cell 6 and a box 0.5 wide centred on p.X, the margin is 0.42 and the
        // wall covers 5 to 5.58. The box can back off to 5.58..6.08, still 0.08 over the support.
        // The vertical move narrows the box by 0.04 a side, so 0.04 remains to stand on.
        float xMin = west ? fx + marginX : fx, xMax = west ? fx + 1.0f : fx + 1.0f - marginX;
        auto add = [&](float x0, float z0, float x1, float z1) {
            list.push_back(CollisionBox{0, Engine::Vector3(), nullptr,
                                        Engine::BoundingBox(Engine::Vector3(x0, fy, z0), Engine::Vector3(x1, fy + 1.0f, z1))});
        };
        // With only the diagonal cell for support, leaving along either axis would lose it, so
        // walls are added for both axes.
        bool onlyDiagonal = !supportX && !supportZ && supportDiagonal;
        if ((supportZ && !supportX) || onlyDiagonal)
            add(fx, zMin, fx + 1.0f, zMax);
        if ((supportX && !supportZ) || onlyDiagonal)
            add(xMin, fz, xMax, fz + 1.0f);
        // With support on both sides just the far corner is closed: the body may slide along
        // either edge but not move away from both.
        if (supportX && supportZ)
            add(xMin, zMin, xMax, zMax);
    }

    // Moves the body one axis at a time, each starting from the position the previous one
    // corrected, and writes the result back once at the end. The boxes of moving blocks and bodies
    // are used as they stand, so both lists must be filled for this position beforehand.
    void BodyComponent::MoveAndCollide(float step, Engine::Vector3 move)
    {
        Engine::Vector3 p = Position();
        // Has to run before the vertical move, because it may raise move.Y, and its answer decides
        // which box MoveAxis tests.
        bool rising = isSmoothRiseEnabled && maxSmoothRiseHeight > 0.0f && TrySmoothRise(move, p, step);
        MoveAxis(1, p, rising, move.Y);
        MoveAxis(0, p, rising, move.X);
        MoveAxis(2, p, rising, move.Z);
        Position(p);
    }

    // Lifts a body that has sunk into a low obstacle. Sideways moves ignore such obstacles through
    // the raised box, so the body ends up overlapping them; here, at the position before the move,
    // that overlap becomes an upward step.
    bool BodyComponent::TrySmoothRise(Engine::Vector3& move, const Engine::Vector3& p, float dt)
    {
        Engine::BoundingBox box = Shrunk(BoxAt(p), Engine::Vector3(0.04f, 0.0f, 0.04f), Engine::Vector3(0.04f, 0.0f, 0.04f));
        terrainCollisionBoxes.clear();
        GatherTerrainBoxes(box, terrainCollisionBoxes);
        terrainCollisionBoxes.insert(terrainCollisionBoxes.end(), movingBlocksCollisionBoxes.begin(),
                                     movingBlocksCollisionBoxes.end());
        const CollisionBox* record = nullptr;
        // If the deepest push points down, as under a low ceiling, it becomes 0 and there is no
        // rise.
        float up = std::max(LargestSeparation(box, 1, terrainCollisionBoxes, record), 0.0f);
        if (BlockRegistry::Block(record->Value)->DroppedItemFlagB || up <= 0.04f)
            return false;
        // The rise is spread over updates: with dt = 0.05 it is at most 0.225, so a step 0.5 high
        // takes three. A move already going up faster is kept.
        move.Y = std::max(move.Y, std::min(up, 4.5f * dt));
        velocity.Y = std::max(velocity.Y, 0.0f);
        standingOnValue = record->Value;
        standingOnBody = record->Body;
        stillTime = 0.0f;
        return true;
    }

    void BodyComponent::MoveAxis(int axis, Engine::Vector3& p, bool rising, float d)
    {
        // The box is narrowed by 0.04 on the two axes not being moved along. Without this, the
        // floor underfoot or a wall alongside could count as an obstacle to a move that only
        // slides past it.
        static const std::array<Engine::Vector3, 3> shrinks{Engine::Vector3(0.0f, 0.04f, 0.04f),
                                                            Engine::Vector3(0.04f, 0.0f, 0.04f),
                                                            Engine::Vector3(0.04f, 0.04f, 0.0f)};
        Engine::Vector3 s = BoxSizeEffective();
        terrainCollisionBoxes.clear();
        // A fully crouching body does not walk off the edge it stands on.
        if (crouchFactor >= 1.0f && axis != 1)
            GatherEdgeGuardWalls(p, s.X - 0.08f, s.Z - 0.08f, terrainCollisionBoxes);
        Axis(p, axis) += d;
        Engine::BoundingBox box = Shrunk(BoxAt(p), shrinks[static_cast<std::size_t>(axis)],
                                         shrinks[static_cast<std::size_t>(axis)]);
        GatherTerrainBoxes(box, terrainCollisionBoxes);
        terrainCollisionBoxes.insert(terrainCollisionBoxes.end(), movingBlocksCollisionBoxes.begin(),
                                     movingBlocksCollisionBoxes.end());
        const CollisionBox* terrainRecord = nullptr;
        float terrainSeparation;
        // While rising, the vertical move also tests the raised box. With the full box the
        // obstacle being climbed would push the body out by its whole height at once instead of
        // smoothly.
        if (axis != 1 || rising)
        {
            Engine::BoundingBox raised = box;
            raised.Min.Y += maxSmoothRiseHeight;
            terrainSeparation = LargestSeparation(box, raised, axis, terrainCollisionBoxes, terrainRecord);
        }
        else
            terrainSeparation = LargestSeparation(box, axis, terrainCollisionBoxes, terrainRecord);
        const CollisionBox* bodyRecord = nullptr;
        float bodySeparation = LargestSeparation(box, axis, bodiesCollisionBoxes, bodyRecord);

        // Only the deeper of the two overlaps is resolved for this axis. On equal depth the body
        // wins, and when both are 0 neither branch runs.
        if (std::abs(terrainSeparation) > std::abs(bodySeparation))
        {
            // Copied, because the record points into terrainCollisionBoxes and the handlers below
            // receive this body; the hit stays valid even if that list is refilled.
            CollisionBox hit = *terrainRecord;
            BlockType* block = BlockRegistry::Block(hit.Value);
            if (block->IsBodyFlag)
            {
                Engine::Point3 cell = Terrain::ToCell((hit.Box.Min + hit.Box.Max) / 2.0f);
                float v = Axis(velocity, axis);
                // The direction is opposite to the velocity: falling at -3 passes +3. The handlers
                // run before position and velocity are corrected, so they still see the speed of
                // the impact.
                CellFace face = CellFace::FromAxisAndDirection(cell.X, cell.Y, cell.Z, axis, -v);
                for (BlockBehaviourSubsystem* handler : blockBehaviours->HandlersOf(hit.Value & 0x3FF))
                    handler->OnCollide(face, v, *this);
            }
            Axis(p, axis) += terrainSeparation;
            // The body takes over the obstacle's speed along this axis: 0 for terrain, the set's
            // speed for moving blocks.
            Axis(velocity, axis) = Axis(hit.Velocity, axis);
            // Only a downward move records what the body stands on, so hitting a ceiling or a wall
            // leaves it alone.
            if (axis == 1 && d < 0.0f)
            {
                standingOnValue = hit.Value;
                standingOnBody = hit.Body;
                standingOnVelocity = hit.Velocity;
            }
        }
        else if (bodySeparation != 0.0f)
        {
            BodyComponent& other = *bodyRecord->Body;
            // An inelastic exchange of momentum along the axis.
            constexpr float e = 0.5f;
            // Both speeds are read before either is written, as each result needs both old values.
            // With equal masses, va = 4 and vb = 0 become 1 and 3: the sum stays 4 while the
            // difference shrinks from 4 to 2. The masses must not add up to 0.
            float va = Axis(velocity, axis), vb = Axis(other.velocity, axis);
            float ma = mass, mb = other.mass;
            Axis(velocity, axis) = (e * mb * (vb - va) + ma * va + mb * vb) / (ma + mb);
            Axis(other.velocity, axis) = (e * ma * (va - vb) + ma * va + mb * vb) / (ma + mb);
            // Only this body is moved out of the overlap; the other one gets a new velocity but
            // keeps its place.
            Axis(p, axis) += bodySeparation;
            if (axis == 1 && d < 0.0f)
            {
                standingOnValue = bodyRecord->Value;
                standingOnBody = &other;
                standingOnVelocity = Engine::Vector3(other.velocity.X, 0.0f, other.velocity.Z);
            }
            CollidedWithBody.Raise(other);
            other.CollidedWithBody.Raise(*this);
        }
    }

    // Tries the two ready lists first and walks the terrain last, stopping at the first hit. It
    // leaves terrainCollisionBoxes untouched, so TryFree can call it between measurements.
    bool BodyComponent::IsObstructed(const Engine::BoundingBox& box) const
    {
        return IsColliding(box, movingBlocksCollisionBoxes) || IsColliding(box, bodiesCollisionBoxes) ||
               VisitTerrainBoxes(
                   terrainSubsystem, box, [](int value) { return (value & 0x3FF) == 0; },
                   [&](int, const Engine::BoundingBox& b) { return box.Intersects(b); });
    }

    // Collects terrain, moving blocks and bodies in one list, so that TryFree can find the deepest
    // overlap over all of them. The previous content of terrainCollisionBoxes is lost.
    void BodyComponent::GatherObstacles(const Engine::BoundingBox& box)
    {
        terrainCollisionBoxes.clear();
        GatherTerrainBoxes(box, terrainCollisionBoxes);
        terrainCollisionBoxes.insert(terrainCollisionBoxes.end(), movingBlocksCollisionBoxes.begin(),
                                     movingBlocksCollisionBoxes.end());
        terrainCollisionBoxes.insert(terrainCollisionBoxes.end(), bodiesCollisionBoxes.begin(),
                                     bodiesCollisionBoxes.end());
    }

    // Tries a series of nearby places, and from each blocked one a push along each axis, moving
    // the body to the first free spot. `reach` limits the pushed spots as a share of the box size:
    // 0.5 for a box 0.6 wide allows 0.3 sideways. On failure the position is unchanged.
    bool BodyComponent::TryFree(float reach)
    {
        Engine::Vector3 start = Position();
        Engine::Vector3 s = BoxSizeEffective();
        Engine::Point3 startCell = Terrain::ToCell(start);
        for (const Engine::Vector3& offset : FreeingOffsets())
        {
            Engine::Vector3 c = start + offset;
            // Offsets leading into another cell are dropped, which keeps the search from starting
            // on the far side of a thin wall.
            if (Terrain::ToCell(c) != startCell)
                continue;
            // The raised bottom ignores what smooth rising would climb anyway.
            Engine::BoundingBox box = Shrunk(BoxAt(c), Engine::Vector3(0.01f, maxSmoothRiseHeight + 0.01f, 0.01f),
                                             Engine::Vector3(0.01f));
            if (!IsObstructed(box))
            {
                Position(c);
                return true;
            }
            GatherObstacles(box);
            stillTime = 0.0f;
            const CollisionBox* record = nullptr;
            float dx = LargestSeparation(box, 0, terrainCollisionBoxes, record);
            float dy = LargestSeparation(box, 1, terrainCollisionBoxes, record);
            float dz = LargestSeparation(box, 2, terrainCollisionBoxes, record);
            std::array<std::pair<float, Engine::Vector3>, 3> pushes{
                std::pair{dx * dx, c + Engine::Vector3(dx, 0.0f, 0.0f)},
                std::pair{dy * dy, c + Engine::Vector3(0.0f, dy, 0.0f)},
                std::pair{dz * dz, c + Engine::Vector3(0.0f, 0.0f, dz)}};
            // The shortest push is tried first, so the body moves as little as possible. Equal
            // ones keep the order X, Y, Z.
            std::stable_sort(pushes.begin(), pushes.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [unused, q] : pushes)
            {
                if (std::abs(q.X - start.X) > s.X * reach || std::abs(q.Y - start.Y) > s.Y * reach ||
                    std::abs(q.Z - start.Z) > s.Z * reach)
                    continue;
                // Shrunk by 0.01 more than the box that was measured. The push leaves that box
                // just touching the obstacle, and the extra gap keeps mere contact or rounding
                // from counting as an obstruction.
                Engine::BoundingBox pushed = Shrunk(
                    BoxAt(q), Engine::Vector3(0.02f, maxSmoothRiseHeight + 0.02f, 0.02f), Engine::Vector3(0.02f));
                if (!IsObstructed(pushed))
                {
                    Position(q);
                    return true;
                }
            }
        }
        return false;
    }

    // Tries ever stronger ways out: standing with half reach, crouched with half reach, then both
    // again with full reach. embeddedTime adds up the time during which all of them failed and
    // returns to 0 as soon as one succeeds.
    void BodyComponent::HandleEmbedded(float dt)
    {
        if (TryFree(0.5f))
        {
            embeddedTime = 0.0f;
            return;
        }
        // Plays when the first attempt fails after a free update, not again while the body stays
        // stuck, since embeddedTime is then above 0.
        if (embeddedTime == 0.0f)
            audio->PlayPositionedSound(StuckSound, 1.5f, random.Float(-0.2f, 0.2f), Position(), 1.0f, false);
        // Crouching makes the box lower, which may be enough to get out.
        auto tryCrouched = [this](float reach) {
            // A body already fully crouched would only repeat the search just made with the same
            // box.
            if (!canCrouch || (targetCrouchFactor == 1.0f && crouchFactor == 1.0f))
                return false;
            // The target and the current factor are set together, so the low box applies at once
            // instead of after a gradual crouch.
            TargetCrouchFactor(1.0f);
            CrouchFactor(1.0f);
            return TryFree(reach);
        };
        float target = targetCrouchFactor, current = crouchFactor;
        if (tryCrouched(0.5f))
        {
            embeddedTime = 0.0f;
            return;
        }
        // The former stance is restored, so the wider search is first made with the box the body
        // had, and crouching is again the fallback.
        TargetCrouchFactor(target);
        CrouchFactor(current);
        if (TryFree(1.0f) || tryCrouched(1.0f))
        {
            embeddedTime = 0.0f;
            return;
        }
        embeddedTime += dt;
    }
} // namespace Game

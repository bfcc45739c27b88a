/*
 * Moves groups of blocks toward their targets frame by frame, reports what they hit and when they
 * stop, and draws them as though they were still part of the terrain. Update advances each set,
 * raises the terrain collisions and, once all sets have moved, the stops; the handlers answer a
 * collision by marking the set stopped or leaving it alone. Draw meshes a set in a small scratch
 * terrain when the set has entered another cell, then joins the visible meshes into one vertex and
 * index list for a single draw call. A removed set passes from one owning list to another and is
 * destroyed by a later Draw, so pointers to it outlast the Update that removed it. Load and Save
 * carry the live sets through the world's values.
 */
#include "game/view/MovingBlocksSubsystem.h"
#include "game/view/MovingBlockSetListener.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include <memory>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Shader.h"
#include "engine/math/Frustum.h"
#include "engine/media/ContentCache.h"
#include "engine/serialization/TextForms.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/cubes/ShadowPlaceholderBlock.h"
#include "game/subsystems/blocks/textures/AnimatedBlockTextures.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/SingleSubsetGeometry.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainShaders.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/Camera.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    namespace
    {
        // Save writes and Load reads under these names, so a changed name leaves the values of
        // existing worlds unfound.
        constexpr const char* setsKey = "Sets";
        constexpr const char* positionKey = "Position";
        constexpr const char* targetKey = "TargetPosition";
        constexpr const char* speedKey = "Speed";
        constexpr const char* accelerationKey = "Acceleration";
        constexpr const char* dragKey = "Drag";
        constexpr const char* smoothnessKey = "Smoothness";
        constexpr const char* idKey = "Id";
        constexpr const char* tagKey = "Tag";
        constexpr const char* blocksKey = "Blocks";
        // Stands for "no mesh yet": it equals no cell a set can occupy, so GenerateGeometry's
        // comparison fails and the mesh is built.
        constexpr Engine::Point3 unbuiltCell(INT_MAX, INT_MAX, INT_MAX);
        // The scratch terrain's chunks: 0..scratchChunks - 1 on both axes.
        constexpr int scratchChunks = 2;

        // A set's tag in the world's values: the kinds of value the owners tag their sets with (a
        // piston its cell, others a name or a number). Other tags are not saved.
        void SaveTag(Entities::ValueTree& tree, const std::any& tag)
        {
            // The pointer form of any_cast gives null on another type instead of throwing, so the
            // kinds can be tried in turn. The match is on the exact type: a tag holding a const
            // char* is not a std::string and is not written.
            if (const auto* text = std::any_cast<std::string>(&tag))
                tree.SetValue(tagKey, *text);
            else if (const auto* cell = std::any_cast<Engine::Point3>(&tag))
                tree.SetValue(tagKey, *cell);
            else if (const auto* number = std::any_cast<int>(&tag))
                tree.SetValue(tagKey, *number);
            else if (const auto* position = std::any_cast<Engine::Vector3>(&tag))
                tree.SetValue(tagKey, *position);
        }

        // Compares the tags as T. When just one of them holds a T, the result is false but known
        // is set: for int 3 against the string "3", the string and the int attempts each set known
        // and find no match, so the tags differ.
        template <typename T> bool SameTagOf(const std::any& a, const std::any& b, bool& known)
        {
            const T* x = std::any_cast<T>(&a);
            const T* y = std::any_cast<T>(&b);
            if (!x && !y)
                return false;
            known = true;
            return x && y && *x == *y;
        }

        bool SameTag(const std::any& a, const std::any& b)
        {
            // Two empty tags are equal, and an empty one differs from a filled one. A tag of a
            // kind outside the four below equals no other, not even a copy of itself, so a set
            // carrying one cannot be found by its tag.
            if (!a.has_value() || !b.has_value())
                return !a.has_value() && !b.has_value();
            bool known = false;
            bool same = SameTagOf<std::string>(a, b, known) || SameTagOf<Engine::Point3>(a, b, known) ||
                        SameTagOf<int>(a, b, known) || SameTagOf<Engine::Vector3>(a, b, known);
            return known && same;
        }

        std::any LoadTag(const Entities::ValueTree& tree)
        {
            // Tries the same four kinds that SaveTag writes; a kind added there must be added here
            // and in SameTag too. With no value, or one of another kind, the tag comes back empty.
            const Entities::AnyValue* value = tree.Find(tagKey);
            if (!value)
                return {};
            if (const auto* text = value->TryGet<std::string>())
                return *text;
            if (const auto* cell = value->TryGet<Engine::Point3>())
                return *cell;
            if (const auto* number = value->TryGet<int>())
                return *number;
            if (const auto* position = value->TryGet<Engine::Vector3>())
                return *position;
            return {};
        }
    } // namespace

    MovingBlockSet::MovingBlockSet() : geometry(SingleSubsetGeometry()), geometryCell(unbuiltCell) {}

    MovingBlockSet::~MovingBlockSet()
    {
        // MovingBlocksSubsystem::Dispose also disposes the geometry of the sets it still holds, so
        // this can be the second call on the same geometry.
        if (geometry)
            geometry->Dispose();
    }

    void MovingBlockSet::SetBlock(const Engine::Point3& offset, int value)
    {
        // Erasing first keeps at most one block per offset, and a value of 0 therefore just
        // removes the block.
        std::erase_if(blocks, [&](const MovingBlock& b) { return b.Offset == offset; });
        if (value != 0)
            blocks.push_back(MovingBlock{offset, value});
        // The box is worked out afresh because removing a block can shrink it. The mesh must be
        // marked unbuilt as well, since GenerateGeometry looks only at the cell and would keep
        // showing the old blocks until the set crossed into the next one.
        UpdateBox();
        geometryCell = unbuiltCell;
    }

    // Unsnapped, this is the exact box at the fractional position; snapped, it grows outward to
    // all the cells it touches. One block at offset 0 in a set at X = 2.3 spans 2.3 to 3.3, or 2
    // to 4 when snapped; at X = 2 both forms give 2 to 3.
    Engine::BoundingBox MovingBlockSet::GetBox(bool snapToCells) const
    {
        Engine::Vector3 min = Position + Engine::Vector3(boxMin);
        Engine::Vector3 max = min + Engine::Vector3(boxSize);
        if (snapToCells)
        {
            min = Engine::Vector3::Floor(min);
            max = Engine::Vector3::Ceiling(max);
        }
        return Engine::BoundingBox(min, max);
    }

    void MovingBlockSet::UpdateBox()
    {
        if (blocks.empty())
        {
            // Without blocks the extremes below would stay at INT_MAX and INT_MIN and their
            // difference would overflow, so the box becomes a point at the set's position.
            boxMin = boxSize = Engine::Point3(0, 0, 0);
            return;
        }
        Engine::Point3 min(INT_MAX, INT_MAX, INT_MAX), max(INT_MIN, INT_MIN, INT_MIN);
        for (const MovingBlock& b : blocks)
        {
            min = Engine::Point3(std::min(min.X, b.Offset.X), std::min(min.Y, b.Offset.Y), std::min(min.Z, b.Offset.Z));
            max = Engine::Point3(std::max(max.X, b.Offset.X), std::max(max.Y, b.Offset.Y), std::max(max.Z, b.Offset.Z));
        }
        boxMin = min;
        // Offsets name whole cells, so both ends count: offsets from -1 to 1 make a size of 3.
        boxSize = Engine::Point3(max.X - min.X + 1, max.Y - min.Y + 1, max.Z - min.Z + 1);
    }

    MovingBlocksSubsystem::MovingBlocksSubsystem() = default;
    MovingBlocksSubsystem::~MovingBlocksSubsystem() = default;

    void MovingBlocksSubsystem::Load(Entities::ValueTree& values)
    {
        // These come before the early return below, because Update and Draw need them in a world
        // without saved sets too.
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        sky = Container()->FindSubsystem<SkySubsystem>(true);
        shader = Engine::ContentCache::Get<std::shared_ptr<Engine::Shader>>(TerrainShaders::AlphaTestedShaderName);
        const Entities::ValueTree* saved = values.FindTree(setsKey);
        if (!saved)
            return;
        for (const auto& entry : *saved)
        {
            const Entities::ValueTree* tree = entry.Value.Tree();
            if (!tree)
                throw Engine::InvalidCastException("A saved moving block set is not a value tree.");
            // Blocks are stored as "value,x,y,z;" one after another: "5,0,1,0;" is a block of
            // value 5 at offset (0, 1, 0).
            std::vector<MovingBlock> blocks;
            std::string text = tree->GetValue<std::string>(blocksKey, std::string());
            std::size_t start = 0;
            // The limit includes the text's length because Save ends each block with a semicolon.
            // For "5,0,1,0;" the second pass starts at 8, the length, where substr gives an empty
            // part and find gives npos, and the loop ends there.
            while (start <= text.size())
            {
                std::size_t end = text.find(';', start);
                std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
                if (!part.empty())
                {
                    int fields[4];
                    int count = 0;
                    std::size_t p = 0;
                    // Reading stops after four fields, which keeps the array in bounds; anything
                    // after a fourth comma is ignored.
                    while (count < 4 && p <= part.size())
                    {
                        std::size_t comma = part.find(',', p);
                        std::string field = part.substr(p, comma == std::string::npos ? std::string::npos : comma - p);
                        fields[count++] = Engine::TextForms::ParseInteger<int>(field);
                        if (comma == std::string::npos)
                            break;
                        p = comma + 1;
                    }
                    if (count < 4)
                        throw Engine::IndexOutOfRangeException("A saved moving block has fewer than four fields.");
                    // Counting starts at 1 because field 0 is the block's value, not a distance.
                    for (int k = 1; k < 4; ++k)
                        if (std::abs(fields[k]) > Game::Terrain::MaxSpan)
                            throw Engine::ArgumentOutOfRangeException(
                                "A saved moving block lies farther from its set than a set reaches.");
                    blocks.push_back(MovingBlock{Engine::Point3(fields[1], fields[2], fields[3]), fields[0]});
                }
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
            std::any tag = LoadTag(*tree);
            // The collision test is off, so a saved set is not dropped for touching terrain and no
            // handler runs during loading. The start position is not saved: the set takes its
            // loaded position as its start, and the easing away from the start begins again there.
            AddMovingBlockSet(tree->GetBoundedVector3(positionKey, -WorldLimits::MaxCoordinate, WorldLimits::MaxCoordinate),
                              tree->GetBoundedVector3(targetKey, -WorldLimits::MaxCoordinate, WorldLimits::MaxCoordinate),
                              tree->GetBoundedValue(speedKey, 0.0f, WorldLimits::MaxSpeed),
                              tree->GetBoundedValue(accelerationKey, 0.0f, WorldLimits::MaxFactor),
                              tree->GetBoundedValue(dragKey, 0.0f, WorldLimits::MaxFactor),
                              tree->GetValue<Engine::Vector2>(smoothnessKey, Engine::Vector2(0.0f, 0.0f)), blocks,
                              tree->GetValue<std::string>(idKey, std::string()), tag, false);
        }
    }

    void MovingBlocksSubsystem::Save(Entities::ValueTree& values)
    {
        auto saved = std::make_shared<Entities::ValueTree>();
        // The index serves only to give each entry a name of its own; Load goes through the
        // entries without reading their names. Sets waiting in the removed list are not written,
        // so they do not return with the world.
        for (std::size_t i = 0; i < sets.size(); ++i)
        {
            const MovingBlockSet& set = *sets[i];
            auto tree = std::make_shared<Entities::ValueTree>();
            tree->SetValue(positionKey, set.Position);
            tree->SetValue(targetKey, set.TargetPosition);
            tree->SetValue(speedKey, set.Speed);
            tree->SetValue(accelerationKey, set.Acceleration);
            tree->SetValue(dragKey, set.Drag);
            // Smoothness and Id are left out when they equal the defaults that Load fills in.
            if (set.Smoothness.X != 0.0f || set.Smoothness.Y != 0.0f)
                tree->SetValue(smoothnessKey, set.Smoothness);
            if (!set.Id.empty())
                tree->SetValue(idKey, set.Id);
            SaveTag(*tree, set.Tag);
            std::string text;
            for (const MovingBlock& block : set.Blocks())
                text += std::to_string(block.Value) + "," + std::to_string(block.Offset.X) + "," +
                        std::to_string(block.Offset.Y) + "," + std::to_string(block.Offset.Z) + ";";
            tree->SetValue(blocksKey, text);
            saved->SetValue(std::to_string(i), tree);
        }
        values.SetValue(setsKey, saved);
    }

    // Returns a pointer that the subsystem owns, or null if the collision test stopped the set.
    // The pointer holds until the set has been removed and a later Draw has destroyed it.
    MovingBlockSet* MovingBlocksSubsystem::AddMovingBlockSet(const Engine::Vector3& position,
                                                             const Engine::Vector3& targetPosition, float speed,
                                                             float acceleration, float drag,
                                                             const Engine::Vector2& smoothness,
                                                             const std::vector<MovingBlock>& blocks,
                                                             const std::string& id, const std::any& tag,
                                                             bool testCollision)
    {
        auto set = std::make_unique<MovingBlockSet>();
        set->Position = set->StartPosition = position;
        set->TargetPosition = targetPosition;
        set->Speed = speed;
        set->Acceleration = acceleration;
        set->Drag = drag;
        set->Smoothness = smoothness;
        set->Id = id;
        set->Tag = tag;
        set->blocks = blocks;
        set->UpdateBox();
        if (testCollision)
        {
            // The terrain test itself stops nothing: only a handler of CollidedWithTerrain can
            // refuse the set here. The set is not in the list yet, so handlers cannot find it by
            // id, and it is destroyed when refused, so they must not keep a pointer to it.
            TestTerrainCollision(*set);
            if (set->stopped)
                return nullptr;
        }
        // When this is skipped, AddSetGeometry builds the mesh the first time the set is in view.
        if (updating)
            GenerateGeometry(*set);
        sets.push_back(std::move(set));
        return sets.back().get();
    }

    // Adds a set with no speed or acceleration, which stays where it is until its owner changes
    // them.
    MovingBlockSet* MovingBlocksSubsystem::AddMovingBlockSet(const Engine::Vector3& position,
                                                             const Engine::Vector3& targetPosition,
                                                             const std::vector<MovingBlock>& blocks,
                                                             const std::string& id, const std::any& tag)
    {
        return AddMovingBlockSet(position, targetPosition, 0.0f, 0.0f, 0.0f, Engine::Vector2(0.0f, 0.0f), blocks, id, tag,
                                 false);
    }

    // Ids are not checked for uniqueness: the set added first wins. Removed sets are no longer
    // found, even while they are still being drawn.
    MovingBlockSet* MovingBlocksSubsystem::FindMovingBlockSet(const std::string& id) const
    {
        for (const auto& set : sets)
            if (set->Id == id)
                return set.get();
        return nullptr;
    }

    MovingBlockSet* MovingBlocksSubsystem::FindMovingBlockSet(const std::string& id, const std::any& tag) const
    {
        for (const auto& set : sets)
            if (set->Id == id && SameTag(set->Tag, tag))
                return set.get();
        return nullptr;
    }

    void MovingBlocksSubsystem::Update(float)
    {
        updating = true;
        const float step = gameClock->FrameDelta();
        // A set that the handlers add or remove while this runs is seen from the next frame on.
        std::vector<MovingBlockSet*> moving;
        // Handlers called in the loop may change the list of sets, which would break an iteration
        // over it, so the loop runs over a copy. The copied pointers stay valid because removal
        // moves a set to the removed list, and only Draw destroys it.
        moving.reserve(sets.size());
        for (const auto& set : sets)
            moving.push_back(set.get());
        for (MovingBlockSet* set : moving)
        {
            // Until the chunk below the set exists and has reached state 5, the set stands still:
            // its speed, position and collisions are all left untouched.
            TerrainChunk* chunk = terrain->Terrain()->ChunkAtCell(Terrain::ToCell(set->Position.X), Terrain::ToCell(set->Position.Z));
            if (!chunk || chunk->State < 5)
                continue;
            set->Speed += set->Acceleration * step;
            // Drag is the share of speed lost per second, whatever the frame rate: with a drag of
            // 0.5, one step of 1 s leaves 0.5 of the speed, and two steps of 0.5 s leave 0.707 *
            // 0.707, again 0.5.
            if (set->Drag != 0.0f)
                set->Speed *= std::pow(1.0f - set->Drag, step);
            float d0 = Engine::Vector3::Distance(set->StartPosition, set->Position);
            float d1 = Engine::Vector3::Distance(set->TargetPosition, set->Position);
            // Eases the set out of its start and, on the next line, into its target. The added
            // 0.05 keeps the factors above zero: at the start d0 is 0 and a Smoothness.X of 1
            // gives 0.05, where a plain 0 would hold the set there for good. Near the target, a
            // Smoothness.Y of 2 and 0.95 left to go give half speed.
            float f0 = set->Smoothness.X > 0.0f ? std::clamp((std::sqrt(d0) + 0.05f) / set->Smoothness.X, 0.0f, 1.0f) : 1.0f;
            float f1 = set->Smoothness.Y > 0.0f ? std::clamp((d1 + 0.05f) / set->Smoothness.Y, 0.0f, 1.0f) : 1.0f;
            // The way the set heads, for snapping it back against its motion when it stops.
            Engine::Vector3 motion = set->TargetPosition - set->Position;
            // Limits the move to 0.95 of a cell per frame, so a set cannot jump across a cell
            // without being tested in it: at a step of 0.05 s the speed is held to 19. A step of 0
            // would divide by zero, hence the separate case.
            float v = step > 0.0f ? std::min(set->Speed * f0 * f1, 0.95f / step) : 0.0f;
            bool arrived;
            // A move that would reach or pass the target lands exactly on it. With v * step = 0.2,
            // a distance of 0.3 leaves 0.1, and the next frame arrives. A set resting on its
            // target has d1 = 0 and arrives again each frame, so Stopped keeps being raised until
            // it is removed or given another target.
            if (v * step < d1)
            {
                set->CurrentVelocity = (set->TargetPosition - set->Position) * (v / d1);
                set->Position += set->CurrentVelocity * step;
                arrived = false;
            }
            else
            {
                set->Position = set->TargetPosition;
                set->CurrentVelocity = Engine::Vector3(0.0f, 0.0f, 0.0f);
                arrived = true;
            }
            // A stop counts for one frame only. It has to be cleared before the two tests, which
            // are what sets it again, through the handlers or directly.
            set->stopped = false;
            TestTerrainCollision(*set);
            TestSetCollision(*set);
            if (set->stopped)
            {
                // Backs the set out of the cell it was entering: moving up the axis, 4.3 becomes
                // 4; moving down it, 4.7 becomes 5. An axis without motion keeps its value. The
                // motion was taken before the move, because at the target the difference would be
                // zero and nothing would snap.
                auto snap = [](float p, float m) { return m < 0.0f ? std::ceil(p) : m > 0.0f ? std::floor(p) : p; };
                set->Position = Engine::Vector3(snap(set->Position.X, motion.X), snap(set->Position.Y, motion.Y),
                                                snap(set->Position.Z, motion.Z));
            }
            if (set->stopped || arrived)
                stopped.push_back(set);
        }
        std::vector<MovingBlockSet*> raised;
        // Emptying the member before any handler runs keeps this frame's stops apart from whatever
        // is recorded later.
        raised.swap(stopped);
        // A collision handler, or the Stopped handler of an earlier set, may have removed this
        // one, and a removed set gets no event. The search is repeated before each call because
        // each handler can change the list.
        for (MovingBlockSet* set : raised)
            if (std::any_of(sets.begin(), sets.end(), [set](const auto& s) { return s.get() == set; }))
                Stopped.Raise(*set);
    }

    // Raises CollidedWithTerrain once for each non-empty cell in the set's box, and goes on after
    // a handler has stopped the set. The whole box counts, including cells within it where the set
    // has no block.
    void MovingBlocksSubsystem::TestTerrainCollision(MovingBlockSet& set)
    {
        const Game::Terrain& cells = *terrain->Terrain();
        Engine::Vector3 min = set.Position + Engine::Vector3(set.boxMin);
        Engine::Vector3 max = min + Engine::Vector3(set.boxSize);
        // Taking the ceiling and then one less leaves out a cell that is merely touched. A box
        // from 2 to 3 ends in cell 2, so a wall in cell 3 is no collision; from 2.3 to 3.3 it ends
        // in cell 3.
        const Game::Terrain::CellSpan xs = Game::Terrain::ToCellSpan(min.X, std::ceil(max.X) - 1.0f);
        const Game::Terrain::CellSpan ys = Game::Terrain::ToCellSpan(min.Y, std::ceil(max.Y) - 1.0f);
        const Game::Terrain::CellSpan zs = Game::Terrain::ToCellSpan(min.Z, std::ceil(max.Z) - 1.0f);
        for (int x = xs.First; x <= xs.Last; ++x)
            for (int z = zs.First; z <= zs.Last; ++z)
                for (int y = ys.First; y <= ys.Last; ++y)
                    if (CellValue::Content(cells.ReadCell(x, y, z)) != 0)
                        CollidedWithTerrain.Raise(set, Engine::Point3(x, y, z));
    }

    void MovingBlocksSubsystem::TestSetCollision(MovingBlockSet& set)
    {
        // This list is shared with Raycast to spare an allocation per query; FindMovingBlockSets
        // only appends, so it must be cleared first.
        queryList.clear();
        // Both boxes are snapped, so two sets collide as soon as they share a cell, even if their
        // blocks do not touch yet. The set finds itself as well and has to be passed over.
        FindMovingBlockSets(set.GetBox(true), true, queryList);
        for (MovingBlockSet* other : queryList)
            if (other != &set)
                set.stopped = true;
    }

    void MovingBlocksSubsystem::RemoveMovingBlockSet(MovingBlockSet* set)
    {
        auto owned = [set](const std::unique_ptr<MovingBlockSet>& s) { return s.get() == set; };
        auto it = std::find_if(sets.begin(), sets.end(), owned);
        if (it == sets.end())
        {
            // Removing a set again while it waits in the removed list does nothing. A pointer in
            // neither list throws; it is only compared, not followed.
            if (std::none_of(removed.begin(), removed.end(), owned))
                throw Engine::InvalidCastException("The moving block set does not belong to this world.");
            return;
        }
        (*it)->removalCountdown = RemovalFrames;
        // Ownership moves instead of ending, so a handler may remove the very set it was called
        // with, and the set can still be drawn for a few calls.
        removed.push_back(std::move(*it));
        sets.erase(it);
    }

    // Appends the live sets whose boxes overlap the given one; boxes that only share a face do not
    // count. Snapping applies to the sets' boxes, not to the box passed in.
    void MovingBlocksSubsystem::FindMovingBlockSets(const Engine::BoundingBox& box, bool snapToCells,
                                                    std::vector<MovingBlockSet*>& result) const
    {
        for (const auto& set : sets)
        {
            Engine::BoundingBox b = set->GetBox(snapToCells);
            if (b.Max.X > box.Min.X && b.Min.X < box.Max.X && b.Max.Y > box.Min.Y && b.Min.Y < box.Max.Y &&
                b.Max.Z > box.Min.Z && b.Min.Z < box.Max.Z)
                result.push_back(set.get());
        }
    }

    std::optional<MovingBlocksRaycastResult> MovingBlocksSubsystem::Raycast(const Engine::Vector3& start,
                                                                            const Engine::Vector3& end,
                                                                            bool snapToCells) const
    {
        Engine::Ray3 ray(start, Engine::Vector3::Normalize(end - start));
        queryList.clear();
        // The box around the segment narrows the search before the exact test. It may be flat, as
        // for a level ray at Y = 2.5, and still finds a set from 2 to 3, since 3 > 2.5 and 2 <
        // 2.5.
        FindMovingBlockSets(Engine::BoundingBox(Engine::Vector3::Min(start, end), Engine::Vector3::Max(start, end)),
                            snapToCells, queryList);
        std::optional<MovingBlocksRaycastResult> best;
        // The nearest hit wins, and on equal distances the set added first.
        for (MovingBlockSet* set : queryList)
            if (std::optional<float> d = ray.Intersection(set->GetBox(snapToCells)); d && (!best || *d < best->Distance))
                best = MovingBlocksRaycastResult{ray, set, *d};
        return best;
    }

    void MovingBlocksSubsystem::Dispose()
    {
        for (auto& set : sets)
            set->geometry->Dispose();
        for (auto& set : removed)
            set->geometry->Dispose();
        // The mesher holds a plain pointer to the scratch terrain, so it goes first.
        scratchMesher.reset();
        scratchTerrain.reset();
        Entities::Subsystem::Dispose();
    }

    std::span<const int> MovingBlocksSubsystem::DrawOrders() const
    {
        // The array is static because the returned span only points at it.
        static constexpr int orders[] = {10};
        return orders;
    }

    void MovingBlocksSubsystem::GenerateGeometry(MovingBlockSet& set)
    {
        // The cell the set is in, rounded against its motion so that it changes once per cell crossed.
        auto round = [](float p, float v) { return static_cast<int>(v > 0.0f ? std::floor(p) : std::ceil(p)); };
        // The light and shade in the mesh are those of this cell, and they are kept until the set
        // enters another one or SetBlock marks the mesh unbuilt.
        Engine::Point3 cell(round(set.Position.X, set.CurrentVelocity.X), round(set.Position.Y, set.CurrentVelocity.Y),
                            round(set.Position.Z, set.CurrentVelocity.Z));
        if (cell == set.geometryCell)
            return;
        // Recorded before the returns below, so a set that is empty or too wide is not tried again
        // on each draw.
        set.geometryCell = cell;
        TerrainGeometrySubset& subset = *set.geometry->Subsets[4];
        subset.Clear();
        const Engine::Point3 min = set.boxMin;
        // With one border layer below and one above, 254 layers fill the 256 heights of a column.
        const Engine::Point3 size(set.boxSize.X, std::min(set.boxSize.Y, 254), set.boxSize.Z);
        // Too wide for the scratch terrain: not drawn.
        if (set.blocks.empty() || size.X > MaxDrawnSize || size.Z > MaxDrawnSize)
            return;
        ++geometryBuildCount;
        // The scratch terrain shifts X and Z to begin at 0 but keeps heights near the real ones,
        // one higher. If the set's lowest layer is at world height 64, y0 is 64, that layer goes
        // to scratch height 65, and the border at 64 holds world height 63.
        const int y0 = cell.Y + min.Y;
        if (!scratchTerrain)
        {
            // Built on first use and then reused for every set, which is why each build has to
            // clear what the last one left.
            scratchTerrain = std::make_unique<Game::Terrain>();
            for (int cx = 0; cx < scratchChunks; ++cx)
                for (int cz = 0; cz < scratchChunks; ++cz)
                    scratchTerrain->AllocateChunk(cx, cz);
            TerrainMesher* mesher = terrain->Mesher();
            scratchMesher = std::make_unique<TerrainMesher>(
                scratchTerrain.get(), terrain, mesher ? mesher->GetCircuitSubsystem() : nullptr, nullptr, nullptr,
                mesher ? mesher->GetPaletteSubsystem() : nullptr);
        }
        Game::Terrain& scratch = *scratchTerrain;
        const Game::Terrain& real = *terrain->Terrain();
        // The last mesh's cells go first, so that none of them shows beside this one.
        for (int x = scratchMin.X; x <= scratchMax.X; ++x)
            for (int z = scratchMin.Z; z <= scratchMax.Z; ++z)
                for (int y = scratchMin.Y; y <= scratchMax.Y; ++y)
                    scratch.WriteCellUnchecked(x, y, z, 0);
        // The world around the set, one cell beyond its box on every side, as placeholders carrying
        // the light and the shade of the world's cells there, so that the blocks are lit and shaded
        // as they would be in place.
        const int yStart = std::max(0, y0);
        const int yEnd = std::min(255, size.Y + 1 + y0);
        for (int x = 0; x <= size.X + 1; ++x)
            for (int z = 0; z <= size.Z + 1; ++z)
            {
                // Scratch column 0 is the border and column 1 the set's lowest: with min.X = -1
                // and the set in cell 10, they are world columns 8 and 9.
                const int wx = x + min.X + cell.X - 1;
                const int wz = z + min.Z + cell.Z - 1;
                scratch.SetTemperature(x, z, real.Temperature(wx, wz));
                scratch.SetHumidity(x, z, real.Humidity(wx, wz));
                for (int y = yStart; y <= yEnd; ++y)
                {
                    const int value = real.ReadCell(wx, y - 1, wz);
                    const int shade =
                        CellValue::Content(value) != 0 ? BlockRegistry::Block(value)->GetShadowStrength(value) : 0;
                    scratch.WriteCellUnchecked(x, y, z,
                                               CellValue::Make(ShadowPlaceholderBlock::Index, CellValue::Light(value),
                                                               ShadowPlaceholderBlock::SetShadowStrength(0, shade)));
                }
            }
        scratch.TemperatureOffset = real.TemperatureOffset;
        scratch.HumidityOffset = real.HumidityOffset;
        // Remembers the filled range for the next build to clear. It must cover the loops above
        // exactly, and can change only after the old range has been cleared.
        scratchMin = Engine::Point3(0, yStart, 0);
        scratchMax = Engine::Point3(size.X + 1, yEnd, size.Z + 1);
        for (const MovingBlock& block : set.blocks)
        {
            const int x = block.Offset.X - min.X + 1;
            const int y = block.Offset.Y - min.Y + 1 + y0;
            const int z = block.Offset.Z - min.Z + 1;
            // Passes over blocks outside the column and those above the height cap. A block in the
            // first layer past the cap still lands in the border, where it can affect its
            // neighbours but is not emitted itself.
            if (y < 0 || y > 255 || y - y0 > size.Y + 1)
                continue;
            // The placeholder written above carries the world's light for this cell. It has to be
            // read before the block replaces it, and it takes the place of any light bits in the
            // block's own value.
            const int light = CellValue::Light(scratch.ReadCellUnchecked(x, y, z));
            scratch.WriteCellUnchecked(x, y, z, CellValue::WithLight(block.Value & ~CellValue::LightMask, light));
        }
        // Every set is meshed at the same scratch coordinates, so corner light cached for the last
        // one would be taken for this one. The reset belongs after the cells are written and
        // before the first block is emitted.
        scratchMesher->ResetCornerLightCache();
        for (int x = 1; x <= size.X; ++x)
            for (int y = 1; y <= size.Y; ++y)
                for (int z = 1; z <= size.Z; ++z)
                {
                    const int h = y + y0;
                    // Leaves out the lowest and highest layers, so that an emitted block has a
                    // cell both below and above it within 0 to 255.
                    if (h <= 0 || h >= 255)
                        continue;
                    const int value = scratch.ReadCellUnchecked(x, h, z);
                    if (CellValue::Content(value) != 0)
                        BlockRegistry::Block(value)->EmitTerrainGeometry(*scratchMesher, *set.geometry, value, x, h, z);
                }
        // Takes the mesh from scratch coordinates back to offsets from the set. The lowest layer,
        // at scratch height y0 + 1, becomes y0 + 1 + min.Y - y0 - 1 = min.Y, and AddSetGeometry
        // then adds the set's position.
        set.geometryOffset = Engine::Vector3(static_cast<float>(min.X - 1), static_cast<float>(min.Y - y0 - 1),
                                             static_cast<float>(min.Z - 1));
    }

    void MovingBlocksSubsystem::AddSetGeometry(Camera& camera, MovingBlockSet& set)
    {
        // Tested before the set is added, so the last one admitted may pass this limit; the index
        // check below is the hard bound.
        if (vertices.Count() > MaxFrameVertices)
            return;
        // Sets out of view are turned away before meshing, so they cost no rebuild while they
        // move.
        if (!camera.ViewFrustum().Intersects(set.GetBox(false)))
            return;
        GenerateGeometry(set);
        const TerrainGeometrySubset& subset = *set.geometry->Subsets[4];
        const int base = vertices.Count();
        // The mesh is rebuilt only per cell, but it is placed at the exact fractional position, so
        // the motion stays smooth in between.
        const Engine::Vector3 offset = set.Position + set.geometryOffset;
        const int n = subset.Vertices->Count();
        // The frame's indices are 16-bit: a set that would reach past them waits for a frame with
        // room rather than drawing wrong triangles.
        if (base + n > MaxIndexedVertices)
            return;
        vertices.EnsureCapacity(base + n);
        for (int i = 0; i < n; ++i)
        {
            // Works on a copy: the stored vertices must keep their scratch coordinates, because
            // later frames add a different position to them.
            TerrainVertex v = (*subset.Vertices)[i];
            v.X += offset.X;
            v.Y += offset.Y;
            v.Z += offset.Z;
            vertices.Add(v);
        }
        const int m = subset.Indices->Count();
        indices.EnsureCapacity(indices.Count() + m);
        // The mesh's indices count from its own first vertex. With 8 vertices already in the
        // frame, its index 2 becomes 10.
        for (int i = 0; i < m; ++i)
            indices.Add(static_cast<std::uint16_t>((*subset.Indices)[i] + base));
    }

    void MovingBlocksSubsystem::Draw(Camera& camera, int)
    {
        vertices.Clear();
        indices.Clear();
        // Live sets come first, in the order they were added, so when room runs out it is the
        // later ones and the removed ones that are missing.
        for (auto& set : sets)
            AddSetGeometry(camera, *set);
        for (std::size_t i = 0; i < removed.size();)
        {
            MovingBlockSet& set = *removed[i];
            // Counts calls of Draw: a countdown of 2 draws the set twice and destroys it on the
            // third call. On erasing, the index stays put because the next set has moved into its
            // place.
            if (set.removalCountdown-- <= 0)
            {
                removed.erase(removed.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            AddSetGeometry(camera, set);
            ++i;
        }
        AnimatedBlockTextures* textures = terrain->BlockTextures();
        // Comes after the loop above, so removed sets are counted down and destroyed even when
        // nothing can be drawn.
        if (vertices.Count() == 0 || !shader || textures == nullptr)
            return;
        Engine::Vector3 p = camera.InvertedViewMatrix().Translation();
        // The camera's translation is split into whole cells, passed as OriginOffset, and a small
        // remainder in the matrix. A camera at (1000.6, 70, -3.2) gives the origin (1000, 0, -4)
        // and the translation (-0.6, -70, -0.8). Both must come from the same origin, or the sets
        // shift against the terrain.
        Engine::Vector3 origin(std::floor(p.X), 0.0f, std::floor(p.Z));
        Engine::Matrix view = camera.ViewMatrix();
        view.SetTranslation(Engine::Vector3(0.0f, 0.0f, 0.0f));
        Engine::Matrix transform = Engine::Matrix::CreateTranslation(origin - p) * view * camera.ProjectionMatrix();
        Engine::GraphicsDevice::BlendState(Engine::BlendState::Opaque());
        Engine::GraphicsDevice::DepthStencilState(Engine::DepthStencilState::Default());
        Engine::GraphicsDevice::RasterizerState(Engine::RasterizerState::CullCounterClockwiseScissor());
        namespace names = TerrainShaders;
        shader->GetParameter(names::OriginOffset)->SetValue(Engine::Vector2(origin.X, origin.Z));
        shader->GetParameter(names::Transform)->SetValue(transform);
        shader->GetParameter(names::ViewPosition)->SetValue(p);
        shader->GetParameter(names::Texture)->SetValue(textures->Texture());
        shader->GetParameter(names::SamplerState)->SetValue(Engine::SamplerState::PointClamp());
        shader->GetParameter(names::AlphaThreshold)->SetValue(0.5f);
        shader->GetParameter(names::FogScale)->SetValue(sky->FogYMultiplier());
        shader->GetParameter(names::FogColor)->SetValue(Engine::Vector3(sky->ViewFogColor()));
        shader->GetParameter(names::FogLayer)
            ->SetValue(Engine::Vector3(sky->ViewFogBottom(), sky->ViewFogTop(), sky->ViewFogDensity()));
        float hazeStart = sky->ViewHazeStart();
        float hazeDensity = sky->ViewHazeDensity();
        // A density of 0 would divide by zero, so the end is put very far away instead. Otherwise
        // the second value sent below is the density again: start 100 and density 0.02 give an end
        // of 150, and 1 / 50 = 0.02.
        float hazeEnd = hazeDensity > 0.0f ? hazeStart + 1.0f / hazeDensity : 1.0e9f;
        shader->GetParameter(names::FogRange)->SetValue(Engine::Vector2(hazeStart, 1.0f / (hazeEnd - hazeStart)));
        Engine::GraphicsDevice::DrawUserIndexedPrimitives(
            Engine::PrimitiveType::TriangleList, shader.get(), TerrainVertex::VertexDeclaration(), vertices.Array(),
            int64_t{vertices.Count()}, 0, vertices.Count(), indices.Array(), int64_t{indices.Count()}, 0,
            indices.Count());
    }

    void MovingBlockSetListener::Subscribe(MovingBlocksSubsystem& movingBlocks,
                                           std::function<void(MovingBlockSet&, const Engine::Point3&)> collided,
                                           std::function<void(MovingBlockSet&)> stopped)
    {
        // Dropping the earlier subscription first keeps its handlers from being left behind once
        // their tokens are overwritten.
        Unsubscribe();
        // The subsystem is held by plain pointer and this class has no destructor of its own, so
        // the owner must call Unsubscribe while the subsystem, and whatever the handlers capture,
        // still exist.
        subscribed = &movingBlocks;
        collidedToken = movingBlocks.CollidedWithTerrain.Add(std::move(collided));
        stoppedToken = movingBlocks.Stopped.Add(std::move(stopped));
    }

    void MovingBlockSetListener::Unsubscribe()
    {
        if (subscribed)
        {
            if (collidedToken)
                subscribed->CollidedWithTerrain.Remove(*collidedToken);
            if (stoppedToken)
                subscribed->Stopped.Remove(*stoppedToken);
        }
        // With the tokens forgotten, they are not handed back a second time, and the listener can
        // be subscribed again, to another subsystem if need be.
        subscribed = nullptr;
        collidedToken.reset();
        stoppedToken.reset();
    }
} // namespace Game

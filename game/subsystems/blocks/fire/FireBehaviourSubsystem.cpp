/*
 * Burns and spreads fire through the terrain. The low four bits of a fire cell's data mark the
 * sides whose blocks it clings to, and 0 means it stands on the block below; a record for each
 * fire in the fires map adds its strength and timers. Update visits the records in passes spread
 * over frames, and Visit counts the timers down and queues blocks to burn out or ignite. RunStep
 * later applies both queues to the terrain, and SetCellOnFire turns ignitions into new fire cells
 * and records.
 */
#include "game/subsystems/blocks/fire/FireBehaviourSubsystem.h"

#include <algorithm>
#include <cmath>

#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/ChunkCells.h"
#include "game/subsystems/audio/AmbientSoundMixer.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/particles/CellPuffParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/GameViewsSubsystem.h"

namespace Game
{
    // Faces 0 to 3 are the sides and 5 is below. The top, face 4, has no timer and gives null, so
    // a caller must either check the result or keep to the faces listed.
    float* FireData::Timer(int face)
    {
        switch (face)
        {
        case 0:
            return &Timer0;
        case 1:
            return &Timer1;
        case 2:
            return &Timer2;
        case 3:
            return &Timer3;
        case 5:
            return &TimerBelow;
        default:
            return nullptr;
        }
    }

    FireBehaviourSubsystem::FireBehaviourSubsystem() = default;

    std::span<const int> FireBehaviourSubsystem::HandledBlocks() const
    {
        static constexpr int contents[] = {FireContent};
        // A block table that stops short of fire (a small one of a test) gives the handler no cells.
        if (BlockRegistry::GetBlocks().size() <= static_cast<std::size_t>(FireContent))
            return {};
        return contents;
    }

    void FireBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        gameViews = Container()->FindSubsystem<GameViewsSubsystem>(true);
        particles = Container()->FindSubsystem<ParticleSubsystem>(true);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        ambientSounds = Container()->FindSubsystem<AmbientSoundMixer>(true);
        // Sparks fly up more readily than sideways or down, and less far the further the cell.
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -1; dy <= 2; ++dy)
                for (int dz = -2; dz <= 2; ++dz)
                {
                    // The centre would make h + v zero, and the chance below would divide by it.
                    if (dx == 0 && dy == 0 && dz == 0)
                        continue;
                    // Downwards 1.5 admits one step down with one step aside (1.41) but not the
                    // diagonal (1.73). Level and upwards 2.5 admits offsets such as (2, 1, 1) at
                    // 2.45 but not (2, 2, 0) at 2.83.
                    float reach = dy < 0 ? 1.5f : 2.5f;
                    if (std::sqrt(static_cast<float>(dx * dx + dy * dy + dz * dz)) > reach)
                        continue;
                    float h = std::sqrt(static_cast<float>(dx * dx + dz * dz));
                    // Height upwards counts half: the cell straight above gets 0.02 / 0.5 = 0.04,
                    // while the one beside and the one below get 0.02 / 1 = 0.02.
                    float v = dy > 0 ? 0.5f * static_cast<float>(dy) : static_cast<float>(-dy);
                    spreadChances[Engine::Point3(dx, dy, dz)] = 0.02f / (h + v);
                }
    }

    bool FireBehaviourSubsystem::IsLoaded(int x, int y, int z) const
    {
        return Terrain::IsCellYValid(x, y, z) && TerrainSubsystem()->Terrain()->ChunkAtCell(x, z) != nullptr;
    }

    // The block's burning time, in the game time that Visit counts down; 0 means that it does not
    // burn, which is how the other methods test for it.
    float FireBehaviourSubsystem::FireDuration(int x, int y, int z) const
    {
        int value = TerrainSubsystem()->Terrain()->ReadCell(x, y, z);
        return BlockRegistry::Block(value)->Flammability;
    }

    // The strength of 1 holds only for a fire that has no record yet. SetCellOnFire makes its
    // record before it writes the cell, and AddFire leaves that one alone.
    void FireBehaviourSubsystem::OnBlockAdded(int, int, int x, int y, int z)
    {
        AddFire(x, y, z, 1.0f);
    }

    void FireBehaviourSubsystem::OnBlockRemoved(int, int, int x, int y, int z)
    {
        RemoveFire(x, y, z);
    }

    void FireBehaviourSubsystem::OnBlockGenerated(int, int x, int y, int z, bool)
    {
        AddFire(x, y, z, 1.0f);
    }

    // Works out anew what the fire still holds on to: side bits whose block no longer burns are
    // dropped, and the cell is rewritten from what remains. With bits 0 and 2 set (5) and the
    // block at face 2 gone, 1 remains.
    void FireBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int nx, int ny, int nz)
    {
        Game::TerrainSubsystem* terrainSubsystem = TerrainSubsystem();
        int value = terrainSubsystem->Terrain()->ReadCell(x, y, z);
        int mask = CellValue::Data(value) & 15;
        for (int face = 0; face < 4; ++face)
        {
            if ((mask & (1 << face)) == 0)
                continue;
            Engine::Point3 d = CellFace::FaceToPoint3(face);
            if (FireDuration(x + d.X, y + d.Y, z + d.Z) == 0.0f)
                mask &= ~(1 << face);
        }
        auto found = fires.find(Engine::Point3(x, y, z));
        if (found != fires.end())
        {
            // A block that changed under the fire starts burning afresh.
            for (int face = 0; face < 4; ++face)
            {
                Engine::Point3 d = CellFace::FaceToPoint3(face);
                if ((mask & (1 << face)) != 0 && nx == x + d.X && ny == y + d.Y && nz == z + d.Z)
                    ResetTimer(*found->second, face);
            }
            // The timer below matters only to a fire without side bits, so it restarts only for
            // such a fire.
            if (mask == 0 && nx == x && ny == y - 1 && nz == z)
                ResetTimer(*found->second, 5);
        }
        // Sides come first; with none left the fire settles on a block below that burns, and
        // failing that the cell is emptied.
        if (mask != 0)
            terrainSubsystem->ChangeCell(x, y, z, CellValue::Make(FireContent, 0, mask));
        else if (FireDuration(x, y - 1, z) != 0.0f)
            terrainSubsystem->ChangeCell(x, y, z, CellValue::Make(FireContent, 0, 0));
        else
            terrainSubsystem->ChangeCell(x, y, z, 0);
    }

    // Only the records go; the fire cells are not rewritten, and OnBlockGenerated makes a fresh
    // record for a fire cell that is generated.
    void FireBehaviourSubsystem::OnChunkDiscarding(TerrainChunk& chunk)
    {
        for (const Engine::Point3& cell : CellsInChunk(fires, chunk))
            RemoveFire(cell.X, cell.Y, cell.Z);
    }

    // Lights the block at the cell by putting fire into the free cells around it; the block itself
    // is not changed. False when it does not burn or no cell around it could take fire.
    bool FireBehaviourSubsystem::SetCellOnFire(int x, int y, int z, float strength)
    {
        if (FireDuration(x, y, z) == 0.0f)
            return false;
        Game::TerrainSubsystem* terrainSubsystem = TerrainSubsystem();
        const Terrain& terrain = *terrainSubsystem->Terrain();
        bool written = false;
        // The four sides and the top; a block is never set on fire from below this way.
        for (int face = 0; face < 5; ++face)
        {
            Engine::Point3 d = CellFace::FaceToPoint3(face);
            int nx = x + d.X;
            int ny = y + d.Y;
            int nz = z + d.Z;
            // A chunk that is not loaded takes no fire: its cells would not keep it.
            if (!IsLoaded(nx, ny, nz))
                continue;
            int neighbour = terrain.ReadCell(nx, ny, nz);
            int content = CellValue::Content(neighbour);
            // Fire replaces only air and snow. A cell already on fire keeps its bits and gains the
            // new one, so one fire can cling to several blocks.
            if (content != Contents::Air && content != SnowContent && content != FireContent)
                continue;
            // The fire clings to the block across the face opposite to the one it was set through; a
            // fire above stands on the block and needs no bit.
            int data = (content == FireContent ? CellValue::Data(neighbour) : 0) |
                       ((1 << CellFace::OppositeFace(face)) & 15);
            // The record first, so that the fire keeps this strength when its cell is added.
            AddFire(nx, ny, nz, strength);
            terrainSubsystem->ChangeCell(nx, ny, nz, CellValue::Make(FireContent, 0, data));
            written = true;
        }
        return written;
    }

    // Reads back what SetCellOnFire writes: a fire beside the block counts only if its bit points
    // at this block, and one above only if it has no side bits, since otherwise it feeds on the
    // blocks at its sides.
    bool FireBehaviourSubsystem::IsCellBurning(int x, int y, int z) const
    {
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        for (int face = 0; face < 4; ++face)
        {
            Engine::Point3 d = CellFace::FaceToPoint3(face);
            int neighbour = terrain.ReadCell(x + d.X, y + d.Y, z + d.Z);
            if (CellValue::Content(neighbour) == FireContent &&
                (CellValue::Data(neighbour) & (1 << CellFace::OppositeFace(face))) != 0)
                return true;
        }
        int above = terrain.ReadCell(x, y + 1, z);
        return CellValue::Content(above) == FireContent && CellValue::Data(above) == 0;
    }

    void FireBehaviourSubsystem::AddFire(int x, int y, int z, float strength)
    {
        Engine::Point3 cell(x, y, z);
        // An existing record keeps its strength and its running timers; lighting the same cell
        // again does not start it over.
        if (fires.contains(cell))
            return;
        auto fire = std::make_shared<FireData>();
        fire->Position = cell;
        fire->Strength = strength;
        // Needs Position to be set already, as the burning times are read from the blocks around
        // it.
        InitializeTimers(*fire);
        fires.emplace(cell, std::move(fire));
    }

    void FireBehaviourSubsystem::RemoveFire(int x, int y, int z)
    {
        fires.erase(Engine::Point3(x, y, z));
    }

    void FireBehaviourSubsystem::QueueBurnOut(int x, int y, int z, float strength)
    {
        // The first strength queued for a block stays. Several fires may burn the same block, and
        // a timer that has run out queues it again on each pass until RunStep clears the queue.
        toBurnOut.try_emplace(Engine::Point3(x, y, z), strength);
    }

    void FireBehaviourSubsystem::InitializeTimers(FireData& fire)
    {
        // All five are set whichever sides the fire clings to now, because a side bit may be added
        // to the cell later. The top is left out, having no timer.
        for (int face : {0, 1, 2, 3, 5})
            ResetTimer(fire, face);
    }

    void FireBehaviourSubsystem::ResetTimer(FireData& fire, int face)
    {
        float* timer = fire.Timer(face);
        if (timer == nullptr)
            return;
        // The burning time is varied by up to a quarter either way, so that like blocks do not all
        // go at once: 20 becomes 15 to 25. A block that does not burn gives 0.
        Engine::Point3 d = CellFace::FaceToPoint3(face);
        const Engine::Point3& c = fire.Position;
        *timer = FireDuration(c.X + d.X, c.Y + d.Y, c.Z + d.Z) * random.Float(0.75f, 1.25f);
    }

    void FireBehaviourSubsystem::Update(float dt)
    {
        // A new pass starts only when the last one is through. The cells are copied, because Visit
        // may erase records, and fires lit meanwhile wait for the next pass.
        if (toUpdate.empty())
        {
            for (const auto& [cell, fire] : fires)
                toUpdate.push_back(cell);
            updateIndex = 0;
            // The game time since the last pass began; each visit of this pass counts its fire
            // down by this much, however many frames the pass takes.
            passDt = static_cast<float>(gameClock->GameTime() - lastPassTime);
            lastPassTime = gameClock->GameTime();
            // With no cells the end of the pass below is not reached, and the last volume would go
            // on sounding.
            if (toUpdate.empty())
                fireVolume = 0.0f;
        }
        int n = static_cast<int>(toUpdate.size());
        if (n > 0)
        {
            // Aims at one pass a second: 120 fires at a dt of 1/60 make 2 visits a frame. The cap
            // bounds the work of a single frame, and a pass over very many fires takes longer.
            float k = std::min(dt * static_cast<float>(n) + remainder, static_cast<float>(MaxVisitsPerFrame));
            // The fraction is carried over, so few fires are still visited: 30 at 1/60 give 0.5 a
            // frame, a visit every second frame.
            remainder = k - std::trunc(k);
            int end = std::min(updateIndex + static_cast<int>(k), n);
            while (updateIndex < end)
            {
                Engine::Point3 cell = toUpdate[static_cast<std::size_t>(updateIndex)];
                ++updateIndex;
                Visit(cell);
            }
            // The volume changes only once the whole sum is known; a partial sum would make it
            // swell and drop during a pass.
            if (updateIndex >= n)
            {
                fireVolume = 0.75f * volumeSum;
                toUpdate.clear();
                volumeSum = 0.0f;
            }
        }
        if (gameClock->PeriodicGameTimeEvent(StepPeriod, 0.0))
            RunStep();
        ambientSounds->FireVolume(std::max(ambientSounds->FireVolume(), fireVolume));
    }

    void FireBehaviourSubsystem::Visit(const Engine::Point3& c)
    {
        auto found = fires.find(c);
        // The fire may have gone out since the pass listed its cell.
        if (found == fires.end())
            return;
        int value = TerrainSubsystem()->Terrain()->ReadCell(c.X, c.Y, c.Z);
        // A record left behind by a cell that no longer holds fire (its chunk went away, or the cell
        // was written without telling the handlers) would read another block's data as attachments:
        // it is forgotten instead.
        if (CellValue::Content(value) != FireContent)
        {
            fires.erase(found);
            return;
        }
        FireData& fire = *found->second;
        float q = audio->CalculateListenerDistanceSquared(
            Engine::Vector3(static_cast<float>(c.X), static_cast<float>(c.Y), static_cast<float>(c.Z)));
        // Near fires weigh most, by the inverse square of the distance. The 0.01 prevents a
        // division by zero and limits one fire to 100.
        volumeSum += 1.0f / (q + 0.01f);
        int data = CellValue::Data(value);
        for (int face = 0; face < 4; ++face)
        {
            if ((data & (1 << face)) == 0)
                continue;
            Engine::Point3 b = c + CellFace::FaceToPoint3(face);
            float& timer = *fire.Timer(face);
            timer -= passDt;
            // Only queued here; the block is taken away in RunStep.
            if (timer <= 0.0f)
                QueueBurnOut(b.X, b.Y, b.Z, fire.Strength * JumpFactor);
            // Offsets are counted from the burning block, not from the fire's own cell. With a
            // strength of 1 and a pass of one second, the cell straight above it is lit with a
            // chance of 4 in 100.
            for (const auto& [offset, chance] : spreadChances)
                if (random.Float(0.0f, 1.0f) < chance * passDt * fire.Strength)
                    toIgnite[b + offset] = fire.Strength * JumpFactor;
        }
        // A fire that stands on its block only burns that block down; sparks come from side
        // attachments alone.
        if (data == 0)
        {
            fire.TimerBelow -= passDt;
            if (fire.TimerBelow <= 0.0f)
                QueueBurnOut(c.X, c.Y - 1, c.Z, fire.Strength * JumpFactor);
        }
    }

    // Burn-outs go before ignitions, so a block that has just burnt away is no longer there to be
    // lit by a queued spark.
    void FireBehaviourSubsystem::RunStep()
    {
        Game::TerrainSubsystem* terrainSubsystem = TerrainSubsystem();
        int smoke = 0;
        int sounds = 0;
        for (const auto& [b, s] : toBurnOut)
        {
            // A block that no longer burns (put out, dug and replaced, or in a chunk gone away) stays.
            if (!IsLoaded(b.X, b.Y, b.Z) || FireDuration(b.X, b.Y, b.Z) == 0.0f)
                continue;
            terrainSubsystem->ChangeCell(b.X, b.Y, b.Z, 0);
            // A strong enough fire passes to the blocks around the one that burnt out. The
            // strength is multiplied by JumpFactor each time a fire queues a block, and
            // JumpThreshold decides which still jump.
            if (s > JumpThreshold)
                for (int face = 0; face < 5; ++face)
                {
                    Engine::Point3 n = b + CellFace::FaceToPoint3(face);
                    SetCellOnFire(n.X, n.Y, n.Z, s);
                }
            Engine::Vector3 position(static_cast<float>(b.X), static_cast<float>(b.Y), static_cast<float>(b.Z));
            float d = gameViews->CalculateDistanceFromNearestView(position);
            // At most 15 puffs and 4 sounds a step, and only near a view, so a large blaze does
            // not flood the particles and the audio.
            if (smoke < 15 && d < 24.0f)
            {
                particles->AddParticleSystem(std::make_unique<CellPuffParticleSystem>(terrainSubsystem, b.X, b.Y, b.Z));
                ++smoke;
            }
            if (sounds < 4 && d < 16.0f)
            {
                audio->PlayRandomPositionedSound(SoundsDirectory, 1.0f, random.Float(-0.25f, 0.25f), position, 3.0f,
                                                 true);
                ++sounds;
            }
        }
        // Later ignitions may add to the maps only through SetCellOnFire, which touches neither.
        StrengthMap ignite;
        // Swapped into a local map, so the loop does not run over the member while it writes
        // cells.
        ignite.swap(toIgnite);
        // Sparks were queued without looking at their target; SetCellOnFire turns down the cells
        // that do not burn.
        for (const auto& [cell, s] : ignite)
            SetCellOnFire(cell.X, cell.Y, cell.Z, s);
        toBurnOut.clear();
        toIgnite.clear();
    }
} // namespace Game

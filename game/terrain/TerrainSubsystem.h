#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include "engine/math/Point3.h"
#include "engine/math/Vector3.h"
#include "engine/platform/GrowableList.h"
#include "entity/Subsystem.h"
#include "game/blocks/BlockType.h"
#include "game/shell/Updatable.h"
#include "game/terrain/TerrainRaycastHit.h"
#include "game/view/Drawable.h"

namespace Game
{
    class AnimatedBlockTextures;
    class BlockBehaviourRegistry;
    class CompressedChunkStore;
    class DroppedItemSubsystem;
    class GameViewsSubsystem;
    class ParticleSubsystem;
    class Terrain;
    class ContentGenerator;
    class TerrainMesher;
    class TerrainRenderer;
    class TerrainUpdater;
    class WorldInfoSubsystem;

    // The subsystem of a loaded world that owns its terrain: the cell container, the updater and its
    // worker, the renderer, the chunk store, the mesher and the content generator. Every other part
    // reads cells through Terrain() and changes them only through ChangeCell and DestroyCell.
    class TerrainSubsystem : public Entities::Subsystem, public Updatable, public Drawable
    {
    public:
        // The world file's key of the save that the world's chunks were stored with.
        static constexpr const char* SaveNumberKey = "SaveNumber";

        // The generator that extends a world of these settings: the flat one for the flat modes,
        // otherwise the noise generator of the world's creation version.
        static std::unique_ptr<Game::ContentGenerator> CreateContentGenerator(TerrainSubsystem& terrainSubsystem);

        TerrainSubsystem();
        ~TerrainSubsystem() override;

        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;
        void Dispose() override;

        int UpdateOrder() const override { return 100; }
        void Update(float dt) override;
        std::span<const int> DrawOrders() const override;
        void Draw(Camera& camera, int drawOrder) override;
        // The chunks' loading, meshes and fading, without drawing them.
        void DrawCovered(Camera& camera, int drawOrder) override;

        // The first accepted hit of a block's boxes along the segment (see the .cpp); the predicate,
        // when given, gets the cell value and the distance.
        std::optional<TerrainRaycastHit> Raycast(const Engine::Vector3& start, const Engine::Vector3& end,
                                                 bool useInteractionBoxes, bool skipEmptyCells,
                                                 const std::function<bool(int, float)>& predicate) const;
        // The same for the path worker's thread, reading cells as Terrain::ReadCellShared does.
        std::optional<TerrainRaycastHit> RaycastSharedCells(const Engine::Vector3& start, const Engine::Vector3& end,
                                                            bool useInteractionBoxes, bool skipEmptyCells,
                                                            const std::function<bool(int, float)>& predicate) const;
        // Writes the value (light 0), lowers the chunk states around the cell and tells the handlers.
        void ChangeCell(int x, int y, int z, int value, bool countModification = true);
        // Lets the block drop its items and show debris, then changes the cell.
        void DestroyCell(int toolLevel, int x, int y, int z, int newValue, bool noDrops, bool noDebris);
        // Tells the handlers of every changed cell and of its six neighbours; run once per frame.
        void ProcessModifiedCells();

        Game::Terrain* Terrain() const { return terrain.get(); }
        // Held by a thread other than the main one (the path finder) for as long as it reads chunks.
        // The set of chunks changes only while this lock is held too: the updater takes it when it
        // frees and allocates chunks (it tries, and leaves the change to a later frame when a reader
        // has it) and Dispose takes it before the terrain goes. Terrain() is null after Dispose.
        std::mutex& ChunkReadersLock() const { return chunkReadersLock; }
        TerrainUpdater* Updater() const { return updater.get(); }
        TerrainRenderer* Renderer() const { return renderer.get(); }
        CompressedChunkStore* ChunkStore() const { return chunkStore.get(); }
        Game::ContentGenerator* ContentGenerator() const { return contentGenerator.get(); }
        TerrainMesher* Mesher() const { return mesher.get(); }
        WorldInfoSubsystem* GameInfo() const { return gameInfo; }
        // The service whose current block atlas the terrain is drawn with.
        AnimatedBlockTextures* BlockTextures() const { return blockTextures; }
        void BlockTextures(AnimatedBlockTextures* value) { blockTextures = value; }
        BlockBehaviourRegistry* BlockBehaviours() const { return blockBehaviours; }

    private:
        template <typename Read>
        std::optional<TerrainRaycastHit> RaycastWith(const Engine::Vector3& start, const Engine::Vector3& end,
                                                     bool useInteractionBoxes, bool skipEmptyCells,
                                                     const std::function<bool(int, float)>& predicate, Read read) const;
        struct PointHash
        {
            std::size_t operator()(const Engine::Point3& p) const { return static_cast<std::size_t>(p.GetHashCode()); }
        };

        std::unordered_set<Engine::Point3, PointHash> modifiedCells;
        // Insertion order of modifiedCells, so that notifications follow the order of the changes.
        std::vector<Engine::Point3> modifiedCellsOrder;
        std::vector<Engine::Point3> modifiedCellsList;
        GameViewsSubsystem* views = nullptr;
        ParticleSubsystem* particles = nullptr;
        DroppedItemSubsystem* droppedItems = nullptr;
        BlockBehaviourRegistry* blockBehaviours = nullptr;
        WorldInfoSubsystem* gameInfo = nullptr;
        AnimatedBlockTextures* blockTextures = nullptr;
        std::unique_ptr<Game::Terrain> terrain;
        mutable std::mutex chunkReadersLock;
        std::unique_ptr<TerrainRenderer> renderer;
        std::unique_ptr<TerrainUpdater> updater;
        std::unique_ptr<CompressedChunkStore> chunkStore;
        std::unique_ptr<Game::ContentGenerator> contentGenerator;
        std::unique_ptr<TerrainMesher> mesher;
        Engine::GrowableList<BlockDropEntry> dropsList;
        // The number of the last save taken of this world.
        int lastSave = 0;
    };
}

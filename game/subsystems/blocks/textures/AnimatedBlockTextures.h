#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"
#include "entity/Subsystem.h"
#include "game/blocks/Contents.h"
#include "game/shell/Updatable.h"

namespace Engine
{
    class BatchRenderer2D;
    class RenderTarget;
    class Texture;
    class TexturedBatch2D;
} // namespace Engine

namespace Game
{
    class BlocksTextureSubsystem;
    class FireEffect;
    class GameClockSubsystem;

    // The state of one fluid's tile animation: two layers cross-fade, each showing the tile shifted
    // by its own random offset, and the one on top swaps whenever the other has faded out.
    struct FluidTileAnimation
    {
        bool FirstLayerOnTop = false;
        Engine::Vector2 OffsetA;
        Engine::Vector2 OffsetB;
    };

    // Keeps a copy of the block atlas in a render target and repaints, every update, the tiles of
    // the animated blocks: the two fluids get cross-faded, scrolling copies of their tile over their
    // own tile and the eight around it (the mesher's flowing-fluid tiles), and fire gets live flames.
    // Whoever draws blocks takes Texture().
    class AnimatedBlockTextures : public Entities::Subsystem, public Updatable
    {
    public:
        // The two fluids and fire.
        static constexpr int WaterContent = Contents::Water;
        static constexpr int MagmaContent = Contents::Magma;
        static constexpr int FireContent = Contents::Fire;

        AnimatedBlockTextures();
        ~AnimatedBlockTextures() override;

        // The animated atlas while animation runs, else the plain atlas.
        std::shared_ptr<Engine::Texture> Texture() const;
        const std::shared_ptr<Engine::RenderTarget>& AnimatedTexture() const { return animatedTexture; }

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;
        void Load(Entities::ValueTree& values) override;
        void Dispose() override;

        // When set, nothing is animated and Texture() is the plain atlas.
        bool IsDisabled = false;
        FluidTileAnimation Fluid18Animation;
        FluidTileAnimation Fluid92Animation;
        // The atlas slot of a content's block (its default texture slot), or -1 when there is none.
        // Reads the block table; replaceable where the table is not built.
        std::function<int(int content)> TextureSlotOfContent;

    private:
        // Queues the copy of a block of tiles of the atlas onto the same tiles of the target.
        void QueueTileCopies(Engine::TexturedBatch2D& batch, int column, int row, int columns, int rows) const;
        void PaintFluidTiles(int content, float cycleScale, float scrollSpeed, FluidTileAnimation& animation,
                             const std::shared_ptr<Engine::Texture>& atlas);
        void PaintFireTile(float dt, const std::shared_ptr<Engine::Texture>& atlas);

        GameClockSubsystem* gameClock = nullptr;
        BlocksTextureSubsystem* blocksTexture = nullptr;
        std::shared_ptr<Engine::RenderTarget> animatedTexture;
        std::unique_ptr<Engine::BatchRenderer2D> primitivesRenderer;
        std::unique_ptr<FireEffect> fireEffect;
        std::shared_ptr<Engine::Texture> flameTexture;
        Engine::RandomGenerator random;
        double lastGameTime = 0.0;
        // The atlas the target holds a whole copy of, outside the tiles repainted every update.
        std::shared_ptr<Engine::Texture> copiedAtlas;
        // The water, magma and fire slots painted over that copy.
        std::array<int, 3> copiedSlots{};
        bool wholeCopyNeeded = true;
        std::uint64_t deviceResetToken = 0;
    };
} // namespace Game

/*
 * Builds a living copy of the block atlas in a render target, advanced by game time. Each update
 * restores the tiles painted last time from the plain atlas, draws two faded layers of each fluid
 * over its tile and neighbours, then lets flames burn in the fire tile, and finally renews the
 * mipmaps. That order matters, since each step paints over the one before and all of them share
 * one batch renderer. The whole atlas is copied again only when a flag or a comparison with the
 * last copied state calls for it. Load must run before the first update, which uses the clock and
 * the atlas source without checking them.
 */
#include "game/subsystems/blocks/textures/AnimatedBlockTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/DrawPasses.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/TexturedBatch2D.h"
#include "engine/media/ContentCache.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/common/SpriteParticleEmitter.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/blocks/textures/BlocksTextureSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/ui/inventory/FireEffect.h"
#include "game/view/RenderTargetScope.h"

namespace Game
{
    namespace
    {
        double Fraction(double x)
        {
            // Floor rounds down for negative input too, so -0.25 gives 0.75 where a plain fmod
            // would keep the sign.
            return x - std::floor(x);
        }

        // x mod 2 for the non-negative game times.
        double Mod2(double x)
        {
            return std::fmod(x, 2.0);
        }

        // The default texture slot of the content's own block; -1 before the block table exists
        // (every entry null) and for a content without a block of its own (which answers content 0's).
        // The sanitizer's type check is off here only while the block classes are not linked in.
        __attribute__((no_sanitize("vptr"))) int DefaultTextureSlot(int content)
        {
            BlockType* block = BlockRegistry::Block(content);
            return block && block->BlockIndex == content ? block->AtlasSlot : -1;
        }

        // Copies tile (column, row) of the atlas into the destination tile, shifted by (shiftU, shiftV)
        // tiles and wrapped inside the tile: up to four quads, split where the shifted tile wraps.
        void QueueWrappedTile(Engine::TexturedBatch2D& batch, int column, int row, int destColumn, int destRow,
                              float shiftU, float shiftV, float tileWidth, float tileHeight, Engine::Color color)
        {
            // Only the fractional part of a shift matters, so callers may add offsets freely: a
            // shift of 1.375 acts as 0.375.
            float su = static_cast<float>(Fraction(shiftU));
            float sv = static_cast<float>(Fraction(shiftV));
            // Pieces along one axis: (source from, source to, destination from) in tile units.
            struct Piece
            {
                float From, To, Dest;
            };
            // With su = 0.25 the first piece takes source 0.25 to 1 and lands at 0 to 0.75, and
            // the second takes source 0 to 0.25 and lands at 0.75 to 1. Together they cover the
            // destination tile exactly once.
            Piece uPieces[2] = {{su, 1.0f, 0.0f}, {0.0f, su, 1.0f - su}};
            Piece vPieces[2] = {{sv, 1.0f, 0.0f}, {0.0f, sv, 1.0f - sv}};
            float x0 = static_cast<float>(destColumn) * tileWidth;
            float y0 = static_cast<float>(destRow) * tileHeight;
            for (const Piece& pu : uPieces)
                for (const Piece& pv : vPieces)
                {
                    // A shift of 0 leaves the second piece of that axis empty, so an unshifted
                    // tile comes out as one quad instead of four.
                    if (pu.To <= pu.From || pv.To <= pv.From)
                        continue;
                    Engine::Vector2 corner1(x0 + pu.Dest * tileWidth, y0 + pv.Dest * tileHeight);
                    Engine::Vector2 corner2(x0 + (pu.Dest + pu.To - pu.From) * tileWidth,
                                            y0 + (pv.Dest + pv.To - pv.From) * tileHeight);
                    // Corners are in pixels of the target, while texture coordinates run from 0 to
                    // 1 over an atlas of 16 by 16 tiles. Splitting at the wrap keeps the source
                    // inside its own tile; one unsplit quad would run on into the next tile of the
                    // atlas.
                    Engine::Vector2 tc1((static_cast<float>(column) + pu.From) / 16.0f,
                                        (static_cast<float>(row) + pv.From) / 16.0f);
                    Engine::Vector2 tc2((static_cast<float>(column) + pu.To) / 16.0f,
                                        (static_cast<float>(row) + pv.To) / 16.0f);
                    batch.QueueQuad(corner1, corner2, 0.0f, tc1, tc2, color);
                }
        }
    } // namespace

    AnimatedBlockTextures::AnimatedBlockTextures()
        : primitivesRenderer(std::make_unique<Engine::BatchRenderer2D>()), fireEffect(std::make_unique<FireEffect>(200))
    {
        // Set here so that a replacement assigned after construction stays in force; the updates
        // ask this function anew each time.
        TextureSlotOfContent = DefaultTextureSlot;
        // The handler only raises a flag, and the copying waits for the next update. It captures
        // this object, so the destructor has to remove it.
        deviceResetToken = Engine::GraphicsDevice::DeviceReset.Add([this] { wholeCopyNeeded = true; });
    }

    AnimatedBlockTextures::~AnimatedBlockTextures()
    {
        Engine::GraphicsDevice::DeviceReset.Remove(deviceResetToken);
    }

    // Gives the plain atlas until an update has created the target, and again after Dispose;
    // before Load it gives null. Fetch it anew for each use rather than keeping it, because an
    // update may dispose the target and create another when the atlas size or the mipmap setting
    // changes.
    std::shared_ptr<Engine::Texture> AnimatedBlockTextures::Texture() const
    {
        if (!IsDisabled && animatedTexture)
            return animatedTexture;
        return blocksTexture ? blocksTexture->AtlasTexture() : nullptr;
    }

    void AnimatedBlockTextures::Load(Entities::ValueTree& /*values*/)
    {
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        blocksTexture = Container()->FindSubsystem<BlocksTextureSubsystem>(true);
    }

    void AnimatedBlockTextures::Dispose()
    {
        if (animatedTexture)
        {
            animatedTexture->Dispose();
            animatedTexture.reset();
        }
    }

    void AnimatedBlockTextures::Update(float /*dt*/)
    {
        // With a fixed time step the target is left as it is, so Texture() goes on giving the last
        // painted picture if there is one.
        if (IsDisabled || gameClock->FixedTimeStep())
            return;
        double gameTime = gameClock->GameTime();
        // The cap keeps the flames from being advanced by a huge step on the first update, when
        // lastGameTime is still 0, or after updates were skipped: a gap of 40 s counts as 1 s.
        float fireDt = static_cast<float>(std::min(gameTime - lastGameTime, 1.0));
        lastGameTime = gameTime;

        std::shared_ptr<Engine::Texture> atlas = blocksTexture->AtlasTexture();
        if (!atlas)
            return;
        bool mipmaps = SettingsManager::TerrainShaderSwitch();
        // The target keeps the atlas between updates: only the tiles painted below are copied again,
        // unless the target is new, holds another atlas or lost its contents with the device.
        std::array<int, 3> slots{TextureSlotOfContent(WaterContent), TextureSlotOfContent(MagmaContent),
                                 TextureSlotOfContent(FireContent)};
        // A changed slot needs the whole copy as well, because the tiles painted at the old slot
        // would otherwise never be restored. Since copiedAtlas shares ownership of the atlas, a
        // new atlas cannot turn up at the same address and pass for the old one.
        bool copyWhole = wholeCopyNeeded || atlas != copiedAtlas || slots != copiedSlots;
        if (!animatedTexture || animatedTexture->Width() != atlas->Width() ||
            animatedTexture->Height() != atlas->Height() || (animatedTexture->MipLevelsCount() > 1) != mipmaps)
        {
            // A new target has no usable contents, so the partial copy below would leave the rest
            // of the atlas undefined.
            copyWhole = true;
            if (animatedTexture)
                animatedTexture->Dispose();
            animatedTexture.reset();
            animatedTexture =
                std::make_shared<Engine::RenderTarget>(atlas->Width(), atlas->Height(), mipmaps ? 4 : 1,
                                                       Engine::TextureFormat::Rgba8888, Engine::DepthFormat::None);
        }

        Engine::DrawPasses::Begin("animated block textures");
        RenderTargetScope scope;
        Engine::GraphicsDevice::RenderTarget(animatedTexture);
        // Opaque blending makes the copy replace last update's fluids and flames, transparent
        // texels included; blending would let the old picture show through and build up.
        Engine::TexturedBatch2D* copy = primitivesRenderer->GetTexturedBatch(
            atlas, false, 0, nullptr, nullptr, Engine::BlendState::Opaque(), Engine::SamplerState::PointClamp());
        if (copyWhole)
        {
            Engine::GraphicsDevice::Clear(Engine::Color(0, 0, 0, 0));
            QueueTileCopies(*copy, 0, 0, 16, 16);
            copiedAtlas = atlas;
            copiedSlots = slots;
            wholeCopyNeeded = false;
        }
        else
            for (size_t i = 0; i < slots.size(); ++i)
                if (slots[i] >= 0 && slots[i] <= 255)
                {
                    // A fluid's tile and the eight around it; fire's tile alone.
                    int around = i < 2 ? 1 : 0;
                    // Slot 35 is column 3, row 2, so a fluid there restores columns 2 to 4 and
                    // rows 1 to 3, the same nine tiles that PaintFluidTiles draws on.
                    QueueTileCopies(*copy, slots[i] % 16 - around, slots[i] / 16 - around, 1 + 2 * around,
                                    1 + 2 * around);
                }
        // The restored tiles must reach the target before the fluids are laid over them.
        primitivesRenderer->Flush();

        // The cycle scale sets how long a full cycle of both layers lasts: 2 s of game time at 1,
        // 4 s at 0.5.
        PaintFluidTiles(WaterContent, 1.0f, 1.75f, Fluid18Animation, atlas);
        PaintFluidTiles(MagmaContent, 0.5f, 0.4f, Fluid92Animation, atlas);
        // PaintFireTile narrows the scissor rectangle before its own flush, so fluid quads still
        // queued by then would be clipped to the fire tile.
        primitivesRenderer->Flush();
        PaintFireTile(fireDt, atlas);
        // The terrain samples the lower levels when its mipmapped sampler is chosen.
        if (animatedTexture->MipLevelsCount() > 1)
            animatedTexture->GenerateMipmaps();
        Engine::DrawPasses::Begin("updates");
    }

    void AnimatedBlockTextures::QueueTileCopies(Engine::TexturedBatch2D& batch, int column, int row, int columns,
                                                int rows) const
    {
        // Clipped to the atlas: a tile at its edge has fewer neighbours.
        int c0 = std::max(column, 0), r0 = std::max(row, 0);
        // For a fluid in slot 16, at column 0 and row 1, the request starts at column -1 and is
        // cut to columns 0 and 1, rows 0 to 2.
        int c1 = std::min(column + columns, 16), r1 = std::min(row + rows, 16);
        if (c1 <= c0 || r1 <= r0)
            return;
        float tileWidth = static_cast<float>(animatedTexture->Width()) / 16.0f;
        float tileHeight = static_cast<float>(animatedTexture->Height()) / 16.0f;
        batch.QueueQuad(Engine::Vector2(static_cast<float>(c0) * tileWidth, static_cast<float>(r0) * tileHeight),
                        Engine::Vector2(static_cast<float>(c1) * tileWidth, static_cast<float>(r1) * tileHeight), 0.0f,
                        Engine::Vector2(static_cast<float>(c0) / 16.0f, static_cast<float>(r0) / 16.0f),
                        Engine::Vector2(static_cast<float>(c1) / 16.0f, static_cast<float>(r1) / 16.0f),
                        Engine::Color(255, 255, 255, 255));
    }

    void AnimatedBlockTextures::PaintFluidTiles(int content, float cycleScale, float scrollSpeed,
                                                FluidTileAnimation& animation,
                                                const std::shared_ptr<Engine::Texture>& atlas)
    {
        int slot = TextureSlotOfContent(content);
        if (slot < 0 || slot > 255)
            return;
        int c = slot % 16;
        int r = slot / 16;
        double gameTime = gameClock->GameTime();
        double k = cycleScale;
        double t = k * gameTime;
        // The cycle position one frame ago; comparing it with the current one finds the single
        // frame in which a layer's weight starts again from 0.
        double previous = k * (gameTime - gameClock->FrameDelta());
        // Each weight climbs from 0 to 1 over half a cycle and then holds at 1, with the two half
        // a cycle apart. At t = 0.25 they are 0.25 and 1, at t = 1.25 they are 1 and 0.25, so one
        // of them is at full weight at any time.
        float a = static_cast<float>(std::min(Mod2(t), 1.0));
        float b = static_cast<float>(std::min(Mod2(t + 1.0), 1.0));
        // A layer takes a new offset exactly while its weight is 0, so no jump shows.
        if (Mod2(t) >= 1.0 && Mod2(previous) < 1.0)
        {
            animation.FirstLayerOnTop = true;
            animation.OffsetB = Engine::Vector2(random.Float(), random.Float());
        }
        if (Mod2(t + 1.0) >= 1.0 && Mod2(previous + 1.0) < 1.0)
        {
            animation.FirstLayerOnTop = false;
            animation.OffsetA = Engine::Vector2(random.Float(), random.Float());
        }
        // Scrolls move in whole texels of a 16-texel tile.
        float u = static_cast<float>(std::floor(Fraction(scrollSpeed * gameTime) * 16.0) / 16.0);
        // Corner tiles move on both axes at once, so each axis gets the speed divided by the
        // square root of 2 and the diagonal speed equals that of the side tiles. As an example of
        // the rounding, a scroll of 0.175 is 2.8 texels, which becomes 2 texels or 0.125.
        float w = static_cast<float>(std::floor(Fraction(scrollSpeed / std::sqrt(2.0) * gameTime) * 16.0) / 16.0);

        struct Layer
        {
            float Weight;
            Engine::Vector2 Offset;
        };
        Layer first{a, animation.OffsetA};
        Layer second{b, animation.OffsetB};
        Layer layers[2] = {animation.FirstLayerOnTop ? second : first, animation.FirstLayerOnTop ? first : second};

        // The source is the plain atlas and not the target, which cannot be sampled while it is
        // being drawn to.
        Engine::TexturedBatch2D* batch = primitivesRenderer->GetTexturedBatch(
            atlas, false, 0, nullptr, nullptr, nullptr, Engine::SamplerState::PointClamp());
        float tileWidth = static_cast<float>(animatedTexture->Width()) / 16.0f;
        float tileHeight = static_cast<float>(animatedTexture->Height()) / 16.0f;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
            {
                // The start of the source range on each axis: still in the middle, scrolling towards
                // the middle tile from the sides, diagonally (at speed w) in the corners.
                float scroll = dc != 0 && dr != 0 ? w : u;
                // With a scroll of 0.125 the left column starts at 0.125 and the right one at
                // 0.875, so the two sides run in opposite directions.
                float startU = dc == 0 ? 0.0f : dc < 0 ? scroll : 1.0f - scroll;
                float startV = dr == 0 ? 0.0f : dr < 0 ? scroll : 1.0f - scroll;
                for (const Layer& layer : layers)
                {
                    // The same value goes into all four channels, so colour and opacity fade
                    // together; a weight of 0.25 gives 63.
                    int g = static_cast<int>(255.0f * layer.Weight);
                    QueueWrappedTile(*batch, c, r, c + dc, r + dr, startU + layer.Offset.X, startV + layer.Offset.Y,
                                     tileWidth, tileHeight, Engine::Color(g, g, g, g));
                }
            }
    }

    void AnimatedBlockTextures::PaintFireTile(float dt, const std::shared_ptr<Engine::Texture>& /*atlas*/)
    {
        int slot = TextureSlotOfContent(FireContent);
        if (slot < 0 || slot > 255)
            return;
        // Fetched on first use and kept for later updates.
        if (!flameTexture)
            flameTexture =
                Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(SpriteParticleEmitter::TextureName);
        fireEffect->EmissionRate = 24.0f;
        fireEffect->RiseSpeed = 1.9f;
        fireEffect->MinLife = std::numeric_limits<float>::infinity();
        fireEffect->MaxLife = std::numeric_limits<float>::infinity();
        fireEffect->FlameSize = 1.0f;
        fireEffect->AnimationDuration = 3.0f;
        fireEffect->MaxStartAge = 1.0f;
        // Takes the capped game-time step that Update worked out, not the frame time passed to
        // Update, so the flames follow the game clock.
        fireEffect->Update(dt);
        // Whole pixels are needed for the scissor rectangle. They agree with the fractional tile
        // sizes used for the fluids when the atlas sides are multiples of 16: at 256 a tile is 16
        // pixels, and slot 35 begins at (48, 32).
        int tileWidth = animatedTexture->Width() / 16;
        int tileHeight = animatedTexture->Height() / 16;
        Engine::Rectangle tile((slot % 16) * tileWidth, (slot / 16) * tileHeight, tileWidth, tileHeight);
        fireEffect->Draw(*primitivesRenderer, tile, flameTexture);
        // Flames stick out of their rectangle: keep them off the neighbouring tiles.
        Engine::GraphicsDevice::ScissorRectangle(tile);
        // The flames queued by Draw are rendered here, so the scissor rectangle has to be set
        // before this call.
        primitivesRenderer->Flush();
    }
} // namespace Game

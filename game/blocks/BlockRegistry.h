#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector4.h"
#include "game/blocks/BlockType.h"

namespace Engine
{
    class Texture;
    class RasterizerState;
}

namespace Game
{
    class BlockMesh;
    class FluidBlock;
    class FluidLikeBlock;
    struct BlockClass;

    // The static block table: one BlockType for every content index from 0 to the highest in use,
    // built at start-up from the block classes and the property table, then only read (from the main
    // thread and the terrain worker, without locks). It also keeps what drawing blocks as items
    // shares: the default draw context, the atlas slot rectangles and the extruded sprite meshes.
    class BlockRegistry
    {
    public:
        // Content names of the property table and of the block atlas.
        static constexpr std::string_view PropertiesContentName = "Blocks/BlockProperties";
        static constexpr std::string_view AtlasContentName = "Textures/Blocks";

        // Queues the start-up steps that build the table (see the .cpp) and drops the sprite meshes
        // whenever the graphics device is reset. Once per process.
        static void Initialize();

        // The table: highest index + 1 entries, none null; unused indexes repeat entry 0.
        static std::span<BlockType* const> GetBlocks();
        // Counts the rebuilds of the table and the reloads of its properties, so that what was
        // derived from the table can tell that it is out of date.
        static int TableVersion();
        // Entry i is the block of content i when that block is a fluid block, else null.
        static std::span<FluidBlock* const> GetFluidBlocks();
        // The catalogue categories: the fixed ones first, then the others in the order of first use.
        static std::span<const std::string> GetCategories();

        // The block of a cell value's content: one array read. Contents beyond the table (only stored
        // data from elsewhere can hold them) answer entry 0, like unused indexes.
        static BlockType* Block(int value) { return blockLookup[static_cast<std::size_t>(value & 0x3FF)]; }
        static FluidBlock* Fluid(int value) { return fluidLookup[static_cast<std::size_t>(value & 0x3FF)]; }
        // The block of the value as a fluid with levels (null for any other block), as a hot fluid,
        // as a ladder: looked up in tables made with the blocks, for the checks of every update.
        static FluidLikeBlock* FluidLike(int value) { return fluidLikeLookup[static_cast<std::size_t>(value & 0x3FF)]; }
        static bool IsOpaqueFluid(int value) { return opaqueFluidLookup[static_cast<std::size_t>(value & 0x3FF)]; }
        static bool IsLadder(int value) { return ladderLookup[static_cast<std::size_t>(value & 0x3FF)]; }

        // The name of a block's class as the property table writes it ("DirtBlock").
        static std::string_view ClassName(const BlockType& block);
        // The first table entry of that class name (exact comparison), or else the entry whose class
        // plays the role of that name (WaterBlock, EggBlock and the others); null, or an invalid-operation
        // error naming it when asked, when none has it.
        static BlockType* FindByName(std::string_view name, bool throwIfMissing);
        // Every table entry with that crafting id, in table order (unused indexes repeat entry 0).
        static std::vector<BlockType*> FindByCraftingId(std::string_view craftingId);
        // Adds wear to an item; past the block's durability the item becomes its worn-out value.
        static int DamageItem(int value, int amount);

        // The start-up steps, in order; each can also be run on its own.
        // Makes one block of every class at its content index; an index used twice or outside
        // 0..1023 is an invalid-operation error naming the class.
        static void CreateBlocks(std::span<const BlockClass> classes);
        // Applies the property table text to the blocks (see the .cpp for its format).
        static void LoadProperties(std::string_view text);
        // Collects the catalogue categories of all blocks.
        static void CollectCategories();

        // The atlas: 16 x 16 slots, slot s in column s % 16 and row s / 16; a slot's rectangle (left,
        // top, right, bottom) is inset by a thousandth of a slot.
        static Engine::Vector4 AtlasSlotRect(int slot);
        static const std::array<Engine::Vector4, 256>& AtlasSlotRects();

        // Used by the draw helpers when they are given no context.
        static BlockDrawContext DefaultDrawContext;

        // A cube of the given size along the matrix's axes around its translation, each face showing
        // the block's atlas slot for it; the sides show the upper textureHeight of their slot.
        static void DrawCubeBlock(Engine::BatchRenderer3D& renderer, int value, const Engine::Vector3& size,
                                  float textureHeight, const Engine::Matrix& matrix, Engine::Color color,
                                  Engine::Color topColor, const BlockDrawContext* context);
        static void DrawCubeBlock(Engine::BatchRenderer3D& renderer, int value, const Engine::Vector3& size,
                                  const Engine::Matrix& matrix, Engine::Color color, Engine::Color topColor,
                                  const BlockDrawContext* context);
        // A flat quad, or in the in-world views (context modes 1 and 2) an extruded sprite of the
        // block's flat image when no texture is given.
        static void DrawFlatBlock(Engine::BatchRenderer3D& renderer, int value, float size,
                                  const Engine::Matrix& matrix, const std::shared_ptr<Engine::Texture>& texture,
                                  Engine::Color color, bool unlit, const BlockDrawContext* context);
        static void DrawFlatQuad(Engine::BatchRenderer3D& renderer, int value, const Engine::Matrix& matrix,
                                 const std::shared_ptr<Engine::Texture>& texture, Engine::Color color, bool unlit,
                                 const BlockDrawContext* context, float size);
        static void DrawExtrudedSprite(Engine::BatchRenderer3D& renderer, int value, float size,
                                       const Engine::Matrix& matrix, Engine::Color color,
                                       const BlockDrawContext* context);
        static void DrawMeshAsItem(Engine::BatchRenderer3D& renderer, const BlockMesh& mesh, Engine::Color color,
                                   float size, const Engine::Matrix& matrix, const BlockDrawContext* context);
        static void DrawMeshAsItem(Engine::BatchRenderer3D& renderer, const BlockMesh& mesh, float size,
                                   const Engine::Matrix& matrix, const BlockDrawContext* context);
        // The same with a texture of its own in place of the atlas.
        static void DrawTexturedMeshAsItem(Engine::BatchRenderer3D& renderer, const BlockMesh& mesh,
                                           const std::shared_ptr<Engine::Texture>& texture, Engine::Color color,
                                           float size, const Engine::Matrix& matrix, const BlockDrawContext* context);
        // Draws only the triangles that face the viewer: a thin shape whose mesh holds a turned-round
        // copy shows that copy from behind.
        static void DrawOneSidedMeshAsItem(Engine::BatchRenderer3D& renderer, const BlockMesh& mesh,
                                           Engine::Color color, float size, const Engine::Matrix& matrix,
                                           const BlockDrawContext* context);
        // The slab extruded from the opaque pixels of one atlas slot, built once per texture and slot.
        // A texture that keeps no image of its own must match the shipped atlas in size.
        static std::shared_ptr<const BlockMesh> GetSpriteItemMesh(const std::shared_ptr<Engine::Texture>& texture,
                                                                  int slot);
        // The atlas texture a drawing uses: that of the context's world, else the shipped one.
        static std::shared_ptr<Engine::Texture> AtlasTexture(const BlockDrawContext& context);

    private:
        static void DrawMeshAsItem(Engine::BatchRenderer3D& renderer, const BlockMesh& mesh,
                                   const std::shared_ptr<Engine::Texture>& texture, Engine::Color color, float size,
                                   const Engine::Matrix& matrix, const BlockDrawContext* context,
                                   const std::shared_ptr<Engine::RasterizerState>& rasterizer);

    protected:
        // Every entry of 0..1023: the table's entries, then entry 0 (null before the table exists).
        static inline std::array<BlockType*, 1024> blockLookup{};
        static inline std::array<FluidBlock*, 1024> fluidLookup{};
        static inline std::array<FluidLikeBlock*, 1024> fluidLikeLookup{};
        static inline std::array<bool, 1024> opaqueFluidLookup{};
        static inline std::array<bool, 1024> ladderLookup{};
    };
} // namespace Game

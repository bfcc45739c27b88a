// The registry's item drawing: cubes, flat quads, extruded sprites and block meshes drawn into the
// textured batch of a 3-D batch renderer with the block atlas, lit by the draw context's light.
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Texture.h"
#include "engine/math/Rectangle.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/Image.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockRegistry.h"
#include "game/shell/LightingTables.h"
#include "game/subsystems/blocks/textures/AnimatedBlockTextures.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        // The texture is held weakly so that the cache does not keep it alive, while the mesh is
        // owned. A mesh therefore outlives its texture here until its entry is replaced or
        // ClearSpriteItemMeshes runs.
        struct SpriteMeshEntry
        {
            std::weak_ptr<Engine::Texture> Texture;
            std::shared_ptr<const BlockMesh> Mesh;
        };

        // Keyed by texture address and slot; the weak reference tells a texture that has gone (and
        // whose address may have been reused) from the one the mesh was made of.
        std::map<std::pair<const Engine::Texture*, int>, SpriteMeshEntry>& SpriteMeshes()
        {
            // Made at the first call, so it does not depend on the order in which static objects
            // of different source files are built. No lock guards the map, so calls that use it
            // must not overlap.
            static std::map<std::pair<const Engine::Texture*, int>, SpriteMeshEntry> meshes;
            return meshes;
        }

        // Returns a reference, not a copy: the result is good for as long as the caller's context
        // lives. The default is read anew at each call, so a change to it shows in the next
        // drawing.
        const BlockDrawContext& Or(const BlockDrawContext* context)
        {
            return context ? *context : BlockRegistry::DefaultDrawContext;
        }

        float LightFactor(const BlockDrawContext& context)
        {
            // Checked before the table lookup. The draw functions come here before they queue any
            // vertex, so a bad level leaves the batch without a half-drawn item. Unlit flat quads
            // skip this call, and their light level is not checked.
            if (context.Light < 0 || context.Light > 15)
                throw Engine::IndexOutOfRangeException("The light level of a draw context must be 0 to 15.");
            return LightingTables::LightIntensity(context.Light);
        }

        // A corner of a cube or a flat quad through the context's extra transform, when it has one.
        Engine::Vector3 Extra(const BlockDrawContext& context, const Engine::Vector3& p)
        {
            return context.ExtraTransform ? Engine::Vector3::Transform(p, *context.ExtraTransform) : p;
        }

        const Engine::Vector4& SlotRect(int slot)
        {
            // The array's index operator does no range check, so a slot number that a block
            // answers is tested here first. The reference returned points into a static table and
            // stays valid.
            if (slot < 0 || slot > 255)
                throw Engine::IndexOutOfRangeException("An atlas slot must be 0 to 255.");
            return BlockRegistry::AtlasSlotRects()[static_cast<std::size_t>(slot)];
        }

        // Items are opaque or cut out: alpha-tested, point-sampled pixel art.
        // Items are drawn from both sides unless a culling state is given.
        Engine::TexturedBatch3D* ItemBatch(Engine::BatchRenderer3D& renderer,
                                           const std::shared_ptr<Engine::Texture>& texture,
                                           const std::shared_ptr<Engine::RasterizerState>& rasterizer = nullptr)
        {
            return renderer.GetTexturedBatch(texture, true, 0, nullptr, rasterizer, nullptr,
                                             Engine::SamplerState::PointClamp());
        }

        // The lighting of items darkens red, green and blue only: scaling the alpha as well would
        // make dim items see-through under blending.
        Engine::Color Lit(Engine::Color color, float factor)
        {
            return Engine::Color::MultiplyRgb(color, factor);
        }

        // Corners of the cube faces by their signs along right, up and backward, with their texture
        // coordinates: u 0 left, 1 right; v 0 top, 1 bottom, 2 bottom cut to the texture height.
        struct FaceCorner
        {
            // U and V are indexes into the us and vs arrays of DrawCubeBlock, not coordinates, so
            // U must stay below 2 and V below 3. X, Y and Z are 1 or -1 and choose the side of the
            // centre.
            signed char X, Y, Z;
            unsigned char U, V;
        };
        // Face numbers in the order in which their quads are queued. The tables faceCorners and
        // outward are indexed by the face number itself, not by the position in this list.
        constexpr int faceOrder[6] = {0, 2, 5, 4, 1, 3};
        // Row n belongs to face n and must agree with outward[n] in DrawCubeBlock: row 0 has Z = 1
        // throughout because face 0 looks backward. The side faces 0 to 3 use V = 2 for their
        // lower corners, so the texture height cuts them; faces 4 and 5 use V = 1 and keep the
        // whole slot.
        constexpr FaceCorner faceCorners[6][4] = {
            {{1, -1, 1, 0, 2}, {1, 1, 1, 0, 0}, {-1, 1, 1, 1, 0}, {-1, -1, 1, 1, 2}},
            {{1, -1, 1, 1, 2}, {1, -1, -1, 0, 2}, {1, 1, -1, 0, 0}, {1, 1, 1, 1, 0}},
            {{1, -1, -1, 1, 2}, {-1, -1, -1, 0, 2}, {-1, 1, -1, 0, 0}, {1, 1, -1, 1, 0}},
            {{-1, -1, 1, 0, 2}, {-1, 1, 1, 0, 0}, {-1, 1, -1, 1, 0}, {-1, -1, -1, 1, 2}},
            {{1, 1, 1, 0, 1}, {1, 1, -1, 0, 0}, {-1, 1, -1, 1, 0}, {-1, 1, 1, 1, 1}},
            {{1, -1, 1, 0, 0}, {-1, -1, 1, 1, 0}, {-1, -1, -1, 1, 1}, {1, -1, -1, 0, 1}},
        };
    } // namespace

    BlockDrawContext BlockRegistry::DefaultDrawContext;

    // Callers that still hold a mesh pointer keep their mesh; the next request for a slot extrudes
    // it again. This is also what removes the entries of textures that are gone, unless a new
    // texture at the same address asks for the same slot.
    void ClearSpriteItemMeshes()
    {
        SpriteMeshes().clear();
    }

    // Does no range check of its own; SlotRect does that for the drawing code. The inset keeps
    // texture coordinates off the slot's border, where sampling could pick up the neighbouring
    // slot.
    Engine::Vector4 BlockRegistry::AtlasSlotRect(int slot)
    {
        // Slot 18 gives column 2 and row 1, so the rectangle runs from 2.001 / 16 to 2.999 / 16
        // across and from 1.001 / 16 to 1.999 / 16 down.
        float column = static_cast<float>(slot % 16);
        float row = static_cast<float>(slot / 16);
        return Engine::Vector4((column + 0.001f) / 16.0f, (row + 0.001f) / 16.0f, ((column + 1.0f) - 0.001f) / 16.0f,
                               ((row + 1.0f) - 0.001f) / 16.0f);
    }

    const std::array<Engine::Vector4, 256>& BlockRegistry::AtlasSlotRects()
    {
        // The lambda runs once, at the first call, and the language makes that first call safe
        // between threads. Later calls just return the finished table.
        static const std::array<Engine::Vector4, 256> rects = []
        {
            std::array<Engine::Vector4, 256> result;
            for (int slot = 0; slot < 256; ++slot)
                result[static_cast<std::size_t>(slot)] = AtlasSlotRect(slot);
            return result;
        }();
        return rects;
    }

    std::shared_ptr<Engine::Texture> BlockRegistry::AtlasTexture(const BlockDrawContext& context)
    {
        // In a world, items look like its terrain: they take the atlas it is drawn with.
        if (context.Owner && context.Owner->BlockTextures())
            if (std::shared_ptr<Engine::Texture> texture = context.Owner->BlockTextures()->Texture())
                return texture;
        // Reached when the context has no owner, when the owner has no block textures, or when
        // those have no texture to give.
        return Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(std::string(AtlasContentName));
    }

    void BlockRegistry::DrawCubeBlock(Engine::BatchRenderer3D& renderer, int value, const Engine::Vector3& size,
                                      const Engine::Matrix& matrix, Engine::Color color, Engine::Color topColor,
                                      const BlockDrawContext* context)
    {
        // A texture height of 1 puts the cut at the slot's bottom edge, so the sides show their
        // whole slot.
        DrawCubeBlock(renderer, value, size, 1.0f, matrix, color, topColor, context);
    }

    void BlockRegistry::DrawCubeBlock(Engine::BatchRenderer3D& renderer, int value, const Engine::Vector3& size,
                                      float textureHeight, const Engine::Matrix& matrix, Engine::Color color,
                                      Engine::Color topColor, const BlockDrawContext* context)
    {
        const BlockDrawContext& drawContext = Or(context);
        Engine::TexturedBatch3D* batch = ItemBatch(renderer, AtlasTexture(drawContext));
        float light = LightFactor(drawContext);
        // Light is applied in two steps: the context's level here, once for both colours, and the
        // shade for the face's direction in the loop below.
        color = Lit(color, light);
        topColor = Lit(topColor, light);

        // The axes keep the length they have in the matrix, so a scale in the matrix multiplies
        // with size. With a size of (1, 0.5, 1) and unit axes, the top lies 0.25 above the centre
        // and the bottom 0.25 below it.
        Engine::Vector3 right = matrix.Right(), up = matrix.Up(), backward = -matrix.Forward();
        Engine::Vector3 centre = matrix.Translation();
        Engine::Vector3 halfRight = right * (size.X * 0.5f), halfUp = up * (size.Y * 0.5f),
                        halfBackward = backward * (size.Z * 0.5f);
        auto corner = [&](const FaceCorner& c)
        {
            Engine::Vector3 p = centre + halfRight * static_cast<float>(c.X) + halfUp * static_cast<float>(c.Y) +
                                halfBackward * static_cast<float>(c.Z);
            return Extra(drawContext, p);
        };
        // Indexed by face number. These directions come from the matrix alone, without the extra
        // transform, so moving a cube to its place in the interface does not change how its faces
        // are shaded.
        const Engine::Vector3 outward[6] = {backward, right, -backward, -right, up, -up};

        const BlockType* block = Block(value);
        for (int face : faceOrder)
        {
            // Block() looks only at the content bits, but the whole value is handed on, so a block
            // can choose its slot by the rest of the value too.
            const Engine::Vector4& rect = SlotRect(block->GetAtlasSlotOfFace(face, value));
            // For slot 0 and a texture height of 0.5, the top is 0.0000625 and the bottom
            // 0.0624375, which puts the cut at 0.03125. Nothing here ties the height to size.Y;
            // the caller has to choose the two to match.
            float cutBottom = face < 4 ? rect.Y + (rect.W - rect.Y) * textureHeight : rect.W;
            const float us[2] = {rect.X, rect.Z};
            const float vs[3] = {rect.Y, rect.W, cutBottom};
            Engine::Color faceColor =
                Lit(face == 4 ? topColor : color, LightingTables::CalculateLighting(outward[face]));
            const FaceCorner* c = faceCorners[face];
            auto tc = [&](const FaceCorner& k) { return Engine::Vector2(us[k.U], vs[k.V]); };
            batch->QueueQuad(corner(c[0]), corner(c[1]), corner(c[2]), corner(c[3]), tc(c[0]), tc(c[1]), tc(c[2]),
                             tc(c[3]), faceColor);
        }
    }

    void BlockRegistry::DrawFlatBlock(Engine::BatchRenderer3D& renderer, int value, float size,
                                      const Engine::Matrix& matrix, const std::shared_ptr<Engine::Texture>& texture,
                                      Engine::Color color, bool unlit, const BlockDrawContext* context)
    {
        const BlockDrawContext& drawContext = Or(context);
        // The sprite needs all three conditions. An unlit drawing must take the quad, because the
        // mesh path applies the context's light to every vertex that is not emissive, and the
        // sprite is made from the atlas, so a given texture takes the quad too.
        if (!texture && !unlit && (drawContext.Mode == 1 || drawContext.Mode == 2))
            DrawExtrudedSprite(renderer, value, size, matrix, color, context);
        else
            DrawFlatQuad(renderer, value, matrix, texture, color, unlit, context, size);
    }

    void BlockRegistry::DrawFlatQuad(Engine::BatchRenderer3D& renderer, int value, const Engine::Matrix& matrix,
                                     const std::shared_ptr<Engine::Texture>& texture, Engine::Color color, bool unlit,
                                     const BlockDrawContext* context, float size)
    {
        const BlockDrawContext& drawContext = Or(context);
        // The full rectangle suits a texture of the caller's own; it is narrowed to one slot only
        // when the atlas stands in.
        Engine::Vector4 rect(0.0f, 0.0f, 1.0f, 1.0f);
        std::shared_ptr<Engine::Texture> drawnTexture = texture;
        if (!drawnTexture)
        {
            drawnTexture = AtlasTexture(drawContext);
            // Face -1 asks the block for its flat image instead of the image of one of the six
            // cube faces.
            rect = SlotRect(Block(value)->GetAtlasSlotOfFace(-1, value));
        }
        if (!unlit)
            color = Lit(color, LightFactor(drawContext));
        // The first axis points to the matrix's left because the texture's left edge is placed on
        // its positive side.
        Engine::Vector3 first = -matrix.Right(), second = matrix.Up();
        if (drawContext.BillboardDirection)
        {
            // With a billboard direction the matrix gives only the position. A direction of (0, 0,
            // -1) makes the first axis (1, 0, 0) and the second (0, 1, 0), so the quad stands
            // upright. The direction must not be vertical, since its cross product with the up
            // axis would then have no length to normalise.
            const Engine::Vector3& d = *drawContext.BillboardDirection;
            first = Engine::Vector3::Normalize(Engine::Vector3::Cross(d, Engine::Vector3(0.0f, 1.0f, 0.0f)));
            second = -Engine::Vector3::Normalize(Engine::Vector3::Cross(d, first));
        }
        // This is half the side: a size of 1 gives a quad 1.7 wide, the same factor that
        // DrawExtrudedSprite uses, so both forms of an item come out equally large. Change the two
        // together.
        float extent = 0.85f * size;
        Engine::Vector3 centre = matrix.Translation();
        Engine::Vector3 a = first * extent, b = second * extent;
        // The texture's left edge lies along the first axis, its top along the second. Like the
        // cube's corners, the quad's go on through the extra transform (a block icon's way to its
        // place in the interface).
        ItemBatch(renderer, drawnTexture)
            ->QueueQuad(Extra(drawContext, centre + a + b), Extra(drawContext, centre - a + b),
                        Extra(drawContext, centre - a - b), Extra(drawContext, centre + a - b),
                        Engine::Vector2(rect.X, rect.Y), Engine::Vector2(rect.Z, rect.Y),
                        Engine::Vector2(rect.Z, rect.W), Engine::Vector2(rect.X, rect.W), color);
    }

    void BlockRegistry::DrawExtrudedSprite(Engine::BatchRenderer3D& renderer, int value, float size,
                                           const Engine::Matrix& matrix, Engine::Color color,
                                           const BlockDrawContext* context)
    {
        std::shared_ptr<Engine::Texture> texture = AtlasTexture(Or(context));
        // The mesh is cut from the same atlas that DrawMeshAsItem looks up again for this context,
        // so outline and image agree. The local pointer keeps the mesh alive while it is drawn.
        std::shared_ptr<const BlockMesh> mesh = GetSpriteItemMesh(texture, Block(value)->GetAtlasSlotOfFace(-1, value));
        DrawMeshAsItem(renderer, *mesh, color, 1.7f * size, matrix, context);
    }

    void BlockRegistry::DrawMeshAsItem(Engine::BatchRenderer3D& renderer, const BlockMesh& mesh, float size,
                                       const Engine::Matrix& matrix, const BlockDrawContext* context)
    {
        // White leaves the mesh's own vertex colours as they are, apart from the light.
        DrawMeshAsItem(renderer, mesh, Engine::Color::White, size, matrix, context);
    }

    void BlockRegistry::DrawMeshAsItem(Engine::BatchRenderer3D& renderer, const BlockMesh& mesh, Engine::Color color,
                                       float size, const Engine::Matrix& matrix, const BlockDrawContext* context)
    {
        DrawMeshAsItem(renderer, mesh, AtlasTexture(Or(context)), color, size, matrix, context, nullptr);
    }

    void BlockRegistry::DrawTexturedMeshAsItem(Engine::BatchRenderer3D& renderer, const BlockMesh& mesh,
                                               const std::shared_ptr<Engine::Texture>& texture, Engine::Color color,
                                               float size, const Engine::Matrix& matrix,
                                               const BlockDrawContext* context)
    {
        // The mesh's texture coordinates are used unchanged, so they must be laid out for this
        // texture and not for a slot of the atlas.
        DrawMeshAsItem(renderer, mesh, texture, color, size, matrix, context, nullptr);
    }

    void BlockRegistry::DrawOneSidedMeshAsItem(Engine::BatchRenderer3D& renderer, const BlockMesh& mesh,
                                               Engine::Color color, float size, const Engine::Matrix& matrix,
                                               const BlockDrawContext* context)
    {
        // Model triangles run clockwise seen from their front.
        DrawMeshAsItem(renderer, mesh, AtlasTexture(Or(context)), color, size, matrix, context,
                       Engine::RasterizerState::CullCounterClockwise());
    }

    // The public mesh functions all end here. It transforms and colours the vertices on the CPU
    // and appends them to the batch, by a block copy where the 16-bit indices allow it and
    // triangle by triangle otherwise.
    void BlockRegistry::DrawMeshAsItem(Engine::BatchRenderer3D& renderer, const BlockMesh& mesh,
                                       const std::shared_ptr<Engine::Texture>& texture, Engine::Color color,
                                       float size, const Engine::Matrix& matrix, const BlockDrawContext* context,
                                       const std::shared_ptr<Engine::RasterizerState>& rasterizer)
    {
        const BlockDrawContext& drawContext = Or(context);
        float light = LightFactor(drawContext);
        Engine::Vector4 unshaded(color);
        Engine::Vector4 shaded(unshaded.X * light, unshaded.Y * light, unshaded.Z * light, unshaded.W);
        Engine::TexturedBatch3D* batch = ItemBatch(renderer, texture, rasterizer);

        Engine::Matrix m = matrix;
        if (drawContext.ExtraTransform)
            m = matrix * *drawContext.ExtraTransform;
        // The scale goes on the left so that it acts first, about the mesh's own origin, and does
        // not stretch the matrix's translation. With size 2 and a translation of (3, 0, 0), the
        // point (1, 0, 0) lands at (5, 0, 0), not at (8, 0, 0). The extra transform acts last, as
        // it does for cubes and quads.
        if (size != 1.0f)
            m = Engine::Matrix::CreateScale(size) * m;
        // With 0, 0, 0 and 1 in these entries W stays 1 and the division can be left out.
        // Otherwise it has to be done here, because the batch takes positions of three components.
        bool projective = m.M41 != 0.0f || m.M42 != 0.0f || m.M43 != 0.0f || m.M44 != 1.0f;
        auto position = [&](const Engine::Vector3& p)
        {
            if (!projective)
                return Engine::Vector3::Transform(p, m);
            Engine::Vector4 v = Engine::Vector4::Transform(Engine::Vector4(p, 1.0f), m);
            return Engine::Vector3(v.X / v.W, v.Y / v.W, v.Z / v.W);
        };
        // Emissive vertices skip the light factor and keep their full colour even at light level
        // 0.
        auto vertexColor = [&](const BlockMeshVertex& v) { return v.Color * (v.IsEmissive ? unshaded : shaded); };

        int count = mesh.Vertices.Count();
        int indexCount = mesh.Indices.Count();
        int base = batch->TriangleVertices.Count();
        // Both tests protect the 16-bit indices written below: they count from the start of the
        // vertex array, which is right only in the first range, and the highest one, base + count
        // - 1, must fit.
        if (batch->TriangleRanges().Base() == 0 && base + count <= Engine::BatchIndexRanges::MaxVertices)
        {
            // Room left in the batch's first index range: copy the mesh's vertices and indices once.
            batch->TriangleVertices.Count(base + count);
            // The pointer is taken after the count is raised, because growing the array may move
            // its storage. The index array below follows the same order.
            Engine::ColorTextureVertex* vertices = batch->TriangleVertices.Array() + base;
            for (int i = 0; i < count; ++i)
            {
                const BlockMeshVertex& v = mesh.Vertices[i];
                vertices[i] = Engine::ColorTextureVertex(position(v.Position), vertexColor(v), v.TextureCoordinates);
            }
            int firstIndex = batch->TriangleIndices.Count();
            batch->TriangleIndices.Count(firstIndex + indexCount);
            std::uint16_t* indices = batch->TriangleIndices.Array() + firstIndex;
            // Mesh indices count from the mesh's first vertex, so they are shifted by the vertices
            // already queued: index 3 with a base of 100 becomes 103.
            for (int i = 0; i < indexCount; ++i)
                indices[i] = static_cast<std::uint16_t>(mesh.Indices[i] + base);
            return;
        }
        // A batch past its first 65,536 vertices takes the triangles one by one, which keeps its index
        // ranges right.
        for (int i = 0; i + 2 < indexCount; i += 3)
        {
            // Vertices shared by several triangles are transformed again for each of them, which
            // makes this the slower path. One or two indices left over at the end form no triangle
            // and are skipped.
            const BlockMeshVertex& a = mesh.Vertices[mesh.Indices[i]];
            const BlockMeshVertex& b = mesh.Vertices[mesh.Indices[i + 1]];
            const BlockMeshVertex& c = mesh.Vertices[mesh.Indices[i + 2]];
            batch->QueueTriangle(position(a.Position), position(b.Position), position(c.Position), a.TextureCoordinates,
                                 b.TextureCoordinates, c.TextureCoordinates, vertexColor(a), vertexColor(b),
                                 vertexColor(c));
        }
    }

    std::shared_ptr<const BlockMesh> BlockRegistry::GetSpriteItemMesh(const std::shared_ptr<Engine::Texture>& texture,
                                                                      int slot)
    {
        if (!texture)
            throw Engine::ArgumentNullException("texture");
        const Engine::Vector4& rect = SlotRect(slot);
        // The address serves only for comparison and is not followed, so a key may outlive its
        // texture.
        auto key = std::make_pair(static_cast<const Engine::Texture*>(texture.get()), slot);
        auto& meshes = SpriteMeshes();
        auto found = meshes.find(key);
        // An expired reference locks to null, which cannot equal the non-null texture, so a stale
        // entry at a reused address counts as a miss and is overwritten below.
        if (found != meshes.end() && found->second.Texture.lock() == texture)
            return found->second.Mesh;

        // A texture drawn on the GPU (a world's animated atlas) keeps no pixels; its shapes are those
        // of the shipped atlas it is painted from.
        auto image = std::static_pointer_cast<const Engine::Image>(texture->Tag);
        // The default context must have no owner with block textures for this to be the shipped
        // atlas. The cast is unchecked: a texture's Tag has to hold an Image or nothing.
        if (!image)
            image = std::static_pointer_cast<const Engine::Image>(AtlasTexture(DefaultDrawContext)->Tag);
        // The sizes must match because the slot's pixel rectangle is measured on the image while
        // the mesh is drawn with the texture. Throwing here leaves the cache as it was.
        if (!image || image->Width != texture->Width() || image->Height != texture->Height())
            throw Engine::InvalidOperationException("The atlas texture keeps no image to extrude sprites from.");
        // Rounding undoes the inset of the slot rectangle. In an atlas 256 pixels wide, slot 18
        // runs from 32.016 to 47.984, which rounds to 32 and 48, a full 16 pixels; cutting off the
        // fraction would lose the last column.
        auto pixel = [](float coordinate, int extent)
        { return static_cast<int>(std::lround(coordinate * static_cast<float>(extent))); };
        int x = pixel(rect.X, image->Width), y = pixel(rect.Y, image->Height);
        int w = pixel(rect.Z, image->Width) - x, h = pixel(rect.W, image->Height) - y;
        // The longer side of the slot becomes one unit: 16 pixels give a scale of 0.0625. The
        // inner limit of 1 avoids a division by zero when the rectangle rounds to nothing.
        float scale = 1.0f / static_cast<float>(std::max(std::max(w, h), 1));
        auto mesh = std::make_shared<BlockMesh>();
        mesh->AppendImageExtrusion(*image, Engine::Rectangle(x, y, w, h), Engine::Vector3(scale, scale, 1.0f / 12.0f),
                                   Engine::Color::White, 0);
        // Stored only once the extrusion is finished, so an exception on the way leaves no
        // incomplete mesh behind.
        meshes[key] = SpriteMeshEntry{texture, mesh};
        return mesh;
    }
} // namespace Game

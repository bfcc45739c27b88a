/*
 * Builds block meshes as one vertex list and one index list, from model parts, from other block
 * meshes and from the opaque pixels of an image, and then moves, recolours or measures them. An
 * append puts its vertices after the existing ones and offsets its indices to match. The two mesh
 * appends then bring Sides up to date through GenerateSidesFrom, which works out the new triangles
 * alone while sidesMatchPositions says that the earlier sides still hold; the image extrusion
 * leaves Sides as it was. Moving positions clears that flag, so sides needed afterwards call for
 * GenerateSides or another mesh append.
 */
#include "game/blocks/BlockMesh.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/math/Rectangle.h"
#include "engine/media/data/Image.h"
#include "game/shell/LightingTables.h"
#include "game/terrain/CellFace.h"

namespace Game
{
    namespace
    {
        bool Selected(int faceMask, std::uint8_t face)
        {
            // A mask of 5 (bits 0 and 2) selects faces 0 and 2; -1 has all bits set and so selects
            // whatever face a vertex has.
            return (faceMask & (1 << face)) != 0;
        }

        // Room for extra more items, at least doubling the list's room when it grows: a mesh built
        // by many appends copies its lists a few times, not once per append.
        template <typename T> void Reserve(Engine::GrowableList<T>& list, int extra)
        {
            // With 90 items in room for 100, 20 more need 110 and the room becomes 200; 300 more
            // need 390, which is beyond twice the room and is taken as it is.
            int needed = list.Count() + extra;
            if (needed > list.Capacity())
                list.EnsureCapacity(std::max(needed, 2 * list.Capacity()));
        }

        // Buffers keep their data only as the byte array the model reader puts into the tag.
        const std::vector<std::uint8_t>& TagBytes(const std::shared_ptr<void>& tag, std::size_t elementSize)
        {
            // The tag is an untyped pointer, so the cast below cannot check that it really holds a
            // byte vector; whoever sets the tag must keep to that. The returned reference lives as
            // long as the tag holds the vector.
            if (!tag)
                throw Engine::InvalidOperationException("The buffer keeps no data.");
            const auto& bytes = *std::static_pointer_cast<const std::vector<std::uint8_t>>(tag);
            if (bytes.size() % elementSize != 0)
                throw Engine::InvalidOperationException("The buffer's data is not a whole number of elements.");
            return bytes;
        }

        template <typename T> std::vector<T> BytesAs(const std::shared_ptr<void>& tag)
        {
            // The bytes are copied into properly typed elements rather than read in place, so
            // their alignment does not matter; T must be a type that may be copied byte by byte.
            const std::vector<std::uint8_t>& bytes = TagBytes(tag, sizeof(T));
            std::vector<T> result(bytes.size() / sizeof(T));
            // The data pointers of empty vectors may be null, which memcpy must not be given even
            // for zero bytes.
            if (!bytes.empty())
                std::memcpy(result.data(), bytes.data(), bytes.size());
            return result;
        }

        bool Opaque(const Engine::Image& image, int x, int y, int alphaThreshold)
        {
            // Pixels are stored row by row, and the alpha must lie strictly above the threshold:
            // with a threshold of 0, an alpha of 1 counts as opaque and 0 does not.
            return image.Pixels[static_cast<std::size_t>(x + y * image.Width)].A() > alphaThreshold;
        }
    } // namespace

    BlockMesh::BlockMesh() = default;

    template <typename T> std::vector<T> BlockMesh::GetVertexData(const Engine::VertexBuffer& buffer)
    {
        return BytesAs<T>(buffer.Tag);
    }

    template <typename T> std::vector<T> BlockMesh::GetIndexData(const Engine::IndexBuffer& buffer)
    {
        return BytesAs<T>(buffer.Tag);
    }

    // The templates are defined in this source file, so other files can link only against the
    // element types instantiated here; a further type needs its own line.
    template std::vector<BlockMesh::ModelVertex>
    BlockMesh::GetVertexData<BlockMesh::ModelVertex>(const Engine::VertexBuffer&);
    template std::vector<std::uint16_t> BlockMesh::GetIndexData<std::uint16_t>(const Engine::IndexBuffer&);

    // The options act on separate things. flipNormals changes the shading and the face of a vertex
    // but not the index order; flipWindingOrder changes the index order alone, and has no effect
    // when doubleSided already emits both orders; makeEmissive stores the colour unshaded.
    void BlockMesh::AppendModelMeshPart(const Engine::ModelMeshPart& part, const Engine::Matrix& transform,
                                        bool makeEmissive, bool flipWindingOrder, bool doubleSided, bool flipNormals,
                                        Engine::Color color)
    {
        if (!part.VertexBuffer || !part.IndexBuffer)
            throw Engine::InvalidOperationException("The model part has no buffers.");
        const Engine::VertexDeclaration& declaration = part.VertexBuffer->VertexDeclaration();
        const auto& elements = declaration.Elements();
        using Engine::SemanticText;
        using Engine::VertexElementSemantic;
        // The vertex bytes are copied straight into ModelVertex below, so count, stride, offsets
        // and meanings of the elements must match that struct exactly; another layout would be
        // read as wrong numbers without any error.
        if (elements.size() != 3 || declaration.VertexStride() != static_cast<int>(sizeof(ModelVertex)) ||
            elements[0].Offset() != 0 || elements[0].SemanticName() != SemanticText(VertexElementSemantic::Position) ||
            elements[1].Offset() != 12 || elements[1].SemanticName() != SemanticText(VertexElementSemantic::Normal) ||
            elements[2].Offset() != 24 ||
            elements[2].SemanticName() != SemanticText(VertexElementSemantic::TextureCoordinate))
            throw Engine::InvalidOperationException("A block mesh takes only position, normal and texture "
                                                    "coordinate vertices.");
        // The model reader keeps each buffer's bytes in its tag; a part uses a small range of the
        // model's shared buffers, so only the vertices it indexes are read.
        const std::vector<std::uint8_t>& vertexBytes = TagBytes(part.VertexBuffer->Tag, sizeof(ModelVertex));
        const std::vector<std::uint8_t>& indexBytes = TagBytes(part.IndexBuffer->Tag, sizeof(std::uint16_t));
        std::size_t vertexCount = vertexBytes.size() / sizeof(ModelVertex);
        // Both numbers are known to be non-negative before they are widened, and adding them as
        // size_t keeps the sum from overflowing an int. Once this holds, the loops below can add
        // them as ints.
        if (part.StartIndex < 0 || part.IndicesCount < 0 ||
            static_cast<std::size_t>(part.StartIndex) + static_cast<std::size_t>(part.IndicesCount) >
                indexBytes.size() / sizeof(std::uint16_t))
            throw Engine::IndexOutOfRangeException("The model part lies beyond its index data.");
        auto indexAt = [&indexBytes](int i)
        {
            std::uint16_t index;
            std::memcpy(&index, indexBytes.data() + static_cast<std::size_t>(i) * sizeof index, sizeof index);
            return index;
        };

        // Starting values for an empty range: with no indices highest stays below lowest, the map
        // gets no entries, and the loops below do nothing.
        int lowest = 0xFFFF;
        int highest = -1;
        for (int i = part.StartIndex; i < part.StartIndex + part.IndicesCount; ++i)
        {
            int s = indexAt(i);
            // Checked here for the whole range, before anything is appended, so a part with a bad
            // index leaves the mesh unchanged.
            if (static_cast<std::size_t>(s) >= vertexCount)
                throw Engine::IndexOutOfRangeException("The model part indexes a vertex beyond its vertex data.");
            lowest = std::min(lowest, s);
            highest = std::max(highest, s);
        }
        // Where each indexed source vertex went in this mesh, by its offset from the lowest index.
        std::vector<int> map(highest >= lowest ? static_cast<std::size_t>(highest - lowest + 1) : 0, -1);
        // Copies each source vertex at its first use, so that triangles sharing a vertex go on
        // sharing it. With 40 vertices in the mesh, the indices 100, 102, 101, 101, 102, 103 put
        // the sources 100, 102, 101 and 103 at 40, 41, 42 and 43, and the map reads 40, 42, 41,
        // 43.
        for (int i = part.StartIndex; i < part.StartIndex + part.IndicesCount; ++i)
        {
            std::uint16_t s = indexAt(i);
            int& target = map[static_cast<std::size_t>(s - lowest)];
            if (target >= 0)
                continue;
            // Taken before the Add below, so it is the position the new vertex is about to get.
            target = Vertices.Count();
            ModelVertex source;
            std::memcpy(&source, vertexBytes.data() + static_cast<std::size_t>(s) * sizeof source, sizeof source);
            BlockMeshVertex vertex;
            vertex.Position = Engine::Vector3::Transform(source.Position, transform);
            vertex.TextureCoordinates = source.TextureCoordinates;
            Engine::Vector3 normal = flipNormals ? -source.Normal : source.Normal;
            // The transform may scale, so the normal is brought back to unit length before the
            // lighting and the face are taken from it.
            normal = Engine::Vector3::Normalize(Engine::Vector3::TransformNormal(normal, transform));
            if (makeEmissive)
            {
                vertex.IsEmissive = true;
                vertex.Color = color;
            }
            else
            {
                vertex.Color = color * LightingTables::CalculateLighting(normal);
                // Shading is meant for red, green and blue; the alpha is set back to the given
                // one, so a darker vertex does not also become more transparent.
                vertex.Color.A(color.A());
            }
            // Comes from the normal after flipping and transforming, so face masks refer to
            // directions in the block's cell and not in the model.
            vertex.Face = static_cast<std::uint8_t>(CellFace::Vector3ToFace(normal, 5));
            Vertices.Add(vertex);
        }
        auto mapped = [&](int i) { return static_cast<std::uint16_t>(map[static_cast<std::size_t>(indexAt(i) - lowest)]); };
        // Must be read before the new indices go in, as it marks where the new triangles begin.
        int firstTriangle = Indices.Count() / 3;
        // Whole triangles are counted, so one or two indices left over at the end of the range
        // make no triangle: 7 indices give 2.
        Reserve(Indices, (part.IndicesCount / 3) * (doubleSided ? 6 : 3));
        for (int t = 0; t < part.IndicesCount / 3; ++t)
        {
            int first = part.StartIndex + 3 * t;
            std::uint16_t a = mapped(first);
            std::uint16_t b = mapped(first + 1);
            std::uint16_t c = mapped(first + 2);
            if (doubleSided)
            {
                // The same three vertices serve both sides, so the back shows the same colour and
                // shading as the front.
                Indices.AddRange({a, b, c, a, c, b});
            }
            else if (flipWindingOrder)
                Indices.AddRange({a, c, b});
            else
                Indices.AddRange({a, b, c});
        }
        GenerateSidesFrom(firstTriangle);
    }

    void BlockMesh::AppendBlockMesh(const BlockMesh& other)
    {
        // The other mesh counts its vertices from 0, so its indices move up by the number of
        // vertices here before the append: with 24 present, its index 3 becomes 27. Reading this
        // after the AddRange would shift them too far.
        int offset = Vertices.Count();
        int otherIndexCount = other.Indices.Count();
        int firstTriangle = Indices.Count() / 3;
        Reserve(Vertices, other.Vertices.Count());
        Vertices.AddRange(other.Vertices);
        Reserve(Indices, otherIndexCount);
        for (int i = 0; i < otherIndexCount; ++i)
            Indices.Add(static_cast<std::uint16_t>(other.Indices[i] + offset));
        // The other mesh's own Sides are not used; the sides of the copied triangles are worked
        // out again from their positions.
        GenerateSidesFrom(firstTriangle);
    }

    // Works in pixel units first, with the slab between z = 0 and z = 1, and converts positions
    // and texture coordinates at the end for the vertices it added. Those vertices keep face 0, so
    // a face mask reaches them through bit 0.
    void BlockMesh::AppendImageExtrusion(const Engine::Image& image, const Engine::Rectangle& bounds,
                                         const Engine::Vector3& size, Engine::Color color, int alphaThreshold)
    {
        if (bounds.Left < 0 || bounds.Top < 0 || bounds.Width < 0 || bounds.Height < 0 ||
            bounds.Left + bounds.Width > image.Width || bounds.Top + bounds.Height > image.Height)
            throw Engine::ArgumentOutOfRangeException("bounds");
        // Marks the first vertex of this slab; the conversion at the end must not touch vertices
        // that were in the mesh before.
        int start = Vertices.Count();
        const Engine::Vector3 x(1.0f, 0.0f, 0.0f), y(0.0f, 1.0f, 0.0f), z(0.0f, 0.0f, 1.0f);
        // The two large faces, at z = 0 and at z = 1. The third axis points into the slab from
        // each of them, hence z for the first and -z for the second.
        AppendImageQuad(image, bounds, x, y, z, Engine::Vector3(0.0f), color, alphaThreshold);
        AppendImageQuad(image, bounds, x, y, -z, z, color, alphaThreshold);

        int right = bounds.Left + bounds.Width, bottom = bounds.Top + bounds.Height;
        // The side walls: each column (row) of pixels that has no opaque neighbour on that side gets
        // a wall showing those pixels.
        for (int px = bounds.Left; px < right; ++px)
        {
            // A one-pixel-wide copy of the column holds just the pixels whose left neighbour is
            // not opaque or lies outside the bounds. Its X runs along the slab's thickness: for px
            // = 3 and exposed rows 2 to 5, with Top 0, the wall stands at x = 3, covers y from 2
            // to 6 and z from 0 to 1.
            Engine::Image slice(1, bounds.Height);
            for (int py = bounds.Top; py < bottom; ++py)
                if (px == bounds.Left || !Opaque(image, px - 1, py, alphaThreshold))
                    slice.Pixels[static_cast<std::size_t>(py - bounds.Top)] = image.GetPixel(px, py);
            AppendImageQuad(slice, Engine::Rectangle(0, 0, 1, bounds.Height), z, y, x,
                            Engine::Vector3(static_cast<float>(px), static_cast<float>(bounds.Top), 0.0f), color,
                            alphaThreshold);
        }
        for (int px = bounds.Left; px < right; ++px)
        {
            // The same for right neighbours. The wall stands on the far edge of the pixel, at px +
            // 1, and its inward axis is therefore -x.
            Engine::Image slice(1, bounds.Height);
            for (int py = bounds.Top; py < bottom; ++py)
                if (px + 1 == right || !Opaque(image, px + 1, py, alphaThreshold))
                    slice.Pixels[static_cast<std::size_t>(py - bounds.Top)] = image.GetPixel(px, py);
            AppendImageQuad(slice, Engine::Rectangle(0, 0, 1, bounds.Height), z, y, -x,
                            Engine::Vector3(static_cast<float>(px + 1), static_cast<float>(bounds.Top), 0.0f), color,
                            alphaThreshold);
        }
        for (int py = bounds.Top; py < bottom; ++py)
        {
            // Here the slice is one row and its Y runs along the thickness. For py = 2 and exposed
            // columns 1 to 3, with Left 0, the wall stands at y = 2 and covers x from 1 to 4.
            Engine::Image slice(bounds.Width, 1);
            for (int px = bounds.Left; px < right; ++px)
                if (py == bounds.Top || !Opaque(image, px, py - 1, alphaThreshold))
                    slice.Pixels[static_cast<std::size_t>(px - bounds.Left)] = image.GetPixel(px, py);
            AppendImageQuad(slice, Engine::Rectangle(0, 0, bounds.Width, 1), x, z, y,
                            Engine::Vector3(static_cast<float>(bounds.Left), static_cast<float>(py), 0.0f), color,
                            alphaThreshold);
        }
        for (int py = bounds.Top; py < bottom; ++py)
        {
            Engine::Image slice(bounds.Width, 1);
            for (int px = bounds.Left; px < right; ++px)
                if (py + 1 == bottom || !Opaque(image, px, py + 1, alphaThreshold))
                    slice.Pixels[static_cast<std::size_t>(px - bounds.Left)] = image.GetPixel(px, py);
            AppendImageQuad(slice, Engine::Rectangle(0, 0, bounds.Width, 1), x, z, -y,
                            Engine::Vector3(static_cast<float>(bounds.Left), static_cast<float>(py + 1), 0.0f), color,
                            alphaThreshold);
        }

        // Dividing as floats keeps the half for odd sizes: Left 0 and Width 15 give 7.5, where
        // integers would give 7 and shift the slab by half a pixel.
        float centreX = static_cast<float>(2 * bounds.Left + bounds.Width) / 2.0f;
        float centreY = static_cast<float>(2 * bounds.Top + bounds.Height) / 2.0f;
        for (int i = start; i < Vertices.Count(); ++i)
        {
            BlockMeshVertex& v = Vertices[i];
            // Centring must come before scaling, since the centre is in pixels. For bounds 16 wide
            // from 0 and a size.X of 1/16, pixel edge 0 becomes -0.5 and edge 16 becomes 0.5.
            v.Position.X -= centreX;
            v.Position.Y -= centreY;
            v.Position.Z -= 0.5f;
            v.Position.X *= size.X;
            // Image rows run downwards while Y runs upwards, so Y is negated: row 0 ends up at the
            // top. This mirrors the slab and reverses the turning sense of its triangles; for a
            // positive size, the cross product of a triangle's edges points outwards before this
            // step and inwards after it.
            v.Position.Y *= -size.Y;
            v.Position.Z *= size.Z;
            // Texture coordinates are still in pixels here. They are divided by the size of the
            // whole image, not of the bounds, so that they address the full texture: edge 4 in a
            // width of 16 becomes 0.25.
            v.TextureCoordinates.X /= static_cast<float>(image.Width);
            v.TextureCoordinates.Y /= static_cast<float>(image.Height);
            v.Color = v.Color * color;
        }
    }

    // Appends one quad that covers the opaque pixels of the region. a and b are the directions in
    // which image columns and rows run, d is the place of pixel corner (0, 0), and c points from
    // the quad into the slab, so the quad faces -c.
    void BlockMesh::AppendImageQuad(const Engine::Image& image, const Engine::Rectangle& rect, const Engine::Vector3& a,
                                    const Engine::Vector3& b, const Engine::Vector3& c, const Engine::Vector3& d,
                                    Engine::Color color, int alphaThreshold)
    {
        // Narrows the region to the smallest rectangle holding all its opaque pixels; transparent
        // pixels between them stay inside the one quad.
        int minX = std::numeric_limits<int>::max(), minY = std::numeric_limits<int>::max();
        int maxX = std::numeric_limits<int>::min(), maxY = std::numeric_limits<int>::min();
        for (int py = rect.Top; py < rect.Top + rect.Height; ++py)
            for (int px = rect.Left; px < rect.Left + rect.Width; ++px)
                if (Opaque(image, px, py, alphaThreshold))
                {
                    minX = std::min(minX, px);
                    maxX = std::max(maxX, px);
                    minY = std::min(minY, py);
                    maxY = std::max(maxY, py);
                }
        // Without an opaque pixel the limits keep their starting values and nothing is appended.
        // Slices with no exposed pixel end here.
        if (minX > maxX)
            return;
        Engine::Matrix m(a.X, a.Y, a.Z, 0.0f, b.X, b.Y, b.Z, 0.0f, c.X, c.Y, c.Z, 0.0f, d.X, d.Y, d.Z, 1.0f);
        // The sign tells whether a, b and c form a right-handed set, and so which index order
        // makes the quad face -c. For x, y, z the determinant is 1 and the order is flipped; for
        // x, y, -z it is -1 and is not.
        bool flip = m.Determinant() > 0.0f;
        Engine::Color shaded = Engine::Color::MultiplyRgb(color, LightingTables::CalculateLighting(-c));
        auto corner = [&m](int px, int py) {
            return Engine::Vector3::Transform(Engine::Vector3(static_cast<float>(px), static_cast<float>(py), 0.0f), m);
        };
        // The far limits get one added because they name pixels while the corners are pixel edges:
        // opaque columns 2 to 5 span 2 to 6.
        AppendQuad(flip, shaded, corner(minX, minY), corner(maxX + 1, minY), corner(minX, maxY + 1),
                   corner(maxX + 1, maxY + 1), c);
    }

    // Expects the corners in rows, with p1 and p2 on one edge and p3 and p4 on the opposite one;
    // both index orders below split the quad along the line from p2 to p3.
    void BlockMesh::AppendQuad(bool flip, Engine::Color color, const Engine::Vector3& p1, const Engine::Vector3& p2,
                               const Engine::Vector3& p3, const Engine::Vector3& p4, const Engine::Vector3& c)
    {
        int n = Vertices.Count();
        const Engine::Vector3 corners[4] = {p1, p2, p3, p4};
        for (const Engine::Vector3& p : corners)
        {
            BlockMeshVertex v;
            v.Position = p;
            // In pixel units a position is also a texture coordinate. A side wall lies on the edge
            // between two pixels, so half of c moves the coordinate to the middle of the pixel it
            // shows: the left wall of column 3 has X 3 and the right wall X 4, and both read 3.5.
            // For the two large faces c has no X or Y and nothing moves.
            v.TextureCoordinates = Engine::Vector2(p.X + c.X / 2.0f, p.Y + c.Y / 2.0f);
            v.Color = color;
            Vertices.Add(v);
        }
        auto i = [n](int k) { return static_cast<std::uint16_t>(n + k); };
        if (flip)
            Indices.AddRange({i(0), i(2), i(1), i(2), i(3), i(1)});
        else
            Indices.AddRange({i(0), i(1), i(2), i(2), i(1), i(3)});
    }

    // Vertices are paired by their place in the list, so both meshes must have been built in the
    // same order. Factor 0 keeps the positions and 1 takes the other mesh's; colours, faces and
    // texture coordinates stay.
    void BlockMesh::BlendPositions(const BlockMesh& other, float factor)
    {
        if (other.Vertices.Count() != Vertices.Count())
            throw Engine::InvalidOperationException("Blended meshes must have the same number of vertices.");
        for (int i = 0; i < Vertices.Count(); ++i)
            Vertices[i].Position = Engine::Vector3::Lerp(Vertices[i].Position, other.Vertices[i].Position, factor);
        // Sides itself keeps its old values; the cleared flag makes the next mesh append work out
        // all of them instead of the new ones alone.
        sidesMatchPositions = false;
    }

    // Uses the face stored at each vertex and does not update it or the shading, so after a
    // rotation a vertex is still selected by the face it was appended with.
    void BlockMesh::TransformPositions(const Engine::Matrix& transform, int faceMask)
    {
        for (int i = 0; i < Vertices.Count(); ++i)
            if (Selected(faceMask, Vertices[i].Face))
                Vertices[i].Position = Engine::Vector3::Transform(Vertices[i].Position, transform);
        sidesMatchPositions = false;
    }

    // Positions do not change here, so the sides go on holding and the flag stays as it is.
    void BlockMesh::TransformTextureCoordinates(const Engine::Matrix& transform, int faceMask)
    {
        for (int i = 0; i < Vertices.Count(); ++i)
            if (Selected(faceMask, Vertices[i].Face))
                Vertices[i].TextureCoordinates = Engine::Vector2::Transform(Vertices[i].TextureCoordinates, transform);
    }

    // Replaces the whole colour, including the shading and the alpha an append worked out;
    // ModulateColor multiplies into them instead.
    void BlockMesh::SetColor(Engine::Color color, int faceMask)
    {
        for (int i = 0; i < Vertices.Count(); ++i)
            if (Selected(faceMask, Vertices[i].Face))
                Vertices[i].Color = color;
    }

    void BlockMesh::ModulateColor(Engine::Color color, int faceMask)
    {
        for (int i = 0; i < Vertices.Count(); ++i)
            if (Selected(faceMask, Vertices[i].Face))
                Vertices[i].Color = Vertices[i].Color * color;
    }

    // Compares three coordinates with d, allowing 0.001 either way, because transformed corners
    // seldom land exactly on 0 or 1: 0.9995 counts as 1 and 0.998 does not. A coordinate that is
    // not a number fails both comparisons.
    bool BlockMesh::AllNear(float a, float b, float c, float d)
    {
        auto near = [d](float v)
        {
            float difference = v - d;
            return difference >= -0.001f && difference <= 0.001f;
        };
        return near(a) && near(b) && near(c);
    }

    // Fills a new list and puts it in place when complete. Code that writes to Vertices directly
    // must call this itself afterwards, as the flag notices only moves made through this class's
    // methods.
    void BlockMesh::GenerateSides()
    {
        auto sides = std::make_unique<Engine::GrowableList<std::uint8_t>>();
        AddSides(*sides, 0);
        Sides = std::move(sides);
        sidesMatchPositions = true;
    }

    // Leaves one side per triangle in either case. After 4 triangles join a mesh with 12 valid
    // sides, only triangles 12 to 15 are examined; after an image extrusion the count of sides no
    // longer fits, and all are.
    void BlockMesh::GenerateSidesFrom(int firstTriangle)
    {
        // The sides of the triangles before the append still hold when they were made for exactly
        // those triangles and no position has moved since; otherwise every side is worked out anew.
        if (!Sides || !sidesMatchPositions || Sides->Count() != firstTriangle)
        {
            GenerateSides();
            return;
        }
        Reserve(*Sides, Indices.Count() / 3 - firstTriangle);
        AddSides(*Sides, firstTriangle);
    }

    void BlockMesh::AddSides(Engine::GrowableList<std::uint8_t>& sides, int firstTriangle) const
    {
        int triangles = Indices.Count() / 3;
        // GenerateSidesFrom has already made room in the doubling way, so this matters for the
        // fresh list of GenerateSides.
        sides.EnsureCapacity(sides.Count() + triangles - firstTriangle);
        for (int t = firstTriangle; t < triangles; ++t)
        {
            const Engine::Vector3& p0 = Vertices[Indices[3 * t]].Position;
            const Engine::Vector3& p1 = Vertices[Indices[3 * t + 1]].Position;
            const Engine::Vector3& p2 = Vertices[Indices[3 * t + 2]].Position;
            // A triangle gets a side when all three corners lie on one plane of the unit cell: z =
            // 1, x = 1, z = 0, x = 0, y = 1 and y = 0 for the faces 0 to 5. Corners with z of 1, 1
            // and 0.5 fail the first test, and if no other plane fits the triangle stays at
            // NoSide. The order of the tests matters just for a triangle so thin that it lies on
            // two planes at once.
            std::uint8_t side = NoSide;
            if (AllNear(p0.Z, p1.Z, p2.Z, 1.0f))
                side = 0;
            else if (AllNear(p0.X, p1.X, p2.X, 1.0f))
                side = 1;
            else if (AllNear(p0.Z, p1.Z, p2.Z, 0.0f))
                side = 2;
            else if (AllNear(p0.X, p1.X, p2.X, 0.0f))
                side = 3;
            else if (AllNear(p0.Y, p1.Y, p2.Y, 1.0f))
                side = 4;
            else if (AllNear(p0.Y, p1.Y, p2.Y, 0.0f))
                side = 5;
            sides.Add(side);
        }
    }

    // Worth calling once a mesh is complete, since a later append would have to make the lists
    // grow again.
    void BlockMesh::Trim()
    {
        Vertices.Capacity(Vertices.Count());
        Indices.Capacity(Indices.Count());
        if (Sides)
            Sides->Capacity(Sides->Count());
    }

    Engine::BoundingBox BlockMesh::CalculateBoundingBox() const
    {
        return CalculateBoundingBox(Engine::Matrix::Identity);
    }

    Engine::BoundingBox BlockMesh::CalculateBoundingBox(const Engine::Matrix& transform) const
    {
        // Starting from the opposite infinities lets the first vertex set both corners, without a
        // special case for it.
        constexpr float inf = std::numeric_limits<float>::infinity();
        Engine::Vector3 min(inf), max(-inf);
        for (int i = 0; i < Vertices.Count(); ++i)
        {
            // Each vertex is transformed before measuring, which gives a tighter box under
            // rotation than transforming the corners of a finished box would.
            Engine::Vector3 p = Engine::Vector3::Transform(Vertices[i].Position, transform);
            min = Engine::Vector3::Min(min, p);
            max = Engine::Vector3::Max(max, p);
        }
        return Engine::BoundingBox(min, max);
    }

    // Climbs to the root by recursion, with the parent's result as the left factor at each level;
    // a bone without a parent gives its own transform. Matrix products depend on their order, so
    // the factors must not be swapped.
    Engine::Matrix BlockMesh::AbsoluteTransformModelBone(const Engine::ModelBone& bone)
    {
        if (!bone.Parent)
            return bone.Transform;
        return Engine::Matrix::Multiply(AbsoluteTransformModelBone(*bone.Parent), bone.Transform);
    }
} // namespace Game

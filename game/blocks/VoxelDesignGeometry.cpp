// The meshes and boxes a voxel design builds from its cells on first use.
#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockTintMap.h"
#include "game/blocks/Contents.h"
#include "game/blocks/cubes/CubeBlock.h"
#include "game/blocks/cubes/GlowingBlock.h"
#include "game/blocks/cubes/PaletteDataBlock.h"
#include "game/blocks/PaintableBlockInterface.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/blocks/VoxelDesign.h"
#include "game/terrain/CellFace.h"
#include "game/view/PaletteSubsystem.h"

namespace Game
{
    namespace
    {
        // Whole-number vector for cell positions and directions, so that stepping through cells
        // needs no rounding.
        struct Int3
        {
            int X, Y, Z;
        };

        Int3 operator+(Int3 a, Int3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
        Int3 operator*(int s, Int3 a) { return {s * a.X, s * a.Y, s * a.Z}; }
        Engine::Vector3 operator*(float s, Int3 a)
        {
            return Engine::Vector3(s * static_cast<float>(a.X), s * static_cast<float>(a.Y), s * static_cast<float>(a.Z));
        }
        Engine::Vector3 ToVector(Int3 a)
        {
            return Engine::Vector3(static_cast<float>(a.X), static_cast<float>(a.Y), static_cast<float>(a.Z));
        }

        // Per face direction: depth N, column U, row V, the vertex origin Of and the cell origin Oc.
        struct Frame
        {
            Int3 N, U, V, Of, Oc;
        };

        // Vertices and cells need separate origins because an axis that runs downwards starts at
        // vertex n but at cell n - 1. For j = 0 and n = 8, column 0 and row 0 of layer 2 is cell
        // (7, 7, 2), while its quad starts at vertex (8, 8, 2). On the four sides V points down,
        // so rows run from top to bottom as the texture coordinates do.
        Frame FrameOf(int j, int n)
        {
            switch (j)
            {
            case 0: return {{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {n, n, 0}, {n - 1, n - 1, 0}};
            case 1: return {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, n, 0}, {0, n - 1, 0}};
            case 2: return {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}, {0, n, n}, {0, n - 1, n - 1}};
            case 3: return {{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}, {n, n, n}, {n - 1, n - 1, n - 1}};
            case 4: return {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {n, 0, 0}, {n - 1, 0, 0}};
            default: return {{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}, {n, n, n}, {n - 1, n - 1, n - 1}};
            }
        }

        // Doesn't check the range: p must lie inside the cube, which is why the caller looks at a
        // neighbour only from layer 1 on.
        int CellAt(std::span<const int> values, int n, Int3 p)
        {
            return values[static_cast<std::size_t>(p.X + n * p.Y + n * n * p.Z)];
        }

        // The widest-area rectangle of value v whose top-left cell is (m0, l0); ties keep the first.
        std::pair<int, int> FindRectangle(const std::vector<int>& mask, int n, int m0, int l0, int v)
        {
            std::pair<int, int> best(0, 0);
            // Each row may only be as wide as the one above it, because end shrinks to where that
            // row stopped. Rows of 4, 3 and 1 matching cells give areas of 4, 6 and 3, so the
            // result is 3 wide and 2 high. A row that doesn't match brings the width to 0, and it
            // stays there.
            int end = n;
            for (int l = l0; l < n; ++l)
            {
                int m = m0;
                while (m < end && mask[static_cast<std::size_t>(m + n * l)] == v)
                    ++m;
                int width = m - m0, height = l - l0 + 1;
                if (best.first * best.second < width * height)
                    best = {width, height};
                end = m;
            }
            return best;
        }

        // Marks cells as used. Zero works because the scan skips it and a rectangle is only
        // searched for a value other than 0.
        void ClearRectangle(std::vector<int>& mask, int n, int m0, int l0, int w, int h)
        {
            for (int l = l0; l < l0 + h; ++l)
                for (int m = m0; m < m0 + w; ++m)
                    mask[static_cast<std::size_t>(m + n * l)] = 0;
        }

        // Adds one rectangle of equal cells as four vertices and two triangles. Positions are
        // worked out in cell units and divided by n at the end, so the mesh lies in the unit
        // block. The whole rectangle takes its look from the single value v, which is why only
        // identical values may be merged.
        void EmitQuad(const VoxelDesign& design, const Frame& fr, int n, int k, int m, int l, int w, int h, int v,
                      int j, BlockMesh& ordinary, BlockMesh& cutout)
        {
            float fn = static_cast<float>(n);
            // Enlarges the quad by 0.0005 of the block on each side, whatever the resolution, so
            // neighbouring quads overlap slightly instead of leaving hairline gaps.
            float e = 0.0005f * fn;
            float m0 = static_cast<float>(m) - e, m1 = static_cast<float>(m + w) + e;
            float l0 = static_cast<float>(l) - e, l1 = static_cast<float>(l + h) + e;
            Engine::Vector3 base = ToVector(k * fr.N) + ToVector(fr.Of);
            auto corner = [&](float lv, float mu) { return (base + lv * fr.V + mu * fr.U) / fn; };
            Engine::Vector3 a = corner(l0, m0), b = corner(l0, m1), c = corner(l1, m1), d = corner(l1, m0);

            const BlockType* block = BlockRegistry::Block(v);
            int slot = block->GetAtlasSlotOfFace(j, v);
            Engine::Color colour = Engine::Color::White;
            bool emissive = false;
            BlockMesh* target = &ordinary;
            // The first matching kind wins, so the order of the tests matters: a block that can be
            // painted doesn't reach the later ones, and only blocks that match none of the earlier
            // kinds can go to the cut-out mesh.
            if (auto* paintable = dynamic_cast<const PaintableBlockInterface*>(block))
            {
                std::optional<int> paint = paintable->GetPaintColor(v);
                // Unpainted cells keep their texture's own colour.
                colour = paint ? PaletteSubsystem::PaletteColourFromTerrain(design.Terrain, *paint) : Engine::Color::White;
            }
            else if (dynamic_cast<const TintedFluidBlock*>(block))
            {
                // A fixed climate: a design shows the same water wherever it stands.
                colour = BlockTintMap::FluidTintMap.Lookup(12, 12);
                slot = 189;
            }
            else if (dynamic_cast<const PaletteDataBlock*>(block))
                colour = PaletteSubsystem::PaletteColourFromTerrain(design.Terrain, PaletteDataBlock::PaletteIndex(v));
            else if (dynamic_cast<const GlowingBlock*>(block))
            {
                emissive = true;
                slot = GlowingBlock::GlowSlot;
            }
            else if (dynamic_cast<const CutoutCubeBlock*>(block))
                target = &cutout;

            // The atlas has 16 by 16 tiles, and one tile stretches over the whole block rather
            // than over each cell, so the picture runs on across quads. With n = 8, slot 35 is
            // column 3, row 2; a quad from m = 2 with w = 3 gets u from (2.01 / 8 + 3) / 16 to
            // (4.99 / 8 + 3) / 16. The inset of 0.01 cell keeps the coordinates off the tile's
            // edge.
            float tx = static_cast<float>(slot % 16), ty = static_cast<float>(slot / 16);
            float uMin = ((static_cast<float>(m) + 0.01f) / fn + tx) / 16.0f;
            float uMax = ((static_cast<float>(m + w) - 0.01f) / fn + tx) / 16.0f;
            float vMin = ((static_cast<float>(l) + 0.01f) / fn + ty) / 16.0f;
            float vMax = ((static_cast<float>(l + h) - 0.01f) / fn + ty) / 16.0f;
            auto face = static_cast<std::uint8_t>(CellFace::OppositeFace(j));
            // Sixteen bits are enough: a cell gives at most one quad per direction, so a mesh has
            // at most 4096 quads and 16384 vertices.
            auto s = static_cast<std::uint16_t>(target->Vertices.Count());
            auto add = [&](Engine::Vector3 p, float u, float tv)
            { target->Vertices.Add(BlockMeshVertex{p, Engine::Vector2(u, tv), colour, face, emissive}); };
            add(a, uMin, vMin);
            add(b, uMax, vMin);
            add(c, uMax, vMax);
            add(d, uMin, vMax);
            // The two triangles share the diagonal from a to c and keep the same winding; the
            // order of the corners above matters for that.
            for (int i : {0, 1, 2, 2, 3, 0})
                target->Indices.Add(static_cast<std::uint16_t>(s + i));
        }

        // Entry i: how many empty cells end at cell i along its row in x.
        std::vector<std::uint8_t> EmptyRuns(std::span<const int> values, int n)
        {
            std::vector<std::uint8_t> runs(values.size());
            for (int z = 0; z < n; ++z)
                for (int y = 0; y < n; ++y)
                {
                    int run = 0;
                    for (int x = 0; x < n; ++x)
                    {
                        std::size_t i = static_cast<std::size_t>(x + n * y + n * n * z);
                        run = values[i] == 0 ? run + 1 : 0;
                        runs[i] = static_cast<std::uint8_t>(run);
                    }
                }
            return runs;
        }

        // The smallest box holding every non-zero cell of the region; the region must hold one.
        Engine::Box TightBox(const Engine::Box& region, std::span<const int> values, int n,
                             const std::vector<std::uint8_t>& runs)
        {
            // Starts with inverted bounds, so the first filled row sets them and a region without
            // cells can be told at the end by maxX < minX.
            int minX = region.X + region.Width, minY = region.Y + region.Height, minZ = region.Z + region.Depth;
            int maxX = region.X - 1, maxY = region.Y - 1, maxZ = region.Z - 1;
            int lastX = region.X + region.Width - 1;
            for (int z = region.Z; z < region.Z + region.Depth; ++z)
                for (int y = region.Y; y < region.Y + region.Height; ++y)
                {
                    int run = runs[static_cast<std::size_t>(lastX + n * y + n * n * z)];
                    // The run may have begun left of the region, hence "at least" and not "equal":
                    // either way the row is empty within the region.
                    if (run >= region.Width)
                        continue;
                    // Going back from the region's last column by the run lands on the last filled
                    // cell. In a region of width 4, the row 0, 5, 0, 0 has a run of 2 at column 3,
                    // which gives column 1.
                    maxX = std::max(maxX, lastX - run);
                    // Only columns left of the smallest one so far can improve it, so the search
                    // gets shorter as minX falls.
                    for (int x = region.X; x < minX; ++x)
                        if (values[static_cast<std::size_t>(x + n * y + n * n * z)] != 0)
                        {
                            minX = x;
                            break;
                        }
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                    minZ = std::min(minZ, z);
                    maxZ = std::max(maxZ, z);
                }
            if (maxX < minX)
                throw Engine::InvalidOperationException("The region holds no cells.");
            return Engine::Box(minX, minY, minZ, maxX - minX + 1, maxY - minY + 1, maxZ - minZ + 1);
        }

        int Volume(const Engine::Box& b) { return b.Width * b.Height * b.Depth; }

        // Cost is the summed volume of the boxes, so a lower cost means less empty space inside
        // them; MinVolume is the smallest box, used to settle ties.
        struct Decomposition
        {
            int Cost;
            int MinVolume;
            std::vector<Engine::Box> Boxes;
        };

        // Tries every straight cut along the three axes, shrinks both halves to their cells and
        // repeats the search inside them. Two levels of cuts allow at most four boxes. The box
        // passed in must already be tight: then its outermost layers on each side hold a cell, so
        // neither half of a cut can be empty and TightBox doesn't throw.
        Decomposition Decompose(const Engine::Box& box, int depth, std::span<const int> values, int n,
                                const std::vector<std::uint8_t>& runs)
        {
            Decomposition best{Volume(box), Volume(box), {box}};
            if (depth >= 2)
                return best;
            auto tryPair = [&](const Engine::Box& p, const Engine::Box& q)
            {
                Decomposition a = Decompose(TightBox(p, values, n, runs), depth + 1, values, n, runs);
                Decomposition b = Decompose(TightBox(q, values, n, runs), depth + 1, values, n, runs);
                int cost = a.Cost + b.Cost;
                int mv = std::min(a.MinVolume, b.MinVolume);
                // Less volume wins; at equal volume the split with the larger smallest box does. A
                // solid box therefore stays whole, since cutting it saves nothing and leaves
                // smaller pieces. A floor of 4 x 1 x 4 with a wall of 4 x 3 x 1 on it fills a box
                // of 64, while the cut above the floor needs only 16 + 12 = 28.
                if (cost < best.Cost || (cost == best.Cost && best.MinVolume < mv))
                {
                    best.Cost = cost;
                    best.MinVolume = mv;
                    best.Boxes = std::move(a.Boxes);
                    best.Boxes.insert(best.Boxes.end(), b.Boxes.begin(), b.Boxes.end());
                }
            };
            const int X = box.X, Y = box.Y, Z = box.Z, W = box.Width, H = box.Height, D = box.Depth;
            // Cuts across y come first, from the top, then z, then x. The order counts: a later
            // cut that is equal in both measures doesn't replace an earlier one.
            for (int j = Y + H - 1; j >= Y + 1; --j)
                tryPair(Engine::Box(X, Y, Z, W, j - Y, D), Engine::Box(X, j, Z, W, Y + H - j, D));
            for (int j = Z + 1; j <= Z + D - 1; ++j)
                tryPair(Engine::Box(X, Y, Z, W, H, j - Z), Engine::Box(X, Y, j, W, H, Z + D - j));
            for (int i = X + 1; i <= X + W - 1; ++i)
                tryPair(Engine::Box(X, Y, Z, i - X, H, D), Engine::Box(i, Y, Z, X + W - i, H, D));
            return best;
        }

        // Quarter turns about the vertical axis through the cell's centre.
        std::array<std::vector<Engine::BoundingBox>, 4> Rotations(const std::vector<Engine::BoundingBox>& boxes)
        {
            std::array<std::vector<Engine::BoundingBox>, 4> result;
            for (int r = 0; r < 4; ++r)
            {
                Engine::Matrix t = Engine::Matrix::CreateTranslation(-0.5f, 0.0f, -0.5f) *
                                   Engine::Matrix::CreateRotationY(static_cast<float>(r) * Engine::MathHelpers::Pi / 2.0f) *
                                   Engine::Matrix::CreateTranslation(0.5f, 0.0f, 0.5f);
                for (const Engine::BoundingBox& b : boxes)
                {
                    // Quarter turns keep a box parallel to the axes, so two opposite corners
                    // describe it. The turn may swap which corner is smaller on an axis, so the
                    // minimum and maximum are taken again.
                    Engine::Vector3 p = Engine::Vector3::Transform(b.Min, t);
                    Engine::Vector3 q = Engine::Vector3::Transform(b.Max, t);
                    result[static_cast<std::size_t>(r)].emplace_back(Engine::Vector3::Min(p, q), Engine::Vector3::Max(p, q));
                }
            }
            return result;
        }

        float FloatVolume(const Engine::BoundingBox& b)
        {
            Engine::Vector3 s = b.Max - b.Min;
            return s.X * s.Y * s.Z;
        }

        // Widens the interval to length m about its middle, then slides it back into 0..1 without
        // shortening it. With m = 0.6, the interval 0.9..1.0 becomes 0.65..1.25 and then 0.4..1.0.
        // This needs m to be at most 1; intervals already long enough are left alone.
        void ExpandInterval(float& a, float& b, float m)
        {
            if (b - a < m)
            {
                float d = m - (b - a);
                a -= d / 2.0f;
                b += d / 2.0f;
                if (a < 0.0f)
                {
                    // Must come before a is set to 0, because a still holds the amount to slide
                    // by.
                    b -= a;
                    a = 0.0f;
                }
                else if (b > 1.0f)
                {
                    a -= b - 1.0f;
                    b = 1.0f;
                }
            }
        }

        void CheckRotation(int rotation)
        {
            if (rotation < 0 || rotation > 3)
                throw Engine::IndexOutOfRangeException("A design's rotation is 0 to 3.");
        }
    } // namespace

    // The design must have a filled cell, or TightBox throws an invalid-operation error.
    // BuildBoxes calls this while it already holds the lock.
    Engine::Box VoxelDesign::GetBox() const
    {
        std::lock_guard lock(cacheMutex);
        if (!cachedBox)
        {
            int n = resolution;
            cachedBox = TightBox(Engine::Box(0, 0, 0, n, n, n), values, n, EmptyRuns(values, n));
        }
        return *cachedBox;
    }

    // The reference belongs to the design and is valid until its cells change.
    const DesignGeometry& VoxelDesign::GetGeometry() const
    {
        std::lock_guard lock(cacheMutex);
        if (!geometry)
            BuildGeometry();
        return *geometry;
    }

    // For each direction, goes through the layers along N, marks the exposed cell faces of a layer
    // in a mask and covers the mask greedily with rectangles. The caller must hold the lock.
    void VoxelDesign::BuildGeometry() const
    {
        geometry = std::make_unique<DesignGeometry>();
        int n = resolution;
        std::vector<int> mask(static_cast<std::size_t>(n * n));
        for (int j = 0; j < 6; ++j)
        {
            Frame fr = FrameOf(j, n);
            auto ordinary = std::make_unique<BlockMesh>();
            auto cutout = std::make_unique<BlockMesh>();
            for (int k = 0; k < n; ++k)
            {
                for (int l = 0; l < n; ++l)
                    for (int m = 0; m < n; ++m)
                    {
                        Int3 p = k * fr.N + l * fr.V + m * fr.U + fr.Oc;
                        int v = CellAt(values, n, p);
                        // Faces in layer 0 lie on the outside of the block and are kept whatever
                        // stands next to the block. Deeper ones are compared with the cell one
                        // step back along N: stone behind glass stays visible, glass behind stone
                        // is dropped.
                        if (k > 0 && v != 0)
                        {
                            int w = CellAt(values, n, {p.X - fr.N.X, p.Y - fr.N.Y, p.Z - fr.N.Z});
                            // An opaque neighbour hides the face, and so does a see-through one of
                            // the same content (glass beside glass).
                            if (!IsSeeThroughValue(w) || (v & 0x3FF) == (w & 0x3FF))
                                v = 0;
                        }
                        mask[static_cast<std::size_t>(m + n * l)] = v;
                    }
                // Scans in reading order and clears what it has covered. The cell it meets is thus
                // the top-left corner of what remains, and FindRectangle has to grow only right
                // and down.
                for (int l = 0; l < n; ++l)
                    for (int m = 0; m < n; ++m)
                    {
                        int v = mask[static_cast<std::size_t>(m + n * l)];
                        if (v == 0)
                            continue;
                        auto [w, h] = FindRectangle(mask, n, m, l, v);
                        if (w == 0 && h == 0)
                            continue;
                        ClearRectangle(mask, n, m, l, w, h);
                        EmitQuad(*this, fr, n, k, m, l, w, h, v, j, *ordinary, *cutout);
                    }
            }
            if (ordinary->Indices.Count() > 0)
            {
                ordinary->GenerateSides();
                ordinary->Trim();
                geometry->OpaqueMeshes[static_cast<std::size_t>(j)] = std::move(ordinary);
            }
            if (cutout->Indices.Count() > 0)
            {
                cutout->GenerateSides();
                cutout->Trim();
                geometry->CutoutMeshes[static_cast<std::size_t>(j)] = std::move(cutout);
            }
        }
    }

    // The first call for either kind of box builds both. The span views cached storage, so it's
    // valid only until the cells change.
    std::span<const Engine::BoundingBox> VoxelDesign::GetCollisionBoxes(int rotation) const
    {
        std::lock_guard lock(cacheMutex);
        CheckRotation(rotation);
        if (!collisionBoxes)
            BuildBoxes();
        return (*collisionBoxes)[static_cast<std::size_t>(rotation)];
    }

    std::span<const Engine::BoundingBox> VoxelDesign::GetInteractionBoxes(int rotation) const
    {
        std::lock_guard lock(cacheMutex);
        CheckRotation(rotation);
        if (!interactionBoxes)
            BuildBoxes();
        return (*interactionBoxes)[static_cast<std::size_t>(rotation)];
    }

    std::span<const Engine::BoundingBox> VoxelDesign::GetEffectBoxes(int rotation) const
    {
        std::lock_guard lock(cacheMutex);
        CheckRotation(rotation);
        if (!effectBoxes)
            BuildEffectBoxes();
        return (*effectBoxes)[static_cast<std::size_t>(rotation)];
    }

    // Derives both sets from one decomposition: collision boxes follow the cells closely, while
    // interaction boxes are merged and thickened so they're easier to hit. The boxes are divided
    // by n into block units before they are turned. The caller must hold the lock.
    void VoxelDesign::BuildBoxes() const
    {
        int n = resolution;
        float fn = static_cast<float>(n);
        // Stays empty for a design without cells; the test below is needed because GetBox throws
        // for one.
        std::vector<Engine::BoundingBox> boxes;
        // A design without cells (never registered) has no boxes.
        if (std::any_of(values.begin(), values.end(), [](int v) { return v != 0; }))
        {
            Decomposition d = Decompose(GetBox(), 0, values, n, EmptyRuns(values, n));
            for (const Engine::Box& b : d.Boxes)
                boxes.emplace_back(Engine::Vector3(static_cast<float>(b.X), static_cast<float>(b.Y), static_cast<float>(b.Z)) / fn,
                                   Engine::Vector3(static_cast<float>(b.X + b.Width), static_cast<float>(b.Y + b.Height),
                                                   static_cast<float>(b.Z + b.Depth)) / fn);
        }
        collisionBoxes = std::make_unique<std::array<std::vector<Engine::BoundingBox>, 4>>(Rotations(boxes));

        // Works on a copy, so the collision boxes aren't affected by the merging.
        std::vector<Engine::BoundingBox> list = boxes;
        bool merged = true;
        // Merges one pair per pass and starts over, because the indices are stale after the
        // erasures. Each merge leaves one box fewer, so the loop ends.
        while (merged)
        {
            merged = false;
            for (std::size_t i = 0; i < list.size() && !merged; ++i)
                for (std::size_t j = 0; j < list.size() && !merged; ++j)
                {
                    if (i == j)
                        continue;
                    Engine::BoundingBox u = Engine::BoundingBox::Union(list[i], list[j]);
                    // The empty space the merged box would add, judged against its shortest side.
                    // Two bars of 1 x 0.25 x 0.25 with a gap of 0.25 between them waste 0.0625;
                    // divided by 0.25 that is 0.25, so they merge. With a gap of 0.5 the figure is
                    // 0.125 / 0.25 = 0.5, and they stay apart.
                    float waste = FloatVolume(u) - FloatVolume(list[i]) - FloatVolume(list[j]);
                    float s = Engine::Vector3::MinElement(u.Max - u.Min);
                    if (waste / s < 0.4f)
                    {
                        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                        // Removing box i moves the ones behind it down by one, so j has to follow
                        // when it lies after i.
                        list.erase(list.begin() + static_cast<std::ptrdiff_t>(j > i ? j - 1 : j));
                        list.push_back(u);
                        merged = true;
                    }
                }
        }
        // One box with at least two sides of 0.6 or more is a large enough target, and then all
        // boxes are only brought to a least thickness of 0.0625. Otherwise each side of each box
        // grows to 0.6, so a tiny design can still be hit.
        bool wide = std::any_of(list.begin(), list.end(),
                                [](const Engine::BoundingBox& b)
                                {
                                    Engine::Vector3 s = b.Max - b.Min;
                                    return (s.X >= 0.6f) + (s.Y >= 0.6f) + (s.Z >= 0.6f) >= 2;
                                });
        float m = wide ? 0.0625f : 0.6f;
        for (Engine::BoundingBox& b : list)
        {
            ExpandInterval(b.Min.X, b.Max.X, m);
            ExpandInterval(b.Min.Y, b.Max.Y, m);
            ExpandInterval(b.Min.Z, b.Max.Z, m);
        }
        interactionBoxes = std::make_unique<std::array<std::vector<Engine::BoundingBox>, 4>>(Rotations(list));
    }

    // Gathers the torch and light cells into at most four clusters in a single pass, so the
    // outcome depends on the scan order z, y, x. The caller must hold the lock.
    void VoxelDesign::BuildEffectBoxes() const
    {
        int n = resolution;
        float fn = static_cast<float>(n);
        std::vector<Engine::BoundingBox> clusters;
        for (int z = 0; z < n; ++z)
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                {
                    int content = values[static_cast<std::size_t>(x + n * y + n * n * z)] & 0x3FF;
                    if (content != Contents::Torch && content != Contents::LightCell)
                        continue;
                    Engine::BoundingBox cell(Engine::Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) / fn,
                                             Engine::Vector3(static_cast<float>(x + 1), static_cast<float>(y + 1),
                                                             static_cast<float>(z + 1)) / fn);
                    bool joined = false;
                    // The first cluster near enough takes the cell, even if a later one is closer.
                    // Clusters that grow towards each other aren't joined.
                    for (Engine::BoundingBox& cluster : clusters)
                    {
                        // Measures from the cell's centre to the cluster's box, with 0 on an axis
                        // where the centre lies within it. At n = 8 the adjacent cell is 0.125 -
                        // 0.0625 = 0.0625 away and joins a single-cell cluster; one cell further
                        // it is 0.1875 and doesn't. At n = 2 even the adjacent cell is 0.25 away
                        // and stays separate.
                        Engine::Vector3 half = (cluster.Max - cluster.Min) / 2.0f;
                        Engine::Vector3 apart = cluster.Center() - cell.Center();
                        Engine::Vector3 d(std::max(0.0f, std::fabs(apart.X) - half.X), std::max(0.0f, std::fabs(apart.Y) - half.Y),
                                          std::max(0.0f, std::fabs(apart.Z) - half.Z));
                        if (d.Length() < 0.15f)
                        {
                            cluster = Engine::BoundingBox::Union(cluster, cell);
                            joined = true;
                            break;
                        }
                    }
                    // With four clusters in place, a cell that joins none of them gets no box, but
                    // later cells can still enlarge the four.
                    if (!joined && clusters.size() < 4)
                        clusters.push_back(cell);
                }
        effectBoxes = std::make_unique<std::array<std::vector<Engine::BoundingBox>, 4>>(Rotations(clusters));
    }
} // namespace Game

// Builds the models of the four-legged creatures, the birds, the two-legged runners and the
// swimmers from boxes, and paints their textures. Each creature is one row of a table: its size, the build of its body,
// head, neck and legs (or of its body, tail and jaw), the extras that make it what it is (horns, antlers, ears, humps,
// manes, tails, trunks, fins...) and its colours and coat pattern. The model is written as COLLADA
// (which the content packer turns into model content) and the texture as PNG.
//
// The animal stands on y = 0, centred on x = z = 0 (the middle of its body box's floor), facing -Z.
// Its bones are Body (the root), Neck (only for the long-necked), Head and Leg1..Leg4 (Leg1 and Leg2
// the front pair, Leg3 and Leg4 the hind pair), and each bone carries one mesh of its name. A
// swimmer floats in the middle of its body box with the bones Body (the root), Tail1, Tail2 and, for
// those that bite, Jaw. The bone
// frames are turned so that their local Z axis points up and their local Y axis forward: the poses
// of the model (a turn about local Z turns a head sideways, one about local X nods it or swings a
// leg) act about these axes.
//
// The texture is a 64 x 64 sheet of sixteen 16 x 16 tiles, one for each kind of surface (body
// sides, back, belly, head sides with the eyes, face, legs, horns, hair...); every box face shows
// one whole tile, seen from outside with the top of the tile up (on tops, the front of the tile to
// the front).
//
// Usage: cw_creaturemodels <models folder> <textures folder> [names...]; the same bytes on every
// run. Without names every creature is written.
#include "engine/graphics/VertexDeclaration.h"
#include "engine/math/BoundingBox.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ModelData.h"
#include "engine/media/data/collada/ModelFile.h"
#include "tools/GeneratedImage.h"
#include "tools/GeneratedModel.h"
#include "tools/GeneratedRandom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
    using Engine::Matrix;
    using Engine::Vector2;
    using Engine::Vector3;

    constexpr float Pi = 3.14159265f;

    float Radians(float degrees)
    {
        return degrees * Pi / 180.0f;
    }

    // The tiles of the texture sheet.
    enum Tile : int
    {
        // A value here fixes where the tile lies in the sheet: column value % 4, row value / 4.
        // Painter::Paint writes the pixels by that rule and TileCoordinates reads them by it, so
        // the two must change together. Plain, 13, lies at column 1, row 3. The sheet has sixteen
        // places and the values 0 to 15 fill them. The enum is unscoped, so its names share the
        // namespace with those of Feature and FishFeature and must not clash with them.
        BodySide = 0,
        BodyTop = 1,
        Belly = 2,
        BodyEnd = 3,
        HeadSide = 4,
        Face = 5,
        HeadTop = 6,
        Leg = 7,
        Neck = 8,
        Detail = 9,
        Hair = 10,
        Ear = 11,
        Muzzle = 12,
        Plain = 13,
        Hoof = 14,
        Dark = 15,
    };

    enum class Pattern
    {
        // Painter::Coat turns these into colours for the body's sides, back and ends. The legs and
        // the head sides follow the coat for Bands alone, and the neck for Bands, Net, DarkSpots,
        // Dapple and Spots. A new pattern needs a case in Coat, which otherwise falls through to
        // the main colour.
        Plain,
        Spots,        // small pale spots on the back and upper sides
        DarkSpots,    // small dark spots all over
        Patches,      // big irregular patches
        Net,          // large patches separated by pale lines
        Stripes,      // vertical stripes
        Bands,        // bold vertical bands, also on the legs and the neck
        Rosettes,     // rings
        Saddle,       // a dark back
        SideStripe,   // a dark line along the flank
        Dapple,       // round pale spots
        MiddleBand,   // a pale band around the middle of the body
        Ridge,        // a dark line along the spine
        // Takes its lower colour from BellyColor and not from CoatColor, so the rows that use it
        // can leave CoatColor at 0.
        Countershade, // a dark back over a pale belly (fish)
    };

    enum class Ears
    {
        // BuildSkeleton turns the kind into boxes on the head. Tufted also changes the painting:
        // the Ear tile gets a dark upper part.
        None,
        Pointed,
        Round,
        Long,
        Huge,
        Floppy,
        Tufted,
    };

    enum class Tail
    {
        // Shapes boxes on the Body mesh, so a four-legged creature's tail has no bone of its own
        // and moves with the trunk.
        None,
        Stub,
        Thin,
        Bushy,
        Flowing,
        Curly,
        Thick,
    };

    // Extras, as bits.
    enum Feature : unsigned
    {
        // The bits may be combined freely with |, and BuildSkeleton tests each by itself, so two
        // kinds of horns would both be built. Some do more than add a box: LongSnout lengthens the
        // head, Splayed moves the legs outwards, and HighFront replaces the trunk box by two and
        // lifts the neck and the head.
        HornsBack = 1u << 0,
        HornsTall = 1u << 1,
        HornsSide = 1u << 2,
        HornsDown = 1u << 3,
        HornsShort = 1u << 4,
        HornsKnob = 1u << 5,
        Antlers = 1u << 6,
        AntlersWide = 1u << 7,
        NoseHorn = 1u << 8,
        Tusks = 1u << 9,
        LongTusks = 1u << 10,
        Trunk = 1u << 11,
        Mane = 1u << 12,
        Hump = 1u << 13,
        ShoulderHump = 1u << 14,
        Skirt = 1u << 15,
        Beard = 1u << 16,
        Udder = 1u << 17,
        Bristles = 1u << 18,
        LongSnout = 1u << 19,
        Throat = 1u << 20,
        HornsLyre = 1u << 21,
        Splayed = 1u << 22,
        HighFront = 1u << 23,
    };

    struct Creature
    {
        // Names the two output files, is matched against the command line's names and seeds the
        // texture's random numbers. Renaming a creature therefore changes its spots and grain as
        // well as its file names.
        const char* Name;
        // The trunk box gets 0.62 of this, or 0.558 when there is a neck; the head and muzzle take
        // up the room in front.
        float Length;     // nose to rump
        float Height;     // floor to the top of the back
        float Width;      // of the body box
        // The legs get what is left: Meadowbuck with Height 1.1 and Depth 0.40 has a trunk 0.44
        // high on legs of 0.66.
        float Depth;      // the trunk's share of Height
        float LegFactor;  // leg thickness over trunk width
        float NeckLength; // 0: no neck bone
        float NeckTilt;   // degrees forward from upright
        // Applied to a trunk height of at most 0.6, so that deep-bodied animals do not get
        // outsized heads. The head's height is 0.75 of the product and its length 1.4 times that
        // height, before LongSnout stretches it.
        float HeadSize;   // head length over trunk height
        Ears EarKind;
        Tail TailKind;
        unsigned Features;
        // The table and both PaintingOf functions fill this struct by position. Several
        // neighbouring fields have the same type, so a field that is moved or inserted can shift
        // the values after it without a compile error.
        std::uint32_t Main, Second, Detail; // 0xRRGGBB
        Pattern Coat;
        // Because 0 stands for the main colour in these four, pure black cannot be asked for here;
        // a near black such as 0x101010 does the job.
        std::uint32_t CoatColor, BellyColor, LegColor, HoofColor; // 0: main colour
        // Has no fallback to the main colour: 0 here really is black.
        std::uint32_t EyeColor;
    };

    // clang-format off
    const Creature Creatures[] = {
        // name           len   hgt  wid  depth leg   neck tilt head ears            tail           features
        {"Meadowbuck",    1.5f, 1.1f, 0.6f, 0.40f, 0.20f, 0.45f, 30, 1.0f, Ears::Pointed, Tail::Stub, Antlers,
         0xb07a48, 0xf4eee0, 0x6a4a2a, Pattern::Spots, 0xf4eee0, 0xf4eee0, 0, 0x3a2a1a, 0x101010},
        {"Scrubgoat",     1.1f, 0.8f, 0.5f, 0.50f, 0.24f, 0, 0, 1.0f, Ears::Pointed, Tail::Stub, HornsBack | Beard,
         0x8a8680, 0x4a3a2a, 0x5a5048, Pattern::Plain, 0, 0xa8a49e, 0x4a3a2a, 0x2a2018, 0x101010},
        {"Sandleaper",    0.7f, 0.5f, 0.4f, 0.55f, 0.28f, 0, 0, 1.0f, Ears::Long, Tail::Stub, 0,
         0xd9c48f, 0xf6f2e6, 0x4a3a2a, Pattern::Plain, 0, 0xf6f2e6, 0, 0xb09a6a, 0x101010},
        {"Grassmare",     2.2f, 1.6f, 0.9f, 0.42f, 0.19f, 0.75f, 35, 1.0f, Ears::Pointed, Tail::Flowing, Mane,
         0x8a4a22, 0xe8d8b0, 0x3a2a1a, Pattern::Plain, 0, 0, 0, 0x303030, 0x101010},
        {"Tuskpig",       1.2f, 0.7f, 0.6f, 0.60f, 0.20f, 0, 0, 0.9f, Ears::Pointed, Tail::Thin, Tusks | Bristles,
         0x5a4a40, 0x1a1614, 0xeee6d0, Pattern::Ridge, 0x1a1614, 0, 0, 0x1a1614, 0x101010},
        {"Marshox",       2.4f, 1.5f, 1.0f, 0.55f, 0.22f, 0, 0, 0.8f, Ears::Round, Tail::Thin, HornsSide,
         0x3a2a20, 0x9a9a90, 0x9a9a90, Pattern::Plain, 0, 0, 0, 0x1a1410, 0x101010},
        {"Ringhorn",      1.6f, 1.1f, 0.6f, 0.40f, 0.18f, 0.45f, 25, 1.0f, Ears::Pointed, Tail::Thin, HornsTall,
         0xc89a50, 0xf6f0e0, 0x2a2018, Pattern::SideStripe, 0x1a1410, 0xf6f0e0, 0, 0x2a2018, 0x101010},
        {"RinghornDoe",   1.4f, 1.0f, 0.6f, 0.40f, 0.18f, 0.40f, 25, 1.0f, Ears::Pointed, Tail::Thin, 0,
         0xd8b478, 0xf6f0e0, 0x2a2018, Pattern::SideStripe, 0x1a1410, 0xf6f0e0, 0, 0x2a2018, 0x101010},
        {"Frostantler",   2.0f, 1.4f, 0.8f, 0.42f, 0.19f, 0.55f, 30, 1.0f, Ears::Pointed, Tail::Stub, AntlersWide | Throat,
         0x7a6a58, 0xe0d8c8, 0x8a7a60, Pattern::Plain, 0, 0xe0d8c8, 0, 0x2a2018, 0x101010},
        {"FrostantlerDoe",1.7f, 1.2f, 0.7f, 0.42f, 0.19f, 0.48f, 30, 1.0f, Ears::Pointed, Tail::Stub, 0,
         0x958470, 0xe0d8c8, 0x5a4a3a, Pattern::Plain, 0, 0xe0d8c8, 0, 0x2a2018, 0x101010},
        {"Mossbear",      2.0f, 1.2f, 1.0f, 0.62f, 0.26f, 0, 0, 0.8f, Ears::Round, Tail::Stub, 0,
         0x4a3020, 0x5a5a30, 0x201810, Pattern::Saddle, 0x5a5a30, 0, 0x3a2418, 0x201810, 0x101010},
        {"Greyprowler",   1.5f, 0.9f, 0.6f, 0.45f, 0.20f, 0, 0, 1.1f, Ears::Pointed, Tail::Bushy, LongSnout,
         0x7a7a78, 0xc8c8c0, 0x3a3a3a, Pattern::Saddle, 0x3a3a3a, 0xc8c8c0, 0, 0x2a2a2a, 0xc8a020},
        {"Duneprowler",   1.1f, 0.7f, 0.5f, 0.45f, 0.20f, 0, 0, 1.1f, Ears::Huge, Tail::Thin, LongSnout,
         0xc8a060, 0x1a1410, 0x1a1410, Pattern::Plain, 0, 0xe6d2a8, 0, 0x3a2a18, 0x101010},
        {"Sootcat",       1.8f, 0.8f, 0.7f, 0.48f, 0.20f, 0, 0, 0.9f, Ears::Round, Tail::Thin, 0,
         0x202024, 0x303034, 0xe0c030, Pattern::Plain, 0, 0, 0, 0x141416, 0xe0c030},
        {"Tuftcat",       1.2f, 0.7f, 0.6f, 0.50f, 0.24f, 0, 0, 1.0f, Ears::Tufted, Tail::Stub, 0,
         0xa8a8a8, 0x505050, 0x101010, Pattern::DarkSpots, 0x505050, 0xe0e0e0, 0, 0x404040, 0xc0a030},
        {"Floebear",      2.2f, 1.3f, 1.0f, 0.60f, 0.26f, 0.30f, 55, 0.9f, Ears::Round, Tail::Stub, 0,
         0xf0ece0, 0xd8d2c0, 0x101010, Pattern::Plain, 0, 0, 0, 0x3a3a3a, 0x101010},
        {"Puffsheep",     1.2f, 0.9f, 0.6f, 0.60f, 0.16f, 0, 0, 0.8f, Ears::Floppy, Tail::Stub, 0,
         0xf2f0e8, 0x303030, 0x303030, Pattern::Plain, 0, 0, 0x303030, 0x181818, 0x101010},
        {"Patchcow",      2.0f, 1.3f, 0.9f, 0.52f, 0.20f, 0, 0, 0.8f, Ears::Pointed, Tail::Thin, HornsShort | Udder,
         0xf0f0f0, 0x202020, 0xe8e0c8, Pattern::Patches, 0x202020, 0, 0, 0x303030, 0x101010},
        {"Mudhog",        1.1f, 0.6f, 0.6f, 0.60f, 0.20f, 0, 0, 0.8f, Ears::Floppy, Tail::Curly, 0,
         0xe8a8a0, 0x7a5030, 0x7a5030, Pattern::Plain, 0, 0, 0x7a5030, 0x4a3020, 0x101010},
        {"Sundonkey",     1.6f, 1.2f, 0.7f, 0.42f, 0.20f, 0.45f, 40, 1.1f, Ears::Long, Tail::Thin, Mane,
         0x8a7a6a, 0x3a3028, 0xf0ece4, Pattern::Ridge, 0x3a3028, 0xf0ece4, 0, 0x2a2420, 0x101010},
        {"Woolyak",       1.8f, 1.3f, 0.9f, 0.55f, 0.22f, 0, 0, 0.8f, Ears::Round, Tail::Bushy, HornsSide | Skirt | ShoulderHump,
         0x2a2220, 0x3a302a, 0xe8e8e0, Pattern::Plain, 0, 0, 0, 0x1a1614, 0x101010},
        {"Dunehump",      2.6f, 2.0f, 1.0f, 0.30f, 0.13f, 0.80f, 45, 1.0f, Ears::Round, Tail::Thin, Hump,
         0xc8a068, 0xa07840, 0x6a5030, Pattern::Plain, 0, 0, 0, 0x6a5030, 0x101010},
        {"Stonebadger",   0.9f, 0.4f, 0.5f, 0.62f, 0.24f, 0, 0, 1.0f, Ears::Round, Tail::Stub, 0,
         0x808078, 0x1a1a1a, 0xf0f0f0, Pattern::Plain, 0, 0x1a1a1a, 0x1a1a1a, 0x101010, 0x101010},
        {"Snoutback",     1.8f, 1.0f, 0.8f, 0.55f, 0.22f, 0, 0, 0.9f, Ears::Round, Tail::Stub, LongSnout,
         0x202020, 0xe8e8e8, 0x101010, Pattern::MiddleBand, 0xe8e8e8, 0, 0x202020, 0x101010, 0x101010},
        {"Greytrunk",     3.5f, 2.8f, 1.6f, 0.48f, 0.26f, 0, 0, 0.6f, Ears::Huge, Tail::Thin, Trunk | LongTusks,
         0x707880, 0x8a929a, 0xf0ead8, Pattern::Plain, 0, 0, 0, 0x505860, 0x101010},
        {"Gloomhyena",    1.5f, 0.9f, 0.6f, 0.48f, 0.20f, 0.30f, 45, 1.0f, Ears::Round, Tail::Thin, Mane | HighFront,
         0xa08860, 0x4a3828, 0x4a3828, Pattern::DarkSpots, 0x4a3828, 0, 0, 0x2a2018, 0x101010},
        {"Frostmusk",     2.0f, 1.3f, 1.0f, 0.60f, 0.24f, 0, 0, 0.8f, Ears::None, Tail::Stub, HornsDown | Skirt,
         0x5a4030, 0xc8b898, 0xd8d0b8, Pattern::Saddle, 0xc8b898, 0, 0xf0f0ea, 0x2a2018, 0x101010},
        {"Flamestripe",   2.0f, 1.0f, 0.7f, 0.48f, 0.20f, 0, 0, 0.9f, Ears::Round, Tail::Thin, 0,
         0xe07820, 0x202020, 0xf4f0e8, Pattern::Stripes, 0x202020, 0xf4f0e8, 0, 0x3a2a1a, 0xd0b020},
        {"Rosettecat",    1.6f, 0.8f, 0.6f, 0.46f, 0.18f, 0, 0, 0.9f, Ears::Round, Tail::Thin, 0,
         0xd8b040, 0x202020, 0xf0e8d0, Pattern::Rosettes, 0x202020, 0xf0e8d0, 0, 0x3a2a1a, 0x40a040},
        {"Scaleback",     2.0f, 0.5f, 0.6f, 0.60f, 0.26f, 0, 0, 1.2f, Ears::None, Tail::Thick, Splayed,
         0x5a7a3a, 0xc8c060, 0xe0e0b0, Pattern::DarkSpots, 0xc8c060, 0xd8d8a0, 0, 0x3a4a20, 0xc0a010},
        {"Bandhorse",     2.2f, 1.5f, 0.8f, 0.42f, 0.19f, 0.70f, 35, 1.0f, Ears::Pointed, Tail::Thin, Mane,
         0xf0f0f0, 0x181818, 0x181818, Pattern::Bands, 0x181818, 0, 0, 0x181818, 0x101010},
        {"Humpbison",     2.6f, 1.7f, 1.0f, 0.58f, 0.22f, 0, 0, 0.8f, Ears::Round, Tail::Thin, ShoulderHump | HornsShort | Beard | Skirt,
         0x8a6848, 0x3a2818, 0x2a2018, Pattern::Saddle, 0x6a4a30, 0, 0x3a2818, 0x1a1410, 0x101010},
        {"Frostfox",      0.9f, 0.5f, 0.4f, 0.45f, 0.20f, 0, 0, 1.1f, Ears::Pointed, Tail::Bushy, LongSnout,
         0xf8f8f8, 0xe8e8e8, 0x202020, Pattern::Plain, 0, 0, 0, 0xd0d0d0, 0x101010},
        {"Cliffgoat",     1.3f, 1.0f, 0.6f, 0.45f, 0.20f, 0, 0, 1.0f, Ears::Pointed, Tail::Stub, HornsShort | Beard,
         0xf0f0e8, 0xe0e0d4, 0x202020, Pattern::Plain, 0, 0, 0, 0x202020, 0x101010},
        {"Dapplepony",    1.4f, 1.1f, 0.7f, 0.45f, 0.22f, 0.40f, 35, 1.0f, Ears::Pointed, Tail::Flowing, Mane,
         0xa0a0a0, 0x404040, 0x404040, Pattern::Dapple, 0xe8e8e8, 0, 0, 0x303030, 0x101010},
        {"Sandgazelle",   1.2f, 0.9f, 0.5f, 0.38f, 0.16f, 0.38f, 25, 1.0f, Ears::Pointed, Tail::Thin, HornsLyre,
         0xd0a870, 0xf6f0e4, 0x2a2018, Pattern::SideStripe, 0x5a3a20, 0xf6f0e4, 0, 0x2a2018, 0x101010},
        {"Tallneck",      2.4f, 2.0f, 0.9f, 0.34f, 0.12f, 1.60f, 15, 0.9f, Ears::Pointed, Tail::Thin, HornsKnob | HighFront,
         0xe8d090, 0x8a5020, 0x8a5020, Pattern::Net, 0x8a5020, 0, 0, 0x5a3a18, 0x101010},
        {"Hornsnout",     2.8f, 1.6f, 1.1f, 0.58f, 0.24f, 0, 0, 0.8f, Ears::Pointed, Tail::Thin, NoseHorn,
         0x585860, 0xa8a8a0, 0xa8a8a0, Pattern::Plain, 0, 0, 0, 0x38383e, 0x101010},
    };
    // clang-format on

    // ---- Geometry -------------------------------------------------------------------------------

    using Vertex = Tools::ModelVertex;

    enum Bone : int
    {
        // These values index Joints, Meshes and BoneNames, and the legs must stay consecutive
        // because BuildSkeleton reaches them as Leg1Bone + i. They are not the indices in the
        // written model: without a neck, Head is 2 here but bone 1 in the file, which is why
        // WriteModel builds its own list.
        BodyBone = 0,
        NeckBone,
        HeadBone,
        Leg1Bone,
        Leg2Bone,
        Leg3Bone,
        Leg4Bone,
        BoneCount,
    };
    // In the order of the Bone enum. WriteBones uses the name for the bone and for the mesh it
    // carries.
    const char* const BoneNames[BoneCount] = {"Body", "Neck", "Head", "Leg1", "Leg2", "Leg3", "Leg4"};

    // Face order: +Z (back), +X (right side), -Z (front), -X (left side), +Y (top), -Y (bottom).
    using FaceTiles = std::array<int, 6>;

    FaceTiles Same(int tile)
    {
        return {tile, tile, tile, tile, tile, tile};
    }

    struct Mesh
    {
        // AddBox appends 24 vertices and 36 indices for a box. The faces share no vertices, since
        // each needs its own normal and its own tile.
        std::vector<Vertex> Vertices;
        // Sixteen bits can address 65536 vertices, which is 2730 boxes in one mesh.
        std::vector<std::uint16_t> Indices;
    };

    // A point of a tile, u and v 0..1, kept half a texel inside it so that point sampling never
    // reads the neighbouring tile.
    Vector2 TileCoordinates(int tile, float u, float v)
    {
        // Tile 5 as an example: x0 is 0.25 + 0.0078 and the span 0.2344, so u from 0 to 1 runs
        // from texel 16.5 to 31.5 of 64. Those are the centres of the tile's first and last
        // columns.
        constexpr float texel = 1.0f / 64.0f;
        float x0 = static_cast<float>(tile % 4) * 0.25f + 0.5f * texel;
        float y0 = static_cast<float>(tile / 4) * 0.25f + 0.5f * texel;
        float span = 0.25f - texel;
        // The clamp catches a coordinate that rounding in AddBox's divisions has pushed slightly
        // out of 0..1.
        return Vector2(x0 + std::clamp(u, 0.0f, 1.0f) * span, y0 + std::clamp(v, 0.0f, 1.0f) * span);
    }

    // A box between min and max, turned and moved by the transform (animal space), each face showing
    // its whole tile.
    void AddBox(Mesh& mesh, const Vector3& min, const Vector3& max, const FaceTiles& tiles,
                const Matrix& transform = Matrix::Identity)
    {
        // Same order as FaceTiles, so that the face number picks both the normal and the tile. Max
        // must be greater than min on all three axes: the helpers below divide by the box's
        // extents, and a box without thickness would give 0 / 0. Callers that mirror a part to the
        // left side have to order the two x values themselves.
        const Vector3 normals[6] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
        for (int face = 0; face < 6; ++face)
        {
            // Corners with their tile coordinates: sides run from the front (u = 0) to the back and
            // from the top (v = 0) down; the ends run across x; tops and bottoms from the front.
            std::array<Vector3, 4> c;
            std::array<Vector2, 4> uv;
            // U starts at the front on the left side as well as on the right, so one of the two
            // shows the tile mirrored. That is what lets a single HeadSide tile, with its eye
            // painted near u = 0, put an eye near the front on both sides of the head.
            auto sideUv = [&](const Vector3& p) -> Vector2 {
                return {(p.Z - min.Z) / (max.Z - min.Z), (max.Y - p.Y) / (max.Y - min.Y)};
            };
            auto endUv = [&](const Vector3& p) -> Vector2 {
                return {(p.X - min.X) / (max.X - min.X), (max.Y - p.Y) / (max.Y - min.Y)};
            };
            // V grows towards the back, which puts the tile's top edge at the front of the animal;
            // TileColor relies on this when it paints BodyTop.
            auto flatUv = [&](const Vector3& p) -> Vector2 {
                return {(p.X - min.X) / (max.X - min.X), (p.Z - min.Z) / (max.Z - min.Z)};
            };
            // The four corners are listed going round the face, here from the lower left. Front
            // and back use the same list, so one of them comes out with the wrong winding and is
            // turned round below.
            if (face == 0 || face == 2)
            {
                float z = face == 0 ? max.Z : min.Z;
                c = {Vector3(min.X, min.Y, z), Vector3(max.X, min.Y, z), Vector3(max.X, max.Y, z),
                     Vector3(min.X, max.Y, z)};
                for (int i = 0; i < 4; ++i)
                    uv[i] = endUv(c[i]);
            }
            else if (face == 1 || face == 3)
            {
                float x = face == 1 ? max.X : min.X;
                c = {Vector3(x, min.Y, min.Z), Vector3(x, min.Y, max.Z), Vector3(x, max.Y, max.Z),
                     Vector3(x, max.Y, min.Z)};
                for (int i = 0; i < 4; ++i)
                    uv[i] = sideUv(c[i]);
            }
            else
            {
                float y = face == 4 ? max.Y : min.Y;
                c = {Vector3(min.X, y, min.Z), Vector3(max.X, y, min.Z), Vector3(max.X, y, max.Z),
                     Vector3(min.X, y, max.Z)};
                for (int i = 0; i < 4; ++i)
                    uv[i] = flatUv(c[i]);
            }
            // Clockwise seen from outside, as the engine draws front faces.
            Vector3 cross = Vector3::Cross(c[1] - c[0], c[2] - c[0]);
            // A positive product means that the corners run counter-clockwise seen from outside.
            // For the +Z face the edges (dx, 0, 0) and (dx, dy, 0) give a cross product of (0, 0,
            // dx * dy), so it is turned; the -Z face has the same corners and is kept. The test
            // runs before the transform, so the transform must not mirror; the callers pass
            // rotations and translations.
            if (Vector3::Dot(cross, normals[face]) > 0.0f)
            {
                std::swap(c[1], c[3]);
                // The tile coordinates move with their corners; without this the picture would be
                // flipped on the faces that were turned.
                std::swap(uv[1], uv[3]);
            }
            // TransformNormal leaves out the translation, so a normal is turned but not moved.
            Vector3 n = Vector3::Normalize(Vector3::TransformNormal(normals[face], transform));
            // Taken before the face's four vertices are added, so that it is the index of the
            // first of them.
            auto base = static_cast<std::uint16_t>(mesh.Vertices.size());
            for (int i = 0; i < 4; ++i)
                mesh.Vertices.push_back(
                    Vertex{Vector3::Transform(c[i], transform), n,
                           TileCoordinates(tiles[static_cast<std::size_t>(face)], uv[i].X, uv[i].Y)});
            // Two triangles that share the diagonal from corner 0 to corner 2; both keep the
            // winding settled above.
            for (int k : {0, 1, 2, 0, 2, 3})
                mesh.Indices.push_back(static_cast<std::uint16_t>(base + k));
        }
    }

    // The animal's bones: where each sits (animal space) and the geometry each carries, in animal
    // space until it is written.
    struct Skeleton
    {
        // Where a bone turns. WriteBones later makes these points the origins of the bone frames.
        std::array<Vector3, BoneCount> Joints{};
        std::array<Mesh, BoneCount> Meshes;
        // When false, the Neck joint and mesh stay empty and WriteModel leaves the bone out, with
        // the head hanging on the body.
        bool HasNeck = false;
    };

    // The turn of every bone frame: local Z up, local Y forward (-Z of the animal).
    Matrix BoneTurn()
    {
        // With the engine's row vectors this turn sends local Z (0, 0, 1) to (0, 1, 0), which is
        // up, and local Y (0, 1, 0) to (0, 0, -1), which is the animal's forward. Local X stays
        // the animal's X, the axis for nodding and swinging.
        return Matrix::CreateRotationX(-Pi / 2.0f);
    }

    // Derives the whole animal from the trunk box, in animal space, and appends boxes to the mesh
    // of the bone that should carry them. The order matters in places: the head joint comes from
    // the leaning neck, and the muzzle, ears, horns and beard are placed from the head box. Added
    // parts mostly reach a little into what they sit on, so no gap shows when a bone turns.
    Skeleton BuildSkeleton(const Creature& c)
    {
        Skeleton s;
        s.HasNeck = c.NeckLength > 0.0f;
        const unsigned f = c.Features;
        // Marshox, without a neck, gets a trunk of 0.62 * 2.4 = 1.488; Grassmare, with one, 0.62 *
        // 2.2 * 0.9 = 1.228.
        const float trunkLength = 0.62f * c.Length * (s.HasNeck ? 0.9f : 1.0f);
        const float trunkHeight = c.Depth * c.Height;
        const float trunkWidth = 0.85f * c.Width;
        const float legLength = c.Height - trunkHeight;
        // The lower limit keeps the legs of a small, slender animal from thinning to threads. The
        // thinnest in the table come to 0.068.
        const float leg = std::max(c.LegFactor * trunkWidth, 0.05f);
        const float bottom = legLength;
        const float top = c.Height;
        // Forward is -Z, so front is the negative end.
        const float front = -trunkLength / 2.0f;
        const float back = trunkLength / 2.0f;

        // The root joint lies in the middle of the trunk box, the point about which poses tilt the
        // body.
        s.Joints[BodyBone] = Vector3(0.0f, bottom + trunkHeight / 2.0f, 0.0f);
        Mesh& body = s.Meshes[BodyBone];
        // In FaceTiles order: back, right, front, left, top, bottom.
        const FaceTiles trunkTiles{BodyEnd, BodySide, BodyEnd, BodySide, BodyTop, Belly};
        // The trunk becomes two boxes that meet at z = 0: the front one rises by 0.2 of the trunk
        // height and the rear one drops by 0.1. The variable top keeps its nominal value, so the
        // neck base and the head joint below add the rise themselves.
        if ((f & HighFront) != 0)
        {
            // The back slopes down from high shoulders to low hips.
            float rise = 0.2f * trunkHeight;
            AddBox(body, Vector3(-trunkWidth / 2, bottom, front), Vector3(trunkWidth / 2, top + rise, 0.0f),
                   trunkTiles);
            // Slightly narrower than the front box, 0.94 against 1 trunk width, so the step also
            // shows from above.
            AddBox(body, Vector3(-trunkWidth * 0.47f, bottom, 0.0f),
                   Vector3(trunkWidth * 0.47f, top - rise * 0.5f, back), trunkTiles);
        }
        else
            AddBox(body, Vector3(-trunkWidth / 2, bottom, front), Vector3(trunkWidth / 2, top, back), trunkTiles);
        // Sits on the back a little ahead of the middle. Dunehump has a trunk 0.6 high, so the
        // hump goes from 2.0 to 2.27.
        if ((f & Hump) != 0)
            AddBox(body, Vector3(-trunkWidth * 0.35f, top, -trunkLength * 0.2f),
                   Vector3(trunkWidth * 0.35f, top + 0.45f * trunkHeight, trunkLength * 0.15f),
                   {Hair, Hair, Hair, Hair, Hair, Hair});
        // Starts a tenth of the trunk height below the back and covers the front 40 percent of the
        // trunk, so it reads as part of the shoulders.
        if ((f & ShoulderHump) != 0)
            AddBox(body, Vector3(-trunkWidth * 0.45f, top - 0.1f * trunkHeight, front),
                   Vector3(trunkWidth * 0.45f, top + 0.3f * trunkHeight, front + trunkLength * 0.4f),
                   {Hair, Hair, Hair, Hair, Hair, Hair});
        // A ridge 0.08 wide and 0.06 high along the spine, ending before the rump so that it keeps
        // clear of the tail.
        if ((f & Bristles) != 0)
            AddBox(body, Vector3(-0.04f, top, front), Vector3(0.04f, top + 0.06f, back * 0.6f), Same(Dark));
        if ((f & Skirt) != 0)
        {
            // Long hair hanging from the flanks down to the knees.
            float hang = bottom - 0.45f * legLength;
            // The box is 0.03 wider than the trunk on either side and 0.02 shorter at either end,
            // so its faces do not lie in the same planes as the trunk's and flicker. For Woolyak,
            // with legs of 0.585, the hair ends 0.32 above the floor.
            AddBox(body, Vector3(-trunkWidth / 2 - 0.03f, hang, front + 0.02f),
                   Vector3(trunkWidth / 2 + 0.03f, bottom + 0.3f * trunkHeight, back - 0.02f),
                   {Hair, Hair, Hair, Hair, Hair, Hair});
        }
        // Hangs 0.1 below the belly, between 12 and 35 percent of the trunk length ahead of the
        // rump.
        if ((f & Udder) != 0)
            AddBox(body, Vector3(-trunkWidth * 0.18f, bottom - 0.1f, back - trunkLength * 0.35f),
                   Vector3(trunkWidth * 0.18f, bottom, back - trunkLength * 0.12f), Same(Muzzle));

        // The tail hangs from the top of the rump.
        {
            // Root lies on the rear face and a little below the back. With HighFront the rear of
            // the trunk is lowered by 0.1 of its height, and the 0.15 taken off here still keeps
            // root below that edge.
            Vector3 root(0.0f, top - 0.15f * trunkHeight, back);
            // The measure for the tail's thickness, mostly used as a half-width; the lower limit
            // keeps a small animal's tail visible.
            float t = std::max(0.04f, 0.12f * trunkWidth);
            switch (c.TailKind)
            {
            case Tail::None:
                break;
            case Tail::Stub:
                AddBox(body, root + Vector3(-t, -t, 0), root + Vector3(t, t, 0.1f), Same(Plain));
                break;
            case Tail::Curly:
                // The curl is two boxes: a short one going back, then one that climbs from its
                // end. They overlap by 0.02 in z so that they join.
                AddBox(body, root + Vector3(-t * 0.6f, -t, 0), root + Vector3(t * 0.6f, t * 0.5f, 0.08f), Same(Plain));
                AddBox(body, root + Vector3(-t * 0.6f, t * 0.5f, 0.06f), root + Vector3(t * 0.6f, 2 * t, 0.12f),
                       Same(Plain));
                break;
            case Tail::Thin:
            {
                float length = 0.45f * c.Height;
                // Given in animal space rather than as offsets from root, because the tail hangs
                // straight down: only root's height is used.
                AddBox(body, Vector3(-t * 0.4f, root.Y - length, back), Vector3(t * 0.4f, root.Y, back + t * 0.8f),
                       Same(Plain));
                // The tassel is wider than the tail and starts where it ends, adding 1.5 t to the
                // length.
                AddBox(body, Vector3(-t * 0.7f, root.Y - length - t * 1.5f, back - t * 0.1f),
                       Vector3(t * 0.7f, root.Y - length, back + t), Same(Hair));
                break;
            }
            case Tail::Bushy:
            {
                // The box is built along +Z from the origin, then turned, then moved to root; the
                // product applies the left matrix first. A positive turn about X lowers the +Z
                // end, so this tail dips 40 degrees below level. Greyprowler's is 0.495 long and
                // its tip comes out about 0.32 lower than its root.
                Matrix slope = Matrix::CreateRotationX(Radians(40.0f)) * Matrix::CreateTranslation(root);
                AddBox(body, Vector3(-t * 1.4f, -t * 1.4f, 0.0f), Vector3(t * 1.4f, t * 1.4f, 0.55f * c.Length * 0.6f),
                       Same(Hair), slope);
                break;
            }
            case Tail::Flowing:
            {
                // Built like the bushy tail but at 65 degrees, so it falls steeply, and its length
                // follows the animal's height instead of its length.
                Matrix slope = Matrix::CreateRotationX(Radians(65.0f)) * Matrix::CreateTranslation(root);
                AddBox(body, Vector3(-t * 1.2f, -t, 0.0f), Vector3(t * 1.2f, t, 0.6f * c.Height), Same(Hair), slope);
                break;
            }
            case Tail::Thick:
            {
                // The base is 0.3 of the trunk height up and the tail reaches the same distance
                // down from it, so its underside is level with the belly. The second, thinner box
                // begins where the first ends, at 0.35 of the length, and keeps that underside, so
                // the taper is taken from the top and the sides.
                Vector3 base(0.0f, bottom + 0.3f * trunkHeight, back);
                AddBox(body, base + Vector3(-trunkWidth * 0.3f, -trunkHeight * 0.3f, 0.0f),
                       base + Vector3(trunkWidth * 0.3f, trunkHeight * 0.3f, 0.35f * c.Length), trunkTiles);
                AddBox(body, base + Vector3(-trunkWidth * 0.15f, -trunkHeight * 0.3f, 0.35f * c.Length),
                       base + Vector3(trunkWidth * 0.15f, 0.0f, 0.6f * c.Length), trunkTiles);
                break;
            }
            }
        }

        // Legs: the hips and shoulders sit inside the trunk, the feet on the floor.
        const float hipY = bottom + 0.2f * trunkHeight;
        // Moves the legs outwards past the trunk's sides, for a sprawling stance.
        const float splay = (f & Splayed) != 0 ? 0.12f * trunkWidth : 0.0f;
        // Without splay the leg's outer face is level with the trunk's side.
        const float legX = trunkWidth / 2 - leg / 2 + splay;
        const float legZ = trunkLength / 2 - leg / 2 - 0.03f * trunkLength;
        // Left front, right front, left hind, right hind, which is the order of Leg1 to Leg4: -X
        // is the animal's left and -Z its front.
        const Vector3 hips[4] = {{-legX, hipY, -legZ}, {legX, hipY, -legZ}, {-legX, hipY, legZ}, {legX, hipY, legZ}};
        for (int i = 0; i < 4; ++i)
        {
            Vector3 h = hips[i];
            s.Joints[Leg1Bone + i] = h;
            Mesh& m = s.Meshes[Leg1Bone + i];
            // For long legs the hoof stops growing at 0.08: Marshox, with 0.675 of leg, would get
            // 0.10 by the share alone. Mudhog, with 0.24, gets 0.036.
            float hoof = std::min(0.08f, 0.15f * legLength);
            // The leg goes 0.05 above its joint, inside the trunk, so that its upper edge stays
            // hidden when it swings.
            AddBox(m, Vector3(h.X - leg / 2, hoof, h.Z - leg / 2), Vector3(h.X + leg / 2, h.Y + 0.05f, h.Z + leg / 2),
                   {Leg, Leg, Leg, Leg, Leg, Hoof});
            // A tenth wider than the leg, so that the hoof stands out and its sides do not
            // coincide with the leg's.
            AddBox(m, Vector3(h.X - leg * 0.55f, 0.0f, h.Z - leg * 0.55f),
                   Vector3(h.X + leg * 0.55f, hoof, h.Z + leg * 0.55f), Same(Hoof));
        }

        // The neck rises from the front of the trunk, leaning forward.
        const float headHeight = std::max(0.12f, c.HeadSize * 0.75f * std::min(trunkHeight, 0.6f));
        // For Greytrunk the trunk is 1.344 high but counts as 0.6, which gives a head 0.27 high
        // and 0.378 long.
        const float headLength = 1.4f * headHeight * ((f & LongSnout) != 0 ? 1.3f : 1.0f);
        // The second limit keeps the head narrower than the body of a thin animal.
        const float headWidth = std::min(0.85f * headHeight, 0.7f * trunkWidth);
        Vector3 headJoint;
        if (s.HasNeck)
        {
            float neckWidth = std::min(0.42f * trunkWidth, 0.9f * headHeight);
            // The neck starts well below the line of the back, inside the trunk's front end, so
            // that turning it does not open a gap. With HighFront it rises by the same 0.2 of the
            // trunk height as the shoulders.
            Vector3 base(0.0f, top - 0.3f * trunkHeight + ((f & HighFront) != 0 ? 0.2f * trunkHeight : 0.0f),
                         front + neckWidth * 0.6f);
            s.Joints[NeckBone] = base;
            // Turns first, then moves to the base. A negative turn about X tips the upright neck
            // towards -Z, the front: with Grassmare's 0.75 at 35 degrees the far end is 0.61 above
            // the base and 0.43 ahead of it.
            Matrix lean = Matrix::CreateRotationX(-Radians(c.NeckTilt)) * Matrix::CreateTranslation(base);
            Mesh& neck = s.Meshes[NeckBone];
            // In the neck's own space, where y runs along it; the part below 0 is what stays
            // buried in the trunk.
            AddBox(neck, Vector3(-neckWidth / 2, -neckWidth * 0.4f, -neckWidth / 2),
                   Vector3(neckWidth / 2, c.NeckLength, neckWidth / 2), {Neck, Neck, Neck, Neck, Neck, Neck}, lean);
            // On the neck's rear face and leaning with it. It goes a little past the neck's end,
            // so it also covers the join with the head.
            if ((f & Mane) != 0)
                AddBox(neck, Vector3(-neckWidth * 0.2f, 0.0f, neckWidth / 2),
                       Vector3(neckWidth * 0.2f, c.NeckLength * 1.05f, neckWidth / 2 + 0.08f), Same(Hair), lean);
            // Hair on the neck's front face, over the lower 70 percent of its length.
            if ((f & Throat) != 0)
                AddBox(neck, Vector3(-neckWidth * 0.45f, 0.0f, -neckWidth / 2 - 0.08f),
                       Vector3(neckWidth * 0.45f, c.NeckLength * 0.7f, -neckWidth / 2), Same(Hair), lean);
            // The neck's far end, sent through the same lean, so the head meets the neck whatever
            // its tilt.
            headJoint = Vector3::Transform(Vector3(0.0f, c.NeckLength, 0.0f), lean);
        }
        else
            headJoint = Vector3(0.0f, top - 0.25f * trunkHeight + ((f & HighFront) != 0 ? 0.2f * trunkHeight : 0.0f),
                                front + 0.05f);
        // Without a neck the head hangs on the trunk itself, with its joint 0.05 behind the front
        // face and a quarter of the trunk height below the back.
        s.Joints[HeadBone] = headJoint;

        // The head reaches forward from its joint; the muzzle is a narrower box in front of it.
        Mesh& head = s.Meshes[HeadBone];
        const Vector3 j = headJoint;
        // Three quarters of the head lie ahead of the joint and one quarter behind it. The rear
        // quarter overlaps the neck or trunk and hides the join when the head turns.
        const float headFront = j.Z - headLength * 0.75f;
        const float headBack = j.Z + headLength * 0.25f;
        const float headTop = j.Y + headHeight * 0.5f;
        const float headBottom = j.Y - headHeight * 0.5f;
        // The front shows Face and the sides show the eyes; the back, top and underside share
        // HeadTop.
        AddBox(head, Vector3(-headWidth / 2, headBottom, headFront), Vector3(headWidth / 2, headTop, headBack),
               {HeadTop, HeadSide, Face, HeadSide, HeadTop, HeadTop});
        const float muzzleLength = headLength * ((f & LongSnout) != 0 ? 0.45f : 0.3f);
        // A long snout is also flatter: it fills the lower 45 percent of the head's height instead
        // of 55. Nose horn, tusks and trunk take their height from this value.
        const float muzzleTop = (f & LongSnout) != 0 && (f & Trunk) == 0 ? headBottom + headHeight * 0.45f
                                                                         : headBottom + headHeight * 0.55f;
        AddBox(head, Vector3(-headWidth * 0.32f, headBottom, headFront - muzzleLength),
               Vector3(headWidth * 0.32f, muzzleTop, headFront), Same(Muzzle));
        const float muzzleFront = headFront - muzzleLength;

        // Ears at the back of the head.
        {
            // The unit for most ear kinds, tied to the head's width so that ears grow with the
            // animal.
            float e = std::max(0.04f, headWidth * 0.22f);
            float x = headWidth / 2 - e / 2;
            for (float side : {-1.0f, 1.0f})
            {
                // On top of the head, near its outer edge and one unit in from its back. Side is
                // -1 for the left ear and 1 for the right.
                Vector3 base(side * x, headTop, headBack - e);
                switch (c.EarKind)
                {
                case Ears::None:
                    break;
                case Ears::Pointed:
                    AddBox(head, base + Vector3(-e / 2, 0, -e / 3), base + Vector3(e / 2, e * 1.6f, e / 3), Same(Ear));
                    break;
                case Ears::Tufted:
                    AddBox(head, base + Vector3(-e / 2, 0, -e / 3), base + Vector3(e / 2, e * 1.5f, e / 3), Same(Ear));
                    // A thin dark tip that continues the ear from 1.5 to 2.4 units up.
                    AddBox(head, base + Vector3(-e / 5, e * 1.5f, -e / 5), base + Vector3(e / 5, e * 2.4f, e / 5),
                           Same(Dark));
                    break;
                case Ears::Round:
                    AddBox(head, base + Vector3(-e / 2, 0, -e / 4), base + Vector3(e / 2, e * 0.8f, e / 4), Same(Ear));
                    break;
                case Ears::Long:
                    AddBox(head, base + Vector3(-e / 3, 0, -e / 4), base + Vector3(e / 3, e * 3.6f, e / 4), Same(Ear));
                    break;
                case Ears::Huge:
                {
                    // Big flaps standing out at the sides of the head.
                    float w = headHeight * 0.9f;
                    // The conditions choose which x value moves outwards. On the left the minimum
                    // goes out by 0.9 w and the maximum stays at the head; on the right it is the
                    // other way round. That keeps min below max, as AddBox needs, and the sideways
                    // horns below do the same.
                    AddBox(head,
                           Vector3(side * headWidth / 2 - (side < 0 ? w * 0.9f : 0.0f), headTop - w * 0.9f,
                                   headBack - 0.06f),
                           Vector3(side * headWidth / 2 + (side > 0 ? w * 0.9f : 0.0f), headTop + w * 0.3f,
                                   headBack - 0.01f),
                           Same(Ear));
                    break;
                }
                case Ears::Floppy:
                    // Hangs outside the head's side, from 0.2 to 1.6 units below the top.
                    AddBox(
                        head,
                        Vector3(side * headWidth / 2 - (side < 0 ? e : 0.0f), headTop - e * 1.6f, headBack - e * 1.2f),
                        Vector3(side * headWidth / 2 + (side > 0 ? e : 0.0f), headTop - e * 0.2f, headBack - e * 0.3f),
                        Same(Ear));
                    break;
                }
            }
        }

        // Horns, antlers and tusks.
        const float h = headHeight;
        const float hx = headWidth * 0.3f;
        // Shared by the horns and antlers that stand on the head: behind its middle, but ahead of
        // the ears for most builds.
        const float hornZ = headBack - headLength * 0.35f;
        for (float side : {-1.0f, 1.0f})
        {
            Vector3 base(side * hx, headTop, hornZ);
            if ((f & HornsBack) != 0)
            {
                // An upright piece, then one that starts at half the head's height and runs
                // backwards; they overlap, which makes the bend.
                AddBox(head, base + Vector3(-0.03f, 0, -0.03f), base + Vector3(0.03f, h * 0.6f, 0.04f), Same(Detail));
                AddBox(head, base + Vector3(-0.03f, h * 0.5f, 0.0f), base + Vector3(0.03f, h * 0.7f, h * 0.5f),
                       Same(Detail));
            }
            // Measured in head heights: Ringhorn's head is 0.33 high, so its horns are 0.73 long.
            if ((f & HornsTall) != 0)
                AddBox(head, base + Vector3(-0.025f, 0, -0.025f), base + Vector3(0.025f, h * 2.2f, 0.025f),
                       Same(Detail));
            if ((f & HornsLyre) != 0)
            {
                // A straight lower part, then an upper one set 0.03 further out, which suggests
                // the outward curve.
                AddBox(head, base + Vector3(-0.02f, 0, -0.02f), base + Vector3(0.02f, h * 1.0f, 0.02f), Same(Detail));
                AddBox(head, base + Vector3(side * 0.03f - 0.02f, h, -0.02f),
                       base + Vector3(side * 0.03f + 0.02f, h * 1.6f, 0.02f), Same(Detail));
            }
            if ((f & HornsShort) != 0)
                AddBox(head, base + Vector3(side * 0.02f - 0.025f, 0, -0.025f),
                       base + Vector3(side * 0.05f + 0.025f, h * 0.45f, 0.025f), Same(Detail));
            if ((f & HornsKnob) != 0)
            {
                AddBox(head, base + Vector3(-0.03f, 0, -0.03f), base + Vector3(0.03f, h * 0.6f, 0.03f), Same(Detail));
                AddBox(head, base + Vector3(-0.045f, h * 0.6f, -0.045f), base + Vector3(0.045f, h * 0.8f, 0.045f),
                       Same(Dark));
            }
            if ((f & HornsSide) != 0)
            {
                Vector3 b(side * headWidth / 2, headTop - h * 0.15f, hornZ);
                // The horn leaves the side of the head just below its top and runs level for 0.9
                // of the head's height; the second box turns up near the end.
                AddBox(head, b + Vector3(side < 0 ? -h * 0.9f : 0.0f, -0.05f, -0.05f),
                       b + Vector3(side > 0 ? h * 0.9f : 0.0f, 0.05f, 0.05f), Same(Detail));
                Vector3 tip = b + Vector3(side * h * 0.85f, 0.0f, 0.0f);
                AddBox(head, tip + Vector3(-0.04f, 0.0f, -0.04f), tip + Vector3(0.04f, h * 0.45f, 0.04f), Same(Detail));
            }
            if ((f & HornsDown) != 0)
            {
                Vector3 b(side * headWidth * 0.3f, headTop, hornZ);
                // A plate from 0.3 to 0.65 of the head's width on either side, thus past the
                // head's side at 0.5, with a tip at 0.62 that hangs down from it.
                AddBox(head, b + Vector3(side < 0 ? -headWidth * 0.35f : 0.0f, -0.05f, -0.06f),
                       b + Vector3(side > 0 ? headWidth * 0.35f : 0.0f, 0.06f, 0.06f), Same(Detail));
                Vector3 tip(side * headWidth * 0.62f, headTop, hornZ);
                AddBox(head, tip + Vector3(-0.05f, -h * 0.75f, -0.05f), tip + Vector3(0.05f, 0.0f, 0.05f),
                       Same(Detail));
            }
            if ((f & (Antlers | AntlersWide)) != 0)
            {
                // If both antler bits are set the wide form wins, and one pair is built.
                bool wide = (f & AntlersWide) != 0;
                float height = h * (wide ? 2.4f : 1.3f);
                float spread = wide ? h * 0.7f : h * 0.25f;
                Vector3 b = base + Vector3(side * spread * 0.3f, 0.0f, 0.0f);
                AddBox(head, b + Vector3(-0.025f, 0, -0.025f), b + Vector3(0.025f, height, 0.025f), Same(Detail));
                // Branches reaching outwards and forwards.
                int branches = wide ? 3 : 1;
                for (int k = 0; k < branches; ++k)
                {
                    // For the wide form the three branches leave at 0.35, 0.65 and 0.95 of the
                    // height and reach 1.0, 0.8 and 0.6 of the spread, so the antlers narrow
                    // upwards. Each ends in an upright tine a quarter of the height long; the
                    // highest tine therefore ends at 1.2 times the main beam's height.
                    float y = height * (0.35f + 0.3f * static_cast<float>(k));
                    float reach = spread * (1.0f - 0.2f * static_cast<float>(k));
                    AddBox(head, b + Vector3(side < 0 ? -reach : 0.0f, y, -0.02f),
                           b + Vector3(side > 0 ? reach : 0.0f, y + 0.04f, 0.02f), Same(Detail));
                    Vector3 tip = b + Vector3(side * reach, y, 0.0f);
                    AddBox(head, tip + Vector3(-0.02f, 0.0f, -0.02f), tip + Vector3(0.02f, height * 0.25f, 0.02f),
                           Same(Detail));
                }
                // One more tine low on the beam, pointing forwards.
                AddBox(head, b + Vector3(-0.02f, height * 0.2f, -h * 0.35f), b + Vector3(0.02f, height * 0.25f, 0.0f),
                       Same(Detail));
            }
        }
        if ((f & NoseHorn) != 0)
        {
            // The large horn stands at the tip of the muzzle; a smaller one follows at the front
            // of the head, sunk 0.02 into it.
            AddBox(head, Vector3(-0.06f, muzzleTop, muzzleFront),
                   Vector3(0.06f, muzzleTop + h * 0.7f, muzzleFront + 0.12f), Same(Detail));
            AddBox(head, Vector3(-0.045f, headTop - 0.02f, headFront + 0.02f),
                   Vector3(0.045f, headTop + h * 0.3f, headFront + 0.11f), Same(Detail));
        }
        if ((f & Tusks) != 0)
            for (float side : {-1.0f, 1.0f})
                AddBox(head, Vector3(side * headWidth * 0.32f - 0.02f, headBottom + h * 0.1f, muzzleFront + 0.02f),
                       Vector3(side * headWidth * 0.32f + 0.02f, muzzleTop + h * 0.2f, muzzleFront + 0.06f),
                       Same(Detail));
        if ((f & LongTusks) != 0)
            for (float side : {-1.0f, 1.0f})
            {
                // Two pieces: one down from the front of the head, then one that runs forwards
                // from its lower end. Their heights overlap between 0.75 and 0.8 of the head's
                // height, which joins them.
                AddBox(head, Vector3(side * headWidth * 0.3f - 0.05f, headBottom - h * 0.8f, headFront - 0.04f),
                       Vector3(side * headWidth * 0.3f + 0.05f, headBottom + 0.05f, headFront + 0.06f), Same(Detail));
                AddBox(head, Vector3(side * headWidth * 0.3f - 0.045f, headBottom - h * 0.9f, headFront - 0.3f),
                       Vector3(side * headWidth * 0.3f + 0.045f, headBottom - h * 0.75f, headFront - 0.04f),
                       Same(Detail));
            }
        if ((f & Trunk) != 0)
        {
            // The upper part hangs from the muzzle, and the lower one is thinner and set a little
            // forward. Both belong to the Head mesh, so the trunk swings with the head.
            AddBox(head, Vector3(-0.1f, headBottom - h * 1.2f, muzzleFront - 0.02f),
                   Vector3(0.1f, muzzleTop, muzzleFront + 0.18f), Same(Muzzle));
            AddBox(head, Vector3(-0.08f, headBottom - h * 1.6f, muzzleFront - 0.1f),
                   Vector3(0.08f, headBottom - h * 1.2f, muzzleFront + 0.08f), Same(Muzzle));
        }
        if ((f & Beard) != 0)
            AddBox(head, Vector3(-0.04f, headBottom - h * 0.45f, headFront - muzzleLength * 0.3f),
                   Vector3(0.04f, headBottom, headFront + 0.05f), Same(Hair));
        if ((f & Mane) != 0 && !s.HasNeck)
            AddBox(body, Vector3(-0.05f, top, front), Vector3(0.05f, top + 0.12f, front + trunkLength * 0.35f),
                   Same(Hair));
        return s;
    }

    // ---- Texture --------------------------------------------------------------------------------

    struct Rgb
    {
        // Channels on a scale of 0 to 255, kept as fractions. Scaling may take them past 255;
        // ToColor brings them back into range at the end.
        float R, G, B;
    };

    Rgb FromHex(std::uint32_t hex)
    {
        // 0xb07a48 gives 176, 122 and 72.
        return {static_cast<float>((hex >> 16) & 0xFF), static_cast<float>((hex >> 8) & 0xFF),
                static_cast<float>(hex & 0xFF)};
    }

    Rgb Scale(Rgb c, float k)
    {
        return {c.R * k, c.G * k, c.B * k};
    }

    Rgb Mix(Rgb a, Rgb b, float t)
    {
        // T = 0 gives a and t = 1 gives b. Several callers pass just these two values, to choose
        // between the colours.
        return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
    }

    Engine::Color ToColor(Rgb c)
    {
        // Clamped before rounding, as the grain can raise a bright channel too far: 248 * 1.05 is
        // 260, which would wrap round in eight bits.
        auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
        return Engine::Color(channel(c.R), channel(c.G), channel(c.B), std::uint8_t{255});
    }

    // Paints the sheet of one creature. Build it with the creature and a seed, then call Paint
    // once: Paint goes on drawing from the same random stream, so a second call would give other
    // grain. The order of the draws, spots first and then one for a pixel, is part of the result,
    // and an extra draw anywhere changes the pixels after it.
    class Painter
    {
    public:
        // Resolves the colours once, with 0 replaced by the main colour, so that the painting code
        // need not know about that rule.
        Painter(const Creature& creature, std::uint32_t seed) : c(creature), random{seed}, image(64, 64)
        {
            main = FromHex(c.Main);
            second = FromHex(c.Second);
            detail = FromHex(c.Detail);
            // A patterned row that leaves CoatColor at 0 would thus paint its pattern in the main
            // colour, where it cannot be seen.
            coat = FromHex(c.CoatColor != 0 ? c.CoatColor : c.Main);
            belly = FromHex(c.BellyColor != 0 ? c.BellyColor : c.Main);
            legs = FromHex(c.LegColor != 0 ? c.LegColor : c.Main);
            hoof = FromHex(c.HoofColor != 0 ? c.HoofColor : c.Main);
            eye = FromHex(c.EyeColor);
            // Where the spots of the coat lie, the same on every tile of the body.
            for (int i = 0; i < 7; ++i)
                spots.push_back({static_cast<float>(random.Unit()), static_cast<float>(random.Unit()),
                                 static_cast<float>(random.Range(0.7, 1.3))});
        }

        Engine::Image Paint()
        {
            // Tile, then row, then column: the grain is drawn once for a pixel in this order, so
            // reordering the loops would change the output.
            for (int tile = 0; tile < 16; ++tile)
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x)
                    {
                        // The middle of the pixel, from 0.031 to 0.969, so that patterns are not
                        // sampled on the tile's edge.
                        float u = (static_cast<float>(x) + 0.5f) / 16.0f;
                        float v = (static_cast<float>(y) + 0.5f) / 16.0f;
                        Rgb colour = TileColor(tile, u, v, x, y);
                        // A little grain so that no surface is flat.
                        float grain = 1.0f + static_cast<float>(random.Range(-0.05, 0.05));
                        // The grain scales the three channels alike, by up to 5 percent either
                        // way, which changes brightness and not hue.
                        image.SetPixel((tile % 4) * 16 + x, (tile / 4) * 16 + y, ToColor(Scale(colour, grain)));
                    }
            return image;
        }

    private:
        // The coat at a point of a body surface; along is 0..1 from front to back, up 0..1 from the
        // belly to the back.
        Rgb Coat(float along, float up, bool top)
        {
            // With top set, up does not mean height but the place across the back, with the spine
            // at 0.5. The patterns that depend on height must therefore ask for top first.
            switch (c.Coat)
            {
            case Pattern::Plain:
                return main;
            case Pattern::Spots:
                // On the sides the spot's second number is squeezed into the upper part: 0.5 lands
                // at 0.6 + 0.5 * 0.4 = 0.8. The radius of 0.042 to 0.078 of a tile makes a spot
                // about a pixel across its middle. The limit of 0.55 lies just below the lowest
                // spot centre.
                if (up > 0.55f || top)
                    for (const auto& s : spots)
                        if (std::hypot(along - s[0], (top ? up : up - 0.6f) - s[1] * 0.4f) < 0.06f * s[2])
                            return coat;
                return main;
            case Pattern::DarkSpots:
            case Pattern::Dapple:
            {
                // A regular scatter of dots, offset every other row.
                float scale = c.Coat == Pattern::Dapple ? 4.0f : 5.0f;
                // The whole part of a and b numbers the cell, and the rest is the place within it.
                float a = along * scale, b = up * scale;
                float row = std::floor(b);
                // Odd rows are shifted by half a cell. With DarkSpots, along 0.4 and up 0.3 give a
                // = 2.0 and b = 1.5; row 1 makes a 2.5, which is the exact middle of a cell, so
                // the point is coloured.
                a += std::fmod(row, 2.0f) * 0.5f;
                float da = a - std::floor(a) - 0.5f, db = b - row - 0.5f;
                // The radius in cells. Dapple's cells are four pixels wide on a side tile, and 0.3
                // takes in the middle two by two.
                float r = c.Coat == Pattern::Dapple ? 0.3f : 0.22f;
                return std::hypot(da, db) < r ? coat : main;
            }
            case Pattern::Patches:
                // The same random points as for Spots, but used over the full height and with a
                // far larger radius. The factor 1.2 makes a patch a little shorter along the body
                // than it is high. Where patches overlap they merge.
                for (const auto& s : spots)
                    if (std::hypot((along - s[0]) * 1.2f, up - s[1]) < 0.22f * s[2])
                        return coat;
                return main;
            case Pattern::Net:
            {
                float a = along * 4.0f, b = up * 4.0f;
                float da = a - std::floor(a), db = b - std::floor(b);
                // Four cells across sixteen pixels put the pixel centres at 0.125, 0.375, 0.625
                // and 0.875 of a cell, so the limit of 0.16 leaves a line one pixel wide. Here the
                // main colour is the line and the coat colour the patch.
                return da < 0.16f || db < 0.16f ? main : coat;
            }
            case Pattern::Stripes:
            {
                // Five stripes along a tile. The limit of 0.55 keeps them narrower than the gaps,
                // a little under a third of the length, and the term with up makes them slant.
                float wave = std::sin(along * 2.0f * Pi * 5.0f + up * 2.0f);
                return wave > 0.55f ? coat : main;
            }
            case Pattern::Bands:
            {
                // Six waves with the limit at 0, so dark and light bands are equally wide, unlike
                // Stripes.
                float wave = std::sin(along * 2.0f * Pi * 6.0f + up * 1.5f);
                return wave > 0.0f ? coat : main;
            }
            case Pattern::Rosettes:
            {
                float a = along * 4.0f, b = up * 4.0f;
                float row = std::floor(b);
                a += std::fmod(row, 2.0f) * 0.5f;
                float d = std::hypot(a - std::floor(a) - 0.5f, b - row - 0.5f);
                return d > 0.18f && d < 0.3f ? coat : main;
            }
            case Pattern::Saddle:
                // On a side tile this is the top five rows, which join the back tile, coloured as
                // a whole.
                return up > 0.7f || top ? coat : main;
            case Pattern::SideStripe:
                // Rows 9 to 11 of a side tile, just above where the belly colour begins.
                return !top && up > 0.28f && up < 0.42f ? coat : main;
            case Pattern::MiddleBand:
                // Tested on along alone, so the band on the sides and the one on the back meet.
                return along > 0.35f && along < 0.7f ? coat : main;
            case Pattern::Ridge:
                // The middle four columns of the back tile; the sides keep the main colour.
                return top && std::fabs(up - 0.5f) < 0.12f ? coat : main;
            case Pattern::Countershade:
                // The back tile stays in the main colour; the lower 45 percent of the sides takes
                // the belly's.
                return !top && up < 0.45f ? belly : main;
            }
            return main;
        }

        // U and v are the pixel's place as fractions with v running down from the top, while x and
        // y are the pixel itself, for details that must land on exact pixels. Coat counts from the
        // belly up, hence the 1 - v on the body tiles.
        Rgb TileColor(int tile, float u, float v, int x, int y)
        {
            switch (tile)
            {
            case BodySide:
                // The lowest three rows, 13 to 15, take the belly colour whatever the coat, so the
                // sides run into the Belly tile without a seam.
                return Mix(Coat(u, 1.0f - v, false), belly, v > 0.82f ? 1.0f : 0.0f);
            // On the back u runs across it and v from front to back.
            case BodyTop:
                return Coat(v, u, true);
            case Belly:
                return belly;
            case BodyEnd:
                // The end faces are narrower than the flanks are long, so half the pattern's
                // length is spread over them to keep the marks from being squeezed.
                return Coat(0.5f * u, 1.0f - v, false);
            case HeadSide:
            {
                // The eye near the front top, with a light glint.
                if (x >= 3 && x <= 5 && y >= 4 && y <= 6)
                    return x == 3 && y == 4 ? Rgb{235, 235, 225} : eye;
                // X = 0 is the front of the head on both sides, which is what places the eye
                // above. Apart from Bands the head stays plain.
                return c.Coat == Pattern::Bands ? Coat(u, 1.0f - v, false) : main;
            }
            // The blaze is switched on by the exact detail colour 0xf0f0f0, which Stonebadger
            // alone uses. Any other row given that detail colour would get it too, along with the
            // plain muzzle below.
            case Face:
                // A light or dark blaze down the middle of the face for a few coats.
                if (c.Detail == 0xf0f0f0 && std::fabs(u - 0.5f) < 0.15f)
                    return detail;
                return main;
            case HeadTop:
                // The same four columns, 6 to 9, as on the Face tile, so the blaze runs on over
                // the top of the head.
                if (c.Detail == 0xf0f0f0 && std::fabs(u - 0.5f) < 0.15f)
                    return detail;
                return main;
            case Leg:
                // Bands makes three rings down the leg; being a function of v alone, they meet at
                // the leg's corners.
                if (c.Coat == Pattern::Bands)
                    return std::sin(v * 2.0f * Pi * 3.0f) > 0.0f ? coat : main;
                // Socks: the lower part of the leg may differ.
                return v > 0.55f ? legs : Mix(main, legs, c.LegColor != 0 ? 0.4f : 0.0f);
            case Neck:
                // The coats listed here go on over the neck; with the others it keeps the main
                // colour.
                if (c.Coat == Pattern::Bands || c.Coat == Pattern::Net || c.Coat == Pattern::DarkSpots ||
                    c.Coat == Pattern::Dapple || c.Coat == Pattern::Spots)
                    return Coat(u, v, false);
                return main;
            case Detail:
                // Darkens to 70 percent towards the bottom of the tile, which gives horns and fins
                // some depth.
                return Mix(detail, Scale(detail, 0.7f), v);
            case Hair:
                // Every third diagonal is a fifth darker, which reads as strands. Bird wings and
                // tails use this tile as well, for feathers.
                return Mix(second, Scale(second, 0.8f), (x + y) % 3 == 0 ? 1.0f : 0.0f);
            case Ear:
                // The dark tip covers the upper six rows. One creature is picked out by its name
                // here, so renaming it in the table would lose its ear tips.
                return (c.EarKind == Ears::Tufted || c.Name == std::string("Duneprowler")) && v < 0.4f
                           ? Scale(second, 0.6f)
                           : Scale(main, 0.9f);
            case Muzzle:
                // A third or so of the second colour sets the muzzle off from the face. Creatures
                // with a middle band or a blaze keep the main colour, as their second colour is
                // meant for other parts.
                return c.Coat == Pattern::MiddleBand
                           ? main
                           : Mix(main, FromHex(c.Detail == 0xf0f0f0 ? c.Main : c.Second), 0.35f);
            case Plain:
                return main;
            case Hoof:
                return hoof;
            case Dark:
                return Scale(second, 0.6f);
            default:
                return main;
            }
        }

        // A reference, not a copy: the creature must live until Paint has returned. Main meets
        // this with table rows, or with a temporary that lasts until the end of the same
        // statement.
        const Creature& c;
        Tools::Random random;
        Engine::Image image;
        Rgb main{}, second{}, detail{}, coat{}, belly{}, legs{}, hoof{}, eye{};
        // Place along the body, place up it, and a size factor from 0.7 to 1.3. Drawn for all
        // coats, even those that do not use them, so changing a row's coat does not disturb its
        // grain.
        std::vector<std::array<float, 3>> spots;
    };

    // ---- Writing --------------------------------------------------------------------------------

    // A bone to write: its name, its parent (an index into the list, -1 for the root, which comes
    // first), its joint and its geometry in animal space.
    struct BoneSource
    {
        const char* Name;
        // Must be smaller than the bone's own index, since WriteBones reads the parent's matrix
        // while it goes through the list.
        int Parent;
        Vector3 Joint;
        // Not owned: the mesh must outlive the call to WriteBones, and must not move after the
        // pointer is taken.
        const Mesh* Geometry;
    };

    // Two passes over the list. The first gives every bone its frame in animal space and stores it
    // relative to the parent; the second carries each mesh from animal space into the frame of its
    // bone. The builders can therefore place all parts in one common space and leave the bone
    // frames to this function. It serves the four-legged creatures, the bipeds and the swimmers
    // alike.
    void WriteBones(const std::vector<BoneSource>& bones, const std::string& path)
    {
        Engine::ModelData model;
        std::vector<Matrix> absolute;
        for (const BoneSource& source : bones)
        {
            // Every bone frame has the same turn; only the joint differs.
            absolute.push_back(BoneTurn() * Matrix::CreateTranslation(source.Joint));
            Engine::ModelBoneData bone;
            bone.Name = source.Name;
            bone.ParentBoneIndex = source.Parent;
            // A parent-relative transform with row vectors is the bone's own matrix times the
            // inverse of the parent's. As all frames are turned alike, the turns cancel out and a
            // shift in the parent's frame remains: a joint 0.5 above its parent's is stored as (0,
            // 0, 0.5). The root has no parent and keeps the whole turn.
            bone.Transform = source.Parent < 0
                                 ? absolute.back()
                                 : absolute.back() * Matrix::Invert(absolute[static_cast<std::size_t>(source.Parent)]);
            model.Bones.push_back(bone);
        }
        for (std::size_t b = 0; b < bones.size(); ++b)
        {
            const Mesh& mesh = *bones[b].Geometry;
            // The bone stays in the skeleton without a mesh, so the indices of the bones after it
            // do not change.
            if (mesh.Vertices.empty())
                continue;
            // The opposite of the bone's matrix in animal space. In the rest pose the two cancel
            // and the geometry stands where the builder put it.
            Matrix toBone = Matrix::Invert(absolute[b]);
            // A copy, as the source mesh is const and belongs to the builder.
            std::vector<Vertex> vertices = mesh.Vertices;
            for (Vertex& v : vertices)
            {
                v.Position = Vector3::Transform(v.Position, toBone);
                v.Normal = Vector3::Normalize(Vector3::TransformNormal(v.Normal, toBone));
            }
            // The index b is the bone's place in the list, which matches its place in model.Bones
            // because the first pass added one bone for each source.
            Tools::AddMesh(model, bones[b].Name, static_cast<int>(b), vertices, mesh.Indices);
        }
        Tools::SaveCollada(model, path);
    }

    void WriteModel(const Creature& creature, const std::string& path)
    {
        // Must stay alive to the end of the function: the list below points into its meshes.
        Skeleton s = BuildSkeleton(creature);
        // Bones are stored parents first: Body, then Neck (when there is one), Head, the legs.
        std::vector<BoneSource> bones;
        // Appends one bone and returns its index in the list, to be used as the parent of later
        // bones.
        auto add = [&](int bone, int parent)
        {
            auto k = static_cast<std::size_t>(bone);
            bones.push_back({BoneNames[bone], parent, s.Joints[k], &s.Meshes[k]});
            return static_cast<int>(bones.size() - 1);
        };
        int body = add(BodyBone, -1);
        // The inner add runs first, since an argument is worked out before the call. So Neck
        // becomes bone 1 and Head bone 2 with Neck as parent; without a neck, Head is bone 1 and
        // hangs on Body.
        int head = add(HeadBone, s.HasNeck ? add(NeckBone, body) : body);
        (void)head;
        // The legs hang on the body, not on one another, so each swings independently.
        for (int leg : {Leg1Bone, Leg2Bone, Leg3Bone, Leg4Bone})
            add(leg, body);
        WriteBones(bones, path);
    }

    // ---- Swimmers ------------------------------------------------------------------------------

    enum class FishShape
    {
        // Ray, Flat and Shark have geometry of their own in BuildSwimmer. Slim, Deep, Torpedo and
        // Whale share its default case and differ by the proportions in their table rows.
        Slim,    // a plain fish body
        Deep,    // a tall narrow body
        Torpedo, // long and round
        Ray,     // a flat diamond
        Flat,    // a flat oval lying on its side
        Shark,   // long, with a pointed snout
        Whale,   // huge and blunt
    };

    enum class FishTail
    {
        // Picks the boxes of the fin at the end of Tail2; the tail pieces before it are the same
        // for all four kinds.
        Forked,
        Round,
        Whip,
        Flukes,
    };

    enum FishFeature : unsigned
    {
        // These bits overlap those of Feature: Dorsal has the same value as HornsBack. The two
        // sets must not be mixed, and both are plain unsigned, so the compiler would not object.
        Dorsal = 1u << 0,
        DorsalSpiny = 1u << 1,
        DorsalTall = 1u << 2,
        Barbels = 1u << 3,
        Flippers = 1u << 4,
    };

    struct Swimmer
    {
        const char* Name;
        float Length, Height, Width; // of the fish itself
        // The fish's middle is at half this height above the floor of its box; the fish itself
        // does not have to fill it.
        float BoxHeight;             // of its body box: the fish floats in its middle
        FishShape Shape;
        FishTail TailKind;
        unsigned Features;
        // Adds the Jaw bone, and also raises the underside of the head box to make room for it.
        bool Jaw;
        // Fin serves as both second and detail colour when the sheet is painted.
        std::uint32_t Main, Belly, Fin; // 0xRRGGBB
        Pattern Coat;
        std::uint32_t CoatColor;
    };

    // clang-format off
    const Swimmer Swimmers[] = {
        // name         len   hgt    wid    box   shape              tail              features              jaw
        {"Silverfin",   0.4f, 0.12f, 0.06f, 0.3f, FishShape::Slim,    FishTail::Forked, Dorsal,               true,
         0x4060a0, 0xc0c8d0, 0x8090a8, Pattern::Countershade, 0},
        {"Reefbass",    0.7f, 0.35f, 0.12f, 0.4f, FishShape::Deep,    FishTail::Round,  DorsalSpiny,          true,
         0x3070d0, 0x5088e0, 0xf0d020, Pattern::Plain, 0},
        {"Bluerunner",  1.6f, 0.40f, 0.30f, 0.6f, FishShape::Torpedo, FishTail::Forked, Dorsal,               true,
         0x204060, 0xd0d8e0, 0x304a68, Pattern::Countershade, 0},
        {"Flatray",     1.2f, 0.12f, 1.20f, 0.3f, FishShape::Ray,     FishTail::Whip,   0,                    false,
         0x9a8060, 0xf0f0e8, 0x8a7050, Pattern::DarkSpots, 0x5a4a30},
        {"Spotcod",     0.8f, 0.26f, 0.16f, 0.4f, FishShape::Slim,    FishTail::Round,  Dorsal | Barbels,     true,
         0x7a7050, 0xd8d0b0, 0x6a6040, Pattern::DarkSpots, 0x3a3020},
        {"Lakeperch",   0.5f, 0.18f, 0.08f, 0.3f, FishShape::Deep,    FishTail::Forked, DorsalSpiny,          true,
         0x5a8040, 0xd0d8a0, 0xe06020, Pattern::Stripes, 0x2a3a18},
        {"Sandsole",    0.6f, 0.06f, 0.40f, 0.2f, FishShape::Flat,    FishTail::Round,  0,                    false,
         0xd8c8a0, 0xf4f0e8, 0xc8b890, Pattern::DarkSpots, 0xa89870},
        {"Mudcarp",     0.8f, 0.28f, 0.18f, 0.4f, FishShape::Deep,    FishTail::Forked, Dorsal | Barbels,     true,
         0x9a7030, 0xc8a060, 0x6a4a28, Pattern::Saddle, 0x5a4020},
        {"Goldminnow",  0.25f, 0.07f, 0.04f, 0.2f, FishShape::Slim,   FishTail::Forked, Dorsal,               false,
         0xe0b030, 0xf0d070, 0xe8c050, Pattern::Plain, 0},
        {"Greatfin",    3.0f, 0.70f, 0.60f, 1.0f, FishShape::Shark,   FishTail::Forked, DorsalTall,           true,
         0x707880, 0xf0f0f0, 0x606870, Pattern::Countershade, 0},
        {"Deepwhale",   8.0f, 1.80f, 1.80f, 2.0f, FishShape::Whale,   FishTail::Flukes, Flippers,             true,
         0x304050, 0xa0a8b0, 0x28384a, Pattern::Countershade, 0},
    };
    // clang-format on

    // The painting of a swimmer uses the four-legged table's colour roles: its back as the main
    // colour, its fins as the second and the detail.
    Creature PaintingOf(const Swimmer& f)
    {
        // Filled by position, in step with the fields of Creature. The proportions are
        // placeholders that the painter does not read; what counts are the colours, the coat and
        // the name. The leg and hoof colours of 0 fall back to the main colour.
        return Creature{f.Name, f.Length, f.Height,    f.Width,    0.5f, 0.2f,   0.0f,
                        0.0f,   1.0f,     Ears::None,  Tail::None, 0u,   f.Main, f.Fin,
                        f.Fin,  f.Coat,   f.CoatColor, f.Belly,    0u,   0u,     0x101010};
    }

    // The bones of a swimmer: Body (the root), Tail1, Tail2 and, for those that bite, Jaw.
    struct FishSkeleton
    {
        // One mesh for each bone, in animal space. Jaw stays empty for swimmers that do not bite,
        // and WriteSwimmer then leaves the bone out.
        Mesh Body, Tail1, Tail2, Jaw;
        Vector3 BodyJoint, Tail1Joint, Tail2Joint, JawJoint;
    };

    // Works from the middle of the body box outwards, with the nose towards -Z. The pieces along z
    // follow one another: head, trunk, Tail1, stalk and fin.
    FishSkeleton BuildSwimmer(const Swimmer& f)
    {
        FishSkeleton s;
        const float l = f.Length, h = f.Height, w = f.Width;
        const float y = f.BoxHeight / 2.0f;
        const FaceTiles trunkTiles{BodyEnd, BodySide, BodyEnd, BodySide, BodyTop, Belly};
        const FaceTiles headTiles{BodyEnd, HeadSide, Face, HeadSide, BodyTop, Belly};
        // In shares of the length: head from -0.5 to -0.32, trunk to 0.15, Tail1 to 0.35, stalk to
        // 0.4. A forked fin ends at 0.5, so such a fish measures its full Length from nose to
        // tail.
        const float front = -0.5f * l, headBack = -0.32f * l, trunkBack = 0.15f * l;
        s.BodyJoint = Vector3(0.0f, y, 0.0f);
        switch (f.Shape)
        {
        case FishShape::Ray:
            // A wide flat diamond: a broad middle and narrower front and back.
            AddBox(s.Body, Vector3(-w / 2, y - h / 2, -0.25f * l), Vector3(w / 2, y + h / 2, 0.1f * l), trunkTiles);
            // The front piece carries the head tiles and is half as wide and a little thinner than
            // the middle, which gives the stepped outline of a diamond.
            AddBox(s.Body, Vector3(-w / 4, y - h * 0.4f, -0.45f * l), Vector3(w / 4, y + h * 0.4f, -0.25f * l),
                   headTiles);
            AddBox(s.Body, Vector3(-w / 4, y - h * 0.4f, 0.1f * l), Vector3(w / 4, y + h * 0.4f, trunkBack),
                   trunkTiles);
            break;
        case FishShape::Flat:
            AddBox(s.Body, Vector3(-w / 2, y - h / 2, -0.35f * l), Vector3(w / 2, y + h / 2, 0.05f * l), trunkTiles);
            AddBox(s.Body, Vector3(-w * 0.35f, y - h / 2, -0.48f * l), Vector3(w * 0.35f, y + h / 2, trunkBack),
                   headTiles);
            break;
        default:
        {
            // With a jaw the head stops at 0.2 h below the middle; the Jaw mesh fills the space
            // from there to 0.45 h. Without one the head box covers it itself.
            float headLow = f.Jaw ? y - 0.2f * h : y - 0.45f * h;
            // A shark's head box starts 5 percent of the length further back, and the narrower
            // snout added below fills that stretch.
            float headFront = f.Shape == FishShape::Shark ? front + 0.05f * l : front;
            AddBox(s.Body, Vector3(-w / 2, y - h / 2, headBack), Vector3(w / 2, y + h / 2, trunkBack), trunkTiles);
            AddBox(s.Body, Vector3(-w * 0.42f, headLow, headFront), Vector3(w * 0.42f, y + 0.42f * h, headBack),
                   headTiles);
            if (f.Shape == FishShape::Shark)
                AddBox(s.Body, Vector3(-w * 0.25f, y - 0.05f * h, front), Vector3(w * 0.25f, y + 0.3f * h, headFront),
                       Same(Face));
            break;
        }
        }
        const unsigned fe = f.Features;
        if ((fe & (Dorsal | DorsalSpiny | DorsalTall)) != 0)
        {
            // If several dorsal bits were set, the tall one would decide the height and then the
            // spiny one; one fin is built in any case.
            float fin = (fe & DorsalTall) != 0 ? 0.8f * h : ((fe & DorsalSpiny) != 0 ? 0.45f * h : 0.3f * h);
            // The spiny fin starts further forward, so it is longer as well as higher than the
            // plain one.
            float z0 = (fe & DorsalSpiny) != 0 ? -0.28f * l : -0.15f * l;
            AddBox(s.Body, Vector3(-0.01f - w * 0.05f, y + h / 2, z0),
                   Vector3(0.01f + w * 0.05f, y + h / 2 + fin, 0.05f * l), Same(Detail));
        }
        if (f.Shape != FishShape::Ray && f.Shape != FishShape::Flat)
            for (float side : {-1.0f, 1.0f})
            {
                // Side fins (long flippers for the whale).
                float reach = (fe & Flippers) != 0 ? 0.6f * w : 0.35f * w;
                // For the left side x1 is smaller than x0, so the box below sorts them with min
                // and max to keep what AddBox needs.
                float x0 = side * w / 2, x1 = side * (w / 2 + reach);
                AddBox(s.Body, Vector3(std::min(x0, x1), y - 0.35f * h, -0.3f * l),
                       Vector3(std::max(x0, x1), y - 0.3f * h, (fe & Flippers) != 0 ? -0.15f * l : -0.24f * l),
                       Same(Detail));
            }
        if ((fe & Barbels) != 0)
            for (float side : {-1.0f, 1.0f})
                AddBox(s.Body, Vector3(side * w * 0.2f - 0.01f, y - 0.55f * h, front + 0.02f * l),
                       Vector3(side * w * 0.2f + 0.01f, y - 0.3f * h, front + 0.04f * l), Same(Detail));
        if (f.Jaw)
        {
            // The hinge is at the back of the jaw, on its upper edge, where it meets the head. A
            // turn about local X therefore drops the front while the back stays in place. The jaw
            // is also a little narrower and shorter than the head.
            s.JawJoint = Vector3(0.0f, y - 0.2f * h, headBack);
            AddBox(s.Jaw, Vector3(-w * 0.38f, y - 0.45f * h, front + 0.02f * l),
                   Vector3(w * 0.38f, y - 0.2f * h, headBack), Same(Belly));
        }
        // The tail: a tapering piece, then the fin on a narrow stalk.
        const float stalkZ = trunkBack + 0.2f * l;
        // At the end of the trunk, so that bending Tail1 swings the whole tail, as Tail2 hangs on
        // it.
        s.Tail1Joint = Vector3(0.0f, y, trunkBack);
        // A ray's width is that of its wings, so its tail takes a far smaller share: 0.048 for
        // Flatray's 1.2.
        const float tailWidth = f.Shape == FishShape::Ray ? 0.04f * w : 0.55f * w;
        const float tailHeight = f.Shape == FishShape::Ray || f.Shape == FishShape::Flat ? 0.6f * h : 0.6f * h;
        // Starts 0.01 of the length inside the trunk, and the stalk below overlaps Tail1 likewise,
        // so bending opens no crack.
        AddBox(s.Tail1, Vector3(-tailWidth / 2, y - tailHeight / 2, trunkBack - 0.01f * l),
               Vector3(tailWidth / 2, y + tailHeight / 2, stalkZ), trunkTiles);
        s.Tail2Joint = Vector3(0.0f, y, stalkZ);
        Mesh& fin = s.Tail2;
        const float stalk = 0.05f * l;
        AddBox(fin, Vector3(-tailWidth * 0.3f, y - 0.15f * h, stalkZ - 0.01f * l),
               Vector3(tailWidth * 0.3f, y + 0.15f * h, stalkZ + stalk), trunkTiles);
        switch (f.TailKind)
        {
        case FishTail::Forked:
            // Two lobes, above and below, with a gap of a tenth of the height between them; they
            // start halfway along the stalk so as to be joined to it.
            AddBox(fin, Vector3(-0.01f - w * 0.03f, y + 0.05f * h, stalkZ + stalk * 0.5f),
                   Vector3(0.01f + w * 0.03f, y + 0.75f * h, stalkZ + stalk + 0.1f * l), Same(Detail));
            AddBox(fin, Vector3(-0.01f - w * 0.03f, y - 0.75f * h, stalkZ + stalk * 0.5f),
                   Vector3(0.01f + w * 0.03f, y - 0.05f * h, stalkZ + stalk + 0.1f * l), Same(Detail));
            break;
        case FishTail::Round:
            AddBox(fin, Vector3(-0.01f - w * 0.03f, y - 0.5f * h, stalkZ + stalk * 0.5f),
                   Vector3(0.01f + w * 0.03f, y + 0.5f * h, stalkZ + stalk + 0.12f * l), Same(Detail));
            break;
        case FishTail::Whip:
            // A rod of fixed thickness, 0.03, running back for 0.45 of the length.
            AddBox(fin, Vector3(-0.015f, y - 0.015f, stalkZ), Vector3(0.015f, y + 0.015f, stalkZ + 0.45f * l),
                   Same(Detail));
            break;
        case FishTail::Flukes:
            // Lies flat instead of upright, 1.6 body widths across: 2.88 for Deepwhale.
            AddBox(fin, Vector3(-0.8f * w, y - 0.04f * h, stalkZ + stalk * 0.5f),
                   Vector3(0.8f * w, y + 0.04f * h, stalkZ + stalk + 0.08f * l), Same(Detail));
            break;
        }
        return s;
    }

    void WriteSwimmer(const Swimmer& f, const std::string& path)
    {
        FishSkeleton s = BuildSwimmer(f);
        // The parents are indices into this list: Tail1 on Body, Tail2 on Tail1. The jaw comes
        // last, so that leaving it out does not shift the others.
        std::vector<BoneSource> bones{{"Body", -1, s.BodyJoint, &s.Body},
                                      {"Tail1", 0, s.Tail1Joint, &s.Tail1},
                                      {"Tail2", 1, s.Tail2Joint, &s.Tail2}};
        if (f.Jaw)
            bones.push_back({"Jaw", 0, s.JawJoint, &s.Jaw});
        WriteBones(bones, path);
    }

    // ---- Two-legged creatures ------------------------------------------------------------------

    // Birds and two-legged runners. A bird has the bones Body (the root), Neck, Head, Leg1, Leg2 and,
    // with wings, Wing1 (left) and Wing2 (right), built spread flat: a turn about a wing's Y axis (the
    // animal's forward) beats it up and down. A runner has Body, Neck (optional), Head, Leg1 and Leg2.
    // Their bone frames are turned like the four-legged creatures'.
    struct Biped
    {
        const char* Name;
        // Chooses the shape of the tail, the folded wing stubs and the least neck width. The bones
        // depend on NeckLength and Wings instead, so a bird's row has to give a neck length.
        bool Bird;       // the bird bones (with a neck always); else a runner's
        bool Wings;      // only birds
        float Height;    // floor to the top of the back
        float Length;    // of the trunk
        float Width;     // of the trunk
        // The trunk gets the rest of the height: Cliffgull's is 0.42 - 0.14 = 0.28 high.
        float LegLength; // floor to the underside of the trunk
        float LegWidth;
        float NeckLength; // 0: no neck bone (runners only)
        float HeadSize;   // edge of the head box
        float BeakLength;
        float WingSpan;                                    // of one wing
        bool Comb;                                         // a comb on the head
        // Wing colours the feathers of wings and tail, Beak the beak and the comb, and Feet the
        // feet through the Hoof tile.
        std::uint32_t Main, Wing, Beak, Belly, Legs, Feet; // 0xRRGGBB
        Pattern Coat;
        std::uint32_t CoatColor, EyeColor;
    };

    // clang-format off
    const Biped Bipeds[] = {
        // name          bird  wings  hgt   len   wid   leg   legw   neck  head   beak   span   comb
        {"Cliffgull",    true, true,  0.42f, 0.42f, 0.22f, 0.14f, 0.035f, 0.10f, 0.12f, 0.09f, 0.30f, false,
         0xf2f2ee, 0x8a929e, 0xe8c030, 0xffffff, 0xe0a030, 0xd89028, Pattern::Plain, 0, 0x101010},
        {"Marshhen",     true, true,  0.48f, 0.40f, 0.26f, 0.16f, 0.04f,  0.12f, 0.13f, 0.05f, 0.20f, true,
         0x9a6434, 0x6a4020, 0xd02818, 0xb88050, 0xe8b040, 0xe8b040, Pattern::DarkSpots, 0x5a3418, 0x101010},
        {"Ridgestrider", false, false, 1.35f, 0.80f, 0.60f, 0.85f, 0.10f, 0.75f, 0.22f, 0.14f, 0.0f, false,
         0x2a2624, 0xf0ece4, 0xc8a080, 0x3a3430, 0xc89878, 0xa87858, Pattern::Plain, 0, 0x201810},
    };
    // clang-format on

    // Painted like a four-legged creature: the main colour on the body, the wing colour as the second
    // (the wings' and tail's feathers), the beak as the detail.
    Creature PaintingOf(const Biped& b)
    {
        // By position, like the version for swimmers. As Legs is given, TileColor uses it for the
        // lower leg and tints the upper leg with it.
        return Creature{b.Name, b.Length, b.Height,    b.Width,    0.5f,   0.2f,   b.NeckLength,
                        0.0f,   1.0f,     Ears::None,  Tail::None, 0u,     b.Main, b.Wing,
                        b.Beak, b.Coat,   b.CoatColor, b.Belly,    b.Legs, b.Feet, b.EyeColor};
    }

    // Builds the geometry and the bone list in one go. The meshes are local variables that the
    // list points to, so they have to stay in place until WriteBones is done.
    void WriteBiped(const Biped& b, const std::string& path)
    {
        const float bottom = b.LegLength;
        const float top = b.Height;
        const float w = b.Width, l = b.Length;
        const float front = -l / 2.0f, back = l / 2.0f;
        const FaceTiles trunkTiles{BodyEnd, BodySide, BodyEnd, BodySide, BodyTop, Belly};
        const FaceTiles headTiles{HeadTop, HeadSide, Face, HeadSide, HeadTop, HeadTop};
        Mesh body, neck, head, legs[2], wings[2];

        Vector3 bodyJoint(0.0f, (bottom + top) / 2.0f, 0.0f);
        AddBox(body, Vector3(-w / 2, bottom, front), Vector3(w / 2, top, back), trunkTiles);
        // The tail: feathers sloping up at the back (a bird) or a plume (a runner).
        float tail = b.Bird ? 0.45f * l : 0.35f * l;
        // As with the four-legged tails, a positive turn about X lowers the end that points
        // backwards. Cliffgull's tail is 0.189 long and at 20 degrees its tip comes out 0.065
        // below its root. The root lies 0.02 inside the trunk.
        Matrix slope = Matrix::CreateRotationX(Radians(b.Bird ? 20.0f : 45.0f)) *
                       Matrix::CreateTranslation(Vector3(0.0f, top - 0.25f * (top - bottom), back - 0.02f));
        AddBox(body, Vector3(-w * 0.35f, -0.03f, 0.0f), Vector3(w * 0.35f, 0.03f + (b.Bird ? 0.0f : 0.1f), tail),
               Same(Hair), slope);
        if (!b.Bird)
            // The runner's folded stubs of wings, pale plumes on its flanks.
            for (float side : {-1.0f, 1.0f})
                AddBox(body,
                       Vector3(side > 0 ? w / 2 - 0.02f : -w / 2 - 0.08f, top - 0.35f * (top - bottom), -0.1f * l),
                       Vector3(side > 0 ? w / 2 + 0.08f : -w / 2 + 0.02f, top + 0.02f, 0.45f * l), Same(Hair));

        // Legs from the hips down, with feet reaching forward.
        Vector3 hips[2];
        // Leg1 is the left one, on -X, and Leg2 the right.
        for (int i = 0; i < 2; ++i)
        {
            float x = (i == 0 ? -1.0f : 1.0f) * w * 0.25f;
            // The hip is inside the trunk and a little behind its middle, and the leg box ends
            // exactly at it.
            hips[i] = Vector3(x, bottom + 0.15f * (top - bottom), 0.05f * l);
            float lw = b.LegWidth;
            // The lower limit matters for small birds: Cliffgull's 0.12 * 0.14 = 0.017 becomes
            // 0.02.
            float foot = std::max(0.02f, 0.12f * b.LegLength);
            AddBox(legs[i], Vector3(x - lw / 2, foot, hips[i].Z - lw / 2),
                   Vector3(x + lw / 2, hips[i].Y, hips[i].Z + lw / 2), Same(Leg));
            // Reaches three leg widths forwards but one back, and is twice as wide as the leg.
            AddBox(legs[i], Vector3(x - lw, 0.0f, hips[i].Z - 3.0f * lw), Vector3(x + lw, foot, hips[i].Z + lw),
                   Same(Hoof));
        }

        // Neck rising from the front of the trunk, then the head with its beak.
        Vector3 neckJoint(0.0f, top - 0.2f * (top - bottom), front + 0.25f * b.HeadSize);
        // HeadJoint is set again in both branches below; the neck decides whether the head sits
        // above the neck joint or at the trunk's upper front edge.
        Vector3 headJoint = neckJoint;
        bool hasNeck = b.NeckLength > 0.0f;
        if (hasNeck)
        {
            // Half the head's size, but not less than a fixed width that is smaller for birds.
            float nw = std::max(0.5f * b.HeadSize, b.Bird ? 0.06f : 0.08f);
            // Stands upright, unlike the leaning neck of the four-legged creatures, so the head
            // joint is straight above the neck joint.
            AddBox(neck, Vector3(-nw / 2, neckJoint.Y - nw / 2, neckJoint.Z - nw / 2),
                   Vector3(nw / 2, neckJoint.Y + b.NeckLength, neckJoint.Z + nw / 2), Same(Neck));
            headJoint = neckJoint + Vector3(0.0f, b.NeckLength, 0.0f);
        }
        else
            headJoint = Vector3(0.0f, top, front);
        const float hs = b.HeadSize;
        // Mostly ahead of and above the joint, with enough behind and below it to cover the end of
        // the neck.
        AddBox(head, Vector3(-hs * 0.4f, headJoint.Y - hs * 0.3f, headJoint.Z - hs * 0.7f),
               Vector3(hs * 0.4f, headJoint.Y + hs * 0.5f, headJoint.Z + hs * 0.3f), headTiles);
        // Starts at the front face of the head and runs forwards by BeakLength; the head's front
        // is at 0.7 of its size ahead of the joint.
        AddBox(head, Vector3(-hs * 0.15f, headJoint.Y - hs * 0.05f, headJoint.Z - hs * 0.7f - b.BeakLength),
               Vector3(hs * 0.15f, headJoint.Y + hs * 0.15f, headJoint.Z - hs * 0.7f), Same(Detail));
        if (b.Comb)
            AddBox(head, Vector3(-0.015f, headJoint.Y + hs * 0.5f, headJoint.Z - hs * 0.6f),
                   Vector3(0.015f, headJoint.Y + hs * 0.8f, headJoint.Z + hs * 0.1f), Same(Detail));

        // Wings spread flat from the shoulders, the left one first.
        Vector3 shoulders[2];
        // Without wings the loop body does not run, and the empty meshes and joints are left out
        // of the bone list below.
        for (int i = 0; i < 2 && b.Wings; ++i)
        {
            float side = i == 0 ? -1.0f : 1.0f;
            // The joint is at the trunk's side, where the wing starts, so a beat turns the wing
            // about its inner edge.
            shoulders[i] = Vector3(side * w / 2, top - 0.1f * (top - bottom), front + 0.3f * l);
            float x0 = shoulders[i].X, x1 = shoulders[i].X + side * b.WingSpan;
            // A thin plate, 0.024 thick and 0.8 of the trunk's length deep, most of it behind the
            // joint. The min and max keep the corners in order for the left wing, which extends
            // towards -X.
            AddBox(wings[i], Vector3(std::min(x0, x1), shoulders[i].Y - 0.012f, shoulders[i].Z - 0.05f * l),
                   Vector3(std::max(x0, x1), shoulders[i].Y + 0.012f, shoulders[i].Z + 0.75f * l), Same(Hair));
        }

        std::vector<BoneSource> bones;
        bones.push_back({"Body", -1, bodyJoint, &body});
        // Index 0 is Body; when a neck is added it takes index 1 and becomes the head's parent.
        int headParent = 0;
        if (hasNeck)
        {
            bones.push_back({"Neck", 0, neckJoint, &neck});
            headParent = 1;
        }
        bones.push_back({"Head", headParent, headJoint, &head});
        bones.push_back({"Leg1", 0, hips[0], &legs[0]});
        bones.push_back({"Leg2", 0, hips[1], &legs[1]});
        // Added last, so that a creature with no wings keeps the same indices for its other bones.
        if (b.Wings)
        {
            bones.push_back({"Wing1", 0, shoulders[0], &wings[0]});
            bones.push_back({"Wing2", 0, shoulders[1], &wings[1]});
        }
        WriteBones(bones, path);
    }

    // Makes the texture's seed from the name alone, byte by byte with xor and multiply in wrapping
    // 32-bit arithmetic. Unlike std::hash, whose result the standard does not fix, this gives the
    // same number with every library, so the textures stay the same from build to build. The
    // result is never 0.
    std::uint32_t Seed(const char* name)
    {
        std::uint32_t h = 2166136261u;
        for (const char* p = name; *p != '\0'; ++p)
            h = (h ^ static_cast<std::uint8_t>(*p)) * 16777619u;
        return h == 0 ? 1u : h;
    }
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: cw_creaturemodels <models folder> <textures folder> [names...]\n");
        // Wrong usage gives 2, while a failure to write gives 1, so a build script can tell them
        // apart.
        return 2;
    }
    try
    {
        std::string models = argv[1];
        std::string textures = argv[2];
        for (const Creature& creature : Creatures)
        {
            // Three arguments mean that no names were given, so everything is wanted. Names are
            // compared in full and with regard to case, and the same test runs for each of the
            // three tables. A name that matches no row writes nothing and is not reported.
            bool wanted = argc == 3;
            for (int i = 3; i < argc; ++i)
                wanted = wanted || creature.Name == std::string(argv[i]);
            if (!wanted)
                continue;
            // The model is written before the texture, and a failure ends the run at once. Files
            // finished before that stay on disk.
            WriteModel(creature, models + "/" + creature.Name + ".dae");
            Engine::Image image = Painter(creature, Seed(creature.Name)).Paint();
            if (!Tools::SavePng(image, (textures + "/" + creature.Name + ".png").c_str(), "cw_creaturemodels"))
                return 1;
        }
        for (const Biped& biped : Bipeds)
        {
            bool wanted = argc == 3;
            for (int i = 3; i < argc; ++i)
                wanted = wanted || biped.Name == std::string(argv[i]);
            if (!wanted)
                continue;
            WriteBiped(biped, models + "/" + biped.Name + ".dae");
            // PaintingOf returns a temporary that the Painter refers to; it lives to the end of
            // this statement, by which time Paint has returned the image by value. Splitting the
            // line so that the Painter is kept would leave it with a dangling reference.
            Engine::Image image = Painter(PaintingOf(biped), Seed(biped.Name)).Paint();
            if (!Tools::SavePng(image, (textures + "/" + biped.Name + ".png").c_str(), "cw_creaturemodels"))
                return 1;
        }
        for (const Swimmer& swimmer : Swimmers)
        {
            bool wanted = argc == 3;
            for (int i = 3; i < argc; ++i)
                wanted = wanted || swimmer.Name == std::string(argv[i]);
            if (!wanted)
                continue;
            WriteSwimmer(swimmer, models + "/" + swimmer.Name + ".dae");
            // Same pattern as for the bipeds, with the PaintingOf for swimmers chosen by the
            // argument's type.
            Engine::Image image = Painter(PaintingOf(swimmer), Seed(swimmer.Name)).Paint();
            if (!Tools::SavePng(image, (textures + "/" + swimmer.Name + ".png").c_str(), "cw_creaturemodels"))
                return 1;
        }
        return 0;
    }
    catch (const std::exception& e)
    {
        // Catches exceptions from building or writing a model or a texture and turns them into a
        // message and exit code 1.
        std::fprintf(stderr, "cw_creaturemodels: %s\n", e.what());
        return 1;
    }
}

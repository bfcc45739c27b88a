// Builds the humanoid figures of the two player classes from boxes, and paints the built-in skins
// they are drawn with.
//
// A figure stands on y = 0 facing -Z, its feet around x = z = 0. Its bones are Body (the root, whose
// frame sits on the ground between the feet so that the body can turn and tip over about it), Head
// (at the neck), Leg1 and Leg2 (at the hips) and Hand1 and Hand2 (at the shoulders); the ones
// numbered 1 are on the figure's left (-X), the ones numbered 2 on its right (+X). Every bone frame
// is turned so that its local Z axis points up and its local Y axis forward: a turn about local X
// swings a limb forward or back, one about local Y spreads it sideways and one about local Z turns
// the head. Each bone carries one mesh of its name.
//
// Each class has a second, outer model: the same bones with slightly larger boxes around the legs,
// the body and the head (four meshes, no hands), which shows what is worn over the skin; it ships
// with a clear texture until something is worn.
//
// A skin is a 64 x 64 sheet of sixteen 16 x 16 tiles, one per kind of face (the face, the back and
// sides of the head, the hair, the shirt's front, back and sides, the sleeves and hands, the
// trousers and shoes); each box face shows one whole tile, seen from outside with the tile's top up
// (on tops and bottoms, the tile's top toward the front; on the sides of the head, the tile's left
// toward the back).
//
// Usage: cw_humanoidmodels <models folder> <skins folder> <outer texture path>; the same bytes on
// every run.
#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ModelData.h"
#include "tools/GeneratedImage.h"
#include "tools/GeneratedModel.h"
#include "tools/GeneratedRandom.h"
#include "tools/SkinTiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace
{
    using Engine::Matrix;
    using Engine::Vector2;
    using Engine::Vector3;

    using SkinSheet::Tile;
    using enum SkinSheet::Tile;

    // Tiles of a box's faces in the order front (-Z), back (+Z), left (-X), right (+X), top, bottom.
    using Tiles = std::array<int, 6>;

    // ---- Geometry -------------------------------------------------------------------------------

    struct Part
    {
        std::vector<Tools::ModelVertex> Vertices;
        std::vector<std::uint16_t> Indices;
    };

    Vector2 TilePoint(int tile, float u, float v)
    {
        // Half a texel inside the tile, so that sampling never reaches the neighbour.
        constexpr float texel = 1.0f / 64.0f;
        return Vector2(static_cast<float>(tile % 4) * 0.25f + 0.5f * texel + u * (0.25f - texel),
                       static_cast<float>(tile / 4) * 0.25f + 0.5f * texel + v * (0.25f - texel));
    }

    // A box as six quads, each corner list running top-left, top-right, bottom-right, bottom-left
    // as seen from outside (clockwise, the engine's front faces).
    void Box(Part& part, const Vector3& a, const Vector3& b, const Tiles& tiles)
    {
        const float x0 = a.X, y0 = a.Y, z0 = a.Z, x1 = b.X, y1 = b.Y, z1 = b.Z;
        struct Quad
        {
            Vector3 Corners[4];
            Vector3 Normal;
            bool Mirrored;
        };
        const Quad faces[6] = {
            {{{x1, y1, z0}, {x0, y1, z0}, {x0, y0, z0}, {x1, y0, z0}}, {0, 0, -1}, false},
            {{{x0, y1, z1}, {x1, y1, z1}, {x1, y0, z1}, {x0, y0, z1}}, {0, 0, 1}, false},
            // The left side is mapped mirrored so that both sides have the tile's left at the back.
            {{{x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}, {x0, y0, z0}}, {-1, 0, 0}, true},
            {{{x1, y1, z1}, {x1, y1, z0}, {x1, y0, z0}, {x1, y0, z1}}, {1, 0, 0}, false},
            {{{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}}, {0, 1, 0}, false},
            {{{x1, y0, z0}, {x0, y0, z0}, {x0, y0, z1}, {x1, y0, z1}}, {0, -1, 0}, false},
        };
        const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f};
        const float vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        for (int f = 0; f < 6; ++f)
        {
            const Quad& face = faces[f];
            auto first = static_cast<std::uint16_t>(part.Vertices.size());
            for (int c = 0; c < 4; ++c)
            {
                float u = face.Mirrored ? 1.0f - us[c] : us[c];
                part.Vertices.push_back({face.Corners[c], face.Normal, TilePoint(tiles[static_cast<std::size_t>(f)], u, vs[c])});
            }
            for (int k : {0, 1, 2, 0, 2, 3})
                part.Indices.push_back(static_cast<std::uint16_t>(first + k));
        }
    }

    // A box grown by the margin on every side (the outer layer).
    void GrownBox(Part& part, const Vector3& a, const Vector3& b, const Tiles& tiles, float margin)
    {
        Box(part, a - Vector3(margin), b + Vector3(margin), tiles);
    }

    // The build of a class, in metres.
    struct Build
    {
        const char* Name;
        float Scale;         // of the whole figure
        float LegWidth;      // each leg
        float LegDepth;
        float HipHeight;     // top of the legs
        float ShoulderHeight;
        float TorsoWidth;
        float TorsoDepth;
        float ArmWidth;
        float ArmLength;     // shoulder to fingertips
        float HeadSize;      // width, depth and height of the head
        bool Ponytail;
    };

    const Build Builds[2] = {
        {"Walker", 1.0f, 0.16f, 0.17f, 0.80f, 1.38f, 0.42f, 0.22f, 0.13f, 0.68f, 0.39f, false},
        {"Climber", 0.955f, 0.14f, 0.15f, 0.82f, 1.38f, 0.36f, 0.20f, 0.115f, 0.70f, 0.37f, true},
    };

    enum BoneIndex : int
    {
        BodyBone,
        HeadBone,
        Leg1Bone,
        Leg2Bone,
        Hand1Bone,
        Hand2Bone,
        BoneCount,
    };
    const char* const BoneNames[BoneCount] = {"Body", "Head", "Leg1", "Leg2", "Hand1", "Hand2"};

    struct Figure
    {
        std::array<Vector3, BoneCount> Joints{};
        std::array<Part, BoneCount> Parts;
    };

    // The figure's boxes, grown by the margin (0 for the figure itself, which has hands; the outer
    // layer has none).
    Figure BuildFigure(const Build& b, float margin)
    {
        const float s = b.Scale;
        Figure f;
        const float hip = b.HipHeight * s, shoulder = b.ShoulderHeight * s;
        const float legX = (b.LegWidth / 2.0f + 0.01f) * s;
        const float headBottom = shoulder;
        const float head = b.HeadSize * s;
        const float armX = (b.TorsoWidth / 2.0f + b.ArmWidth / 2.0f) * s;

        f.Joints[BodyBone] = Vector3(0.0f, 0.0f, 0.0f);
        f.Joints[HeadBone] = Vector3(0.0f, headBottom, 0.0f);
        f.Joints[Leg1Bone] = Vector3(-legX, hip, 0.0f);
        f.Joints[Leg2Bone] = Vector3(legX, hip, 0.0f);
        // The shoulder joint a little below the top of the arm, so that a raised arm stays attached.
        f.Joints[Hand1Bone] = Vector3(-armX, shoulder - 0.05f * s, 0.0f);
        f.Joints[Hand2Bone] = Vector3(armX, shoulder - 0.05f * s, 0.0f);

        const Tiles torso{ShirtFront, ShirtBack, ShirtSide, ShirtSide, Shoulders, Shoulders};
        GrownBox(f.Parts[BodyBone], Vector3(-b.TorsoWidth / 2 * s, hip, -b.TorsoDepth / 2 * s),
                 Vector3(b.TorsoWidth / 2 * s, shoulder, b.TorsoDepth / 2 * s), torso, margin);

        const Tiles headTiles{Face, HeadBack, HeadSide, HeadSide, Hair, Chin};
        GrownBox(f.Parts[HeadBone], Vector3(-head / 2, headBottom, -head / 2), Vector3(head / 2, headBottom + head, head / 2),
                 headTiles, margin);
        if (b.Ponytail)
        {
            // A tail of hair hanging from the back of the head.
            const Tiles hair{Hair, Hair, Hair, Hair, Hair, Hair};
            GrownBox(f.Parts[HeadBone], Vector3(-0.05f * s, headBottom + 0.35f * head, head / 2),
                     Vector3(0.05f * s, headBottom + 0.85f * head, head / 2 + 0.08f * s), hair, margin);
        }

        const Tiles legTiles{TrousersFront, TrousersFront, TrousersSide, TrousersSide, TrousersTop, Sole};
        for (int leg : {Leg1Bone, Leg2Bone})
        {
            float x = f.Joints[static_cast<std::size_t>(leg)].X;
            GrownBox(f.Parts[static_cast<std::size_t>(leg)], Vector3(x - b.LegWidth / 2 * s, 0.0f, -b.LegDepth / 2 * s),
                     Vector3(x + b.LegWidth / 2 * s, hip, b.LegDepth / 2 * s), legTiles, margin);
        }
        if (margin == 0.0f)
        {
            const Tiles armTiles{Sleeve, Sleeve, Sleeve, Sleeve, SleeveTop, Palm};
            for (int arm : {Hand1Bone, Hand2Bone})
            {
                float x = f.Joints[static_cast<std::size_t>(arm)].X;
                GrownBox(f.Parts[static_cast<std::size_t>(arm)],
                         Vector3(x - b.ArmWidth / 2 * s, shoulder - b.ArmLength * s, -b.ArmWidth / 2 * s * 1.1f),
                         Vector3(x + b.ArmWidth / 2 * s, shoulder, b.ArmWidth / 2 * s * 1.1f), armTiles, 0.0f);
            }
        }
        return f;
    }

    // Writes the figure: every bone frame turned alike (local Z up, local Y forward), the root first
    // and the others its children; the meshes in the bones' own frames.
    void WriteFigure(const Figure& figure, const std::string& path)
    {
        const Matrix turn = Matrix::CreateRotationX(-3.14159265f / 2.0f);
        Engine::ModelData model;
        std::array<Matrix, BoneCount> absolute;
        for (int i = 0; i < BoneCount; ++i)
        {
            auto k = static_cast<std::size_t>(i);
            absolute[k] = turn * Matrix::CreateTranslation(figure.Joints[k]);
            Engine::ModelBoneData bone;
            bone.Name = BoneNames[i];
            bone.ParentBoneIndex = i == BodyBone ? -1 : BodyBone;
            bone.Transform = i == BodyBone ? absolute[k] : absolute[k] * Matrix::Invert(absolute[BodyBone]);
            model.Bones.push_back(bone);
        }
        for (int i = 0; i < BoneCount; ++i)
        {
            auto k = static_cast<std::size_t>(i);
            if (figure.Parts[k].Vertices.empty())
                continue;
            Matrix toBone = Matrix::Invert(absolute[k]);
            std::vector<Tools::ModelVertex> vertices = figure.Parts[k].Vertices;
            for (Tools::ModelVertex& v : vertices)
            {
                v.Position = Vector3::Transform(v.Position, toBone);
                v.Normal = Vector3::Normalize(Vector3::TransformNormal(v.Normal, toBone));
            }
            Tools::AddMesh(model, BoneNames[i], i, vertices, figure.Parts[k].Indices);
        }
        Tools::SaveCollada(model, path);
    }

    // The hand of the first-person view: the figure's right arm alone, in centimetres, reaching
    // forward (-Z) from the shoulder at the origin; one bone, Hand.
    void WriteHand(const Build& b, const std::string& path)
    {
        // Slimmer and shorter than the figure's arm, so that it stays in the view's lower corner.
        const float cm = 60.0f * b.Scale;
        const Tiles armTiles{Sleeve, Sleeve, Sleeve, Sleeve, SleeveTop, Palm};
        Part arm;
        GrownBox(arm, Vector3(-b.ArmWidth / 2 * cm, -0.9f * b.ArmLength * cm, -b.ArmWidth / 2 * cm * 1.1f),
                 Vector3(b.ArmWidth / 2 * cm, 0.0f, b.ArmWidth / 2 * cm * 1.1f), armTiles, 0.0f);
        // Hanging down, the arm is turned to point ahead.
        const Matrix forward = Matrix::CreateRotationX(3.14159265f / 2.0f);
        for (Tools::ModelVertex& v : arm.Vertices)
        {
            v.Position = Vector3::Transform(v.Position, forward);
            v.Normal = Vector3::Normalize(Vector3::TransformNormal(v.Normal, forward));
        }
        Engine::ModelData model;
        Engine::ModelBoneData bone;
        bone.Name = "Hand";
        bone.ParentBoneIndex = -1;
        bone.Transform = Matrix::Identity;
        model.Bones.push_back(bone);
        Tools::AddMesh(model, "Hand", 0, arm.Vertices, arm.Indices);
        Tools::SaveCollada(model, path);
    }

    // ---- Skins ----------------------------------------------------------------------------------

    enum class HairStyle
    {
        Short,
        Long,
        Cap,
        Shaved,
    };

    enum class Shirt
    {
        Plain,
        Stripes, // across the chest
        Vest,    // an open vest over a light shirt
        Collar,  // a wide collar and a row of buttons
        Bands,   // two bold bands across
        Checks,
    };

    struct Skin
    {
        const char* Name; // the content name under Textures/Skins
        std::uint32_t SkinTone, Hair, Eyes;
        HairStyle Style;
        std::uint32_t ShirtColor, Accent;
        Shirt Pattern;
        bool LongSleeves;
        std::uint32_t Trousers, Shoes;
    };

    // The four skins of each class; shirts, hair and trousers differ so that each is known at a glance.
    // clang-format off
    const Skin Skins[8] = {
        // name          skin      hair      eyes      style             shirt     accent    pattern         long   trousers  shoes
        {"WalkerMoss",   0xd8a980, 0x5a3a1e, 0x3a6a30, HairStyle::Short,  0x4f7a34, 0x2f4a1c, Shirt::Plain,   true,  0x5a4630, 0x2a1e14},
        {"WalkerAmber",  0x8d5a3a, 0x141010, 0x3a2614, HairStyle::Shaved, 0xe08a1e, 0xfff0c0, Shirt::Stripes, false, 0x2c3a5a, 0x181818},
        {"WalkerSlate",  0xf0c8a8, 0xe8cc70, 0x3a5a8a, HairStyle::Cap,    0x4a6a8a, 0xc03030, Shirt::Collar,  true,  0x30302c, 0x5a3020},
        {"WalkerFern",   0xc08a60, 0xa84a1e, 0x4a6a2a, HairStyle::Short,  0xe8e0c8, 0x6a8a3a, Shirt::Vest,    false, 0x7a6a4a, 0x3a2a1a},
        {"ClimberRowan", 0xe0b090, 0x2a1a12, 0x5a3a1a, HairStyle::Long,   0xb02828, 0xf0d8a0, Shirt::Checks,  true,  0x3a3a44, 0x2a2018},
        {"ClimberWren",  0x6a4028, 0x0c0a0a, 0x2a1a10, HairStyle::Long,   0xc8a86a, 0x5a3a1a, Shirt::Collar,  false, 0x4a5a3a, 0xe8e8e8},
        {"ClimberHazel", 0xf4d2b8, 0x8a5a2a, 0x6a8a40, HairStyle::Cap,    0x7a3a9a, 0xe0c040, Shirt::Plain,   true,  0x2a2a3a, 0x4a2a4a},
        {"ClimberBirch", 0xc89a78, 0xc8c8c0, 0x30506a, HairStyle::Long,   0xf4f4ee, 0x1a1a1a, Shirt::Bands,   false, 0x1e2a44, 0xa03020},
    };
    // clang-format on

    struct Rgb
    {
        float R, G, B;
    };

    Rgb FromHex(std::uint32_t c)
    {
        return {static_cast<float>((c >> 16) & 0xFF), static_cast<float>((c >> 8) & 0xFF), static_cast<float>(c & 0xFF)};
    }

    Rgb Shade(const Rgb& c, float f)
    {
        return {c.R * f, c.G * f, c.B * f};
    }

    class SkinPainter
    {
    public:
        SkinPainter(const Skin& skin, std::uint32_t seed) : skin(skin), random{seed == 0 ? 1u : seed}, image(64, 64) {}

        Engine::Image Paint()
        {
            const Rgb tone = FromHex(skin.SkinTone), hair = FromHex(skin.Hair), shirt = FromHex(skin.ShirtColor),
                      accent = FromHex(skin.Accent), trousers = FromHex(skin.Trousers), shoes = FromHex(skin.Shoes);
            const Rgb cap = accent;
            const bool capped = skin.Style == HairStyle::Cap;
            const Rgb top = capped ? cap : (skin.Style == HairStyle::Shaved ? Shade(hair, 0.9f) : hair);

            // The face: hair or a cap over the brow, eyes, a nose and a mouth.
            Fill(Face, tone);
            int fringe = skin.Style == HairStyle::Long ? 4 : (skin.Style == HairStyle::Shaved ? 1 : 3);
            Rows(Face, 0, fringe, top);
            if (capped)
                Rows(Face, fringe, fringe + 1, Shade(cap, 0.7f));
            if (skin.Style == HairStyle::Long)
                for (int y = fringe; y < 12; ++y)
                {
                    Put(Face, 0, y, hair);
                    Put(Face, 15, y, hair);
                }
            for (int x : {3, 4, 11, 12})
                Put(Face, x, 8, Rgb{240, 240, 236});
            Put(Face, 4, 8, FromHex(skin.Eyes));
            Put(Face, 11, 8, FromHex(skin.Eyes));
            for (int x : {3, 4, 11, 12})
                Put(Face, x, 7, Shade(top, 0.8f));
            Put(Face, 7, 10, Shade(tone, 0.85f));
            Put(Face, 8, 10, Shade(tone, 0.85f));
            for (int x = 6; x < 10; ++x)
                Put(Face, x, 12, Shade(tone, 0.7f));

            // The back and sides of the head, the top and the chin.
            Fill(HeadBack, hair);
            if (skin.Style == HairStyle::Shaved || skin.Style == HairStyle::Short)
                Rows(HeadBack, 12, 16, tone);
            if (capped)
                Rows(HeadBack, 0, 5, cap);
            Fill(HeadSide, tone);
            // Tile left is the back of the head.
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                {
                    bool back = x < (skin.Style == HairStyle::Long ? 9 : 5) && y < (skin.Style == HairStyle::Long ? 16 : 12);
                    if (y < fringe || back)
                        Put(HeadSide, x, y, hair);
                }
            if (capped)
                Rows(HeadSide, 0, 4, cap);
            for (int y = 7; y < 11; ++y)
                Put(HeadSide, 8, y, Shade(tone, 0.82f));
            Put(HeadSide, 13, 8, FromHex(skin.Eyes));
            Fill(Hair, top);
            if (capped)
                Rows(Hair, 0, 4, Shade(cap, 0.7f)); // the brim, toward the front
            Fill(Chin, Shade(tone, 0.85f));

            // The shirt.
            for (Tile t : {ShirtFront, ShirtBack, ShirtSide, Shoulders})
                Fill(t, shirt);
            PaintPattern(ShirtFront, shirt, accent, true);
            PaintPattern(ShirtBack, shirt, accent, false);
            PaintPattern(ShirtSide, shirt, accent, false);
            // The neck opening and the belt.
            for (int x = 6; x < 10; ++x)
                Put(ShirtFront, x, 0, tone);
            Put(ShirtFront, 7, 1, tone);
            Put(ShirtFront, 8, 1, tone);
            for (Tile t : {ShirtFront, ShirtBack, ShirtSide})
                Rows(t, 15, 16, Shade(trousers, 0.55f));
            Put(ShirtFront, 7, 15, Rgb{200, 170, 70});
            Put(ShirtFront, 8, 15, Rgb{200, 170, 70});
            if (skin.Style == HairStyle::Long)
                for (int y = 0; y < 3; ++y)
                    for (int x = 3; x < 13; ++x)
                        Put(ShirtBack, x, y, hair);

            // Sleeves and hands.
            Fill(Sleeve, tone);
            Rows(Sleeve, 0, skin.LongSleeves ? 11 : 5, shirt);
            if (skin.LongSleeves)
                Rows(Sleeve, 10, 11, Shade(shirt, 0.75f));
            Rows(Sleeve, 13, 16, Shade(tone, 0.9f));
            Fill(SleeveTop, shirt);
            Fill(Palm, Shade(tone, 0.9f));

            // Trousers and shoes.
            for (Tile t : {TrousersFront, TrousersSide})
            {
                Fill(t, trousers);
                Rows(t, 12, 16, shoes);
                Rows(t, 12, 13, Shade(shoes, 1.25f));
            }
            for (int y = 0; y < 12; ++y)
                Put(TrousersSide, 8, y, Shade(trousers, 0.75f));
            Fill(TrousersTop, trousers);
            Fill(Sole, Shade(shoes, 0.6f));

            Grain();
            return image;
        }

    private:
        void PaintPattern(Tile t, const Rgb& base, const Rgb& accent, bool front)
        {
            switch (skin.Pattern)
            {
            case Shirt::Plain:
                Rows(t, 13, 14, Shade(base, 0.8f));
                break;
            case Shirt::Stripes:
                for (int y = 2; y < 14; y += 3)
                    Rows(t, y, y + 1, accent);
                break;
            case Shirt::Bands:
                Rows(t, 4, 7, accent);
                Rows(t, 10, 12, accent);
                break;
            case Shirt::Checks:
                for (int y = 0; y < 15; ++y)
                    for (int x = 0; x < 16; ++x)
                        if (((x / 4) + (y / 4)) % 2 == 0)
                            Put(t, x, y, Shade(base, 0.7f));
                for (int y = 0; y < 15; y += 4)
                    Rows(t, y, y + 1, accent);
                break;
            case Shirt::Vest:
                // A light shirt showing between the open fronts of the vest.
                if (front)
                {
                    for (int y = 0; y < 15; ++y)
                        for (int x = 0; x < 16; ++x)
                            if (x < 5 || x > 10)
                                Put(t, x, y, accent);
                }
                else
                    Rows(t, 0, 15, accent);
                break;
            case Shirt::Collar:
                if (front)
                {
                    for (int x = 3; x < 13; ++x)
                        Put(t, x, 1, accent);
                    for (int x = 4; x < 12; ++x)
                        Put(t, x, 2, accent);
                    for (int y = 4; y < 14; y += 3)
                        Put(t, 8, y, accent);
                }
                else
                    Rows(t, 0, 2, accent);
                break;
            }
        }

        void Put(int tile, int x, int y, const Rgb& c)
        {
            int px = (tile % 4) * 16 + x, py = (tile / 4) * 16 + y;
            auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 255.0f)); };
            image.SetPixel(px, py, Engine::Color(channel(c.R), channel(c.G), channel(c.B)));
        }

        void Rows(int tile, int y0, int y1, const Rgb& c)
        {
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < 16; ++x)
                    Put(tile, x, y, c);
        }

        void Fill(int tile, const Rgb& c)
        {
            Rows(tile, 0, 16, c);
        }

        // A faint grain over everything, so that no surface is flat.
        void Grain()
        {
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                {
                    Engine::Color c = image.GetPixel(x, y);
                    auto f = static_cast<float>(random.Range(0.94, 1.04));
                    auto channel = [f](int v) { return static_cast<int>(std::clamp(static_cast<float>(v) * f, 0.0f, 255.0f)); };
                    image.SetPixel(x, y, Engine::Color(channel(c.R()), channel(c.G()), channel(c.B())));
                }
        }

        const Skin& skin;
        Tools::Random random;
        Engine::Image image;
    };

    std::uint32_t Seed(const char* name)
    {
        std::uint32_t h = 0x811c9dc5u;
        for (const char* p = name; *p != '\0'; ++p)
            h = (h ^ static_cast<std::uint8_t>(*p)) * 0x01000193u;
        return h;
    }
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: cw_humanoidmodels <models folder> <skins folder> <outer texture path>\n");
        return 2;
    }
    try
    {
        const std::string models = argv[1], skins = argv[2];
        for (const Build& build : Builds)
        {
            WriteFigure(BuildFigure(build, 0.0f), models + "/" + build.Name + ".dae");
            WriteFigure(BuildFigure(build, 0.03f), models + "/" + build.Name + "Outer.dae");
        }
        WriteHand(Builds[0], models + "/Hand.dae");
        for (const Skin& skin : Skins)
        {
            Engine::Image image = SkinPainter(skin, Seed(skin.Name)).Paint();
            if (!Tools::SavePng(image, (skins + "/" + skin.Name + ".png").c_str(), "cw_humanoidmodels"))
                return 1;
        }
        // Nothing is worn yet: the outer layer is clear.
        if (!Tools::SavePng(Engine::Image(64, 64, Engine::Color(0, 0, 0, 0)), argv[3], "cw_humanoidmodels"))
            return 1;
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "cw_humanoidmodels: %s\n", e.what());
        return 1;
    }
}

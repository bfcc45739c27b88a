// Builds the models of the circuit blocks from boxes and writes them as COLLADA documents for the
// content packer. Every model stands on y = 0 with its footprint centred on x = z = 0 (the gates lie
// flat the same way) and hangs each mesh on a bone of the mesh's name under a root bone. Each box
// face shows one whole atlas tile, stretched over the face, so that the label on a gate's top reads
// whatever the box's size. The lamp's bulb and socket are textured on tiles before the atlas: the
// lamp block moves their coordinates onto the tiles of its unlit bulb, lit bulb and socket.
//
// Usage: cw_circuitmodels <output folder>; the same bytes on every run.
#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/media/data/ModelData.h"
#include "tools/GeneratedModel.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace
{
    using Engine::Vector2;
    using Engine::Vector3;
    using Vertex = Tools::ModelVertex;

    const std::array<Vector3, 6> FaceNormals{Vector3(0, 0, 1),  Vector3(1, 0, 0), Vector3(0, 0, -1),
                                             Vector3(-1, 0, 0), Vector3(0, 1, 0), Vector3(0, -1, 0)};

    Vector3 Px(float x, float y, float z)
    {
        return Vector3(x / 16.0f, y / 16.0f, z / 16.0f);
    }

    // A tile of the atlas by column and row; either may lie outside it for meshes whose block moves
    // their coordinates.
    struct Tile
    {
        int Column = 0;
        int Row = 0;
        static Tile Slot(int slot) { return Tile{slot % 16, slot / 16}; }
    };

    class MeshBuilder
    {
    public:
        std::vector<Vertex> Vertices;
        std::vector<std::uint16_t> Indices;

        // A box with its top (+Y) face on one tile and its other faces on another.
        void Box(const Vector3& min, const Vector3& max, Tile top, Tile sides)
        {
            for (int face = 0; face < 6; ++face)
                Face(min, max, face, face == 4 ? top : sides);
        }

        void Box(const Vector3& min, const Vector3& max, Tile tile) { Box(min, max, tile, tile); }

        void Face(const Vector3& min, const Vector3& max, int face, Tile tile)
        {
            const Vector3 n = FaceNormals[static_cast<std::size_t>(face)];
            // Corners with their tile coordinates: u to the right, v downwards, seen from outside;
            // tops and bottoms run along +X and +Z.
            std::array<std::pair<Vector3, Vector2>, 4> corners;
            if (face == 0 || face == 2)
            {
                const float z = face == 0 ? max.Z : min.Z;
                const float l = face == 0 ? 0.0f : 1.0f;
                corners = {{{Vector3(min.X, min.Y, z), Vector2(l, 1)},
                            {Vector3(max.X, min.Y, z), Vector2(1 - l, 1)},
                            {Vector3(max.X, max.Y, z), Vector2(1 - l, 0)},
                            {Vector3(min.X, max.Y, z), Vector2(l, 0)}}};
            }
            else if (face == 1 || face == 3)
            {
                const float x = face == 1 ? max.X : min.X;
                const float l = face == 1 ? 1.0f : 0.0f;
                corners = {{{Vector3(x, min.Y, min.Z), Vector2(l, 1)},
                            {Vector3(x, min.Y, max.Z), Vector2(1 - l, 1)},
                            {Vector3(x, max.Y, max.Z), Vector2(1 - l, 0)},
                            {Vector3(x, max.Y, min.Z), Vector2(l, 0)}}};
            }
            else
            {
                const float y = face == 4 ? max.Y : min.Y;
                corners = {{{Vector3(min.X, y, min.Z), Vector2(0, 0)},
                            {Vector3(max.X, y, min.Z), Vector2(1, 0)},
                            {Vector3(max.X, y, max.Z), Vector2(1, 1)},
                            {Vector3(min.X, y, max.Z), Vector2(0, 1)}}};
            }
            // Clockwise seen from outside: the first triangle's right-hand normal points in.
            const Vector3 cross =
                Vector3::Cross(corners[1].first - corners[0].first, corners[2].first - corners[0].first);
            if (Vector3::Dot(cross, n) > 0.0f)
                std::swap(corners[1], corners[3]);
            const auto base = static_cast<std::uint16_t>(Vertices.size());
            for (const auto& [p, uv] : corners)
            {
                // A hair inside the tile so that neighbouring tiles never bleed in.
                const float u = 0.002f + 0.996f * uv.X, v = 0.002f + 0.996f * uv.Y;
                Vertices.push_back(Vertex{p, n,
                                          Vector2((static_cast<float>(tile.Column) + u) / 16.0f,
                                                  (static_cast<float>(tile.Row) + v) / 16.0f)});
            }
            for (int k : {0, 1, 2, 0, 2, 3})
                Indices.push_back(static_cast<std::uint16_t>(base + k));
        }
    };

    using Tools::ModelWriter;

    // The circuit tiles painted by cw_blockatlas.
    constexpr int BoardSlot = 150;
    // The gate tops, in the order of the gates below.
    constexpr std::array<int, 17> GateTopSlots{151, 220, 153, 154, 155, 156, 157, 158, 159,
                                               138, 139, 142, 143, 221, 166, 167, 196};
    constexpr int SevenSegmentSlot = 169;
    constexpr int BatterySideSlot = 170;
    constexpr int BatteryTopSlot = 171;
    constexpr int SwitchBodySlot = 172;
    constexpr int SwitchLeverSlot = 173;
    constexpr int ButtonSlot = 175;
    constexpr int TriggerSlot = 197;
    constexpr int LedBodySlot = 185;
    constexpr int LedLensSlot = 186;
    constexpr int LevelLampSlot = 187;
    constexpr int BinaryDisplaySlot = 188;
    constexpr int LightSensorSlot = 189;
    constexpr int MotionDetectorSlot = 190;

    void WriteGates(const std::string& folder)
    {
        static const std::array<const char*, 17> names{
            "NotGate",         "AndGate",         "OrGate",          "XorGate",       "NandGate",   "NorGate",
            "ChainDelay",      "AdjustableDelay", "Latch",           "MemoryBank",    "TruthTable", "RealTimeClock",
            "RandomGenerator", "DigitalToAnalog", "AnalogToDigital", "ToneGenerator", "Counter"};
        ModelWriter writer;
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            // A board two pixels thick; the memory bank is the big one.
            const float half = std::string(names[i]) == "MemoryBank" ? 7.0f : 6.0f;
            MeshBuilder gate;
            // The label shows on the top and, for a gate seen from behind, on the bottom too.
            for (int face = 0; face < 6; ++face)
                gate.Face(Px(-half, 0, -half), Px(half, 2, half), face,
                          Tile::Slot(face >= 4 ? GateTopSlots[i] : BoardSlot));
            writer.AddMesh(names[i], gate);
        }
        MeshBuilder digits;
        digits.Box(Px(-6, 0, -7), Px(6, 0.75f, 7), Tile::Slot(SevenSegmentSlot), Tile::Slot(BoardSlot));
        writer.AddMesh("SevenSegmentDisplay", digits);
        writer.Save(folder + "/Gates.dae");
    }

    void WriteBattery(const std::string& folder)
    {
        MeshBuilder battery;
        battery.Box(Px(-5, 0, -4), Px(5, 11, 4), Tile::Slot(BatteryTopSlot), Tile::Slot(BatterySideSlot));
        battery.Box(Px(-1.5f, 11, -1.5f), Px(1.5f, 12.5f, 1.5f), Tile::Slot(BatteryTopSlot));
        ModelWriter writer;
        writer.AddMesh("Battery", battery);
        writer.Save(folder + "/Battery.dae");
    }

    void WriteLamp(const std::string& folder)
    {
        MeshBuilder bulb, socket;
        bulb.Box(Px(-3, 4, -3), Px(3, 11, 3), Tile{-3, 8});
        bulb.Box(Px(-2, 11, -2), Px(2, 12.5f, 2), Tile{-3, 8});
        socket.Box(Px(-3.5f, 0, -3.5f), Px(3.5f, 4, 3.5f), Tile{-1, 7});
        ModelWriter writer;
        writer.AddMesh("Bulb", bulb);
        writer.AddMesh("Socket", socket);
        writer.Save(folder + "/Lamp.dae");
    }

    void WriteSwitches(const std::string& folder)
    {
        {
            MeshBuilder body, lever;
            body.Box(Px(-3, 0, -4.5f), Px(3, 1.5f, 4.5f), Tile::Slot(SwitchBodySlot));
            // The lever starts a little above its pivot, so that tilted it stays above the base.
            lever.Box(Px(-0.75f, 0.5f, -0.75f), Px(0.75f, 7, 0.75f), Tile::Slot(SwitchLeverSlot));
            ModelWriter writer;
            writer.AddMesh("Body", body);
            writer.AddMesh("Lever", lever);
            writer.Save(folder + "/Switch.dae");
        }
        {
            MeshBuilder button;
            button.Box(Px(-3, 0, -2.5f), Px(3, 1, 2.5f), Tile::Slot(SwitchBodySlot));
            button.Box(Px(-2, 1, -1.5f), Px(2, 2.5f, 1.5f), Tile::Slot(ButtonSlot));
            ModelWriter writer;
            writer.AddMesh("Button", button);
            writer.Save(folder + "/Button.dae");
        }
        {
            MeshBuilder trigger;
            trigger.Box(Px(-2, 0, -2), Px(2, 2, 2), Tile::Slot(TriggerSlot));
            ModelWriter writer;
            writer.AddMesh("Trigger", trigger);
            writer.Save(folder + "/Trigger.dae");
        }
        {
            // Textured on the tile at the atlas origin: the block moves it onto its kind's material.
            MeshBuilder plate;
            plate.Box(Px(-7.5f, 0, -7.5f), Px(7.5f, 1, 7.5f), Tile{0, 0});
            ModelWriter writer;
            writer.AddMesh("Plate", plate);
            writer.Save(folder + "/PressurePlate.dae");
        }
    }

    // The lights of the displays glow one sixteenth of a cell in front of their support: every
    // display stays thinner than that, or its own face would hide them.
    void WriteDisplays(const std::string& folder)
    {
        MeshBuilder ledBody, ledLens, levelLamp, binary;
        ledBody.Box(Px(-2, 0, -2), Px(2, 0.5f, 2), Tile::Slot(LedBodySlot));
        ledLens.Box(Px(-1.25f, 0.5f, -1.25f), Px(1.25f, 0.875f, 1.25f), Tile::Slot(LedLensSlot));
        levelLamp.Box(Px(-7, 0, -7), Px(7, 0.75f, 7), Tile::Slot(LevelLampSlot), Tile::Slot(LedBodySlot));
        binary.Box(Px(-7, 0, -7), Px(7, 0.75f, 7), Tile::Slot(BinaryDisplaySlot), Tile::Slot(LedBodySlot));
        ModelWriter writer;
        writer.AddMesh("LedBody", ledBody);
        writer.AddMesh("LedLens", ledLens);
        writer.AddMesh("LevelLamp", levelLamp);
        writer.AddMesh("BinaryDisplay", binary);
        writer.Save(folder + "/Displays.dae");
    }

    void WriteSensors(const std::string& folder)
    {
        {
            MeshBuilder sensor;
            sensor.Box(Px(-2.5f, 0, -2.5f), Px(2.5f, 1.5f, 2.5f), Tile::Slot(LightSensorSlot), Tile::Slot(LedBodySlot));
            ModelWriter writer;
            writer.AddMesh("LightSensor", sensor);
            writer.Save(folder + "/LightSensor.dae");
        }
        {
            MeshBuilder detector;
            detector.Box(Px(-3, 0, -3), Px(3, 2, 3), Tile::Slot(MotionDetectorSlot), Tile::Slot(LedBodySlot));
            ModelWriter writer;
            writer.AddMesh("MotionDetector", detector);
            writer.Save(folder + "/MotionDetector.dae");
        }
    }
    constexpr int FlagSlot = 198;

    // A flag on a short mast at its foot: lowered it lies folded on the base, raised it stands up.
    void WriteSignalFlag(const std::string& folder)
    {
        MeshBuilder raised, lowered;
        for (MeshBuilder* mesh : {&raised, &lowered})
            mesh->Box(Px(-3, 0, -3), Px(3, 1.5f, 3), Tile::Slot(SwitchBodySlot));
        raised.Box(Px(-0.5f, 1.5f, -0.5f), Px(0.5f, 11, 0.5f), Tile::Slot(SwitchLeverSlot));
        raised.Box(Px(0.5f, 6.5f, -0.25f), Px(5.5f, 10.5f, 0.25f), Tile::Slot(FlagSlot));
        lowered.Box(Px(-2.5f, 1.5f, -2.5f), Px(2.5f, 2.5f, 2.5f), Tile::Slot(FlagSlot));
        ModelWriter writer;
        writer.AddMesh("Raised", raised);
        writer.AddMesh("Lowered", lowered);
        writer.Save(folder + "/SignalFlag.dae");
    }

    // The standing circuit models, each with a marker mesh on a bone at its top. Each is textured on
    // its own tile; the shifted members show the tile four columns to the left.
    void WriteStandingModels(const std::string& folder)
    {
        struct Standing
        {
            const char* Name;
            int Slot;
            float MarkerY;
        };
        const Standing models[] = {
            {"StandingPost", 204, 12.0f}, {"StandingLantern", 228, 9.0f}, {"StandingObelisk", 252, 14.0f}};
        for (const Standing& m : models)
        {
            MeshBuilder visible, marker;
            const Tile tile = Tile::Slot(m.Slot);
            if (std::string(m.Name) == "StandingPost")
            {
                visible.Box(Px(-1.5f, 0, -1.5f), Px(1.5f, 11, 1.5f), tile);
                visible.Box(Px(-3, 11, -3), Px(3, 12, 3), tile);
            }
            else if (std::string(m.Name) == "StandingLantern")
            {
                visible.Box(Px(-3, 0, -3), Px(3, 1, 3), tile);
                visible.Box(Px(-2.5f, 1, -2.5f), Px(2.5f, 8, 2.5f), tile);
                visible.Box(Px(-3, 8, -3), Px(3, 9, 3), tile);
            }
            else
            {
                visible.Box(Px(-3, 0, -3), Px(3, 5, 3), tile);
                visible.Box(Px(-2, 5, -2), Px(2, 11, 2), tile);
                visible.Box(Px(-1, 11, -1), Px(1, 14, 1), tile);
            }
            marker.Box(Px(-0.25f, -0.25f, -0.25f), Px(0.25f, 0.25f, 0.25f), tile);
            ModelWriter writer;
            writer.AddMesh("Visible", visible);
            writer.AddMesh("Marker", marker, Engine::Matrix::CreateTranslation(0.0f, m.MarkerY / 16.0f, 0.0f));
            writer.Save(folder + "/" + m.Name + ".dae");
        }
    }
    // A plant in a clay pot with a bloom that glows when switched on; its leaves are tinted by the
    // climate, so their tile is drawn in greys.
    void WriteGlowPlant(const std::string& folder)
    {
        MeshBuilder pot, leaves, bloom;
        pot.Box(Px(-3, 0, -3), Px(3, 5, 3), Tile::Slot(34));
        leaves.Box(Px(-0.5f, 5, -0.5f), Px(0.5f, 10, 0.5f), Tile::Slot(199));
        leaves.Box(Px(-4, 7, -1), Px(4, 8, 1), Tile::Slot(199));
        leaves.Box(Px(-1, 8, -4), Px(1, 9, 4), Tile::Slot(199));
        bloom.Box(Px(-2, 10, -2), Px(2, 13, 2), Tile::Slot(206));
        ModelWriter writer;
        writer.AddMesh("Pot", pot);
        writer.AddMesh("Leaves", leaves);
        writer.AddMesh("Bloom", bloom);
        writer.Save(folder + "/GlowPlant.dae");
    }
    // The two wall gauges, in the small units their blocks scale up (by 1.5 and by 5): a plate thin
    // along x with its back at the wall (+x), and the moving part in front of it. The dial's needle
    // hangs on a bone at its pivot, the middle of the dial.
    void WriteGauges(const std::string& folder)
    {
        constexpr int FaceSlot = 207, LiquidSlot = 212, NeedleSlot = 213;
        auto box = [](MeshBuilder& mesh, Vector3 min, Vector3 max, int slot)
        {
            // The dial faces -x: its face tile goes there, the rest on the gauge's rim colour.
            for (int face = 0; face < 6; ++face)
                mesh.Face(min, max, face, Tile::Slot(face == 3 ? slot : SwitchBodySlot));
        };
        {
            MeshBuilder base, column;
            box(base, Vector3(-0.02f, 0.0f, -0.12f), Vector3(0.03f, 0.45f, 0.12f), FaceSlot);
            box(column, Vector3(-0.045f, 0.03f, -0.03f), Vector3(-0.02f, 0.12f, 0.03f), LiquidSlot);
            ModelWriter writer;
            writer.AddMesh("GaugeBase", base);
            writer.AddMesh("Column", column);
            writer.Save(folder + "/ColumnGauge.dae");
        }
        {
            MeshBuilder base, needle;
            box(base, Vector3(-0.004f, 0.0f, -0.06f), Vector3(0.01f, 0.12f, 0.06f), FaceSlot);
            needle.Box(Vector3(-0.003f, 0.0f, -0.003f), Vector3(0.0f, 0.045f, 0.003f), Tile::Slot(NeedleSlot));
            ModelWriter writer;
            writer.AddMesh("GaugeBase", base);
            writer.AddMesh("Needle", needle, Engine::Matrix::CreateTranslation(-0.005f, 0.06f, 0.0f));
            writer.Save(folder + "/DialGauge.dae");
        }
    }
    // The panels: a cell-high model whose front is its -Z side, on the tile of its first material
    // (the blocks move the front one and two atlas rows down for the other two). Closed, a panel
    // fills its cell; open, only its front and back plates stand, with the sides free.
    void WritePanels(const std::string& folder)
    {
        constexpr int FrontSlot = 215, GridSlot = 214;
        auto panel = [](MeshBuilder& mesh, float zMin, float zMax, int frontSlot)
        {
            for (int face = 0; face < 6; ++face)
                mesh.Face(Vector3(-0.5f, 0.0f, zMin), Vector3(0.5f, 1.0f, zMax), face,
                          Tile::Slot(face == 2 ? frontSlot : SwitchBodySlot));
        };
        MeshBuilder closed, open, wallClosed, wallOpen;
        panel(closed, -0.5f, 0.5f, FrontSlot);
        panel(open, -0.5f, -0.375f, FrontSlot);
        panel(open, 0.375f, 0.5f, SwitchBodySlot);
        panel(wallClosed, -0.5f, 0.5f, GridSlot);
        panel(wallOpen, -0.5f, -0.4375f, GridSlot);
        ModelWriter writer;
        writer.AddMesh("PanelClosed", closed);
        writer.AddMesh("PanelOpen", open);
        writer.AddMesh("WallClosed", wallClosed);
        writer.AddMesh("WallOpen", wallOpen);
        writer.Save(folder + "/Panel.dae");
    }
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: cw_circuitmodels <output folder>\n");
        return 2;
    }
    try
    {
        const std::string folder = argv[1];
        WriteGates(folder);
        WriteBattery(folder);
        WriteLamp(folder);
        WriteSwitches(folder);
        WriteDisplays(folder);
        WriteSensors(folder);
        WriteSignalFlag(folder);
        WriteStandingModels(folder);
        WriteGlowPlant(folder);
        WriteGauges(folder);
        WritePanels(folder);
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "cw_circuitmodels: %s\n", e.what());
        return 1;
    }
}

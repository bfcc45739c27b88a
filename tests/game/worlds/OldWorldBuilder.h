#pragma once

// Writes small worlds in every older world format, byte by byte from the layouts those formats
// had, and knows what each of them must look like once upgraded to the current format: the same
// cells (with the merges and re-encodings of the upgrade), the same settings and players, and the
// values of the world file renamed, split and moved as the upgrade does.

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/math/Matrix.h"
#include "engine/platform/FileStorage.h"
#include "engine/serialization/ValueTextConverter.h"
#include "game/terrain/ChunkFile.h"
#include "game/terrain/CompressedChunkStore.h"
#include "game/terrain/TerrainChunk.h"
#include "game/worlds/WorldFormatVersions.h"

namespace OldWorlds
{
    // A cell as the oldest formats kept it (16 bits: content 8, light 4, data 4), as formats 26 to
    // 29 keep it (32 bits) and as the current format has it. The middle and right columns are the
    // upgrade's worked values.
    struct CellCase
    {
        int Old16;
        int Wide;
        int Final;
    };

    inline constexpr std::array<CellCase, 9> Cases = {{
        {0x1234, 0x4834, 0x4834},                                                 // content 52, light 2, data 1
        {134, 133 | 16 << 14, 133 | 16 << 14},                                    // merged into 133, data 16
        {185 | 6 << 12, 185 | 25 << 14, 185 | 25 << 14},                          // data 6 re-encoded as 25
        {128 | 3 << 8 | 3 << 12, 21 | 3 << 10 | 7 << 14, 21 | 3 << 10 | 7 << 14}, // 128 becomes 21
        {34 | 5 << 12, 34 | 5 << 14, 29 | 5 << 14},                               // merged into 29 by the tall step
        {170, 170, 169},
        {152 | 3 << 12, 152 | 41 << 14, 152 | 41 << 14},
        {3 | 15 << 8, 3 | 15 << 10, 3 | 15 << 10},
        {0, 0, 0},
    }};

    constexpr int Water = 18;
    constexpr int WaterSurfaceBit = 0x40000;

    struct ChunkPoint
    {
        int X;
        int Z;
    };
    inline const std::vector<ChunkPoint> Chunks = {{0, 0}, {-1, 3}, {2, -5}};

    enum class Encoding
    {
        Old16,
        Wide,
        Final
    };

    inline int Pick(const CellCase& c, Encoding e)
    {
        return e == Encoding::Old16 ? c.Old16 : e == Encoding::Wide ? c.Wide : c.Final;
    }

    // The cells of the 128 lower levels: water up to level 10 in the columns x = 0 (its top cell
    // marked as a surface from format 26 on), the cases in a pattern up to level 39, air above.
    inline int Cell(ChunkPoint chunk, int x, int y, int z, Encoding e)
    {
        if (x == 0 && y <= 10)
            return Water | (e != Encoding::Old16 && y == 10 ? WaterSurfaceBit : 0);
        if (y < 40)
        {
            int k = (x * 3 + z * 5 + y + chunk.X * 7 + chunk.Z * 11) % static_cast<int>(Cases.size());
            return Pick(Cases[static_cast<std::size_t>(k < 0 ? k + static_cast<int>(Cases.size()) : k)], e);
        }
        return 0;
    }

    // Cells above level 127 exist from format 30 on.
    inline int HighCell(ChunkPoint chunk, int x, int y, int z)
    {
        return y == 200 && (x + z) % 4 == 0 ? 5 | ((chunk.X & 7) << 14) : 0;
    }

    // Column climate (temperature bits 8-11, humidity bits 12-15), the part the current store keeps.
    inline int ColumnWord(ChunkPoint chunk, int x, int z)
    {
        return ((x * 3 + z + chunk.Z) & 15) << 8 | ((z * 5 + x + chunk.X) & 15) << 12;
    }

    inline void Put32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
    {
        for (int k = 0; k < 4; ++k)
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
    }

    inline void Put32At(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
    {
        for (int k = 0; k < 4; ++k)
            bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
    }

    // One chunk body: columns x outer and z inner, each from the bottom up, then 256 column words.
    inline std::vector<std::uint8_t> Body(ChunkPoint chunk, int height, int bytesPerCell, Encoding e)
    {
        std::vector<std::uint8_t> bytes;
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
                for (int y = 0; y < height; ++y)
                {
                    int value = y < 128 ? Cell(chunk, x, y, z, e) : HighCell(chunk, x, y, z);
                    if (bytesPerCell == 2)
                    {
                        bytes.push_back(static_cast<std::uint8_t>(value));
                        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
                    }
                    else
                        Put32(bytes, static_cast<std::uint32_t>(value));
                }
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
                Put32(bytes, static_cast<std::uint32_t>(ColumnWord(chunk, x, z)));
        return bytes;
    }

    inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    constexpr std::size_t DirectoryBytes = 65537 * 12;
    constexpr std::uint32_t Magic = 0xDEADBEEFu;

    // Chunk data as each format kept it, written into the world folder (its platform path and its
    // storage path).
    inline void WriteChunks(const std::filesystem::path& folder, const std::string& directory, int format)
    {
        if (format == 0)
        {
            // One file per chunk, named with its coordinates.
            std::filesystem::create_directories(folder / "Chunks");
            for (ChunkPoint c : Chunks)
                WriteBytes(folder / "Chunks" / ("Chunk_" + std::to_string(c.X) + "_" + std::to_string(c.Z) + ".dat"),
                           Body(c, 128, 2, Encoding::Old16));
            return;
        }
        if (format >= 31)
        {
            Game::CompressedChunkStore store(directory, "");
            for (ChunkPoint c : Chunks)
            {
                Game::TerrainChunk chunk(nullptr, c.X, c.Z);
                for (int x = 0; x < 16; ++x)
                    for (int z = 0; z < 16; ++z)
                    {
                        for (int y = 0; y < 256; ++y)
                            chunk.WriteCellLocal(x, y, z,
                                                 y < 128 ? Cell(c, x, y, z, Encoding::Final) : HighCell(c, x, y, z));
                        chunk.WriteColumnLocal(x, z, ColumnWord(c, x, z));
                    }
                store.SaveChunkData(chunk);
            }
            store.Dispose();
            return;
        }
        std::vector<std::uint8_t> bytes(DirectoryBytes, 0);
        bool offsets = format <= 25;
        int height = format >= 30 ? 256 : 128;
        int cellBytes = format <= 25 ? 2 : 4;
        Encoding e = format <= 25 ? Encoding::Old16 : format <= 29 ? Encoding::Wide : Encoding::Final;
        if (!offsets)
            for (std::size_t i = 0; i < 65537; ++i)
                Put32At(bytes, 12 * i + 8, 0xFFFFFFFFu);
        for (std::size_t i = 0; i < Chunks.size(); ++i)
        {
            ChunkPoint c = Chunks[i];
            Put32At(bytes, 12 * i, static_cast<std::uint32_t>(c.X));
            Put32At(bytes, 12 * i + 4, static_cast<std::uint32_t>(c.Z));
            Put32At(bytes, 12 * i + 8,
                    offsets ? static_cast<std::uint32_t>(bytes.size()) : static_cast<std::uint32_t>(i));
            Put32(bytes, Magic);
            Put32(bytes, offsets ? 0xFFFFFFFFu : 0xFFFFFFFEu);
            Put32(bytes, static_cast<std::uint32_t>(c.X));
            Put32(bytes, static_cast<std::uint32_t>(c.Z));
            std::vector<std::uint8_t> body = Body(c, height, cellBytes, e);
            bytes.insert(bytes.end(), body.begin(), body.end());
        }
        std::string_view name = format <= 25   ? Game::ChunkFileV2::FileName
                                : format <= 29 ? Game::ChunkFileV1::FileName
                                               : Game::ChunkFileV3::FileName;
        WriteBytes(folder / std::string(name), bytes);
    }

    // The world file of a world in the format, as text.
    inline std::string WorldXml(int format)
    {
        auto text = [](std::string_view t) { return std::string(t); };
        // Type texts before and after the step that renamed them.
        const char* stringType = format < 24 ? "String" : "string";
        const char* intType = format < 24 ? "Int32" : "int";
        const char* vectorType = format < 24 ? "Vec3" : "Vector3";
        const char* quaternionType = format < 24 ? "Quat" : "Quaternion";
        Encoding e = format <= 25 ? Encoding::Old16 : format <= 29 ? Encoding::Wide : Encoding::Final;

        pugi::xml_document document;
        pugi::xml_node root = document.append_child("World");
        root.append_attribute("Name") = "GameProject";
        if (format > 0)
            root.append_attribute("Version") = text(Game::WorldFormatVersions::Text(format)).c_str();
        auto tree = [](pugi::xml_node parent, const char* name)
        {
            pugi::xml_node t = parent.append_child("Values");
            t.append_attribute("Name") = name;
            return t;
        };
        auto value = [](pugi::xml_node parent, const char* name, const char* type, const std::string& v)
        {
            pugi::xml_node t = parent.append_child("Value");
            t.append_attribute("Name") = name;
            t.append_attribute("Type") = type;
            t.append_attribute("Value") = v.c_str();
            return t;
        };
        pugi::xml_node subsystems = root.append_child("Subsystems");

        pugi::xml_node gameInfo = tree(subsystems, "GameInfo");
        value(gameInfo, "Name", stringType, "Old world");
        value(gameInfo, "GameMode", "GameMode", format <= 10 ? "Unlimited" : "Creative");
        value(gameInfo, "TerrainGenerationMode", "TerrainGenerationMode",
              format <= 28   ? "Flat"
              : format == 29 ? "Normal"
                             : "FlatContinent");
        if (format <= 28)
            value(gameInfo, "PlayerClass", intType, "1");

        pugi::xml_node players = tree(subsystems, format <= 28 ? "Player" : "Players");
        pugi::xml_node record = players;
        if (format > 28)
            record = tree(tree(players, "Players"), "1");
        value(record, "CharacterSkinName", stringType, "Walter");
        value(tree(record, "Home"), "Position", vectorType, "4,5,6");
        if (format > 28)
        {
            value(record, "PlayerClass", "int", "1");
            value(players, "NextPlayerIndex", "int", "2");
        }

        pugi::xml_node statistics = tree(subsystems, "Statistics");
        pugi::xml_node stats =
            tree(format <= 28 ? statistics : tree(statistics, "PlayerStatistics"), format <= 28 ? "Statistics" : "1");
        value(stats, "BlocksDug", intType, "7");

        pugi::xml_node spawn = tree(subsystems, "Spawn");
        pugi::xml_node visits = tree(spawn, format <= 18 ? "VisitedChunks" : "Chunks");
        value(visits, format <= 18 ? "Point" : "Coords", "Point2", "3,4");
        value(visits, format <= 18 ? "Time" : "LastVisitedTime", "double", "12.5");

        pugi::xml_node dropped = tree(tree(subsystems, "DroppedItems"), "DroppedItems");
        pugi::xml_node item = tree(dropped, "0");
        value(item, "Value", intType, std::to_string(Pick(Cases[4], e)));
        value(item, "Count", intType, "3");

        pugi::xml_node entities = root.append_child("Entities");
        pugi::xml_node player = entities.append_child("Entity");
        player.append_attribute("Name") = format <= 28 ? "PlayerMale" : "Player";
        player.append_attribute("Id") = "5";
        pugi::xml_node frame = tree(player, "Frame");
        if (format <= 17)
            value(frame, "Transform", "Matrix",
                  Engine::ValueTextConverter::ToText(Engine::Matrix::CreateTranslation(1.0f, 2.0f, 3.0f)));
        else
        {
            value(frame, "Position", vectorType, "1,2,3");
            value(frame, "Rotation", quaternionType, "0,0,0,1");
        }
        if (format <= 28)
            value(frame, "LookOrder", intType, "2");
        pugi::xml_node slot = tree(tree(tree(player, "Inventory"), "Slots"), "Slot0");
        value(slot, "Value", intType, std::to_string(Pick(Cases[1], e)));
        value(slot, "Count", intType, "1");
        pugi::xml_node lists = tree(tree(player, "ItemLists"), "Lists");
        value(lists, "Hotbar", stringType,
              std::to_string(Pick(Cases[3], e)) + ";" + std::to_string(Pick(Cases[7], e)) + ";0");

        std::ostringstream out;
        document.save(out);
        return out.str();
    }

    // A world in the format, in the folder (its platform path and its storage path).
    inline void WriteWorld(const std::filesystem::path& folder, const std::string& directory, int format)
    {
        std::filesystem::create_directories(folder);
        std::string xml = WorldXml(format);
        WriteBytes(folder / "World.xml", std::vector<std::uint8_t>(xml.begin(), xml.end()));
        WriteChunks(folder, directory, format);
    }
} // namespace OldWorlds

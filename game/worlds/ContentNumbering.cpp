/*
 * Brings the content numbers of a world from the first numbering to the current one, in its chunks
 * and its world file alike. A table built from the moves gives the new number of a content and
 * tells which numbering its presence speaks for. RenumberWorld first tallies that evidence, using
 * the same walk over the stored values that later rewrites them, and only then decides whether to
 * renumber. Changed chunks and the world file commit as one save, and the numbering marker written
 * with them keeps a later run from moving the contents twice.
 */
#include "game/worlds/ContentNumbering.h"

#include <fstream>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "entity/EntityNames.h"
#include "entity/XmlHelpers.h"
#include "game/common/CollectionHelpers.h"
#include "game/components/inventories/LayeredSlotsInventory.h"
#include "game/components/inventories/SlotInventory.h"
#include "game/shell/AtomicFile.h"
#include "game/terrain/CompressedChunkStore.h"
#include "game/terrain/RegionChunkStore.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/FormatStepConverter.h"
#include "game/worlds/TallChunkConverter.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldFormatNames.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"

using Engine::FileStorage;

namespace Game
{
    namespace
    {
        using Entities::Names::ValueAttribute;
        using Conversion = std::function<int(int)>;

        // The content takes the low 10 bits of a cell value, so contents run from 0 to 1023. The
        // bits above it pass through a renumbering unchanged.
        constexpr int ContentMask = 0x3FF;
        // Where the world file keeps the items of the moving block sets and the cells of designs.
        constexpr const char* MovingBlocksName = "MovingBlocks";
        constexpr const char* MovingSetsKey = "Sets";
        constexpr const char* MovingBlocksKey = "Blocks";
        constexpr const char* DesignsName = "VoxelDesigns";
        constexpr const char* DesignsKey = "Designs";
        constexpr const char* DesignDataKey = "Data";

        // A value text of parts between partSeparator, each of fields between fieldSeparator, whose
        // field number `field` (0 or 1) is a cell value: a moving block "value,x,y,z" among ';', a
        // design's run "count*value" among ','. Empty parts stay as they are.
        void ConvertFieldList(pugi::xml_node value, char partSeparator, char fieldSeparator, int field,
                              const Conversion& conversion)
        {
            std::string_view text = value.attribute(ValueAttribute).as_string();
            std::string result;
            bool first = true;
            for (std::string_view part : CollectionHelpers::SplitText(text, partSeparator))
            {
                // The separator goes in before the empty parts are skipped, so "7,1,2,3;" keeps
                // its closing ';' and the number of parts stays the same.
                if (!first)
                    result += partSeparator;
                first = false;
                if (part.empty())
                    continue;
                std::size_t cut = part.find(fieldSeparator);
                if (field == 0)
                {
                    // Without a field separator the cut is npos, and the whole part is then taken
                    // as the value.
                    result += std::to_string(conversion(FormatStepConverter::ParseCell(part.substr(0, cut))));
                    if (cut != std::string_view::npos)
                        result += part.substr(cut);
                }
                else
                {
                    // A run needs both its count and its value. With "4*7" the "4*" is copied as
                    // it stands and only the 7 is converted.
                    if (cut == std::string_view::npos)
                        throw Engine::FormatException("A stored run of design cells has no value.");
                    result += part.substr(0, cut + 1);
                    result += std::to_string(conversion(FormatStepConverter::ParseCell(part.substr(cut + 1))));
                }
            }
            Entities::XmlHelpers::SetAttributeText(value, ValueAttribute, result);
        }

        // The subsystem trees' lists of items (dropped items, projectiles, the retired loose items):
        // every tree of the list holds its item under "Value".
        void ConvertItemLists(pugi::xml_node subsystems, const Conversion& conversion)
        {
            // The lists are looked for by key in every subsystem's tree, so it doesn't matter
            // which subsystem holds them.
            for (pugi::xml_node tree : FormatStepConverter::ChildTrees(subsystems))
                for (const char* key : {WorldFormatNames::DroppedItemListKey, WorldFormatNames::ProjectileListKey,
                                        WorldFormatNames::RetiredListKey})
                    for (pugi::xml_node list : FormatStepConverter::TreesNamed(tree, key))
                        for (pugi::xml_node item : FormatStepConverter::ChildTrees(list))
                            for (pugi::xml_node value : FormatStepConverter::ValuesNamed(item, SlotInventory::SlotValueKey))
                                FormatStepConverter::ConvertCellAttribute(value, conversion);
        }

        void ConvertComponent(pugi::xml_node component, const Conversion& conversion)
        {
            // Every inventory keeps its slots as trees holding "Value" (and the count).
            for (pugi::xml_node slots : FormatStepConverter::TreesNamed(component, SlotInventory::SlotsKey))
                for (pugi::xml_node slot : FormatStepConverter::ChildTrees(slots))
                    for (pugi::xml_node value : FormatStepConverter::ValuesNamed(slot, SlotInventory::SlotValueKey))
                        FormatStepConverter::ConvertCellAttribute(value, conversion);
            // The worn clothes: a list of values for each layer.
            for (pugi::xml_node worn : FormatStepConverter::TreesNamed(component, LayeredSlotsInventory::WornItemsKey))
                for (pugi::xml_node layer = worn.child(Entities::Names::ValueElement); layer;
                     layer = layer.next_sibling(Entities::Names::ValueElement))
                    if (*layer.attribute(ValueAttribute).as_string() != '\0')
                        FormatStepConverter::ConvertCellListAttribute(layer, conversion);
            // Unlike the worn layers, these lists may have any element name, so only the node type
            // is tested. A missing value attribute reads as an empty text and is passed over like
            // an empty list.
            for (pugi::xml_node lists : FormatStepConverter::TreesNamed(component, WorldFormatNames::ItemListsKey))
                for (pugi::xml_node list : lists.children())
                    if (list.type() == pugi::node_element && *list.attribute(ValueAttribute).as_string() != '\0')
                        FormatStepConverter::ConvertCellListAttribute(list, conversion);
        }

        // Finds the first tree of that name. Without one it adds an empty tree if asked to, and
        // otherwise answers a null node, so readers leave the document unchanged while the final
        // writes can rely on a tree being there.
        pugi::xml_node SubsystemTree(pugi::xml_node root, const char* name, bool create)
        {
            pugi::xml_node subsystems = FormatStepConverter::SubsystemsSection(root);
            for (pugi::xml_node tree : FormatStepConverter::TreesNamed(subsystems, name))
                return tree;
            if (!create)
                return {};
            pugi::xml_node tree = subsystems.append_child(Entities::Names::ValuesElement);
            tree.append_attribute(Entities::Names::NameAttribute).set_value(name);
            return tree;
        }

        // Sets the int value of the tree, added when the tree has none.
        void SetIntValue(pugi::xml_node tree, const char* name, int value)
        {
            // If the name occurs more than once, all of its values are set, so a reader gets the
            // new number whichever one it takes.
            std::vector<pugi::xml_node> found = FormatStepConverter::ValuesNamed(tree, name);
            if (found.empty())
                FormatStepConverter::AppendValue(tree, name, "int", std::to_string(value).c_str());
            else
                for (pugi::xml_node node : found)
                    Entities::XmlHelpers::SetAttributeText(node, ValueAttribute, std::to_string(value));
        }

        // Each content's index in the current numbering and what it tells of a world's numbering,
        // read off the moves once (the renumbering and its tally look at every cell of a world).
        struct NumberingTable
        {
            // Plain arrays: a lookup costs no call in a build without inlining.
            short To[ContentMask + 1]{};
            // Positive for a content that moves only lead to, which speaks for the current
            // numbering; negative for one they only lead away from, which speaks for the first; 0
            // when it proves neither.
            signed char Evidence[ContentMask + 1]{};
        };

        constexpr NumberingTable MakeNumberingTable()
        {
            NumberingTable table;
            bool isTarget[ContentMask + 1]{}, isSource[ContentMask + 1]{};
            // Contents start out mapped to themselves, so those without a move keep their number.
            for (int content = 0; content <= ContentMask; ++content)
                table.To[content] = static_cast<short>(content);
            for (const ContentNumbering::Move& move : ContentNumbering::Moves)
            {
                // Moves aren't chained: with one move from a to b and another from b to c, a ends
                // at b and b at c. That is why a world must be renumbered exactly once.
                table.To[move.From] = static_cast<short>(move.To);
                isSource[move.From] = true;
                isTarget[move.To] = true;
            }
            // A content that is both (45, 64, 257) is a block in either numbering.
            for (int content = 0; content <= ContentMask; ++content)
                table.Evidence[content] = isTarget[content] == isSource[content] ? 0 : isTarget[content] ? 1 : -1;
            return table;
        }

        // Since this is evaluated while compiling, a move outside 0 to 1023 stops the build
        // instead of writing past the arrays.
        constexpr NumberingTable Numbering = MakeNumberingTable();

        // Counts the cells that speak for either numbering. The counters are 64 bits wide because
        // a world can hold more cells than an int can count.
        struct Tally
        {
            long long Current = 0;
            long long First = 0;

            void Count(int value)
            {
                // The light and data bits are masked off first, as Evidence answers 0 for anything
                // above 1023.
                int e = ContentNumbering::Evidence(value & ContentMask);
                Current += e > 0 ? 1 : 0;
                First += e < 0 ? 1 : 0;
            }
        };
    } // namespace

    int ContentNumbering::RenumberContent(int content)
    {
        // Every move is within the content bits: a value outside them is no moved content.
        return content >= 0 && content <= ContentMask ? Numbering.To[content] : content;
    }

    int ContentNumbering::RenumberValue(int value)
    {
        // If content 18 moved to 300, the value 0x4012 would become 0x412C: the low ten bits are
        // exchanged and 0x4000 stays.
        return (value & ~ContentMask) | RenumberContent(value & ContentMask);
    }

    int ContentNumbering::Evidence(int content)
    {
        return content >= 0 && content <= ContentMask ? Numbering.Evidence[content] : 0;
    }

    int ContentNumbering::NumberingOf(pugi::xml_node root)
    {
        // A world without the tree or the key answers 0, and so does a value that is no number.
        // RenumberWorld compares the answer with Current.
        pugi::xml_node info = SubsystemTree(root, WorldFile::GameInfoName, false);
        for (pugi::xml_node value : FormatStepConverter::ValuesNamed(info, Key))
            return value.attribute(ValueAttribute).as_int(0);
        return 0;
    }

    // Visits the cell values in the world file and writes back what the conversion answers.
    // RenumberWorld calls it once with a conversion that only counts and once with the real one. A
    // new place that stores cell values has to be added here, or it would be missed by both the
    // tally and the renumbering.
    void ContentNumbering::ConvertStoredValues(pugi::xml_node root, const Conversion& conversion)
    {
        pugi::xml_node subsystems = FormatStepConverter::SubsystemsSection(root);
        for (pugi::xml_node info : FormatStepConverter::TreesNamed(subsystems, WorldFile::GameInfoName))
            for (const char* key : {WorldSettings::Keys::TerrainBlockIndex, WorldSettings::Keys::TerrainOceanBlockIndex})
                for (pugi::xml_node value : FormatStepConverter::ValuesNamed(info, key))
                    FormatStepConverter::ConvertCellAttribute(value, conversion);
        ConvertItemLists(subsystems, conversion);
        for (pugi::xml_node tree : FormatStepConverter::TreesNamed(subsystems, MovingBlocksName))
            for (pugi::xml_node sets : FormatStepConverter::TreesNamed(tree, MovingSetsKey))
                for (pugi::xml_node set : FormatStepConverter::ChildTrees(sets))
                    for (pugi::xml_node blocks : FormatStepConverter::ValuesNamed(set, MovingBlocksKey))
                        ConvertFieldList(blocks, ';', ',', 0, conversion);
        for (pugi::xml_node tree : FormatStepConverter::TreesNamed(subsystems, DesignsName))
            for (pugi::xml_node designs : FormatStepConverter::TreesNamed(tree, DesignsKey))
                for (pugi::xml_node design : FormatStepConverter::ChildTrees(designs))
                    for (pugi::xml_node data : FormatStepConverter::ValuesNamed(design, DesignDataKey))
                        ConvertFieldList(data, ',', '*', 1, conversion);
        // A world file without entity records is passed over.
        if (pugi::xml_node entities = root.child(Entities::Names::EntityRecordsElement))
            for (pugi::xml_node entity : entities.children())
                for (pugi::xml_node component : FormatStepConverter::ChildTrees(entity))
                    ConvertComponent(component, conversion);
    }

    // Works in three stages: gather evidence without changing the world, decide, then write
    // everything as one save. An exception before the world file is replaced leaves that file as
    // it was.
    void ContentNumbering::RenumberWorld(const std::string& directory)
    {
        const std::string worldPath = FileStorage::CombinePaths(directory, WorldFile::FileName);
        Entities::XmlDocument document;
        {
            std::unique_ptr<std::fstream> stream = FileStorage::OpenFile(worldPath, 0);
            document = Entities::XmlHelpers::LoadXml(*stream);
        }
        pugi::xml_node root = document.Root();
        // This test keeps a renumbered world from being moved again, which would send contents
        // that are both source and target to wrong numbers.
        if (NumberingOf(root) >= Current)
            return;
        const bool writable = WorldStore::IsWorldWritable(directory);

        // What the world file and the chunks tell of the numbering.
        Tally evidence;
        Entities::XmlDocument probe;
        // The walk writes every value back even when it only counts, so it runs on a copy. The
        // loaded document stays as it was until the decision is made.
        probe.Document().append_copy(root);
        ConvertStoredValues(probe.Root(),
                            [&](int value)
                            {
                                evidence.Count(value);
                                return value;
                            });
        pugi::xml_node terrain = SubsystemTree(root, WorldFile::TerrainName, false);
        // A world file that names no save counts as save 0, and the new save then gets number 1.
        int committedSave = 0;
        for (pugi::xml_node value : FormatStepConverter::ValuesNamed(terrain, TerrainSubsystem::SaveNumberKey))
            committedSave = value.attribute(ValueAttribute).as_int(0);
        CompressedChunkStore store(directory, "");
        auto* regions = dynamic_cast<RegionChunkStore*>(store.Storage());
        store.BeginSaves(committedSave);
        // The list is taken once and serves both passes, so saving chunks in the second pass can't
        // change which ones are visited.
        const std::vector<Engine::Point2> chunks = regions->StoredChunks();
        for (Engine::Point2 point : chunks)
        {
            TerrainChunk chunk(nullptr, point.X, point.Y);
            // A chunk that doesn't load adds nothing to the tally.
            if (store.LoadChunkData(chunk))
                for (int value : chunk.Cells)
                    evidence.Count(value);
        }
        // A single content of the first numbering decides for renumbering, even beside many
        // current ones. With 0 first and 900 current the world stays as it is. With 0 and 0 it is
        // renumbered, and contents that are both source and target, which give no evidence, are
        // then moved too.
        const bool renumber = evidence.First > 0 || evidence.Current == 0;
        if (!renumber)
            Engine::Log::Information("The world's contents are of the current numbering already.");
        // A read-only world is turned away only if it needs renumbering. Otherwise it can be used,
        // but it gets no marker, so the tally runs again the next time.
        if (!writable)
        {
            store.Dispose();
            if (renumber)
                throw Engine::IOException(WorldVersionManager::ReadOnlyUpgradeText);
            return;
        }

        if (renumber)
        {
            Engine::Log::Information("Renumbering the contents of a world saved before the block table changed.");
            std::int64_t size = 0;
            // The full size of the region files is asked for, as in the worst case every chunk
            // changes and is written again.
            for (const std::string& name : FileStorage::ListFileNames(regions->RegionFolder()))
                size += FileStorage::GetFileSize(FileStorage::CombinePaths(regions->RegionFolder(), name));
            TallChunkConverter::CheckFreeSpace(size);
            for (Engine::Point2 point : chunks)
            {
                TerrainChunk chunk(nullptr, point.X, point.Y);
                if (!store.LoadChunkData(chunk))
                    continue;
                bool changed = false;
                for (int& value : chunk.Cells)
                {
                    int renumbered = RenumberValue(value);
                    changed |= renumbered != value;
                    value = renumbered;
                }
                // Chunks without a moved content aren't written, which keeps the save small. A
                // failed store throws while the old world file is still in place.
                if (changed && !store.SaveChunkData(chunk))
                    throw Engine::IOException("A chunk of the world could not be stored: " + store.LastStoreFailure());
            }
            // This changes only the document in memory. It reaches the disk together with the save
            // number and the marker.
            ConvertStoredValues(root, &RenumberValue);
        }
        // The chunks written go into one save, which commits with the world file that names it and
        // the numbering.
        const int save = committedSave + 1;
        // The order matters: the chunks are sealed and prepared before the world file names their
        // save, and finished after it. With committed save 7, a stop before the world file is
        // written leaves it naming 7 without the marker, so the next run starts over; afterwards
        // it names 8.
        store.SealSave(save, "");
        store.PrepareSave(save);
        SetIntValue(SubsystemTree(root, WorldFile::TerrainName, true), TerrainSubsystem::SaveNumberKey, save);
        // The marker is also set when nothing had to be renumbered, so that the next run returns
        // early without reading the chunks.
        SetIntValue(SubsystemTree(root, WorldFile::GameInfoName, true), Key, Current);
        AtomicFile::WriteXml(worldPath, root);
        store.FinishSave(save);
        store.Dispose();
        // A backup world file is the one this replaced, of the first numbering: a repair that took it
        // would renumber the chunks a second time.
        if (FileStorage::FileExists(FileStorage::CombinePaths(directory, WorldFile::BackupFileName)))
            WorldStore::BackupWorldFile(directory);
    }
} // namespace Game

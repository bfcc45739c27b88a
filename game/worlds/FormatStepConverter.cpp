/*
 * Takes a world folder from one format to the next, either by converting the world file in memory
 * and writing it back whole, or through a replacement protocol for steps that touch several files.
 * ConvertWorld runs through ConvertWorldFileTo into ConvertWorldXml, which stamps the version and
 * calls the ConvertValues hook. The cell passes walk the XML tree by name attribute and hand each
 * stored value to a conversion function. ReplaceFiles orders recovery, writing, commit and, on
 * failure, rollback. Those phases share no state in memory: the extensions on disk alone tell a
 * later run what an interrupted one left.
 */
#include "game/worlds/FormatStepConverter.h"

#include <charconv>
#include <fstream>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "entity/EntityNames.h"
#include "entity/XmlHelpers.h"
#include "game/common/CollectionHelpers.h"
#include "game/components/inventories/SlotInventory.h"
#include "game/shell/AtomicFile.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/ChunkFile.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldFormatNames.h"
#include "game/worlds/WorldFormatVersions.h"

using Engine::FileStorage;

namespace Game
{
    // The conversion finds the dropped items by this key, and a name that matches nothing is
    // skipped silently. If the subsystem's key changed alone, old worlds would keep unconverted
    // items without any error, so the build stops instead.
    static_assert(std::string_view(WorldFormatNames::DroppedItemListKey) == DroppedItemSubsystem::ItemsKey);

    namespace
    {
        using Entities::Names::NameAttribute;
        using Entities::Names::ValueAttribute;

        // Collects the matches before the caller changes anything, in document order and with
        // duplicates kept. A null parent or a missing name gives an empty list, so nested loops
        // over optional parts of the file need no checks of their own.
        std::vector<pugi::xml_node> ChildrenNamed(pugi::xml_node parent, const char* element, const char* name)
        {
            std::vector<pugi::xml_node> found;
            for (pugi::xml_node child = parent.child(element); child; child = child.next_sibling(element))
                if (FormatStepConverter::HasName(child, name))
                    found.push_back(child);
            return found;
        }

        // subsystems / tree subsystemName / trees listKey / every tree / values named "Value".
        void ConvertItemList(pugi::xml_node subsystems, const char* subsystemName, const char* listKey,
                             const FormatStepConverter::CellConversion& conversion)
        {
            // ValueElement serves twice here: ValuesNamed already selects by that element name,
            // and the argument asks for the same text in the name attribute.
            for (pugi::xml_node tree : FormatStepConverter::TreesNamed(subsystems, subsystemName))
                for (pugi::xml_node list : FormatStepConverter::TreesNamed(tree, listKey))
                    for (pugi::xml_node item : FormatStepConverter::ChildTrees(list))
                        for (pugi::xml_node value :
                             FormatStepConverter::ValuesNamed(item, Entities::Names::ValueElement))
                            FormatStepConverter::ConvertCellAttribute(value, conversion);
        }

        // Cuts at the last dot only, so it undoes exactly one appended extension: "a.b.tmp"
        // becomes "a.b". Commit and rollback rely on this to get from a temporary or backup name
        // to the final one.
        std::string WithoutExtension(const std::string& name)
        {
            std::size_t dot = name.rfind('.');
            return dot == std::string::npos ? name : name.substr(0, dot);
        }

        // Compares from the last dot on, dot included. The extension must therefore start with its
        // dot and hold no second one: "a.b.tmp" has ".tmp", but would never match ".b.tmp".
        bool HasExtension(const std::string& name, const char* extension)
        {
            std::size_t dot = name.rfind('.');
            return dot != std::string::npos && name.compare(dot, std::string::npos, extension) == 0;
        }

        std::vector<std::string> WithExtension(std::vector<std::string> names, const char* extension)
        {
            std::erase_if(names, [&](const std::string& name) { return !HasExtension(name, extension); });
            return names;
        }

        // A missing folder is no error, so callers can clear a target name whether or not
        // something has it.
        void DeleteFolder(const std::string& path)
        {
            if (FileStorage::DirectoryExists(path))
                FileStorage::DeleteDirectoryRecursive(path);
        }
    } // namespace

    FormatStepConverter::FormatStepConverter(int sourceFormat, int targetFormat)
        : sourceFormat(sourceFormat), targetFormat(targetFormat)
    {
    }

    std::string FormatStepConverter::SourceVersion() const
    {
        return std::string(WorldFormatVersions::Text(sourceFormat));
    }

    std::string FormatStepConverter::TargetVersion() const
    {
        return std::string(WorldFormatVersions::Text(targetFormat));
    }

    // If a pass throws, the document is left partly converted with the new version text already on
    // its root, so it must be discarded. ConvertWorldFileTo does this by writing only after the
    // call returns.
    void FormatStepConverter::ConvertWorldXml(pugi::xml_node root)
    {
        Entities::XmlHelpers::SetAttributeText(root, WorldFile::VersionAttribute, TargetVersion());
        ConvertValues(root);
    }

    void FormatStepConverter::ConvertValues(pugi::xml_node) {}

    void FormatStepConverter::ConvertWorld(const std::string& directory)
    {
        ConvertWorldFileTo(directory, FileStorage::CombinePaths(directory, WorldFile::FileName));
    }

    // The source is always the folder's own world file, while the path may differ: a step run
    // under ReplaceFiles can name the temporary file here and leave the rename to
    // CommitReplacement.
    void FormatStepConverter::ConvertWorldFileTo(const std::string& directory, const std::string& path)
    {
        Entities::XmlDocument document;
        {
            // The inner block closes the stream before the write below. The path may be this same
            // file, and a platform may refuse to replace a file that is still open.
            std::unique_ptr<std::fstream> stream =
                FileStorage::OpenFile(FileStorage::CombinePaths(directory, WorldFile::FileName), 0);
            document = Entities::XmlHelpers::LoadXml(*stream);
        }
        ConvertWorldXml(document.Root());
        // The file is replaced whole: a stop while writing leaves the world in its old format.
        AtomicFile::WriteXml(path, document.Root());
    }

    // The whole text must be one number: "12a", " 12" and "+12" fail, and so does 2147483648,
    // which is out of range. Negative numbers are valid, because a cell whose data reaches bit 31
    // is stored as one.
    int FormatStepConverter::ParseCell(std::string_view text)
    {
        int32_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            throw Engine::FormatException("A stored cell value is not an integer.");
        return value;
    }

    std::vector<pugi::xml_node> FormatStepConverter::ChildTrees(pugi::xml_node parent)
    {
        std::vector<pugi::xml_node> found;
        for (pugi::xml_node child = parent.child(Entities::Names::ValuesElement); child;
             child = child.next_sibling(Entities::Names::ValuesElement))
            found.push_back(child);
        return found;
    }

    bool FormatStepConverter::HasName(pugi::xml_node element, const char* name)
    {
        return std::string_view(element.attribute(NameAttribute).as_string()) == name;
    }

    std::vector<pugi::xml_node> FormatStepConverter::TreesNamed(pugi::xml_node parent, const char* name)
    {
        return ChildrenNamed(parent, Entities::Names::ValuesElement, name);
    }

    std::vector<pugi::xml_node> FormatStepConverter::ValuesNamed(pugi::xml_node parent, const char* name)
    {
        return ChildrenNamed(parent, Entities::Names::ValueElement, name);
    }

    pugi::xml_node FormatStepConverter::SubsystemsSection(pugi::xml_node root)
    {
        // The explicit error matters because pugixml treats a null node as one without children.
        // Without it the passes would find nothing to do, and the world would carry the new
        // version with its old cell values.
        pugi::xml_node section = root.child(Entities::Names::ContainerValuesElement);
        if (!section)
            throw Engine::InvalidOperationException("The world file has no subsystems section.");
        return section;
    }

    pugi::xml_node FormatStepConverter::EntitiesSection(pugi::xml_node root)
    {
        pugi::xml_node section = root.child(Entities::Names::EntityRecordsElement);
        if (!section)
            throw Engine::InvalidOperationException("The world file has no entities section.");
        return section;
    }

    pugi::xml_node FormatStepConverter::AppendValue(pugi::xml_node parent, const char* name, const char* type,
                                                    const char* value)
    {
        pugi::xml_node element = parent.append_child(Entities::Names::ValueElement);
        element.append_attribute(NameAttribute).set_value(name);
        element.append_attribute(Entities::Names::TypeAttribute).set_value(type);
        element.append_attribute(ValueAttribute).set_value(value);
        return element;
    }

    // A missing value attribute reads as empty text and fails in ParseCell. The write comes last,
    // so a failing parse or conversion leaves the attribute as it was.
    void FormatStepConverter::ConvertCellAttribute(pugi::xml_node value, const CellConversion& conversion)
    {
        int converted = conversion(ParseCell(value.attribute(ValueAttribute).as_string()));
        Entities::XmlHelpers::SetAttributeText(value, ValueAttribute, std::to_string(converted));
    }

    // Order and count of the entries are kept: with a conversion that doubles, "7;9" becomes
    // "14;18". The new text is built apart and stored once, so one bad entry leaves the whole list
    // unchanged.
    void FormatStepConverter::ConvertCellListAttribute(pugi::xml_node value, const CellConversion& conversion)
    {
        std::string text = value.attribute(ValueAttribute).as_string();
        std::string result;
        bool first = true;
        for (std::string_view part : CollectionHelpers::SplitText(text, ';'))
        {
            if (!first)
                result += ';';
            first = false;
            result += std::to_string(conversion(ParseCell(part)));
        }
        Entities::XmlHelpers::SetAttributeText(value, ValueAttribute, result);
    }

    // Each value must pass through the conversion exactly once, since a conversion need not be
    // repeatable. With the moves of ContentNumbering, 504 becomes 45, and a second pass would take
    // that 45 for the old one and make it 532. For the same reason a list or component name must
    // not be visited twice.
    void FormatStepConverter::ConvertStoredCellValues(pugi::xml_node root, const CellConversion& conversion)
    {
        pugi::xml_node subsystems = SubsystemsSection(root);
        ConvertItemList(subsystems, WorldFormatNames::DroppedItemListKey, WorldFormatNames::DroppedItemListKey,
                        conversion);
        ConvertItemList(subsystems, WorldFormatNames::ProjectileListKey, WorldFormatNames::ProjectileListKey,
                        conversion);
        ConvertItemList(subsystems, WorldFormatNames::RetiredSubsystemName, WorldFormatNames::RetiredListKey,
                        conversion);
        pugi::xml_node entities = EntitiesSection(root);
        // The item lists are taken whatever their element is called, so the node type is tested to
        // keep comments and text, which have no attributes, out of the conversion. The entity loop
        // needs no such test, because a node without matching children yields nothing.
        for (pugi::xml_node entity : entities.children())
            for (pugi::xml_node component : TreesNamed(entity, WorldFormatNames::ListComponentName))
                for (pugi::xml_node lists : TreesNamed(component, WorldFormatNames::ItemListsKey))
                    for (pugi::xml_node list : lists.children())
                        if (list.type() == pugi::node_element)
                            ConvertCellListAttribute(list, conversion);
        for (pugi::xml_node entity : entities.children())
            for (const char* name : WorldFormatNames::InventoryComponentNames)
                for (pugi::xml_node component : TreesNamed(entity, name))
                    for (pugi::xml_node slots : TreesNamed(component, SlotInventory::SlotsKey))
                        for (pugi::xml_node slot : ChildTrees(slots))
                            for (pugi::xml_node value : ValuesNamed(slot, SlotInventory::SlotValueKey))
                                ConvertCellAttribute(value, conversion);
    }

    std::vector<std::string> FormatStepConverter::FilesWithExtension(const std::string& directory,
                                                                     const char* extension)
    {
        // The result is a finished list of names, so callers can rename or delete the files while
        // looping over it.
        return WithExtension(FileStorage::ListFileNames(directory), extension);
    }

    std::vector<std::string> FormatStepConverter::FoldersWithExtension(const std::string& directory,
                                                                       const char* extension)
    {
        return WithExtension(FileStorage::ListDirectoryNames(directory), extension);
    }

    // Relies on the step having closed its new files and given the replaced ones their backup
    // names, because RollBackReplacement can bring back only what has such a name.
    void FormatStepConverter::CommitReplacement(const std::string& directory)
    {
        // The world file's temporary name is held back from the first loop, which would otherwise
        // move it along with the others.
        const std::string worldTemporary = std::string(WorldFile::FileName) + WorldFormatNames::TemporaryExtension;
        for (const std::string& name : FilesWithExtension(directory, WorldFormatNames::TemporaryExtension))
            if (name != worldTemporary)
                FileStorage::MoveFile(FileStorage::CombinePaths(directory, name),
                                      FileStorage::CombinePaths(directory, WithoutExtension(name)));
        for (const std::string& name : FoldersWithExtension(directory, WorldFormatNames::TemporaryExtension))
        {
            std::string target = FileStorage::CombinePaths(directory, WithoutExtension(name));
            // The old folder goes first, so that the move finds its target name free and the new
            // folder does not mix with old contents.
            DeleteFolder(target);
            FileStorage::MoveDirectory(FileStorage::CombinePaths(directory, name), target);
        }
        std::string worldPath = FileStorage::CombinePaths(directory, worldTemporary);
        // A step may leave the world file alone, in which case there is no temporary one to move.
        if (FileStorage::FileExists(worldPath))
            FileStorage::MoveFile(worldPath, FileStorage::CombinePaths(directory, WorldFile::FileName));
        // Backups are deleted only after the world file has moved, since a failure before that
        // point still needs them for the rollback.
        for (const std::string& name : FilesWithExtension(directory, WorldFormatNames::BackupExtension))
            FileStorage::DeleteFile(FileStorage::CombinePaths(directory, name));
        for (const std::string& name : FoldersWithExtension(directory, WorldFormatNames::BackupExtension))
            DeleteFolder(FileStorage::CombinePaths(directory, name));
    }

    void FormatStepConverter::RollBackReplacement(const std::string& directory)
    {
        // Restoring comes before the deletion of temporaries, so a stop between the two leaves
        // only temporary items behind, which DeleteLeftovers can clear.
        for (const std::string& name : FilesWithExtension(directory, WorldFormatNames::BackupExtension))
            FileStorage::MoveFile(FileStorage::CombinePaths(directory, name),
                                  FileStorage::CombinePaths(directory, WithoutExtension(name)));
        for (const std::string& name : FoldersWithExtension(directory, WorldFormatNames::BackupExtension))
        {
            std::string target = FileStorage::CombinePaths(directory, WithoutExtension(name));
            // A commit that got part of the way may already have put the new folder under this
            // name; it makes room for the old one.
            DeleteFolder(target);
            FileStorage::MoveDirectory(FileStorage::CombinePaths(directory, name), target);
        }
        for (const std::string& name : FilesWithExtension(directory, WorldFormatNames::TemporaryExtension))
            FileStorage::DeleteFile(FileStorage::CombinePaths(directory, name));
        for (const std::string& name : FoldersWithExtension(directory, WorldFormatNames::TemporaryExtension))
            DeleteFolder(FileStorage::CombinePaths(directory, name));
    }

    // The parts are not masked, so each must fit its field: light 16 would set bit 14, the lowest
    // data bit. Content 45, light 15 and data 2 give 45 + 15360 + 32768 = 48173. The shifts are
    // unsigned because data from 131072 up reaches the sign bit, and the result is then negative.
    int FormatStepConverter::MakeCellValue(int content, int light, int data)
    {
        return static_cast<int>(static_cast<std::uint32_t>(content) | static_cast<std::uint32_t>(light) << 10 |
                                static_cast<std::uint32_t>(data) << 14);
    }

    // On a short read the buffer is already partly filled when the error is thrown, so its
    // contents must not be used.
    void FormatStepConverter::ReadExactly(std::istream& stream, std::uint8_t* data, std::size_t count)
    {
        stream.read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(count));
        if (static_cast<std::size_t>(stream.gcount()) != count)
            throw Engine::InvalidOperationException("A chunk record is cut short by the end of the chunk file.");
    }

    // The source must stand just behind the record's cells, with the column block next; afterwards
    // it stands behind that block. The columns are copied byte for byte, so this suits only steps
    // that leave their layout unchanged.
    void FormatStepConverter::WriteRecordTail(std::istream& source, std::ostream& target,
                                              const std::vector<std::uint8_t>& cells)
    {
        target.write(reinterpret_cast<const char*>(cells.data()), static_cast<std::streamsize>(cells.size()));
        std::uint8_t columns[ChunkFile::ColumnBlockSize];
        ReadExactly(source, columns, sizeof(columns));
        target.write(reinterpret_cast<const char*>(columns), sizeof(columns));
        // One test covers both writes, because a stream that has failed stays failed and ignores
        // later writes.
        if (!target)
            throw Engine::IOException("Writing the chunk file failed.");
    }

    void FormatStepConverter::ReplaceFiles(const std::string& directory, const std::string& sourceName,
                                           const std::function<void()>& writeNewFiles)
    {
        // Recovery stands outside the try block: if it fails, nothing new has been written, and
        // its error goes to the caller without a rollback.
        RecoverReplacement(directory, sourceName);
        try
        {
            writeNewFiles();
            CommitReplacement(directory);
        }
        catch (...)
        {
            RollBackAfterFailure(directory);
            // Rethrows the step's own error; one caught inside the rollback has already been
            // handled there and does not replace it.
            throw;
        }
    }

    void FormatStepConverter::RollBackAfterFailure(const std::string& directory) noexcept
    {
        try
        {
            RollBackReplacement(directory);
        }
        catch (const std::exception& e)
        {
            // Logging ends the matter here, since an exception leaving a noexcept function would
            // terminate the program before the step's error could be reported.
            Engine::Log::Error(std::string("Undoing a failed world upgrade step failed: ") + e.what());
        }
    }

    void FormatStepConverter::RecoverReplacement(const std::string& directory, const std::string& sourceFileName)
    {
        std::string source = FileStorage::CombinePaths(directory, sourceFileName);
        std::string backup = source + WorldFormatNames::BackupExtension;
        // The backup is moved back only when neither a file nor a folder has the source's name, so
        // an existing source is never overwritten.
        if (!FileStorage::FileExists(source) && !FileStorage::DirectoryExists(source))
        {
            if (FileStorage::FileExists(backup))
                FileStorage::MoveFile(backup, source);
            else if (FileStorage::DirectoryExists(backup))
                FileStorage::MoveDirectory(backup, source);
        }
        // Must follow the restore above: before it, the backup could be the only copy of the
        // source, and this call deletes everything with that extension.
        DeleteLeftovers(directory);
    }

    // Selects by extension alone, without regard to which step wrote an item or whether its final
    // name exists.
    void FormatStepConverter::DeleteLeftovers(const std::string& directory)
    {
        for (const char* extension : {WorldFormatNames::TemporaryExtension, WorldFormatNames::BackupExtension})
        {
            for (const std::string& name : FilesWithExtension(directory, extension))
                FileStorage::DeleteFile(FileStorage::CombinePaths(directory, name));
            for (const std::string& name : FoldersWithExtension(directory, extension))
                DeleteFolder(FileStorage::CombinePaths(directory, name));
        }
    }
} // namespace Game

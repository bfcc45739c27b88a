#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "game/worlds/WorldFormatConverter.h"

namespace Game
{
    // The common form of the world-format steps. A step names its source and target format; its
    // in-memory conversion sets the root's version attribute to the target and then runs the step's
    // own passes over the world file; its on-disk conversion loads the world file, converts it and
    // writes it back whole (the old file stays until the new one is complete).
    class FormatStepConverter : public WorldFormatConverter
    {
    public:
        using CellConversion = std::function<int(int)>;

        void ConvertWorld(const std::string& directory) override;
        void ConvertWorldXml(pugi::xml_node root) override;
        std::string TargetVersion() const override;
        std::string SourceVersion() const override;

        // Selection by name: the name attribute equals the text exactly (no attribute counts as the
        // empty text).
        static bool HasName(pugi::xml_node element, const char* name);
        // The value-tree children, or the value children, of an element with that name.
        static std::vector<pugi::xml_node> TreesNamed(pugi::xml_node parent, const char* name);
        static std::vector<pugi::xml_node> ValuesNamed(pugi::xml_node parent, const char* name);
        // Every value-tree child of an element.
        static std::vector<pugi::xml_node> ChildTrees(pugi::xml_node parent);
        // A stored cell value's text read as a 32-bit integer; another text is a format error.
        static int ParseCell(std::string_view text);
        // The subsystems or entities section; a world file without it is an invalid-operation error.
        static pugi::xml_node SubsystemsSection(pugi::xml_node root);
        static pugi::xml_node EntitiesSection(pugi::xml_node root);
        // Appends a value element with its name, type and value attributes, in that order.
        static pugi::xml_node AppendValue(pugi::xml_node parent, const char* name, const char* type, const char* value);

        // The value attribute read as a 32-bit integer, converted and written back; a text that is
        // not an integer is a format error.
        static void ConvertCellAttribute(pugi::xml_node value, const CellConversion& conversion);
        // The value attribute as a ';'-separated list of integers, each converted.
        static void ConvertCellListAttribute(pugi::xml_node value, const CellConversion& conversion);
        // Every cell value the world file keeps outside the chunks: the items of the dropped-item,
        // projectile and retired lists, the entities' item lists and their inventory slots.
        static void ConvertStoredCellValues(pugi::xml_node root, const CellConversion& conversion);

        // A 32-bit cell value from its parts (content bits 0-9, light 10-13, data 14-31).
        static int MakeCellValue(int content, int light, int data);
        // Reads exactly count bytes; a record cut short by the end of its file is an
        // invalid-operation error.
        static void ReadExactly(std::istream& stream, std::uint8_t* data, std::size_t count);

        // Writes a converted record's cells, then copies its column block from the source record.
        static void WriteRecordTail(std::istream& source, std::ostream& target, const std::vector<std::uint8_t>& cells);

        // Loads the world file of the folder, converts it in memory and writes it to the path.
        void ConvertWorldFileTo(const std::string& directory, const std::string& path);

        // Files and folders of a world folder that end with the extension (compared exactly).
        static std::vector<std::string> FilesWithExtension(const std::string& directory, const char* extension);
        static std::vector<std::string> FoldersWithExtension(const std::string& directory, const char* extension);
        // The temporary files and folders of the folder take the names without the extension,
        // replacing what has those names; the world file goes last, so that the world takes its new
        // format only once every other new file is in place. Then the replaced files and folders
        // (backup extension) are deleted.
        static void CommitReplacement(const std::string& directory);
        // Undoes an uncommitted step: replaced files and folders take their names again, temporary
        // ones are deleted.
        static void RollBackReplacement(const std::string& directory);
        // The same while a step's own error is on its way out: a failing rollback is logged, so
        // that the step's error is the one reported.
        static void RollBackAfterFailure(const std::string& directory) noexcept;
        // The scheme of the steps that never overwrite a world's files in place: recover from an
        // interrupted attempt, write the new files under temporary names (and give the replaced
        // ones their backup names), then commit; on failure roll back and rethrow.
        static void ReplaceFiles(const std::string& directory, const std::string& sourceName,
                                 const std::function<void()>& writeNewFiles);
        // Prepares a folder for a step that replaces files: the step's own source (file or folder) comes back
        // from its backup name when an interrupted earlier attempt left it there; the rest of an
        // interrupted or committed attempt (temporary and replaced files and folders) is deleted.
        static void RecoverReplacement(const std::string& directory, const std::string& sourceFileName);
        // Deletes what a replacing step left under the temporary and backup names. Only for a world
        // whose format is the current one: every step has committed, so nothing there is still needed.
        static void DeleteLeftovers(const std::string& directory);

    protected:
        FormatStepConverter(int sourceFormat, int targetFormat);

        // The step's own passes, after the version attribute is set; none by default.
        virtual void ConvertValues(pugi::xml_node root);

    private:
        int sourceFormat;
        int targetFormat;
    };

    // A step whose only change is the version text.
    template <int Source> class VersionOnlyConverter : public FormatStepConverter
    {
    public:
        VersionOnlyConverter() : FormatStepConverter(Source, Source + 1) {}
    };
} // namespace Game

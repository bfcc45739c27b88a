#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace Game
{
    class WorldFormatConverter;

    // Knows the program's version texts and the chain of world-format steps, and upgrades a stored
    // world step by step to the current format: in memory on a loaded world file (to describe a
    // stored world) or on disk on a whole world folder (before it is played).
    class WorldVersionManager
    {
    public:
        using ConverterList = std::vector<std::shared_ptr<WorldFormatConverter>>;

        // The program's version number: major, minor, build, revision. Major and minor name the
        // current world format.
        static constexpr int VersionNumber[4] = {1, 32, 0, 0};

        // "1.32.0.0": the four parts of the version number.
        static const std::string& Version();
        // "1.32": the first two parts, the text of the newest world format.
        static const std::string& CurrentWorldFormatVersion();
        // The program version of the previous launch, once RecordLaunchedVersion has run.
        static const std::string& PreviousVersion();
        // The steps of the chain, one instance per step class, in registration order.
        static const ConverterList& Converters();

        // Remembers the last launch's version and records this one in the settings (written with the
        // settings file).
        static void RecordLaunchedVersion();

        // Dot-separated parts compared one by one, numerically where both are numbers and as texts
        // otherwise; a longer text with equal parts is the later one ("1.2" < "1.2.0").
        static int CompareVersions(std::string_view a, std::string_view b);
        // The shortest sequence of steps from one version to another (ties: the step met first); an
        // empty list when they are equal, null when no path exists. A search deeper than 100 steps
        // (a cycle among the steps) is an invalid-operation error.
        static std::unique_ptr<ConverterList> FindConverterPath(const std::string& from, const std::string& to,
                                                                const ConverterList& converters, int depth);

        // Upgrades a loaded world file in memory; nothing is written. A root without version
        // attribute is of the oldest format.
        static void UpgradeWorldXml(pugi::xml_node root);
        static void UpgradeWorldXml(pugi::xml_node root, const ConverterList& converters);
        // Upgrades a stored world folder on disk. A world of the current format is never opened for
        // writing; a failing step ends the upgrade with its error, the steps done before it stay. A
        // world file that cannot be read is repaired first (WorldStore::RepairWorldFile): the backup
        // world file takes its place. A world stored where the game cannot write is left as it is:
        // one that needs an upgrade or a repair fails with ReadOnlyUpgradeText or ReadOnlyDamagedText.
        static constexpr const char* ReadOnlyUpgradeText =
            "This world was made by an earlier version of the game and must be upgraded before it can be "
            "played, but it is stored where the game cannot write. Copy it to a folder the game can write "
            "and open it there; nothing of it was changed.";
        static constexpr const char* ReadOnlyDamagedText =
            "This world's file is damaged and must be replaced by its backup before the world can be "
            "played, but it is stored where the game cannot write. Copy it to a folder the game can write "
            "and open it there; nothing of it was changed.";
        static void UpgradeWorld(const std::string& directory);
        static void UpgradeWorld(const std::string& directory, const ConverterList& converters);

        // The version of the world file's root: its version attribute, or the oldest format's text.
        static std::string VersionOf(pugi::xml_node root);
    };
} // namespace Game

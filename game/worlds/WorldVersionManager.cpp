/*
 * Brings stored worlds of older formats up to the current one and keeps the program's version
 * texts. An upgrade reads the version a world states, searches the converter list for the shortest
 * run of steps from there to the current version, applies the steps in order and then reads the
 * version again to prove that the world arrived. This works on a loaded XML tree alone or on a
 * whole world folder, where repair, clearing of leftovers and content renumbering join in. The
 * version texts and the converter list sit in one static object built at first use, so a launch
 * must be recorded before the previous version means anything.
 */
#include "game/worlds/WorldVersionManager.h"

#include <charconv>
#include <climits>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "game/common/CollectionHelpers.h"
#include "game/shell/SettingsManager.h"
#include "game/worlds/CellValueWideningConverter.h"
#include "game/worlds/ChunkFolderConverter.h"
#include "game/worlds/ContentNumbering.h"
#include "game/worlds/CompressedStoreConverter.h"
#include "game/worlds/FormatStepConverter.h"
#include "game/worlds/GameInfoDefaultsConverter.h"
#include "game/worlds/PlayerRegistryConverter.h"
#include "game/worlds/TallChunkConverter.h"
#include "game/worlds/TransformSplitConverter.h"
#include "game/worlds/TreeRenameConverter.h"
#include "game/worlds/TypeNameRenameConverter.h"
#include "game/worlds/ValueTextReplaceConverter.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldFormatConverter.h"
#include "game/worlds/WorldFormatVersions.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldStore.h"

namespace Game
{
    namespace
    {
        // The steps of the chain, in chain order. Each format step is one class derived from
        // WorldFormatConverter, added here with one line; a world of a format that no step accepts
        // cannot be upgraded and says so.
        WorldVersionManager::ConverterList CreateConverters()
        {
            // One step a line, in chain order.
            // clang-format off
            return {
                std::make_shared<ChunkFolderConverter>(),
                std::make_shared<VersionOnlyConverter<1>>(),
                std::make_shared<VersionOnlyConverter<2>>(),
                std::make_shared<VersionOnlyConverter<3>>(),
                std::make_shared<VersionOnlyConverter<4>>(),
                std::make_shared<VersionOnlyConverter<5>>(),
                std::make_shared<VersionOnlyConverter<6>>(),
                std::make_shared<VersionOnlyConverter<7>>(),
                std::make_shared<VersionOnlyConverter<8>>(),
                std::make_shared<ValueTextReplaceStep<9>>(),
                std::make_shared<ValueTextReplaceStep<10>>(),
                std::make_shared<VersionOnlyConverter<11>>(),
                std::make_shared<VersionOnlyConverter<12>>(),
                std::make_shared<VersionOnlyConverter<13>>(),
                std::make_shared<VersionOnlyConverter<14>>(),
                std::make_shared<VersionOnlyConverter<15>>(),
                std::make_shared<VersionOnlyConverter<16>>(),
                std::make_shared<TransformSplitConverter>(),
                std::make_shared<TreeRenameConverter>(),
                std::make_shared<VersionOnlyConverter<19>>(),
                std::make_shared<VersionOnlyConverter<20>>(),
                std::make_shared<VersionOnlyConverter<21>>(),
                std::make_shared<VersionOnlyConverter<22>>(),
                std::make_shared<TypeNameRenameConverter>(),
                std::make_shared<VersionOnlyConverter<24>>(),
                std::make_shared<CellValueWideningConverter>(),
                std::make_shared<VersionOnlyConverter<26>>(),
                std::make_shared<VersionOnlyConverter<27>>(),
                std::make_shared<PlayerRegistryConverter>(),
                std::make_shared<TallChunkConverter>(),
                std::make_shared<CompressedStoreConverter>(),
                std::make_shared<GameInfoDefaultsConverter>(),
            };
            // clang-format on
        }

        // State shared by the static methods. Apart from PreviousVersion, its fields are set once,
        // while the object is built.
        struct VersionStaticsData
        {
            std::string Version;
            // Compared with the versions of worlds and steps as exact text, so "2.4" and "2.04"
            // would count as different formats here.
            std::string CurrentWorldFormatVersion;
            // Empty until RecordLaunchedVersion runs.
            std::string PreviousVersion;
            WorldVersionManager::ConverterList Converters;
        };

        // Built on the first call, which makes it independent of the order in which other static
        // objects start. Nothing that runs inside the initializer, converter constructors
        // included, may ask for Version(), CurrentWorldFormatVersion() or Converters(): that would
        // enter the initialization of the same static again, which is undefined behavior.
        VersionStaticsData& VersionStatics()
        {
            static VersionStaticsData statics = []
            {
                VersionStaticsData s;
                const int* v = WorldVersionManager::VersionNumber;
                s.Version = std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." +
                            std::to_string(v[3]);
                // The minor part has two digits, like every format version text.
                s.CurrentWorldFormatVersion =
                    std::to_string(v[0]) + "." + (v[1] < 10 ? "0" : "") + std::to_string(v[1]);
                s.Converters = CreateConverters();
                return s;
            }();
            return statics;
        }

        // Succeeds only when the whole text is one 32-bit decimal number: "12a", "+1", an empty
        // text and a number out of range all fail and leave value untouched. The result is widened
        // to 64 bits so that the caller can subtract two of them without overflow.
        bool ParseInt32(std::string_view text, int64_t& value)
        {
            int32_t parsed = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
            if (error != std::errc() || end != text.data() + text.size() || text.empty())
                return false;
            value = parsed;
            return true;
        }

        // Never returns, so callers may use the path right after their null check.
        [[noreturn]] void ThrowNoPath(const std::string& from)
        {
            throw Engine::InvalidOperationException("No way to upgrade a world of format version " + from +
                                                    " to the current format version " +
                                                    WorldVersionManager::CurrentWorldFormatVersion() + ".");
        }

        // Guards against a step that ran but did not leave the version its place in the path
        // promised. An empty text, passed when the folder no longer gives a description, fails
        // here too.
        void CheckReached(const std::string& found)
        {
            if (found != WorldVersionManager::CurrentWorldFormatVersion())
                throw Engine::InvalidOperationException("The world upgrade to format version " +
                                                        WorldVersionManager::CurrentWorldFormatVersion() +
                                                        " ended at format version " + found + ".");
        }

        // Called before the step runs, so after a failure the last such line in the log names the
        // step that was at work.
        void LogStep(const WorldFormatConverter& step)
        {
            Engine::Log::Information("Upgrading a world from format version " + step.SourceVersion() + " to " +
                                     step.TargetVersion() + ".");
        }
    } // namespace

    const std::string& WorldVersionManager::Version()
    {
        return VersionStatics().Version;
    }

    const std::string& WorldVersionManager::CurrentWorldFormatVersion()
    {
        return VersionStatics().CurrentWorldFormatVersion;
    }

    // The returned reference is to the shared text itself, so its content changes when
    // RecordLaunchedVersion runs.
    const std::string& WorldVersionManager::PreviousVersion()
    {
        return VersionStatics().PreviousVersion;
    }

    const WorldVersionManager::ConverterList& WorldVersionManager::Converters()
    {
        return VersionStatics().Converters;
    }

    void WorldVersionManager::RecordLaunchedVersion()
    {
        // The stored version has to be read before the next line replaces it with the running one.
        VersionStatics().PreviousVersion = SettingsManager::LastLaunchedVersion();
        SettingsManager::LastLaunchedVersion(Version());
    }

    int WorldVersionManager::CompareVersions(std::string_view a, std::string_view b)
    {
        std::vector<std::string_view> partsA = CollectionHelpers::SplitText(a, '.');
        std::vector<std::string_view> partsB = CollectionHelpers::SplitText(b, '.');
        std::size_t count = std::min(partsA.size(), partsB.size());
        for (std::size_t i = 0; i < count; ++i)
        {
            int64_t x = 0;
            int64_t y = 0;
            int64_t r;
            if (ParseInt32(partsA[i], x) && ParseInt32(partsB[i], y))
                r = x - y;
            else
                r = partsA[i].compare(partsB[i]);
            if (r != 0)
                return r < 0 ? -1 : 1;
        }
        return static_cast<int>(partsA.size()) - static_cast<int>(partsB.size());
    }

    // Depth-first search for the path with the fewest steps. Null means that no path exists, while
    // an empty list means that the world is already there; callers must keep the two apart. Among
    // paths of equal length the one whose first step stands earlier in the converter list wins.
    // Outside callers start with depth 0.
    std::unique_ptr<WorldVersionManager::ConverterList>
    WorldVersionManager::FindConverterPath(const std::string& from, const std::string& to,
                                           const ConverterList& converters, int depth)
    {
        // Steps that lead back to an earlier version would recurse without end. The limit also
        // caps a genuine chain at 100 steps, and the exception ends the whole search, even if
        // another branch would have reached the target.
        if (depth > 100)
            throw Engine::InvalidOperationException("The world format steps form a cycle.");
        if (from == to)
            return std::make_unique<ConverterList>();
        std::unique_ptr<ConverterList> best;
        std::size_t bestCount = SIZE_MAX;
        for (const auto& converter : converters)
        {
            if (converter->SourceVersion() != from)
                continue;
            std::unique_ptr<ConverterList> path =
                FindConverterPath(converter->TargetVersion(), to, converters, depth + 1);
            // Sizes are compared before the current converter is added, on both sides alike. With
            // steps 1 to 2, 2 to 3 and 1 to 3, going from 1 to 3 first finds a remainder of one
            // step, then an empty one through the direct step; 0 < 1, so the direct step wins.
            if (path && path->size() < bestCount)
            {
                bestCount = path->size();
                // The recursion returned the steps after this one, so this one goes in front to
                // keep the list in the order of execution.
                path->insert(path->begin(), converter);
                best = std::move(path);
            }
        }
        return best;
    }

    // A root without the version attribute counts as the oldest format, Text(0). An attribute that
    // is present but empty is returned as an empty text instead.
    std::string WorldVersionManager::VersionOf(pugi::xml_node root)
    {
        pugi::xml_attribute version = root.attribute(WorldFile::VersionAttribute);
        return version ? std::string(version.value()) : std::string(WorldFormatVersions::Text(0));
    }

    void WorldVersionManager::UpgradeWorldXml(pugi::xml_node root)
    {
        UpgradeWorldXml(root, Converters());
    }

    // Changes the tree in place and touches no folder: chunk conversion, repair and renumbering
    // belong to UpgradeWorld. If a step throws, the tree keeps whatever the earlier steps did, so
    // the caller should drop it.
    void WorldVersionManager::UpgradeWorldXml(pugi::xml_node root, const ConverterList& converters)
    {
        std::string version = VersionOf(root);
        if (version == CurrentWorldFormatVersion())
            return;
        std::unique_ptr<ConverterList> path = FindConverterPath(version, CurrentWorldFormatVersion(), converters, 0);
        if (!path)
            ThrowNoPath(version);
        for (const auto& step : *path)
        {
            LogStep(*step);
            step->ConvertWorldXml(root);
        }
        // Reads the version back from the tree rather than trusting the target of the last step.
        CheckReached(VersionOf(root));
    }

    void WorldVersionManager::UpgradeWorld(const std::string& directory)
    {
        UpgradeWorld(directory, Converters());
    }

    // Checks come before changes: the world must exist, its world file must be readable or
    // repairable, and a path must be found before the first step runs. An exception from a step
    // ends the upgrade there; the next call plans a new path from whatever version the world then
    // states.
    void WorldVersionManager::UpgradeWorld(const std::string& directory, const ConverterList& converters)
    {
        std::unique_ptr<WorldInfo> info = WorldStore::GetWorldInfo(directory, converters);
        if (!info)
            throw Engine::InvalidOperationException("There is no world in " + directory + ".");
        // A world file that a stop cut short, or that is damaged otherwise, gives way to the backup
        // world file the last save kept (or to one rebuilt for the chunks) before anything reads it.
        // Where the game cannot write, nothing is repaired, upgraded or cleared away: a world that
        // needs any of it does not open, and the player is told why.
        const bool writable = WorldStore::IsWorldWritable(directory);
        if (!WorldStore::IsXmlFileWithRoot(Engine::FileStorage::CombinePaths(directory, WorldFile::FileName),
                                           WorldFile::RootElement))
        {
            if (!writable)
                throw Engine::IOException(ReadOnlyDamagedText);
            WorldStore::RepairWorldFile(directory);
            // The first description was read from the damaged file, so its format version cannot
            // choose the path; the repaired file may well state another one.
            info = WorldStore::GetWorldInfo(directory, converters);
        }
        if (writable)
            WorldStore::DeleteSaveLeftovers(directory);
        if (info->FormatVersion == CurrentWorldFormatVersion())
        {
            // A step killed after its commit but before it deleted the files it replaced leaves them
            // behind; no later step would.
            if (writable)
                FormatStepConverter::DeleteLeftovers(directory);
            // Runs at each opening of a current world, which also covers an upgrade that was
            // stopped after its last step but before the renumbering below.
            ContentNumbering::RenumberWorld(directory);
            return;
        }
        std::unique_ptr<ConverterList> path =
            FindConverterPath(info->FormatVersion, CurrentWorldFormatVersion(), converters, 0);
        // Tested before the write check, so a world that no step accepts gets that message even on
        // read-only storage, where making the folder writable would not help.
        if (!path)
            ThrowNoPath(info->FormatVersion);
        if (!writable)
            throw Engine::IOException(ReadOnlyUpgradeText);
        Engine::Log::Information("Upgrading a world to format version " + CurrentWorldFormatVersion() + ".");
        for (const auto& step : *path)
        {
            LogStep(*step);
            step->ConvertWorld(directory);
        }
        // Reads the folder again, because the steps changed the files and the earlier description
        // still holds the old version.
        info = WorldStore::GetWorldInfo(directory, converters);
        // Every world of an older format was saved in the first content numbering.
        if (info && info->FormatVersion == CurrentWorldFormatVersion())
            ContentNumbering::RenumberWorld(directory);
        // Comes before the clearing below, so that leftover files are deleted only once the world
        // is known to have reached the current format.
        CheckReached(info ? info->FormatVersion : std::string());
        FormatStepConverter::DeleteLeftovers(directory);
    }
} // namespace Game

/*
 * Builds the menu shown over a running game: a report on the world, the player and the recorded
 * statistics, with buttons to resume, to quit to the title screen and to open a list of further
 * actions. The constructor loads the layout, finds its widgets, may show a performance advice and
 * then fills the report. Sections are appended to one panel and rows to a section, so the order of
 * the calls is the order on screen, and the panel has to be emptied before the report is built
 * again. Update does that when the player's name or class changes, then handles the buttons. Two
 * flags outside the dialog remember which advice has been given.
 */
#include "game/dialogs/world/GameMenuDialog.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/Window.h"
#include "engine/platform/TextFormat.h"
#include "entity/EntityContainer.h"
#include "game/common/EnumHelpers.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/dialogs/ControlsHelpDialog.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/content/RateDialog.h"
#include "game/dialogs/world/SpawnDialog.h"
#include "game/screens/Screen.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/GameSession.h"
#include "game/shell/PerformanceStats.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/content/CommunityUser.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/panels/ReversibleStackPanelWidget.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"

#include <pugixml.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace Game
{
    namespace
    {
        // The report's look: one colour, a larger heading and smaller rows and notes.
        const Engine::Color ReportColour(224, 228, 236);
        constexpr float HeadingScale = 1.0f;
        constexpr float RowScale = 0.75f;
        constexpr float NoteScale = 0.75f;
        // The width of each of a row's two columns, the names and the values.
        constexpr float ColumnWidth = 250.0f;
        // One game day, in seconds of game time.
        constexpr double DaySeconds = 1200.0;

        // These live as long as the program, not the dialog, so a menu opened a second time does
        // not repeat an advice. GiveAdvice sets them one at a time; AdviceGiven sets or clears
        // both.
        bool fastAdviceGiven = false;
        bool slowAdviceGiven = false;

        // Keys are given without their group: T("Seed") reads the entry "GameMenu.Seed". Texts of
        // other groups, such as "Common.Ok", have to go through TextTable directly.
        std::string T(const std::string& key) { return TextTable::Get("GameMenu." + key); }

        // The mode's name as the world list and the world's settings show it.
        std::string ModeText(GameMode mode)
        {
            // The enumerator's name is part of the key, so a mode that is added or renamed needs a
            // text entry to match.
            return TextTable::Get("GameMode." + EnumHelpers::GetName(mode));
        }

        // The format comes from the text table, so how a count is written can change without
        // touching the code.
        std::string Integer(std::int64_t value) { return Engine::TextFormat::Format(T("IntegerFormat"), value); }

        // The part as a percentage of the whole: 12 of 48 gives 25. A whole of zero, as with no
        // hits attempted yet, gives 0 instead of a division by zero. There is no upper cap, so a
        // part larger than its whole shows more than 100.
        std::string Share(double part, double whole)
        {
            double share = part > 0.0 && whole > 0.0 ? part / whole * 100.0 : 0.0;
            return Engine::TextFormat::Format(T("ShareFormat"), share);
        }

        // Takes seconds of game time and shows days: 1800 seconds are 1.5 days.
        std::string Days(double seconds) { return Engine::TextFormat::Format(T("DaysFormat"), seconds / DaySeconds); }

        // The common start of the report's labels. Callers that need another margin, size or
        // alignment set it on the result afterwards, as AddSection does for its headings.
        std::shared_ptr<LabelWidget> Label(const std::string& text, float scale, Engine::Color colour)
        {
            auto label = std::make_shared<LabelWidget>();
            label->Text(text);
            label->FontScale(scale);
            label->Color(colour);
            label->Margin(Engine::Vector2(5.0f, 1.0f));
            return label;
        }

        // The users of the loaded world other than the current community user; none without one.
        std::vector<WorldUserEntry> OtherWorldUsers(const PlayerComponent& player)
        {
            std::vector<WorldUserEntry> others;
            std::shared_ptr<CommunityUser> current = CommunityUser::Current();
            // A player may be in no container, and the container may have no world info, so both
            // are checked before the users are read.
            auto* worldInfo =
                player.Container() ? player.Container()->FindSubsystem<WorldInfoSubsystem>(false) : nullptr;
            // Without a current user there is no id to leave out of the list, and no one to give
            // the rating that the list is used for.
            if (!current || !worldInfo)
                return others;
            for (const WorldUserEntry& user : worldInfo->Users())
                if (user.Id != current->Id)
                    others.push_back(user);
            return others;
        }

        // One key names both texts: "FastAdvice" reads "GameMenu.FastAdviceTitle" and
        // "GameMenu.FastAdviceText". The message has no handler, so closing it triggers nothing
        // here.
        void ShowAdvice(const std::string& key, ContainerWidget* parent)
        {
            DialogManager::ShowDialog(parent, std::make_shared<MessageDialog>(T(key + "Title"), T(key + "Text"),
                                                                               TextTable::Get("Common.Ok"),
                                                                               std::string(), nullptr));
        }
    } // namespace

    // The player is kept as a plain pointer and is not owned, so it must outlive the dialog. The
    // layout has to be loaded first, because the widgets are then looked up in it by name;
    // renaming one in the layout means renaming it here. Whether a checkpoint backup exists is
    // asked once, here, and Update relies on that answer for as long as the menu is open.
    GameMenuDialog::GameMenuDialog(PlayerComponent& owner) : player(&owner)
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        reportPanel = FindChild<ContainerWidget>(Children(), "ReportPanel");
        resumeButton = FindChild<ButtonWidget>(Children(), "ResumeButton");
        quitButton = FindChild<ButtonWidget>(Children(), "QuitButton");
        moreButton = FindChild<ButtonWidget>(Children(), "MoreButton");
        if (const Game::WorldInfo* world = GameSession::WorldInfo())
            hasWorldItem = WorldStore::BackupExists(world->DirectoryName, WorldStore::CheckpointBackupName);
        // Not attached yet: the advice goes on the current screen, before the menu.
        GiveAdvice(PerformanceStats::MeasuredFrameTime(), ParentWidget());
        // BuildReport only appends, so anything the layout placed in the panel has to go first.
        reportPanel->Children().Clear();
        BuildReport();
    }

    // Lengths below 1000 are shown in metres, others in kilometres: 999 stays 999 metres, 2500
    // becomes 2.5 kilometres. Altitudes come through here too, and a negative one is always below
    // the limit, so it stays in metres however deep it is.
    std::string GameMenuDialog::FormatDistance(double metres)
    {
        if (metres < 1000.0)
            return Engine::TextFormat::Format(T("MetresFormat"), metres);
        return Engine::TextFormat::Format(T("KilometresFormat"), metres / 1000.0);
    }

    // Shows at most one advice per call, since the two need frame times under 25 ms and over 50
    // ms, and returns its key, or nothing when none was shown. An advice counts as given only when
    // it is actually shown, so a call that finds no reason for one leaves a later call free to
    // give it.
    std::optional<std::string> GameMenuDialog::GiveAdvice(std::optional<float> averageFrameDuration,
                                                          ContainerWidget* parent)
    {
        // With no frame time measured yet there is nothing to judge, and the flags stay as they
        // are.
        if (!averageFrameDuration)
            return std::nullopt;
        // Seconds to milliseconds: 0.02 becomes 20, which is fast; 0.04 becomes 40, which lies
        // between the limits and gives no advice.
        float d = *averageFrameDuration * 1000.0f;
        int range = SettingsManager::VisibilityRange();
        int quality = SettingsManager::ResolutionMode();
        std::optional<std::string> given;
        // Held back only when the range is above 64 and the quality is not 0, both at once. Range
        // 128 with quality 1 gets no advice; range 128 with quality 0 does, and so does range 64
        // with any quality.
        if (!fastAdviceGiven && d < 25.0f && !(range > 64 && quality != 0))
        {
            fastAdviceGiven = true;
            ShowAdvice("FastAdvice", parent);
            given = "FastAdvice";
        }
        // Given only when at least one of the two settings is high enough to matter: at 60 ms,
        // range 32 with quality 1 gets nothing, while range 32 with quality 2 or range 64 with any
        // quality does. A range of exactly 64 can get either advice, depending on the frame time.
        if (!slowAdviceGiven && d > 50.0f && (range >= 64 || quality == 2))
        {
            slowAdviceGiven = true;
            ShowAdvice("SlowAdvice", parent);
            given = "SlowAdvice";
        }
        return given;
    }

    // False lets both advices appear again; true keeps both from appearing.
    void GameMenuDialog::AdviceGiven(bool given)
    {
        fastAdviceGiven = given;
        slowAdviceGiven = given;
    }

    // Appends a section holding only its heading and returns it for AddRow to fill. The panel's
    // child list keeps the section alive, so the reference must not be used once the panel has
    // been cleared; BuildReport fetches new ones each time it runs.
    ContainerWidget& GameMenuDialog::AddSection(const std::string& heading)
    {
        auto section = std::make_shared<ReversibleStackPanelWidget>();
        // Direction 1 puts the heading and rows below one another; the 0 used in AddRow puts a
        // row's parts side by side.
        section->Direction(1);
        section->HorizontalAlignment(WidgetAlignment::Center);
        std::shared_ptr<LabelWidget> title = Label(heading, HeadingScale, ReportColour);
        title->HorizontalAlignment(WidgetAlignment::Center);
        title->Margin(Engine::Vector2(0.0f, 10.0f));
        title->DropShadow(true);
        section->Children().Add(title);
        reportPanel->Children().Add(section);
        return *section;
    }

    // The plain form, with the value in the report's colour. The other overload is for a value
    // whose colour carries meaning, as the year length's does.
    void GameMenuDialog::AddRow(ContainerWidget& section, const std::string& name, const std::string& value,
                                const std::string& secondValue)
    {
        AddRow(section, name, value, secondValue, ReportColour);
    }

    // Builds one row of two columns: the name, with the separator added here so that callers pass
    // it bare, and the value with its optional second value. The colour given applies to the first
    // value alone.
    void GameMenuDialog::AddRow(ContainerWidget& section, const std::string& name, const std::string& value,
                                const std::string& secondValue, Engine::Color valueColour)
    {
        auto row = std::make_shared<ReversibleStackPanelWidget>();
        row->Direction(0);
        row->HorizontalAlignment(WidgetAlignment::Center);
        std::shared_ptr<LabelWidget> nameLabel = Label(name + T("Separator"), RowScale, ReportColour);
        nameLabel->Size(Engine::Vector2(ColumnWidth, -1.0f));
        nameLabel->TextAnchor(Engine::TextAnchor::Right);
        nameLabel->HorizontalAlignment(WidgetAlignment::Far);
        row->Children().Add(nameLabel);
        // The two values sit in a panel of their own, so the second follows straight after the
        // first whatever its length, inside the fixed width of the column around them.
        auto values = std::make_shared<ReversibleStackPanelWidget>();
        values->Direction(0);
        values->HorizontalAlignment(WidgetAlignment::Near);
        values->Children().Add(Label(value, RowScale, valueColour));
        values->Children().Add(Label(secondValue, RowScale, ReportColour));
        // Both columns of one width: every row, and so every section, is as wide as the next, and
        // the names end in the report's middle.
        auto valueColumn = std::make_shared<CanvasWidget>();
        valueColumn->Size(Engine::Vector2(ColumnWidth, -1.0f));
        valueColumn->Children().Add(values);
        row->Children().Add(valueColumn);
        section.Children().Add(row);
    }

    // Appends the whole report to the panel, which must be empty. The world and player sections
    // are always built; those on statistics follow only if the world's version and the player's
    // statistics allow, and the method returns early otherwise. It also records the name and class
    // it showed, which Update compares against.
    void GameMenuDialog::BuildReport()
    {
        // The result is used without a check, so the report needs a world that has this subsystem.
        // Update asks with false instead and tests for null.
        auto* worldInfo = player->Container()->FindSubsystem<WorldInfoSubsystem>(true);
        const WorldSettings& settings = *worldInfo->WorldSettings;

        ContainerWidget& world = AddSection(T("WorldHeading"));
        AddRow(world, T("Mode"), ModeText(settings.GameMode) + T("ModeJoin") +
                                     TextTable::Get("EnvironmentBehaviour." + EnumHelpers::GetName(settings.ModeSetting1)));
        AddRow(world, T("TimeOfDay"), TextTable::Get("TimeOfDayMode." + EnumHelpers::GetName(settings.TimeOfDayMode)));
        AddRow(world, T("Name"), settings.Name.empty() ? T("NoName") : settings.Name);
        // A world made with no seed text got its number at random: that number is its seed, shown as
        // the world's properties show it.
        AddRow(world, T("Seed"),
               settings.Seed.empty()
                   ? Engine::TextFormat::Format(TextTable::Get("WorldProperties.RandomSeed"), worldInfo->StoredInt)
                   : settings.Seed);
        AddRow(world, T("Terrain"),
               TextTable::Get("TerrainGenerationMode." + EnumHelpers::GetName(settings.TerrainGenerationMode)));
        AddRow(world, T("SeaLevel"), std::to_string(settings.SeaLevelOffset) + T("CellsUnit"));
        // The size applies to the two island modes alone, so other worlds get no such row. The
        // casts drop fractions: 400.7 is shown as 400.
        bool island = settings.TerrainGenerationMode == TerrainGenerationMode::Island ||
                      settings.TerrainGenerationMode == TerrainGenerationMode::FlatIsland;
        if (island)
            AddRow(world, T("IslandSize"),
                   Engine::TextFormat::Format(T("IslandSizeFormat"), static_cast<int>(settings.IslandSize.X),
                                              static_cast<int>(settings.IslandSize.Y)));
        // The text gets the value cut to a whole number, 24.9 as 24, while the colour is chosen
        // from the uncut value. A note that seasons are off follows when the flag is not set.
        float year = settings.AdjustableValue;
        AddRow(world, T("YearLength"), SpawnDialog::WorldValueText(static_cast<int>(year)),
               settings.AdjustableFlag ? std::string() : T("SeasonsOff"), SpawnDialog::WorldValueColour(year));
        // Counts the filled slots. A world without the subsystem still gets the row, with a count
        // of 0.
        int designs = 0;
        if (auto* designSubsystem = player->Container()->FindSubsystem<VoxelDesignSubsystem>(false))
            for (int i = 0; i < VoxelDesignSubsystem::SlotsCount; ++i)
                if (designSubsystem->GetDesign(i))
                    ++designs;
        AddRow(world, T("Designs"),
               Engine::TextFormat::Format(T("DesignsFormat"), designs, VoxelDesignSubsystem::SlotsCount));
        // Used twice: shown here, and compared further down to decide whether the statistics
        // follow.
        const std::string& version = settings.CreationFormatVersion;
        AddRow(world, T("Version"), version.empty() ? T("OldestVersion") : version);

        // May be null, in which case the section holds only the position row and the shown name
        // and class keep their earlier values.
        const Game::PlayerData* data = player->PlayerData();
        ContainerWidget& you = AddSection(T("PlayerHeading"));
        if (data)
        {
            // These must be set on each build that has player data. Otherwise Update would go on
            // seeing a difference and rebuild the report at every call.
            shownName = data->Name();
            shownClass = data->PlayerClass();
            AddRow(you, T("PlayerName"), data->Name());
            AddRow(you, T("PlayerClass"), TextTable::Get("PlayerClass." + std::to_string(data->PlayerClass())));
            // A negative moment means it has not happened. Others become the days since then: at a
            // total of 6000 seconds, a moment of 3600 lies 2400 seconds back, which is 2 days.
            auto since = [worldInfo](double moment)
            {
                if (moment < 0.0)
                    return T("Never");
                return Engine::TextFormat::Format(T("DaysAgoFormat"),
                                                  (worldInfo->TotalGameTime() - moment) / DaySeconds);
            };
            AddRow(you, T("FirstSpawn"), since(data->FirstSpawnTime()));
            AddRow(you, T("LastSpawn"), since(data->LastSpawnTime()));
            // The first spawn is not counted: 0 or 1 spawns show 0, and 3 show 2.
            AddRow(you, T("Lives"), Integer(data->SpawnsCount() < 2 ? 0 : data->SpawnsCount() - 1));
            // Only whole levels are shown, so 4.9 reads as 4.
            AddRow(you, T("Level"), T("LevelPrefix") + std::to_string(static_cast<int>(std::floor(data->Level()))));
        }
        if (settings.GameMode == GameMode::Creative && player->Body())
        {
            // Rounded down, not cut, so that negative coordinates name the right cell: -0.5 lies
            // in cell -1, where a plain cast would give 0. The height, Y, is passed last, after X
            // and Z, and the format text has to follow that order.
            Engine::Vector3 p = player->Body()->Position();
            AddRow(you, T("Position"),
                   Engine::TextFormat::Format(T("PositionFormat"), static_cast<int>(std::floor(p.X)),
                                              static_cast<int>(std::floor(p.Z)), static_cast<int>(std::floor(p.Y))));
        }
        else
            AddRow(you, T("Position"), Engine::TextFormat::Format(T("PositionHidden"), ModeText(settings.GameMode)));

        // An empty version counts as older than any.
        if (version.compare(FirstRecordedVersion) <= 0)
        {
            // Takes the place of all the statistics sections. Its width of twice ColumnWidth, 500,
            // equals the two columns of a row, so the note lines up with the sections above it.
            std::shared_ptr<LabelWidget> note = Label(T("NoRecordNote"), NoteScale, ReportColour);
            note->WordWrap(true);
            note->Size(Engine::Vector2(2.0f * ColumnWidth, -1.0f));
            note->TextAnchor(Engine::TextAnchor::HorizontalCenter);
            note->HorizontalAlignment(WidgetAlignment::Center);
            note->Margin(Engine::Vector2(20.0f, 10.0f));
            reportPanel->Children().Add(note);
            return;
        }
        // Without statistics the report ends after the player section, with no note.
        PlayerStatistics* statistics = player->GetPlayerStatistics();
        if (!statistics)
            return;
        const PlayerStatistics& s = *statistics;

        ContainerWidget& actions = AddSection(T("ActionsHeading"));
        AddRow(actions, T("BlocksDug"), Integer(s.BlocksDug));
        AddRow(actions, T("BlocksPlaced"), Integer(s.BlocksPlaced));
        AddRow(actions, T("BlocksUsed"), Integer(s.BlocksInteracted));
        AddRow(actions, T("ItemsCrafted"), Integer(s.ItemsCrafted));
        AddRow(actions, T("HitsAttempted"), Integer(s.HitsAttempted));
        // The second value is the share of attempts that landed: 30 of 120 shows 25. The throws
        // below work the same way, against the items thrown.
        AddRow(actions, T("HitsLanded"), Integer(s.HitsLanded),
               Share(static_cast<double>(s.HitsLanded), static_cast<double>(s.HitsAttempted)));
        AddRow(actions, T("ItemsThrown"), Integer(s.ItemsThrown));
        AddRow(actions, T("ThrowsLanded"), Integer(s.ProjectileHits),
               Share(static_cast<double>(s.ProjectileHits), static_cast<double>(s.ItemsThrown)));
        AddRow(actions, T("DesignsMade"), Integer(s.DesignItemsMade));

        ContainerWidget& fights = AddSection(T("FightsHeading"));
        AddRow(fights, T("PlayersKilled"), Integer(s.PlayersKilled));
        AddRow(fights, T("LandKilled"), Integer(s.CreaturesKilledClassA));
        AddRow(fights, T("WaterKilled"), Integer(s.CreaturesKilledClassB));
        AddRow(fights, T("OtherKilled"), Integer(s.CreaturesKilledOther));
        AddRow(fights, T("TimesAttacked"), Integer(s.TimesAttacked));

        ContainerWidget& travel = AddSection(T("TravelHeading"));
        // The whole against which each way of moving is measured below. A total of zero gives
        // shares of 0.
        double total = s.DistanceTravelled;
        AddRow(travel, T("DistanceTravelled"), FormatDistance(total));
        // Each text key is paired with its counter, and the order here is the order on screen. The
        // letters do not follow it, E coming before D, so a key and its counter have to be moved
        // together. The list needs pairs of a single type, so a counter of another numeric type
        // would not compile without a cast.
        for (auto [key, distance] : {std::pair{"Walked", s.DistanceMovedA}, std::pair{"Fallen", s.DistanceMovedB},
                                     std::pair{"Climbed", s.DistanceMovedC}, std::pair{"Flown", s.DistanceMovedE},
                                     std::pair{"Swum", s.DistanceMovedD}, std::pair{"Ridden", s.DistanceRidden}})
            AddRow(travel, T(key), FormatDistance(distance), Share(distance, total));
        // An altitude that is not finite stands for one not yet recorded and reads "never" instead
        // of being formatted as a number.
        auto altitude = [](double value) { return std::isfinite(value) ? FormatDistance(value) : T("Never"); };
        AddRow(travel, T("LowestAltitude"), altitude(s.LowestAltitude));
        AddRow(travel, T("HighestAltitude"), altitude(s.HighestAltitude));
        AddRow(travel, T("PeakBodyLevel"), Engine::TextFormat::Format(T("BodyLevelFormat"), s.PeakBodyLevel));
        AddRow(travel, T("Jumps"), Integer(s.MovementEventCount));

        ContainerWidget& health = AddSection(T("HealthHeading"));
        // Scaled by 100 for display: a stored loss of 2.5 is shown as 250.
        AddRow(health, T("HealthLost"), Engine::TextFormat::Format(T("HealthLostFormat"), s.HealthLost * 100.0));
        AddRow(health, T("FlusCaught"), Integer(s.FlusCaught) + T("TimesUnit"));
        AddRow(health, T("Sicknesses"), Integer(s.Sicknesses) + T("TimesUnit"));
        AddRow(health, T("Vomitings"), Integer(s.Vomitings) + T("TimesUnit"));
        AddRow(health, T("TimeSlept"), Days(s.TimeSlept));
        AddRow(health, T("Sleeps"), Integer(s.Sleeps) + T("TimesUnit"));
        AddRow(health, T("FoodEaten"), Integer(s.FoodEaten) + T("ItemsUnit"));

        ContainerWidget& other = AddSection(T("OtherHeading"));
        AddRow(other, T("LightningStrikes"), Integer(s.LightningStrikes) + T("TimesUnit"));
        // The mode is stored as a plain number, and one outside the range, such as a negative one,
        // shows as "never". The check comes before the cast so that ModeText is not asked for the
        // name of a value that is no mode. It relies on Checkpoint being the highest mode; one
        // added after it would show as "never" until the limit is moved.
        std::string lowest = s.LowestGameMode >= 0 && s.LowestGameMode <= static_cast<int>(GameMode::Checkpoint)
                                 ? ModeText(static_cast<GameMode>(s.LowestGameMode))
                                 : T("Never");
        AddRow(other, T("EasiestMode"), lowest);

        // A player who has not died gets no section, not an empty one.
        if (!s.DeathRecords().empty())
        {
            ContainerWidget& deaths = AddSection(T("DeathsHeading"));
            // The time is already in days here, not in seconds as the spawn times are. Days count
            // from 1: a death at 0.3 is on day 1, and one at 4.7 is on day 5.
            for (const DeathRecord& death : s.DeathRecords())
                AddRow(deaths, Engine::TextFormat::Format(T("DeathFormat"), static_cast<int>(std::floor(death.Time)) + 1),
                       death.Cause);
        }
    }

    // Brings the report up to date first, then handles the list of further actions, and last the
    // buttons that close the menu.
    void GameMenuDialog::Update()
    {
        // Only a new name or class causes a rebuild. Counters and times that change while the menu
        // is open keep the values they had when the report was last built.
        if (const Game::PlayerData* data = player->PlayerData();
            data && (data->Name() != shownName || data->PlayerClass() != shownClass))
        {
            reportPanel->Children().Clear();
            BuildReport();
        }
        if (moreButton->IsClicked())
        {
            // A line of the list: the text shown, and what runs when it is picked.
            struct Entry
            {
                std::string Text;
                std::function<void()> Action;
            };
            // Shared because the list's two callbacks run after this call has returned; each holds
            // a reference, so the entries last as long as the list can ask for them.
            auto entries = std::make_shared<std::vector<Entry>>();
            // The actions capture the parent and not this dialog, so they do not depend on the
            // menu still being there when they run. The parent itself has to be.
            ContainerWidget* parent = ParentWidget();
            const Game::WorldInfo* world = GameSession::WorldInfo();
            auto* worldInfo = player->Container()->FindSubsystem<WorldInfoSubsystem>(false);
            // Offered only in the checkpoint mode, and only if the backup was found when the menu
            // was made. The action takes its own copy of the world's info, so it does not rely on
            // the session's pointer when it runs later.
            if (hasWorldItem && world && worldInfo && worldInfo->WorldSettings->GameMode == GameMode::Checkpoint)
                entries->push_back(
                    {T("BackToCheckpoint"), [parent, world = std::make_shared<Game::WorldInfo>(*world)]
                     {
                         DialogManager::ShowDialog(
                             parent, std::make_shared<MessageDialog>(
                                         T("BackToCheckpointTitle"), T("BackToCheckpointText"),
                                         TextTable::Get("Common.Yes"), TextTable::Get("Common.No"),
                                         [world](MessageDialogButton button)
                                         {
                                             // The world is left (and saved), then its files are
                                             // replaced by the checkpoint's and it opens again.
                                             if (button == MessageDialogButton::Button1)
                                                 ScreenManager::SwitchScreen(
                                                     ScreenManager::WorldLoadingScreenName,
                                                     {world, std::string(WorldStore::CheckpointBackupName)});
                                         }));
                     }});
            // Left out when the player is the only known user of the world. The action carries a
            // copy of the list as it was at the click.
            if (std::vector<WorldUserEntry> others = OtherWorldUsers(*player); !others.empty())
                entries->push_back(
                    {TextTable::Get("GameMenu.RateUser"), [parent, others]
                     {
                         std::vector<ListItem> users;
                         for (const WorldUserEntry& user : others)
                             users.emplace_back(user);
                         DialogManager::ShowDialog(
                             parent, ListSelectionDialog::WithText(
                                         TextTable::Get("GameMenu.RateUserTitle"), users, 60.0f,
                                         [](const ListItem& item) { return item.As<WorldUserEntry>()->DisplayName; },
                                         [parent](const ListItem& item)
                                         {
                                             const auto* user = item.As<WorldUserEntry>();
                                             // Asked again at the moment of choice, because the
                                             // user may have signed out since the list was opened;
                                             // without a current user no rating dialog appears.
                                             std::shared_ptr<CommunityUser> current = CommunityUser::Current();
                                             if (user && current)
                                                 DialogManager::ShowDialog(
                                                     parent, std::make_shared<RateDialog>(user->Id, user->DisplayName,
                                                                                          current->Id));
                                         }));
                     }});
            // This entry and the next two appear only if their screen can be found, so the list
            // does not offer a switch to one that is not there.
            if (ScreenManager::FindScreen<Screen>(ScreenManager::PlayerListScreenName) != nullptr)
                entries->push_back({TextTable::Get("GameMenu.Players"), [container = player->Container()]
                                    {
                                        // Looked up when the entry is picked, and required by
                                        // then; the entry itself holds only the container.
                                        ScreenManager::SwitchScreen(
                                            ScreenManager::PlayerListScreenName,
                                            {container->FindSubsystem<PlayerRegistrySubsystem>(true)});
                                    }});
            if (ScreenManager::FindScreen<Screen>(ScreenManager::SettingsMenuScreenName) != nullptr)
                entries->push_back({TextTable::Get("GameMenu.Settings"),
                                    [] { ScreenManager::SwitchScreen(ScreenManager::SettingsMenuScreenName); }});
            if (ScreenManager::FindScreen<Screen>(ScreenManager::HelpScreenName) != nullptr)
                entries->push_back({TextTable::Get("GameMenu.Help"),
                                    [] { ScreenManager::SwitchScreen(ScreenManager::HelpScreenName); }});
            auto devices = static_cast<std::int32_t>(Input().Devices());
            // One matching bit is enough here and in the gamepad test below. The tests are
            // independent, so both help entries can appear together.
            if ((devices & 0x21) != 0)
                entries->push_back({TextTable::Get("GameMenu.KeyboardControls"), [parent]
                                    { DialogManager::ShowDialog(parent, std::make_shared<KeyboardHelpDialog>()); }});
            if ((devices & 0x7800) != 0)
                entries->push_back({TextTable::Get("GameMenu.GamepadControls"), [parent]
                                    { DialogManager::ShowDialog(parent, std::make_shared<GamepadHelpDialog>()); }});
            // Leaving the game ends it as closing its window does: the world is saved and closed.
            entries->push_back({T("LeaveGame"), [] { Engine::Window::Quit(); }});
            // The list's items are positions in the entries, 0 up to the last, and both callbacks
            // use them to find the entry again. The entries must therefore not be reordered or
            // removed after this point. Leaving the game is always among them, so the list is
            // never empty.
            std::vector<ListItem> items;
            for (size_t i = 0; i < entries->size(); ++i)
                items.emplace_back(static_cast<int>(i));
            DialogManager::ShowDialog(parent, ListSelectionDialog::WithText(
                                                  TextTable::Get("GameMenu.More"), items, 60.0f,
                                                  [entries](const ListItem& item)
                                                  { return (*entries)[static_cast<size_t>(*item.As<int>())].Text; },
                                                  [entries](const ListItem& item)
                                                  {
                                                      if (const int* index = item.As<int>())
                                                          (*entries)[static_cast<size_t>(*index)].Action();
                                                  }));
        }
        WidgetInputState& input = Input();
        // Back and cancel do the same as the resume button: the menu closes and the game goes on.
        if (input.Back() || input.Cancel() || resumeButton->IsClicked())
            DialogManager::HideDialog(this);
        if (quitButton->IsClicked())
        {
            // The menu is taken down before the switch, while the screen it was shown on is still
            // the current one.
            DialogManager::HideDialog(this);
            // Leaving the game screen saves the world and waits for the save.
            ScreenManager::SwitchScreen(ScreenManager::TitleScreenName);
        }
    }
} // namespace Game

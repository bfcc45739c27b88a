/*
 * Edits one world's settings record in place through a screen of sliders, buttons and list
 * dialogs. Enter stores the shared record and whether the world exists. Update then moves the
 * keyboard focus, lets UpdateEdits turn clicks and drags into changes of the record, and lets
 * UpdateDisplay copy the record back into the widgets. The record is the one store of the choices,
 * so an input that is refused vanishes when the widgets are rewritten. List dialogs report through
 * callbacks that end in the On...Picked methods. UpdateEdits and UpdateDisplay dereference the
 * record unchecked, which is why Update returns early when there is none.
 */
#include "game/screens/worlds/WorldOptionsScreen.h"

#include "engine/core/Exceptions.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/TextFormat.h"
#include "engine/serialization/TextForms.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/common/EnumHelpers.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/world/PaletteDialog.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/settings/SettingsScreen.h"
#include "game/shell/Subtexture.h"
#include "game/shell/TextTable.h"
#include "game/shell/content/TexturePackManager.h"
#include "game/subsystems/sky/SeasonSubsystem.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/CheckBoxWidget.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/SliderWidget.h"
#include "game/ui/inventory/BlockIconWidget.h"
#include "game/ui/panels/ScrollPanelWidget.h"
#include "game/worlds/WorldSettings.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace Game
{
    // The sliders hold a position in this table, not a size: position 5 stands for 100.
    // FindNearestIndex does the reverse lookup for display, and the ascending order makes dragging
    // to the right mean larger.
    const std::array<float, 20> WorldOptionsScreen::IslandSizes{30,  40,  50,  60,  80,  100,  120,  150,  200,  250,
                                                                300, 400, 500, 600, 800, 1000, 1200, 1500, 2000, 2500};
    const std::array<float, 9> WorldOptionsScreen::BiomeSizes{0.25f, 0.33f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f};
    const std::array<float, 9> WorldOptionsScreen::YearLengths{8, 12, 16, 20, 24, 32, 48, 64, 96};
    // Plain cubes of the block table: earth, sands, stones, woods.
    const std::array<int, 19> WorldOptionsScreen::TerrainBlockChoices{
        Contents::Dirt,   Contents::Grass,       Contents::Granite,   Contents::Sandstone,   Contents::Planks,
        Contents::Gravel, Contents::Sand,        Contents::OakLeaves, Contents::BirchLeaves, Contents::CoalOre,
        Contents::Bricks, Contents::Cobblestone, Contents::IronOre,   Contents::CopperOre,   Contents::Ice,
        Contents::Clay,   Contents::Basalt,      Contents::Marble,    Contents::Mud};

    namespace
    {
        // Where the keys of the options' texts start.
        constexpr const char* TerrainModePrefix = "WorldOptions.TerrainMode.";
        constexpr const char* EnvironmentPrefix = "WorldOptions.Environment.";
        constexpr const char* TimeOfDayPrefix = "WorldOptions.TimeOfDay.";
        constexpr const char* NameSuffix = ".Name";
        // Shared with the world creation screen's game-mode descriptions.
        constexpr const char* DescriptionSuffix = ".Description";
        // Followed by True or False.
        constexpr const char* SeasonsPrefix = "WorldOptions.Seasons";
        // The fourth rule flag is the players' fight (its own row); the fifth is kept with the world,
        // but no rule of the game reads it, and it is not shown.
        constexpr const char* PlayerVersusPlayerPrefix = "WorldOptions.PlayerVersusPlayer.";
        // The position here is also the index into the record's AdjustableFlags, so the order must
        // match flags 0 to 2. flipFlag adds Yes or No to complete the key.
        constexpr std::array<const char*, 3> RuleFlagPrefixes{"WorldOptions.Flag1.", "WorldOptions.Flag2.",
                                                              "WorldOptions.Flag3."};

        // Turns a slider's float position into an index that may be used on a table of N entries.
        // The cast drops the fraction and the clamp keeps the result in range: with N = 20, a
        // value of 19 gives 19, 25 gives 19 and -1 gives 0.
        template <size_t N> int SliderIndex(const SliderWidget& slider)
        {
            return std::clamp(static_cast<int>(slider.Value()), 0, static_cast<int>(N) - 1);
        }

        // Gives the slider one whole step per table entry, so a table of 9 entries runs from 0 to
        // 8. SliderIndex relies on the same N when it reads the position back.
        template <size_t N> void MakeIndexSlider(SliderWidget& slider)
        {
            slider.MinValue(0.0f);
            slider.MaxValue(static_cast<float>(N - 1));
            slider.Granularity(1.0f);
        }

        // A missing texture gives an empty text, so callers can pass on the result of a lookup
        // without checking it first.
        std::string SizeText(const std::shared_ptr<Engine::Texture>& texture)
        {
            if (!texture)
                return std::string();
            return Engine::TextFormat::Format(TextTable::Get("WorldOptions.TextureSize"), texture->Width(),
                                              texture->Height());
        }

        // The item creators call Children() on the result of AsContainer() without a check, so a
        // layout of the wrong kind is stopped here with an exception instead of a null dereference
        // there.
        std::shared_ptr<WidgetBase> LoadItem(const char* layoutName)
        {
            std::shared_ptr<WidgetBase> widget =
                WidgetBase::LoadWidget(nullptr, Engine::ContentCache::GetXml(layoutName), nullptr);
            if (!widget->AsContainer())
                throw Engine::InvalidCastException("A world options item layout is not a container.");
            return widget;
        }

        // The low ten bits of a block value select the block type, while the whole value goes to
        // the registry. For example, 1029 is 1024 + 5 and asks for the name with index 5. A value
        // without a block yields an empty name.
        std::string BlockName(int value)
        {
            BlockType* block = BlockRegistry::Block(value);
            return block ? block->GetDisplayName(nullptr, value & 0x3FF) : std::string();
        }
    } // namespace

    // LoadContents has to run first, because the lookups below search the children it creates. The
    // widgets found are kept as raw pointers, so they must remain in the tree as long as the
    // screen uses them.
    WorldOptionsScreen::WorldOptionsScreen()
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        const WidgetList& c = Children();
        gameModeZeroGroup = FindChild<WidgetBase>(c, "GameModeZeroGroup");
        gameModeZeroOrNewGroup = FindChild<WidgetBase>(c, "GameModeZeroOrNewGroup");
        newWorldGroup = FindChild<WidgetBase>(c, "NewWorldGroup");
        nonIslandGroup = FindChild<WidgetBase>(c, "NonIslandGroup");
        seasonsGroup = FindChild<WidgetBase>(c, "SeasonsGroup");
        islandGroup = FindChild<WidgetBase>(c, "IslandGroup");
        islandSizeZSlider = FindChild<SliderWidget>(c, "IslandSizeZSlider");
        islandSizeXSlider = FindChild<SliderWidget>(c, "IslandSizeXSlider");
        flatGroup = FindChild<WidgetBase>(c, "FlatGroup");
        blockTexturesImage = FindChild<ImageWidget>(c, "BlockTexturesImage");
        blockTexturesNameLabel = FindChild<LabelWidget>(c, "BlockTexturesNameLabel");
        blockTexturesSizeLabel = FindChild<LabelWidget>(c, "BlockTexturesSizeLabel");
        blockTexturesButton = FindChild<ButtonWidget>(c, "BlockTexturesButton");
        seaLevelOffsetSlider = FindChild<SliderWidget>(c, "SeaLevelOffsetSlider");
        temperatureOffsetSlider = FindChild<SliderWidget>(c, "TemperatureOffsetSlider");
        humidityOffsetSlider = FindChild<SliderWidget>(c, "HumidityOffsetSlider");
        biomeSizeSlider = FindChild<SliderWidget>(c, "BiomeSizeSlider");
        paletteButton = FindChild<ButtonWidget>(c, "PaletteButton");
        environmentBehaviourButton = FindChild<ButtonWidget>(c, "EnvironmentBehaviourButton");
        timeOfDayButton = FindChild<ButtonWidget>(c, "TimeOfDayButton");
        seasonsCheckBox = FindChild<CheckBoxWidget>(c, "SeasonsCheckBox");
        yearDaysSlider = FindChild<SliderWidget>(c, "YearDaysSlider");
        timeOfYearSlider = FindChild<SliderWidget>(c, "TimeOfYearSlider");
        ruleFlag1Button = FindChild<ButtonWidget>(c, "RuleFlag1Button");
        ruleFlag2Button = FindChild<ButtonWidget>(c, "RuleFlag2Button");
        ruleFlag3Button = FindChild<ButtonWidget>(c, "RuleFlag3Button");
        playerVersusPlayerButton = FindChild<ButtonWidget>(c, "PlayerVersusPlayerButton");
        terrainGenerationButton = FindChild<ButtonWidget>(c, "TerrainGenerationButton");
        terrainLevelSlider = FindChild<SliderWidget>(c, "TerrainLevelSlider");
        flatShapeSlider = FindChild<SliderWidget>(c, "FlatShapeSlider");
        terrainBlockIcon = FindChild<BlockIconWidget>(c, "TerrainBlockIcon");
        terrainBlockLabel = FindChild<LabelWidget>(c, "TerrainBlockLabel");
        terrainBlockButton = FindChild<ButtonWidget>(c, "TerrainBlockButton");
        seaFluidCheckBox = FindChild<CheckBoxWidget>(c, "SeaFluidCheckBox");
        descriptionLabel = FindChild<LabelWidget>(c, "Description");
        optionsScroll = FindChild<ScrollPanelWidget>(c, "OptionsScroll");
        // The button is not kept in a field; Update looks it up again by the same name.
        FindChild<ButtonWidget>(c, SettingsScreen::BackButtonName);
        // These four sliders hold table positions, so their ranges come from the table sizes and
        // follow when a table grows. The remaining sliders hold the record's own values and get no
        // range here.
        MakeIndexSlider<IslandSizes.size()>(*islandSizeXSlider);
        MakeIndexSlider<IslandSizes.size()>(*islandSizeZSlider);
        MakeIndexSlider<BiomeSizes.size()>(*biomeSizeSlider);
        MakeIndexSlider<YearLengths.size()>(*yearDaysSlider);
    }

    void WorldOptionsScreen::Enter(const ScreenParameters& parameters)
    {
        // Both parameters are read before any member changes, so an exception from either read
        // leaves the screen with its former record and flag.
        auto record = Parameter<std::shared_ptr<WorldSettings>>(parameters, 0);
        bool existing = Parameter<bool>(parameters, 1);
        settings = std::move(record);
        isExistingWorld = existing;
        // The screen may be entered again for another world, so focus and scroll position from the
        // last visit are dropped.
        focus.Reset();
        optionsScroll->ScrollPosition(0.0f);
        // No option has been changed yet at this point, so the description label starts with the
        // text of the current environment setting.
        if (settings)
            Describe(EnvironmentPrefix + EnumHelpers::GetName(settings->ModeSetting1) + DescriptionSuffix);
    }

    // Releases what only matters while the screen is shown. The record is not let go: Settings()
    // still returns it until the next Enter replaces it.
    void WorldOptionsScreen::Leave()
    {
        textureCache.Clear();
        focus.Reset();
    }

    // Negative zero compares equal to zero and therefore gets the zero text too, never a lone
    // minus sign. The zero text and the plus sign come from the text table, the digits from
    // FormatFloat.
    std::string WorldOptionsScreen::FormatSignedValue(float x)
    {
        if (x == 0.0f)
            return TextTable::Get("WorldOptions.Zero");
        if (x > 0.0f)
            return TextTable::Get("WorldOptions.Plus") + Engine::TextForms::FormatFloat(x);
        return Engine::TextForms::FormatFloat(x);
    }

    // A linear scan that starts with entry 0 as the best. The comparison is strict, so a later
    // entry must be truly nearer to win: 55 in IslandSizes is 5 away from both 50 and 60, and
    // index 2 (50) stays. With a count of 0 or 1 the loop does not run and no entry is read.
    int WorldOptionsScreen::FindNearestIndex(const float* values, int count, float v)
    {
        int best = 0;
        for (int i = 1; i < count; ++i)
            if (std::fabs(values[i] - v) < std::fabs(values[best] - v))
                best = i;
        return best;
    }

    // Walks the UTF-8 bytes of the name and finds where character number ShownNameLength + 1
    // begins. "Cobblestone" has 11 letters, so the cut falls at byte 10 and leaves "Cobbleston"
    // before the ellipsis.
    std::string WorldOptionsScreen::ShortBlockName(int value)
    {
        std::string name = BlockName(value);
        // Counted in characters, not bytes: a cut never splits one.
        size_t count = 0;
        // Starts at the end of the name, which doubles as the mark for a name that needs no cut.
        size_t cut = name.size();
        for (size_t i = 0; i < name.size(); ++i)
        {
            // Bytes of the form 10xxxxxx continue a character and are not counted. In a two-byte
            // character such as C3 A9, only C3 counts.
            if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80)
                continue;
            // Tested before counting, so the cut lands on the first byte of the first character
            // too many. A name of exactly ten characters ends the loop without getting here and
            // stays whole.
            if (count == ShownNameLength)
            {
                cut = i;
                break;
            }
            ++count;
        }
        if (cut == name.size())
            return name;
        return name.substr(0, cut) + TextTable::Get("WorldOptions.Ellipsis");
    }

    // Takes a key of the text table, not the text itself. Each call replaces the previous
    // description.
    void WorldOptionsScreen::Describe(const std::string& key)
    {
        descriptionLabel->Text(TextTable::Get(key));
    }

    // Stores the picked mode unless the game mode rules it out. The number is cast to the enum
    // unchecked, so callers must pass one of its values, as the picker does by listing them from
    // EnumHelpers.
    void WorldOptionsScreen::OnTerrainGenerationModePicked(int mode)
    {
        if (!settings)
            return;
        // Modes 2 and 3 are the ones for which UpdateDisplay shows the flat terrain rows, and only
        // Creative may use them. On refusal the record is left untouched, so the button keeps
        // showing the former mode.
        if (settings->GameMode != GameMode::Creative && (mode == 2 || mode == 3))
        {
            DialogManager::ShowDialog(
                nullptr, std::make_shared<MessageDialog>(TextTable::Get("WorldOptions.FlatRefusedTitle"),
                                                         TextTable::Get("WorldOptions.FlatRefusedText"),
                                                         TextTable::Get("Common.Ok"), std::string(), nullptr));
            return;
        }
        settings->TerrainGenerationMode = static_cast<TerrainGenerationMode>(mode);
        Describe(TerrainModePrefix + EnumHelpers::GetName(settings->TerrainGenerationMode) + DescriptionSuffix);
    }

    // Only the record changes here; the icon and the label follow at the next UpdateDisplay. The
    // same holds for the texture picker below.
    void WorldOptionsScreen::OnTerrainBlockPicked(int value)
    {
        if (settings)
            settings->TerrainBlockIndex = value;
    }

    void WorldOptionsScreen::OnBlockTexturesPicked(const std::string& name)
    {
        if (settings)
            settings->BlocksTextureName = name;
    }

    void WorldOptionsScreen::OnTimeOfDayModePicked(int mode)
    {
        if (!settings)
            return;
        settings->TimeOfDayMode = static_cast<TimeOfDayMode>(mode);
        Describe(TimeOfDayPrefix + EnumHelpers::GetName(settings->TimeOfDayMode) + DescriptionSuffix);
    }

    // Builds one row of the terrain block list. It shows the full name, unlike the option row on
    // the screen, which uses ShortBlockName.
    std::shared_ptr<WidgetBase> WorldOptionsScreen::CreateTerrainBlockItem(int value)
    {
        std::shared_ptr<WidgetBase> widget = LoadItem(TerrainBlockItemLayoutName);
        const WidgetList& c = widget->AsContainer()->Children();
        FindChild<BlockIconWidget>(c, "Icon")->Value(value);
        FindChild<LabelWidget>(c, "Name")->Text(BlockName(value));
        return widget;
    }

    // Builds one row of the texture list. The rows and the preview on the screen take their
    // textures from the same cache, which Leave clears.
    std::shared_ptr<WidgetBase> WorldOptionsScreen::CreateBlockTexturesItem(const std::string& name)
    {
        std::shared_ptr<WidgetBase> widget = LoadItem(BlockTexturesItemLayoutName);
        const WidgetList& c = widget->AsContainer()->Children();
        const std::shared_ptr<Engine::Texture>& texture = textureCache.GetTexture(name);
        FindChild<LabelWidget>(c, "Name")->Text(TexturePackManager::GetDisplayName(name));
        FindChild<LabelWidget>(c, "Size")->Text(SizeText(texture));
        FindChild<ImageWidget>(c, "Image")->Subtexture(std::make_shared<Subtexture>(texture));
        return widget;
    }

    void WorldOptionsScreen::Update()
    {
        if (!settings)
            return;
        // Remembered so that scrolling happens only when the focus moves to another widget.
        // Scrolling to the focused widget at each update would pull the panel back whenever the
        // user scrolls away from it.
        WidgetBase* focusedBefore = focus.Focused();
        focus.Update(*this, Input());
        if (focus.Focused() && focus.Focused() != focusedBefore)
            KeyboardFocus::ScrollIntoView(*optionsScroll, *focus.Focused());
        // Edits must be read before the display is refreshed: UpdateDisplay sets the sliders from
        // the record, so the other order would overwrite a drag before it was stored.
        UpdateEdits();
        UpdateDisplay();
        // Leaving is handled last, after this update's edits are in the record. Cancel takes the
        // same path as Back: nothing is rolled back, since edits go straight into the record.
        WidgetInputState& input = Input();
        if (input.Back() || input.Cancel() ||
            FindChild<ButtonWidget>(Children(), SettingsScreen::BackButtonName)->IsClicked())
            ScreenManager::SwitchScreenTo(ScreenManager::PreviousScreen());
    }

    // Reads a slider only while it is being dragged. This matters for stored values that lie
    // between the choices: an island size of 130 puts the slider at index 6 (120), yet the record
    // keeps 130 until the user moves the slider.
    void WorldOptionsScreen::UpdateEdits()
    {
        WorldSettings& s = *settings;
        // Guards the options that shape the terrain. Textures, palette, environment, time of day,
        // seasons and rule flags below are not tied to it and can be changed for an existing world
        // as well.
        bool unlocked = !isExistingWorld;
        if (terrainGenerationButton->IsClicked() && unlocked)
        {
            // The modes are stored as int32_t, and both callbacks must ask for that same type; As
            // gives null for anything else, which they handle.
            std::vector<ListItem> items;
            for (int32_t mode : EnumHelpers::GetValues<TerrainGenerationMode>())
                items.emplace_back(mode);
            DialogManager::ShowDialog(
                nullptr,
                ListSelectionDialog::WithText(
                    TextTable::Get("WorldOptions.TerrainModeTitle"), items, 56.0f,
                    [](const ListItem& item)
                    {
                        const int32_t* mode = item.As<int32_t>();
                        return mode ? TextTable::Get(TerrainModePrefix +
                                                     EnumHelpers::GetName(static_cast<TerrainGenerationMode>(*mode)) +
                                                     NameSuffix)
                                    : std::string();
                    },
                    [this](const ListItem& item)
                    {
                        // Goes through the member function so that the Creative check applies to
                        // the picked mode. The callback captures the screen, which therefore has
                        // to outlive the dialog.
                        if (const int32_t* mode = item.As<int32_t>())
                            OnTerrainGenerationModePicked(*mode);
                    }));
        }
        if (islandSizeXSlider->IsSliding() && unlocked)
            s.IslandSize.X = IslandSizes[static_cast<size_t>(SliderIndex<IslandSizes.size()>(*islandSizeXSlider))];
        // The record keeps both extents in a two-component value, so the Z extent is stored in its
        // Y component.
        if (islandSizeZSlider->IsSliding() && unlocked)
            s.IslandSize.Y = IslandSizes[static_cast<size_t>(SliderIndex<IslandSizes.size()>(*islandSizeZSlider))];
        if (terrainLevelSlider->IsSliding() && unlocked)
        {
            // At least 1, because a granularity below 1 would become 0 in the cast and the next
            // line divides by it.
            int g = std::max(1, static_cast<int>(terrainLevelSlider->Granularity()));
            // Integer division rounds down to a multiple of g, and the clamp comes afterwards so
            // that the limits hold even when they are no multiples. With g = 8, a value of 67
            // gives 64, while 5 gives 0 and is raised to 2.
            s.TerrainLevel = std::clamp(static_cast<int>(terrainLevelSlider->Value()) / g * g, 2, 252);
            Describe("WorldOptions.TerrainLevel.Description");
        }
        if (flatShapeSlider->IsSliding() && unlocked)
        {
            s.FlatShapeFactor = flatShapeSlider->Value();
            Describe("WorldOptions.FlatShape.Description");
        }
        if (terrainBlockButton->IsClicked() && unlocked)
        {
            // The items hold plain block values. The list shows them in table order, and the
            // callbacks read them back as int.
            std::vector<ListItem> items(TerrainBlockChoices.begin(), TerrainBlockChoices.end());
            DialogManager::ShowDialog(nullptr, std::make_shared<ListSelectionDialog>(
                                                   TextTable::Get("WorldOptions.TerrainBlockTitle"), items, 72.0f,
                                                   [this](const ListItem& item) -> std::shared_ptr<WidgetBase>
                                                   {
                                                       const int* value = item.As<int>();
                                                       return CreateTerrainBlockItem(value ? *value : 0);
                                                   },
                                                   [this](const ListItem& item)
                                                   {
                                                       if (const int* value = item.As<int>())
                                                           OnTerrainBlockPicked(*value);
                                                   }));
        }
        // The sea fluid shapes the terrain of chunks not made yet and is not kept with a stored world's
        // changes: locked like the other terrain options.
        if (seaFluidCheckBox->IsClicked() && unlocked)
        {
            // Switches between two fluids only: Water becomes Magma, and any other value becomes
            // Water. The check box is not read for its state; UpdateDisplay sets it from the
            // record.
            s.TerrainOceanBlockIndex = s.TerrainOceanBlockIndex == Contents::Water ? Contents::Magma : Contents::Water;
            Describe("WorldOptions.SeaFluid.Description");
        }
        if (seaLevelOffsetSlider->IsSliding() && unlocked)
        {
            // The cast drops the fraction towards zero, so 3.9 becomes 3 and -3.9 becomes -3.
            s.SeaLevelOffset = static_cast<int32_t>(seaLevelOffsetSlider->Value());
            Describe("WorldOptions.SeaLevel.Description");
        }
        if (temperatureOffsetSlider->IsSliding() && unlocked)
        {
            s.TemperatureOffset = temperatureOffsetSlider->Value();
            Describe("WorldOptions.Temperature.Description");
        }
        if (humidityOffsetSlider->IsSliding() && unlocked)
        {
            s.HumidityOffset = humidityOffsetSlider->Value();
            Describe("WorldOptions.Humidity.Description");
        }
        if (biomeSizeSlider->IsSliding() && unlocked)
        {
            // CreationValue holds the biome size itself, not the slider position: position 4
            // stores 1.0.
            s.CreationValue = BiomeSizes[static_cast<size_t>(SliderIndex<BiomeSizes.size()>(*biomeSizeSlider))];
            Describe("WorldOptions.BiomeSize.Description");
        }
        if (blockTexturesButton->IsClicked())
        {
            // The pack list is refreshed first so that the names copied into the dialog's items
            // are current.
            TexturePackManager::UpdatePackList();
            const std::vector<std::string>& names = TexturePackManager::PackNames();
            std::vector<ListItem> items(names.begin(), names.end());
            DialogManager::ShowDialog(nullptr, std::make_shared<ListSelectionDialog>(
                                                   TextTable::Get("WorldOptions.TexturesTitle"), items, 64.0f,
                                                   [this](const ListItem& item) -> std::shared_ptr<WidgetBase>
                                                   {
                                                       const std::string* name = item.As<std::string>();
                                                       return CreateBlockTexturesItem(name ? *name : std::string());
                                                   },
                                                   [this](const ListItem& item)
                                                   {
                                                       if (const std::string* name = item.As<std::string>())
                                                           OnBlockTexturesPicked(*name);
                                                   }));
            Describe("WorldOptions.Textures.Description");
        }
        // The dialog edits a copy and writes the record's palette on OK; the record outlives it.
        if (paletteButton->IsClicked())
            DialogManager::ShowDialog(nullptr, std::make_shared<PaletteDialog>(s.Palette));
        // Handles the three rule flags that share one pattern. The index selects both the flag and
        // its text, and the flag is flipped before the key is built, so turning on flag 1
        // describes "WorldOptions.Flag2.Yes".
        auto flipFlag = [this, &s](ButtonWidget& button, size_t i)
        {
            if (!button.IsClicked())
                return;
            s.AdjustableFlags[i] = !s.AdjustableFlags[i];
            Describe(std::string(RuleFlagPrefixes[i]) + (s.AdjustableFlags[i] ? "Yes" : "No"));
        };
        if (environmentBehaviourButton->IsClicked())
        {
            auto values = EnumHelpers::GetValues<EnvironmentBehaviour>();
            // Steps to the next value and wraps after the last: with three values, position 2
            // leads to (2 + 1) % 3 = 0. If the current value is not in the list, -1 remains and
            // the step lands on 0. The position itself is cast to the enum, which relies on the
            // values being numbered from 0 in list order.
            int index = -1;
            for (int i = 0; i < values.Count(); ++i)
                if (values[i] == static_cast<int32_t>(s.ModeSetting1))
                    index = i;
            s.ModeSetting1 = static_cast<EnvironmentBehaviour>((index + 1) % values.Count());
            Describe(EnvironmentPrefix + EnumHelpers::GetName(s.ModeSetting1) + DescriptionSuffix);
        }
        if (timeOfDayButton->IsClicked())
        {
            std::vector<ListItem> items;
            for (int32_t mode : EnumHelpers::GetValues<TimeOfDayMode>())
                items.emplace_back(mode);
            DialogManager::ShowDialog(
                nullptr, ListSelectionDialog::WithText(
                             TextTable::Get("WorldOptions.TimeOfDayTitle"), items, 56.0f,
                             [](const ListItem& item)
                             {
                                 const int32_t* mode = item.As<int32_t>();
                                 // Shows the enum's own name, as the button in UpdateDisplay does,
                                 // whereas the terrain modes take their names from the text table.
                                 return mode ? EnumHelpers::GetName(static_cast<TimeOfDayMode>(*mode)) : std::string();
                             },
                             [this](const ListItem& item)
                             {
                                 if (const int32_t* mode = item.As<int32_t>())
                                     OnTimeOfDayModePicked(*mode);
                             }));
        }
        if (seasonsCheckBox->IsClicked())
        {
            // Besides being stored, this flag decides whether UpdateDisplay shows the seasons
            // group.
            s.AdjustableFlag = !s.AdjustableFlag;
            Describe(std::string(SeasonsPrefix) + (s.AdjustableFlag ? "True" : "False"));
        }
        if (yearDaysSlider->IsSliding())
        {
            s.AdjustableValue = YearLengths[static_cast<size_t>(SliderIndex<YearLengths.size()>(*yearDaysSlider))];
            Describe("WorldOptions.YearLength.Description");
        }
        if (timeOfYearSlider->IsSliding())
        {
            // The upper limit keeps the stored fraction of the year below 1, even when the slider
            // stands at its very end.
            s.TimeOfYear = std::clamp(timeOfYearSlider->Value(), 0.0f, 0.999f);
            Describe("WorldOptions.TimeOfYear.Description");
        }
        flipFlag(*ruleFlag1Button, 0);
        flipFlag(*ruleFlag2Button, 1);
        flipFlag(*ruleFlag3Button, 2);
        if (playerVersusPlayerButton->IsClicked())
        {
            // Flipped before the description is chosen, so the text tells about the new state.
            s.AdjustableFlags[3] = !s.AdjustableFlags[3];
            Describe(std::string(PlayerVersusPlayerPrefix) + (s.PlayerVersusPlayer() ? "Yes" : "No"));
        }
    }

    // Sets the widgets from the record and changes nothing in it. It needs a record to be present,
    // which Update ensures.
    void WorldOptionsScreen::UpdateDisplay()
    {
        const WorldSettings& s = *settings;
        // The number combines two choices: 0 shows only the non-island rows, 1 only the island
        // rows, 2 the non-island and flat rows, 3 the island and flat rows.
        int mode = static_cast<int>(s.TerrainGenerationMode);
        gameModeZeroGroup->IsVisible(s.GameMode == GameMode::Creative);
        // Hidden only for an existing world that is not in Creative.
        gameModeZeroOrNewGroup->IsVisible(s.GameMode == GameMode::Creative || !isExistingWorld);
        newWorldGroup->IsVisible(!isExistingWorld);
        nonIslandGroup->IsVisible(mode == 0 || mode == 2);
        islandGroup->IsVisible(mode == 1 || mode == 3);
        flatGroup->IsVisible(mode == 2 || mode == 3);
        seasonsGroup->IsVisible(s.AdjustableFlag);
        // A stored world shows the terrain it was made with and its sea, neither of which can change.
        terrainGenerationButton->Text(
            TextTable::Get(TerrainModePrefix + EnumHelpers::GetName(s.TerrainGenerationMode) + NameSuffix));
        terrainGenerationButton->IsEnabled(!isExistingWorld);
        seaFluidCheckBox->IsEnabled(!isExistingWorld);
        // The slider can only stand on a table entry, so it takes the nearest one, while the text
        // beside it gives the exact stored size. Biome size and year length below work the same
        // way.
        islandSizeXSlider->Value(static_cast<float>(FindNearestIndex(IslandSizes, s.IslandSize.X)));
        islandSizeXSlider->Text(Engine::TextForms::FormatFloat(s.IslandSize.X));
        islandSizeZSlider->Value(static_cast<float>(FindNearestIndex(IslandSizes, s.IslandSize.Y)));
        islandSizeZSlider->Text(Engine::TextForms::FormatFloat(s.IslandSize.Y));
        terrainLevelSlider->Value(static_cast<float>(s.TerrainLevel));
        terrainLevelSlider->Text(std::to_string(s.TerrainLevel));
        flatShapeSlider->Value(s.FlatShapeFactor);
        // The factor is stored as a fraction and shown in percent: 0.25 appears as 25.
        flatShapeSlider->Text(
            Engine::TextFormat::Format(TextTable::Get("Settings.Percent"), s.FlatShapeFactor * 100.0f));
        terrainBlockIcon->Value(s.TerrainBlockIndex);
        seaFluidCheckBox->IsChecked(s.TerrainOceanBlockIndex == Contents::Magma);
        terrainBlockLabel->Text(ShortBlockName(s.TerrainBlockIndex));
        // Looked up at each update, so a newly picked texture appears without further notice. One
        // lookup serves both the image and the size text, and the size stays empty when there is
        // no texture.
        const std::shared_ptr<Engine::Texture>& texture = textureCache.GetTexture(s.BlocksTextureName);
        blockTexturesImage->Subtexture(std::make_shared<Subtexture>(texture));
        blockTexturesNameLabel->Text(TexturePackManager::GetDisplayName(s.BlocksTextureName));
        blockTexturesSizeLabel->Text(SizeText(texture));
        seaLevelOffsetSlider->Value(static_cast<float>(s.SeaLevelOffset));
        seaLevelOffsetSlider->Text(FormatSignedValue(static_cast<float>(s.SeaLevelOffset)));
        temperatureOffsetSlider->Value(s.TemperatureOffset);
        temperatureOffsetSlider->Text(FormatSignedValue(s.TemperatureOffset));
        humidityOffsetSlider->Value(s.HumidityOffset);
        humidityOffsetSlider->Text(FormatSignedValue(s.HumidityOffset));
        biomeSizeSlider->Value(static_cast<float>(FindNearestIndex(BiomeSizes, s.CreationValue)));
        biomeSizeSlider->Text(Engine::TextForms::FormatFloat(s.CreationValue) +
                              TextTable::Get("WorldOptions.BiomeUnit"));
        environmentBehaviourButton->Text(EnumHelpers::GetName(s.ModeSetting1));
        timeOfDayButton->Text(EnumHelpers::GetName(s.TimeOfDayMode));
        seasonsCheckBox->IsChecked(s.AdjustableFlag);
        yearDaysSlider->Value(static_cast<float>(FindNearestIndex(YearLengths, s.AdjustableValue)));
        yearDaysSlider->Text(Engine::TextForms::FormatFloat(s.AdjustableValue) +
                             TextTable::Get("WorldOptions.DaysUnit"));
        timeOfYearSlider->Value(s.TimeOfYear);
        // Both the text and its colour derive from the stored time, so they change together while
        // the slider is dragged.
        timeOfYearSlider->Text(SeasonSubsystem::SeasonText(s.TimeOfYear));
        timeOfYearSlider->TextColor(SeasonSubsystem::SeasonColor(s.TimeOfYear));
        ruleFlag1Button->Text(SettingsScreen::OnOffText(s.AdjustableFlags[0]));
        // The second flag is worded as shown or hidden, the other flags as on or off.
        ruleFlag2Button->Text(SettingsScreen::ShownHiddenText(s.AdjustableFlags[1]));
        ruleFlag3Button->Text(SettingsScreen::OnOffText(s.AdjustableFlags[2]));
        playerVersusPlayerButton->Text(SettingsScreen::OnOffText(s.PlayerVersusPlayer()));
    }
} // namespace Game

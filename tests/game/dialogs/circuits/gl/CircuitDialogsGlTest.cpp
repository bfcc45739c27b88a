// The dialogs that edit circuit blocks, with their shipped layouts and the real widgets: the setting
// dialog of the delay gate and the circuit panel's settings dialog. Buttons, drags of the sliders,
// the confirm and the cancel paths, and a picture of each.
#include "entity/Entity.h"
#include "game/blocks/BlockRegistry.h"
#include "game/components/inventories/SlotInventory.h"
#include "game/components/player/PlayerComponent.h"
#include "game/dialogs/circuits/BlockSettingsDialog.h"
#include "game/dialogs/SettingDialog.h"
#include "game/dialogs/ValueSliderDialog.h"
#include "game/screens/Screen.h"
#include "game/subsystems/blocks/circuits/CircuitSettingEditBehaviour.h"
#include "game/subsystems/blocks/circuits/NibbleValueEditBehaviourSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/SliderWidget.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"
#include "tests/game/support/ChestTemplate.h"
#include "tests/game/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace CircuitDialogsGlTests
{
    using namespace Game;
    using Engine::Key;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        // Each test starts with a bare screen, so the dialogs lie over something real and
        // DialogManager::HasDialogs(nullptr) tells whether they have closed.
        class CircuitDialogsGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                // The panel's name in the title comes from the block table.
                static const bool blocks = []
                {
                    // The initialiser of a function-local static runs once per process, so the
                    // block table is filled in the first SetUp and later tests reuse it.
                    GameTests::InitializeBlocks();
                    return true;
                }();
                (void)blocks;
                ShowScreen(screen);
            }

            // GoogleTest builds a new fixture object for each test, so no screen is carried over
            // from one test to the next.
            std::shared_ptr<Screen> screen = std::make_shared<Screen>();
        };
    } // namespace

    TEST_F(CircuitDialogsGlTest, TheSettingDialogStepsWithinItsRangeAndReportsOnlyOnOk)
    {
        std::vector<int> results;
        auto dialog = std::make_shared<SettingDialog>(1, [&](std::int32_t v) { results.push_back(v); });
        Show(dialog);
        Save(*Picture(), "dialog_setting.png");
        EXPECT_EQ(dialog->ValueLabel().Text(), "1");
        EXPECT_FLOAT_EQ(dialog->Slider().Value(), 1.0f);
        // One step down from 1 lands on 0, the low end, and that is what disables the minus
        // button.
        Click(dialog->MinusButton());
        EXPECT_EQ(dialog->Value(), 0);
        EXPECT_FALSE(dialog->MinusButton().IsEnabled());
        // A disabled button takes no click: the value stays at the slider's low end.
        Click(dialog->MinusButton());
        EXPECT_EQ(dialog->Value(), 0);
        Click(dialog->PlusButton());
        Click(dialog->PlusButton());
        EXPECT_EQ(dialog->Value(), 2);
        EXPECT_EQ(dialog->ValueLabel().Text(), "2");
        Click(dialog->OkButton());
        // The single 2 shows that the values passed on the way (0, then 1) were not reported; the
        // callback ran for OK alone.
        EXPECT_EQ(results, (std::vector<int>{2}));
        EXPECT_FALSE(DialogManager::HasDialogs(nullptr));
        // Further frames run after the close, so a second report from a dialog on its way out
        // would show up in the count.
        FramesDrawingLast(12);
        EXPECT_EQ(results.size(), 1u);
    }

    TEST_F(CircuitDialogsGlTest, TheSettingDialogsSliderReachesTheTopAndCancelReportsNothing)
    {
        std::vector<int> results;
        auto dialog = std::make_shared<SettingDialog>(100, [&](std::int32_t v) { results.push_back(v); });
        Show(dialog);
        // The number is a share of the slider's length: 1.5 lies past the right end and -0.5 past
        // the left, so both drags must stop at the ends, 255 and 0.
        Drag(dialog->Slider(), 1.5f);
        EXPECT_EQ(dialog->Value(), 255);
        EXPECT_FALSE(dialog->PlusButton().IsEnabled());
        Drag(dialog->Slider(), -0.5f);
        EXPECT_EQ(dialog->Value(), 0);
        Drag(dialog->Slider(), 0.5f);
        // Half of 255 is 127.5; the tolerance of 3 leaves room for the exact spot where the
        // pointer lands.
        EXPECT_NEAR(dialog->Value(), 128, 3);
        Click(dialog->CancelButton());
        EXPECT_TRUE(results.empty());
        EXPECT_FALSE(DialogManager::HasDialogs(nullptr));

        // The cancel key and the back key close it the same way.
        for (Engine::Key key : {Engine::Key::Escape, Engine::Key::BackButton})
        {
            auto another = std::make_shared<SettingDialog>(3, [&](std::int32_t v) { results.push_back(v); });
            Show(another);
            // The click makes the value 4, so there is an edit that closing by key has to drop.
            Click(another->PlusButton());
            Key(key);
            EXPECT_FALSE(DialogManager::HasDialogs(nullptr));
        }
        EXPECT_TRUE(results.empty());
    }

    TEST_F(CircuitDialogsGlTest, TheLevelLayoutOfTheSettingDialogReachesFifteen)
    {
        std::vector<std::int32_t> results;
        // The third argument swaps the layout and with it the range; the dialog class stays the
        // same. Starting at 14 puts the top one click away.
        auto dialog = std::make_shared<SettingDialog>(
            14, [&](std::int32_t v) { results.push_back(v); }, NibbleValueEditBehaviourSubsystem::DialogLayoutName);
        Show(dialog);
        Save(*Picture(), "dialog_level.png");
        EXPECT_FLOAT_EQ(dialog->Slider().MaxValue(), 15.0f);
        Click(dialog->PlusButton());
        EXPECT_EQ(dialog->Value(), 15);
        EXPECT_FALSE(dialog->PlusButton().IsEnabled());
        Drag(dialog->Slider(), -0.5f);
        EXPECT_EQ(dialog->Value(), 0);
        Click(dialog->OkButton());
        // A 0 that was confirmed is reported like any other value, so the callback must not take 0
        // for a cancel.
        EXPECT_EQ(results, (std::vector<std::int32_t>{0}));
    }

    TEST_F(CircuitDialogsGlTest, TheStepSliderShowsHundredthsAndStaysInItsRange)
    {
        // The dialog holds an index from 0 to 99 and shows (index + 1) / 100 without trailing
        // zeros: 9 gives 0.10, written "0.1", and 99 gives "1".
        EXPECT_EQ(StepSliderDialog::FormatHundredths(0), "0.01");
        EXPECT_EQ(StepSliderDialog::FormatHundredths(9), "0.1");
        EXPECT_EQ(StepSliderDialog::FormatHundredths(48), "0.49");
        EXPECT_EQ(StepSliderDialog::FormatHundredths(99), "1");
        std::vector<std::int32_t> results;
        auto dialog = std::make_shared<StepSliderDialog>(98, [&](std::int32_t v) { results.push_back(v); });
        Show(dialog);
        Save(*Picture(), "dialog_step_slider.png");
        EXPECT_EQ(dialog->ValueLabel().Text(), "0.99");
        Click(dialog->PlusButton());
        EXPECT_EQ(dialog->ValueLabel().Text(), "1");
        EXPECT_FALSE(dialog->PlusButton().IsEnabled());
        // The button was disabled by the click before, so this one must leave the value at 99 and
        // not push it to 100.
        Click(dialog->PlusButton());
        EXPECT_EQ(dialog->Value(), 99);
        Drag(dialog->Slider(), -0.5f);
        EXPECT_EQ(dialog->ValueLabel().Text(), "0.01");
        EXPECT_FALSE(dialog->MinusButton().IsEnabled());
        Click(dialog->CancelButton());
        EXPECT_TRUE(results.empty());
    }

    TEST_F(CircuitDialogsGlTest, TheValueSliderTellsItsNumberWithTheWordOfItsHalf)
    {
        struct Case
        {
            std::int32_t Value;
            const char* Text;
        };
        // The number is the value in tenths, and the word changes between 7 and 8, the middle of
        // the range 0 to 15. The cases take both ends and both sides of that border.
        for (const Case& c :
             {Case{0, "0.0, soft"}, Case{7, "0.7, soft"}, Case{8, "0.8, strong"}, Case{15, "1.5, strong"}})
            EXPECT_EQ(ValueSliderDialog::ValueText(c.Value), c.Text);
        std::vector<std::int32_t> results;
        auto dialog = std::make_shared<ValueSliderDialog>(7, [&](std::int32_t v) { results.push_back(v); });
        Show(dialog);
        Save(*Picture(), "dialog_value_slider.png");
        // This dialog writes its text on the slider itself, so the slider is asked and not a
        // separate label.
        EXPECT_EQ(dialog->Slider().Text(), "0.7, soft");
        Drag(dialog->Slider(), 1.5f);
        EXPECT_EQ(dialog->Value(), 15);
        EXPECT_EQ(dialog->Slider().Text(), "1.5, strong");
        Key(Engine::Key::Escape);
        EXPECT_TRUE(results.empty());
        auto another = std::make_shared<ValueSliderDialog>(3, [&](std::int32_t v) { results.push_back(v); });
        Show(another);
        // OK is pressed without any edit: the starting value is reported all the same, so the
        // caller gets a call even when nothing changed.
        Click(another->OkButton());
        EXPECT_EQ(results, (std::vector<std::int32_t>{3}));
    }

    TEST_F(CircuitDialogsGlTest, BlockSettingsOfAFreshPanelShowOnesAndTheFirstChoice)
    {
        std::vector<int> results;
        auto dialog = std::make_shared<BlockSettingsDialog>(0, [&](std::int32_t v) { results.push_back(v); });
        Show(dialog);
        // The first two sliders show the stored field plus one, so data 0 reads as 1 on both. The
        // choice slider works on the plain index and stays at 0.
        EXPECT_FLOAT_EQ(dialog->FirstSlider().Value(), 1.0f);
        EXPECT_EQ(dialog->FirstSlider().Text(), "1");
        EXPECT_FLOAT_EQ(dialog->SecondSlider().Value(), 1.0f);
        EXPECT_FLOAT_EQ(dialog->ChoiceSlider().Value(), 0.0f);
        EXPECT_EQ(dialog->ChoiceSlider().Text(), BlockSettingsDialog::ChoiceNames()[0]);
        // If the names were missing from the text table, both sides of the check above could be
        // the same fallback text and still match; this line rules that out.
        EXPECT_NE(dialog->ChoiceSlider().Text(), TextTable::FallbackText);
        // A panel that does not pull has no pull count to set.
        EXPECT_FALSE(dialog->ExtraPanel().IsVisible());
        // The expected title is put together from the block's own name and the text table, so the
        // test does not depend on their wording.
        const std::string name =
            BlockRegistry::Block(BlockSettingsDialog::BlockContent)
                ->GetDisplayName(nullptr, CellValue::Make(BlockSettingsDialog::BlockContent, 0, 0));
        EXPECT_EQ(dialog->TitleLabel().Text(), TextTable::Get("BlockSettings.TitlePrefix") + name);
        Click(dialog->OkButton());
        // The ones on display are not written back: an untouched panel returns 0, not fields
        // raised by one.
        EXPECT_EQ(results, (std::vector<int>{0}));
    }

    // Bits 6 to 8 hold the first field, bits 9 to 11 the second and bits 12 and 13 the choice.
    // Reach 3 is therefore stored as 2 and pull count 2 as 1. The bits below 6 and above 13 are
    // filled too, so that a lost one would be noticed.
    TEST_F(CircuitDialogsGlTest, BlockSettingsDragsSetTheirFieldsAndKeepEveryOtherBit)
    {
        // Open, pull mode 2, facing 5, reach 3, pull count 2, speed 1, and the unused high bits set.
        const int data = 1 | (2 << 1) | (5 << 3) | (2 << 6) | (1 << 9) | (1 << 12) | (0xF << 14);
        std::vector<int> results;
        auto dialog = std::make_shared<BlockSettingsDialog>(data, [&](std::int32_t v) { results.push_back(v); });
        Show(dialog);
        Save(*Picture(), "dialog_block_settings.png");
        // The pull mode is 2 here, so the panel with the pull count shows; with data 0 it is
        // hidden.
        EXPECT_TRUE(dialog->ExtraPanel().IsVisible());
        EXPECT_EQ(dialog->FirstSlider().Text(), "3");
        EXPECT_EQ(dialog->SecondSlider().Text(), "2");
        EXPECT_EQ(dialog->ChoiceSlider().Text(), BlockSettingsDialog::ChoiceNames()[1]);

        Drag(dialog->FirstSlider(), 1.2f);
        // The field ends at 7 while its slider reads 8, again one apart.
        EXPECT_EQ(dialog->First(), 7);
        EXPECT_EQ(dialog->FirstSlider().Text(), "8");
        Drag(dialog->SecondSlider(), -0.2f);
        EXPECT_EQ(dialog->Second(), 0);
        Drag(dialog->ChoiceSlider(), 1.0f);
        EXPECT_EQ(dialog->Choice(), 3);
        EXPECT_EQ(dialog->ChoiceSlider().Text(), BlockSettingsDialog::ChoiceNames()[3]);
        Click(dialog->OkButton());
        // The assertion stops the test when nothing was reported, since results[0] would then read
        // past the end of an empty vector.
        ASSERT_EQ(results.size(), 1u);
        // The three dragged fields become 7, 0 and 3; the remaining terms are the same as in data.
        const int expected = 1 | (2 << 1) | (5 << 3) | (7 << 6) | (0 << 9) | (3 << 12) | (0xF << 14);
        EXPECT_EQ(results[0], expected);
    }

    TEST_F(CircuitDialogsGlTest, BlockSettingsCancelledAfterEditsReportNothing)
    {
        // One vector serves both ways of cancelling, so a report from either fails the check after
        // the loop.
        std::vector<int> results;
        for (bool byKey : {false, true})
        {
            // 2 << 1 is 4: pull mode 2 with every other field at zero.
            auto dialog = std::make_shared<BlockSettingsDialog>(2 << 1, [&](std::int32_t v) { results.push_back(v); });
            Show(dialog);
            Drag(dialog->FirstSlider(), 1.0f);
            // Without this check a drag that missed the slider would let the test pass with no
            // edit to cancel.
            ASSERT_EQ(dialog->First(), 7);
            if (byKey)
                Key(Key::Escape);
            else
                Click(dialog->CancelButton());
            EXPECT_FALSE(DialogManager::HasDialogs(nullptr));
        }
        EXPECT_TRUE(results.empty());
    }

    // ComposeData is called without a dialog, so this test needs neither the fixture nor a window.
    TEST(BlockSettingsData, ComposingReplacesOnlyTheThreeFields)
    {
        struct Case
        {
            int data, first, second, choice, expected;
        };
        // The mask 0x3FC0 covers bits 6 to 13, that is 7 << 6, 7 << 9 and 3 << 12 together.
        // Clearing it from 0x3FFFF leaves 0x3C03F. In the last case 8 & 7 is 0, 9 & 7 is 1 and 4 &
        // 3 is 0, so 1 << 9 is all that remains.
        const Case cases[] = {
            {0, 0, 0, 0, 0},
            {0x3FFFF, 0, 0, 0, 0x3FFFF & ~0x3FC0},
            {0x3FFFF, 7, 7, 3, 0x3FFFF},
            {0x6, 7, 0, 0, 0x6 | (7 << 6)},
            // Values beyond a field are cut to it and never reach a neighbour.
            {0, 8, 9, 4, (0 << 6) | (1 << 9) | (0 << 12)},
        };
        for (const Case& c : cases)
            EXPECT_EQ(BlockSettingsDialog::ComposeData(c.data, c.first, c.second, c.choice), c.expected) << c.data;
    }

    TEST_F(CircuitDialogsGlTest, ASliderKeepsItsValueInItsRangeWhateverItsStep)
    {
        // The slider is not put on a screen; its setters alone must keep the range.
        SliderWidget slider;
        slider.MinValue(0.0f);
        slider.MaxValue(1.0f);
        // A step of 0.6 does not divide the range evenly, so the stops between 0 and 1 are 0 and
        // 0.6, and the maximum itself cannot be reached.
        slider.Granularity(0.6f);
        struct Case
        {
            float set, expected;
        };
        // 1 rounds to two steps (1.2), past the top: the step below it is taken. NaN takes the low end.
        const Case cases[] = {{1.0f, 0.6f}, {5.0f, 0.6f}, {0.2f, 0.0f}, {0.4f, 0.6f}, {-3.0f, 0.0f}, {NAN, 0.0f}};
        // 0.2 is a third of a step and rounds down to 0, while 0.4 is two thirds and rounds up to
        // 0.6. 5 and -3 lie outside the range and end at the nearest stop inside it.
        for (const Case& c : cases)
        {
            slider.Value(c.set);
            EXPECT_FLOAT_EQ(slider.Value(), c.expected) << c.set;
        }
        // Moving an end past the other drags the other along and keeps the value inside.
        slider.Granularity(0.0f);
        slider.Value(0.7f);
        // The new maximum lies below the minimum of 0, so the minimum follows to -2 and the value
        // has that one place left.
        slider.MaxValue(-2.0f);
        EXPECT_FLOAT_EQ(slider.MinValue(), -2.0f);
        EXPECT_FLOAT_EQ(slider.Value(), -2.0f);
        // The same from the other side: a minimum of 4 lifts the maximum from -2 to 4, and the
        // value with it.
        slider.MinValue(4.0f);
        EXPECT_FLOAT_EQ(slider.MaxValue(), 4.0f);
        EXPECT_FLOAT_EQ(slider.Value(), 4.0f);
    }

    TEST_F(CircuitDialogsGlTest, EditingAGateItemOpensTheSettingDialogAndOkRewritesTheStack)
    {
        auto world = GameTests::BuildWorld(
            {"UpdateSubsystem", "PlayerRegistrySubsystem", "GameClockSubsystem", "WorldInfoSubsystem"},
            "data:Worlds/Chest", GameTests::ChestTemplate);
        auto chest = GameTests::CreateEntity(*world, "Chest");
        auto* inventory = chest->FindComponent<PlainSlotInventory>(true);
        // The setting, 10, sits in bits 5 to 12, which gives it the range 0 to 255. The bits on
        // both sides are set as well, so an edit that spills over or clears them changes the
        // compared value.
        const int gate = CellValue::Make(CircuitSetting::Content, 0, 1 | (4 << 2) | (10 << 5) | (1 << 13));
        // Three items rather than one, so that the count can be checked after the stack is
        // rewritten.
        inventory->AddSlotItems(1, gate, 3);
        CircuitSettingEditBehaviour behaviour;
        PlayerComponent player;

        // The player's interface is not there: the dialog goes over the screen.
        ASSERT_TRUE(behaviour.OnEditInventoryItem(*inventory, 1, player));
        FramesDrawingLast(12);
        ASSERT_EQ(DialogManager::Dialogs().Count(), 1);
        // This is a raw pointer into the manager's list, which owns the dialog; it has to be
        // fetched again once another dialog is opened.
        auto* dialog = dynamic_cast<SettingDialog*>(DialogManager::Dialogs()[0].get());
        ASSERT_NE(dialog, nullptr);
        Save(*Picture(), "dialog_setting_gate.png");
        EXPECT_EQ(dialog->Value(), 10);
        Click(dialog->PlusButton());
        Key(Engine::Key::Escape);
        // The click had brought the dialog to 11, yet the slot still holds the whole old value:
        // the inventory is not touched while the dialog is being edited.
        EXPECT_EQ(inventory->GetSlotValue(1), gate) << "cancelled";

        ASSERT_TRUE(behaviour.OnEditInventoryItem(*inventory, 1, player));
        FramesDrawingLast(12);
        dialog = dynamic_cast<SettingDialog*>(DialogManager::Dialogs()[DialogManager::Dialogs().Count() - 1].get());
        ASSERT_NE(dialog, nullptr);
        Click(dialog->PlusButton());
        Click(dialog->OkButton());
        // The full cell value is compared, so going from 10 to 11 must leave the neighbouring bits
        // as they were.
        EXPECT_EQ(inventory->GetSlotValue(1),
                  CellValue::Make(CircuitSetting::Content, 0, 1 | (4 << 2) | (11 << 5) | (1 << 13)));
        EXPECT_EQ(inventory->GetSlotCount(1), 3);
        world->Dispose();
    }
} // namespace CircuitDialogsGlTests

/*
 * Enters the dialog classes in the engine's type registration under the names by which layouts
 * refer to them. Each entry is one chained statement with the name, the base, for many of them a
 * null factory, and Commit at the end. A base registered here stands before the classes that name
 * it as theirs. A new dialog needs its header above and an entry below its base.
 */
#include "game/dialogs/DialogTypes.h"

#include "engine/serialization/TypeRegistration.h"
#include "game/dialogs/circuits/BlockSettingsDialog.h"
#include "game/dialogs/world/ColorDialog.h"
#include "game/dialogs/world/PaletteDialog.h"
#include "game/dialogs/TextEntryDialog.h"
#include "game/dialogs/BusyDialog.h"
#include "game/dialogs/circuits/CircuitDataDialog.h"
#include "game/dialogs/content/CommunityUserDialog.h"
#include "game/dialogs/content/ContentKindDialog.h"
#include "game/dialogs/ControlsHelpDialog.h"
#include "game/dialogs/world/DesignDialog.h"
#include "game/dialogs/content/DownloadContentDialog.h"
#include "game/dialogs/content/ExternalContentProviderDialog.h"
#include "game/dialogs/world/GameMenuDialog.h"
#include "game/dialogs/GameModeDialog.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/LogDialog.h"
#include "game/dialogs/circuits/MemoryBankDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/ProgressDialog.h"
#include "game/dialogs/content/PublishLinkDialog.h"
#include "game/dialogs/content/RateDialog.h"
#include "game/dialogs/content/ReportDialog.h"
#include "game/dialogs/SettingDialog.h"
#include "game/dialogs/world/SignTextDialog.h"
#include "game/dialogs/world/SpawnDialog.h"
#include "game/dialogs/circuits/TruthTableDialog.h"
#include "game/dialogs/ValueBreakdownDialog.h"
#include "game/dialogs/ValueSliderDialog.h"

namespace Game
{
    // The names are plain strings, so renaming a class in the code does not change them; layouts
    // that use the old name would have to change along with the string.
    void RegisterDialogTypes()
    {
        using Engine::TypeRegistration;
        // The root of the entries below. Its own base, CanvasWidget, is not registered in this
        // function.
        TypeRegistration<Dialog>("Game::Dialog").Base<CanvasWidget>().Commit();
        TypeRegistration<MessageDialog>("Game::MessageDialog").Base<Dialog>().Commit();
        // A null factory means that a layout cannot create the dialog by its name, while the type,
        // its name and its base are still known.
        TypeRegistration<ValueBreakdownDialog>("Game::ValueBreakdownDialog").Base<Dialog>().Factory(nullptr).Commit();
        TypeRegistration<BusyDialog>("Game::BusyDialog").Base<Dialog>().Commit();
        // Spawn and progress dialogs both name BusyDialog as their base, so its entry has to stay
        // above the two of them.
        TypeRegistration<SpawnDialog>("Game::SpawnDialog").Base<BusyDialog>().Commit();
        TypeRegistration<ListSelectionDialog>("Game::ListSelectionDialog").Base<Dialog>().Commit();
        // The first of three entries based on ListSelectionDialog; the two choosers for content
        // follow below.
        TypeRegistration<GameModeDialog>("Game::GameModeDialog").Base<ListSelectionDialog>().Commit();
        TypeRegistration<TextEntryDialog>("Game::TextEntryDialog").Base<Dialog>().Factory(nullptr).Commit();
        TypeRegistration<LogDialog>("Game::LogDialog").Base<Dialog>().Factory(nullptr).Commit();
        // This class has no header of its own name in the include list; it comes in through one of
        // the other dialog headers. The same holds for StepSliderDialog.
        TypeRegistration<CopiedTextDialog>("Game::CopiedTextDialog").Base<Dialog>().Factory(nullptr).Commit();
        // The choosers and the progress dialog are made with their callers' titles and completions.
        TypeRegistration<ContentKindDialog>("Game::ContentKindDialog")
            .Base<ListSelectionDialog>()
            .Factory(nullptr)
            .Commit();
        TypeRegistration<ExternalContentProviderDialog>("Game::ExternalContentProviderDialog")
            .Base<ListSelectionDialog>()
            .Factory(nullptr)
            .Commit();
        TypeRegistration<ProgressDialog>("Game::ProgressDialog").Base<BusyDialog>().Factory(nullptr).Commit();
        TypeRegistration<DownloadContentDialog>("Game::DownloadContentDialog").Base<Dialog>().Factory(nullptr).Commit();
        TypeRegistration<CommunityUserDialog>("Game::CommunityUserDialog").Base<Dialog>().Factory(nullptr).Commit();
        TypeRegistration<PublishLinkDialog>("Game::PublishLinkDialog").Base<Dialog>().Factory(nullptr).Commit();
        TypeRegistration<RateDialog>("Game::RateDialog").Base<Dialog>().Factory(nullptr).Commit();
        TypeRegistration<ReportDialog>("Game::ReportDialog").Base<Dialog>().Factory(nullptr).Commit();
        // Made by the player's interface, never by a layout: no factory.
        TypeRegistration<ControlsHelpDialog>("Game::ControlsHelpDialog").Base<Dialog>().Factory(nullptr).Commit();
        // The two help pages have public constructors without parameters, so the null factory is a
        // choice here. Their base could not be created in any case, as its test for the closing
        // input is pure virtual.
        TypeRegistration<KeyboardHelpDialog>("Game::KeyboardHelpDialog")
            .Base<ControlsHelpDialog>()
            .Factory(nullptr)
            .Commit();
        TypeRegistration<GamepadHelpDialog>("Game::GamepadHelpDialog")
            .Base<ControlsHelpDialog>()
            .Factory(nullptr)
            .Commit();
        TypeRegistration<GameMenuDialog>("Game::GameMenuDialog").Base<Dialog>().Factory(nullptr).Commit();
        // Made by the block handlers with a value and a completion: no factory.
        TypeRegistration<SettingDialog>("Game::SettingDialog").Base<Dialog>().Factory(nullptr).Commit();
        TypeRegistration<SignTextDialog>("Game::SignTextDialog").Base<Dialog>().Factory(nullptr).Commit();
        // Based on SettingDialog and so placed after it, whereas ValueSliderDialog on the next
        // line is based directly on Dialog.
        TypeRegistration<StepSliderDialog>("Game::StepSliderDialog").Base<SettingDialog>().Factory(nullptr).Commit();
        TypeRegistration<ValueSliderDialog>("Game::ValueSliderDialog").Base<Dialog>().Factory(nullptr).Commit();
        TypeRegistration<BlockSettingsDialog>("Game::BlockSettingsDialog").Base<Dialog>().Factory(nullptr).Commit();
        TypeRegistration<CircuitDataDialog>("Game::CircuitDataDialog").Base<Dialog>().Factory(nullptr).Commit();
        // Memory bank and truth table share CircuitDataDialog as their base, which is registered
        // just above for both.
        TypeRegistration<MemoryBankDialog>("Game::MemoryBankDialog")
            .Base<CircuitDataDialog>()
            .Factory(nullptr)
            .Commit();
        TypeRegistration<DesignDialog>("Game::DesignDialog").Base<Dialog>().Factory(nullptr).Commit();
        TypeRegistration<ColorDialog>("Game::ColorDialog").Base<Dialog>().Factory(nullptr).Commit();
        TypeRegistration<PaletteDialog>("Game::PaletteDialog").Base<Dialog>().Factory(nullptr).Commit();
        TypeRegistration<TruthTableDialog>("Game::TruthTableDialog")
            .Base<CircuitDataDialog>()
            .Factory(nullptr)
            .Commit();
    }
} // namespace Game

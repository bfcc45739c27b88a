#pragma once

#include "engine/math/Color.h"
#include "game/dialogs/Dialog.h"

#include <optional>
#include <string>

namespace Game
{
    class ButtonWidget;
    class ContainerWidget;
    class PlayerComponent;

    // The pause menu of a running game: a report on the world, the player and the player's record,
    // and buttons to go on playing, to save and leave for the title menu, and for more (a return to
    // the checkpoint, the players, settings, help, the controls pages of the devices in use, leaving
    // the game). A new one is made each time the menu opens; the report is taken then.
    class GameMenuDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/GameMenuDialog";
        // Worlds made with this format or an older one kept no record of their players.
        static constexpr const char* FirstRecordedVersion = "1.20";

        explicit GameMenuDialog(PlayerComponent& player);

        ContainerWidget& ReportPanel() const { return *reportPanel; }

        void Update() override;

        // "999 m", "1.5 km".
        static std::string FormatDistance(double metres);
        // The advice an average frame duration (seconds; none while unmeasured) gives, at most once
        // a run each, shown over the parent (null: the current screen). Answers the text key of the
        // last advice shown.
        static std::optional<std::string> GiveAdvice(std::optional<float> averageFrameDuration,
                                                     ContainerWidget* parent);
        // Both pieces of advice taken as given this run (true) or not yet given (false): tests, whose
        // outcome must not hang on how fast the machine draws.
        static void AdviceGiven(bool given);

    private:
        void BuildReport();
        ContainerWidget& AddSection(const std::string& heading);
        void AddRow(ContainerWidget& section, const std::string& name, const std::string& value,
                    const std::string& secondValue = std::string());
        void AddRow(ContainerWidget& section, const std::string& name, const std::string& value,
                    const std::string& secondValue, Engine::Color valueColour);

        PlayerComponent* player;
        ContainerWidget* reportPanel;
        bool hasWorldItem = false;
        // Who the report shows: a player renamed (or given another class) while the menu stays open
        // under the player screens gets a new report.
        std::string shownName;
        int shownClass = 0;
        ButtonWidget* resumeButton;
        ButtonWidget* quitButton;
        ButtonWidget* moreButton;
    };
} // namespace Game

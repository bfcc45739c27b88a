#pragma once

#include "game/common/GameRandom.h"
#include "game/screens/Screen.h"

#include <memory>

namespace Game
{
    class ButtonWidget;
    class LabelWidget;
    class TextBoxWidget;
    class WorldSettings;

    // Sets up a new world: its name (a default one to start with), its seed, its game mode and its
    // starting conditions; the create button makes the world in the world store and loads it. The
    // settings record is made fresh on every visit from the world list.
    class WorldCreationScreen : public Screen
    {
    public:
        static constexpr const char* LayoutName = "Screens/WorldCreationScreen";

        WorldCreationScreen();

        // The record being edited; null before the first visit.
        const std::shared_ptr<WorldSettings>& Settings() const { return settings; }
        TextBoxWidget& NameBox() const { return *nameBox; }
        TextBoxWidget& SeedBox() const { return *seedBox; }

        void Enter(const ScreenParameters& parameters) override;
        void Update() override;

    private:
        TextBoxWidget* nameBox;
        TextBoxWidget* seedBox;
        ButtonWidget* gameModeButton;
        ButtonWidget* creationChoiceButton;
        ButtonWidget* worldOptionsButton;
        LabelWidget* seedHintLabel;
        LabelWidget* descriptionLabel;
        LabelWidget* invalidNameLabel;
        ButtonWidget* createButton;
        GameRandom random;
        std::shared_ptr<WorldSettings> settings;
    };
} // namespace Game

#pragma once

#include "game/screens/KeyboardFocus.h"
#include "game/screens/Screen.h"

#include <memory>
#include <string>

namespace Entities
{
    class ValueTree;
}

namespace Game
{
    class ButtonWidget;
    class LabelWidget;
    class TextBoxWidget;
    class WorldSettings;

    // The settings of a world that exists: its name, its game mode and, through the world options,
    // the options that may still change. Save writes them into the stored world; delete removes the
    // world after a question; upload exports it. Whether anything changed is told by comparing the
    // adjustable settings now with those on entry from the world list (a visit to the world options
    // keeps the first snapshot, so what changed there counts too). Backing out with changes asks
    // whether to drop them.
    class WorldPropertiesScreen : public Screen
    {
    public:
        static constexpr const char* LayoutName = "Screens/WorldPropertiesScreen";

        WorldPropertiesScreen();
        ~WorldPropertiesScreen() override;

        // parameters: the world's directory name, its settings record (edited in place).
        void Enter(const ScreenParameters& parameters) override;
        void Leave() override;
        void Update() override;

        const std::string& Directory() const { return directory; }
        const std::shared_ptr<WorldSettings>& Settings() const { return settings; }
        KeyboardFocus& Focus() { return focus; }
        TextBoxWidget& NameBox() const { return *nameBox; }
        ButtonWidget& SaveButton() const { return *saveButton; }
        ButtonWidget& UploadButton() const { return *uploadButton; }
        ButtonWidget& DeleteButton() const { return *deleteButton; }
        ButtonWidget& GameModeButton() const { return *gameModeButton; }
        ButtonWidget& WorldOptionsButton() const { return *worldOptionsButton; }

        // Same keys with equal values, nested trees compared in depth.
        static bool SameValues(const Entities::ValueTree& a, const Entities::ValueTree& b);

    private:
        // The seed text, or the number a world made without one got at random.
        std::string SeedText() const;

        TextBoxWidget* nameBox;
        LabelWidget* seedLabel;
        ButtonWidget* gameModeButton;
        ButtonWidget* worldOptionsButton;
        LabelWidget* invalidNameLabel;
        LabelWidget* descriptionLabel;
        ButtonWidget* saveButton;
        ButtonWidget* deleteButton;
        ButtonWidget* uploadButton;
        std::string directory;
        std::shared_ptr<WorldSettings> settings;
        std::shared_ptr<WorldSettings> entrySettings;
        std::unique_ptr<Entities::ValueTree> currentValues;
        std::unique_ptr<Entities::ValueTree> entryValues;
        bool gameModeEditable = true;
        KeyboardFocus focus;
    };
} // namespace Game

#pragma once

#include <functional>
#include <memory>

#include "game/dialogs/MessageDialog.h"

namespace Game
{
    class VoxelDesign;

    // The dialog over a design the player is about to make: for now it shows the design's size and
    // asks to confirm; naming, turning, mirroring and moving it in its cube come with the design
    // editor. The callback hears true for the first button, false for the second or cancel.
    class DesignDialog : public MessageDialog
    {
    public:
        static constexpr const char* Title = "New design";

        DesignDialog(std::shared_ptr<VoxelDesign> design, std::function<void(bool)> confirmed);

        const std::shared_ptr<VoxelDesign>& Design() const { return design; }
        // Hides the dialog and reports the answer, once.
        void Answer(bool confirmed);

    private:
        std::shared_ptr<VoxelDesign> design;
        std::function<void(bool)> confirmed;
    };
} // namespace Game

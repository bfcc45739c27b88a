/*
 * Builds a two-button message box from a design's name and resolution, and passes the first
 * answer, from a button or a direct call to Answer, on to the callback.
 */
#include "game/dialogs/DesignDialog.h"

#include <string>

#include "game/blocks/VoxelDesign.h"
#include "game/dialogs/DialogManager.h"

namespace Game
{
    namespace
    {
        std::string Describe(const VoxelDesign& design)
        {
            std::string n = std::to_string(design.Resolution());
            std::string text = "A design of " + n + " x " + n + " x " + n + " cells.";
            if (!design.Name().empty())
                text = design.Name() + ": " + text;
            return text;
        }
    } // namespace

    // The base is initialised before the members, so Describe reads designToShow before it is
    // moved into design. The pointer must not be null.
    DesignDialog::DesignDialog(std::shared_ptr<VoxelDesign> designToShow, std::function<void(bool)> callback)
        : MessageDialog(Title, Describe(*designToShow), "Make", "Cancel",
                        [this](MessageDialogButton button) { Answer(button == MessageDialogButton::Button1); }),
          design(std::move(designToShow)), confirmed(std::move(callback))
    {
        AutoHide(false);
    }

    void DesignDialog::Answer(bool answer)
    {
        // Emptied before anything is called, so a second answer, even one made from inside the
        // callback, finds nothing to call and returns.
        std::function<void(bool)> callback = std::move(confirmed);
        confirmed = nullptr;
        if (!callback)
            return;
        // A dialog answered before it was shown has nothing to hide.
        if (ParentWidget())
            DialogManager::HideDialog(this);
        callback(answer);
    }
} // namespace Game

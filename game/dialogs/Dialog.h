#pragma once

#include "game/ui/panels/CanvasWidget.h"

#include <exception>
#include <memory>
#include <string>

namespace Game
{
    // The base of every modal window: a canvas that, unless its layout gives it a size, fills the
    // widget it is shown over and catches touches. Dialogs are shown and hidden only through the
    // dialog manager; each subclass loads its own layout, binds its named children, and reports its
    // result through a completion callback after hiding itself.
    class Dialog : public CanvasWidget
    {
    public:
        Dialog();

        // This dialog as the dialog manager holds it while it is shown (empty otherwise), for
        // callbacks that may arrive after the player closed it.
        std::weak_ptr<Dialog> ShownSelf() const;
        // The message of an error for a message box; the fallback when it has none. Running out of
        // memory is told in the player's words.
        static std::string ErrorText(const std::exception_ptr& error, const std::string& fallback);
        static constexpr const char* OutOfMemoryMessage =
            "There was not enough memory for this. Close other programs, or try something smaller.";
    };
} // namespace Game

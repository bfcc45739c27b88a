/*
 * Sets the size and touch handling that dialogs share, finds a dialog's owning pointer in the
 * manager's shown list, and turns a stored exception into text for the player.
 */
#include "game/dialogs/Dialog.h"

#include <new>
#include <stdexcept>

#include "game/dialogs/DialogManager.h"

#include <limits>

namespace Game
{
    Dialog::Dialog()
    {
        IsHitTestVisible(true);
        constexpr float Fill = std::numeric_limits<float>::infinity();
        Size(Engine::Vector2(Fill, Fill));
    }

    std::weak_ptr<Dialog> Dialog::ShownSelf() const
    {
        // Matched by address. Hiding drops the dialog from this list, so the result is already
        // empty during the fade-out.
        for (const std::shared_ptr<Dialog>& shown : DialogManager::Dialogs())
            if (shown.get() == this)
                return shown;
        return {};
    }

    std::string Dialog::ErrorText(const std::exception_ptr& error, const std::string& fallback)
    {
        // Rethrowing recovers the exception's type. Both memory errors derive from std::exception,
        // so their handlers must come before the general one. A null error, an empty what() or a
        // foreign type ends at the fallback.
        try
        {
            if (error)
                std::rethrow_exception(error);
        }
        catch (const std::bad_alloc&)
        {
            // The library's own name for it ("std::bad_alloc") tells a player nothing.
            return OutOfMemoryMessage;
        }
        catch (const std::length_error&)
        {
            return OutOfMemoryMessage;
        }
        catch (const std::exception& e)
        {
            if (*e.what())
                return e.what();
        }
        catch (...)
        {
        }
        return fallback;
    }
} // namespace Game

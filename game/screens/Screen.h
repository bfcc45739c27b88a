#pragma once

#include "engine/core/Exceptions.h"
#include "game/ui/panels/CanvasWidget.h"

#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Game
{
    // What a screen is handed when it is switched to: objects read by position.
    using ScreenParameters = std::vector<std::any>;

    // The base of every full-screen interface. The screen manager keeps each screen under a name,
    // puts it into the root widget when it is switched to and takes it out when another replaces it,
    // telling it so through Enter and Leave (which alternate, starting with Enter). A screen loads its
    // own layout in its constructor and binds the named children it uses; what must be fresh on every
    // visit it sets up in Enter.
    class Screen : public CanvasWidget
    {
    public:
        Screen() = default;

        // The screen stops being shown.
        virtual void Leave() {}
        // The screen starts being shown, with the parameters of the switch; it is already a child of
        // the root, so it can reach the root and its input state.
        virtual void Enter(const ScreenParameters& /*parameters*/) {}

        // The parameter at the index as a T. A missing parameter is an IndexOutOfRangeException, one
        // of another type an InvalidCastException; an empty parameter is a null T where T can be null
        // (a pointer, a shared pointer) and an InvalidCastException otherwise.
        template <typename T> static T Parameter(const ScreenParameters& parameters, size_t index)
        {
            if (index >= parameters.size())
                throw Engine::IndexOutOfRangeException("The screen was given too few parameters.");
            const std::any& value = parameters[index];
            if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T> || IsSharedPointer<T>::value)
                if (!value.has_value())
                    return T();
            if (const T* typed = std::any_cast<T>(&value))
                return *typed;
            throw Engine::InvalidCastException("A screen parameter has the wrong type.");
        }

    private:
        template <typename T> struct IsSharedPointer : std::false_type
        {
        };
        template <typename U> struct IsSharedPointer<std::shared_ptr<U>> : std::true_type
        {
        };
    };
} // namespace Game

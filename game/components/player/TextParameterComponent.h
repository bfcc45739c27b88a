#pragma once

#include <string>

#include "entity/Component.h"

namespace Game
{
    // Carries one text of its entity's template ("Text", required) for other components to read;
    // nothing of it is saved.
    class TextParameterComponent : public Entities::Component
    {
    public:
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        const std::string& Text() const { return text; }

    private:
        std::string text;
    };
} // namespace Game

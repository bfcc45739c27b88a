/*
 * Refers to an entity, and optionally a component on it, in a form that can be kept as text and
 * resolved later. Kind selects the form: 0 is null, 1 the context entity itself, 2 an id and 3 an
 * entity name, the latter two held in EntityKey. The factories build a reference from live objects
 * and Parse builds one from text, while ToString writes the text that Parse reads. ResolveEntity
 * turns the reference back into an entity and does not look up the component.
 */
#include "game/common/EntityReference.h"

#include "game/components/ComponentName.h"
#include "game/subsystems/SubsystemNames.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/TypeRegistration.h"
#include "entity/Component.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/EntityIdIndex.h"
#include "entity/TemplateObject.h"
#include "entity/ValueTree.h"

#include <charconv>
#include <mutex>
#include <vector>

namespace Game
{
    namespace
    {
        std::string TemplateNameOf(const Entities::Component* component)
        {
            if (component == nullptr)
                return std::string();
            const Entities::TemplateObject* t = component->Values().Template();
            return t ? t->Name() : std::string();
        }

        // Dereferences the lookup's result unchecked, so the entity must have a ComponentName
        // component. In the member functions below, ComponentName means the string field instead.
        std::string NameOf(const Entities::Entity& entity)
        {
            return entity.FindComponent<ComponentName>(true)->Name;
        }

        // Yields at least one part: empty text gives one empty part, and a trailing colon adds an
        // empty last part, which Parse relies on for the null form. The views point into text.
        std::vector<std::string_view> SplitColons(std::string_view text)
        {
            std::vector<std::string_view> parts;
            size_t start = 0;
            while (true)
            {
                size_t end = text.find(':', start);
                parts.push_back(
                    text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
                if (end == std::string_view::npos)
                    return parts;
                start = end + 1;
            }
        }
    } // namespace

    // Stores no entity: ResolveEntity returns whatever context it is given. A null component
    // yields an empty name, and IsNull then reports true.
    EntityReference EntityReference::Local(const Entities::Component* component)
    {
        return EntityReference{1, std::string(), TemplateNameOf(component)};
    }

    EntityReference EntityReference::FromId(const Entities::Component& component, const Entities::EntityIdIndex& ids)
    {
        return EntityReference{2, std::to_string(ids.FindId(&component)), TemplateNameOf(&component)};
    }

    EntityReference EntityReference::FromId(const Entities::Entity& entity, const Entities::EntityIdIndex& ids)
    {
        return EntityReference{2, std::to_string(ids.FindId(&entity)), std::string()};
    }

    // The component must belong to an entity, since component.Entity() is dereferenced unchecked.
    EntityReference EntityReference::FromName(const Entities::Component& component)
    {
        return EntityReference{3, NameOf(*component.Entity()), TemplateNameOf(&component)};
    }

    EntityReference EntityReference::FromName(const Entities::Entity& entity)
    {
        return EntityReference{3, NameOf(entity), std::string()};
    }

    EntityReference EntityReference::Parse(std::string_view text)
    {
        std::vector<std::string_view> parts = SplitColons(text);
        // Text without a colon is a bare component name on the context entity, so empty text
        // parses to a local reference that IsNull counts as null.
        if (parts.size() == 1)
            return EntityReference{1, std::string(), std::string(parts[0])};
        if (parts.size() == 2 || parts.size() == 3)
        {
            std::string component = parts.size() == 3 ? std::string(parts[2]) : std::string();
            if (parts[0] == NullKeyword && parts.size() == 2)
                return Null();
            if (parts[0] == LocalKeyword && parts.size() == 2)
                return EntityReference{1, std::string(), std::string(parts[1])};
            // The id stays text here; a malformed one is reported when ResolveEntity reads it.
            if (parts[0] == IdKeyword)
                return EntityReference{2, std::string(parts[1]), component};
            if (parts[0] == NameKeyword)
                return EntityReference{3, std::string(parts[1]), component};
        }
        throw Engine::Exception("Invalid entity reference text: " + std::string(text));
    }

    std::string EntityReference::ToString() const
    {
        switch (Kind)
        {
        case 0:
            return std::string(NullKeyword) + ":";
        case 1:
            return std::string(LocalKeyword) + ":" + ComponentName;
        case 2:
            // The second colon is written even without a component; Parse then sees three parts
            // with an empty third and restores the same reference.
            return std::string(IdKeyword) + ":" + EntityKey + ":" + ComponentName;
        case 3:
            return std::string(NameKeyword) + ":" + EntityKey + ":" + ComponentName;
        default:
            return "?";
        }
    }

    bool EntityReference::IsNull() const
    {
        switch (Kind)
        {
        case 0:
            return true;
        case 1:
            return ComponentName.empty();
        case 2:
            return EntityKey == "0";
        case 3:
            return EntityKey.empty();
        default:
            return false;
        }
    }

    // throwIfMissing governs just a lookup that ends without an entity, which includes a null
    // reference; malformed ids, missing arguments and unknown kinds throw regardless.
    Entities::Entity* EntityReference::ResolveEntity(Entities::Entity* context, const Entities::IdEntityIndex* ids,
                                                     bool throwIfMissing) const
    {
        Entities::Entity* result = nullptr;
        switch (Kind)
        {
        case 0:
            break;
        case 1:
            result = context;
            break;
        case 2:
        {
            int32_t id = 0;
            const char* begin = EntityKey.data();
            const char* end = begin + EntityKey.size();
            // from_chars accepts a leading minus but no plus, so the plus is skipped by hand.
            if (begin != end && *begin == '+')
                ++begin;
            auto [ptr, error] = std::from_chars(begin, end, id);
            // Rejects empty text, numbers beyond 32 bits and leftovers, as in 12x. This runs
            // before the ids check, so a bad id throws FormatException even when ids is null.
            if (error != std::errc() || ptr != end || begin == end)
                throw Engine::FormatException("Input string was not in a correct format: " + EntityKey);
            if (ids == nullptr)
                throw Engine::ArgumentNullException("ids");
            result = ids->FindEntity(id);
            break;
        }
        case 3:
            // Names are looked up in the container of context, so unlike an id this form needs a
            // context that is already in one.
            if (context == nullptr || context->Container() == nullptr)
                throw Engine::ArgumentNullException("context");
            result = context->Container()->FindSubsystem<SubsystemNames>(true)->FindEntityByName(EntityKey);
            break;
        default:
            throw Engine::Exception("Unrecognized entity reference kind " + std::to_string(Kind));
        }
        if (result == nullptr && throwIfMissing)
            throw Engine::Exception("Required entity " + ToString() + " not found.");
        return result;
    }

    void EntityReference::RegisterType()
    {
        static std::once_flag once;
        std::call_once(once,
                       []
                       {
                           Engine::TypeRegistration<EntityReference>("Game::EntityReference")
                               .Alias("EntityReference")
                               .Text(ConvertToString, ConvertFromString);
                       });
    }
} // namespace Game

/*
 * Supplies subsystems and components whose callbacks leave traces a test can read: text lines
 * appended to one shared journal, and public fields holding what was loaded. RegisterTestTypes
 * binds these classes to the names that templates give as TypeName, so it has to run before a
 * container is built from such templates. Some classes look up others while loading (the body
 * subsystem its time subsystem, health and brain their body), so the order of loading decides what
 * those pointers find.
 */
#pragma once

#include "engine/math/Vector3.h"
#include "entity/EntityContainer.h"
#include "entity/EntityTypes.h"
#include "entity/ValueTree.h"

#include <string>
#include <vector>

namespace EntityTests
{
    // What the test components and subsystems saw, in order.
    inline std::vector<std::string>& Journal()
    {
        // One vector serves all source files that include this header. Nothing here empties it, so
        // entries pile up from test to test until a caller clears it through the returned
        // reference.
        static std::vector<std::string> journal;
        return journal;
    }

    class TimeSubsystem : public Entities::Subsystem
    {
    public:
        void Load(Entities::ValueTree& values) override
        {
            // Speed has no fallback, so a tree without that key makes Load throw. Now falls back
            // to 0 because the test template holds no time; only a saved container does.
            Speed = values.GetValue<float>("Speed");
            Now = values.GetValue<double>("Now", 0.0);
            Journal().push_back("load Time");
        }
        // Speed is not written, so the next load has to get it from the template again.
        void Save(Entities::ValueTree& values) override { values.SetValue("Now", Now); }
        void Dispose() override { Journal().push_back("dispose Time"); }
        // Only the game's update loop would call this.
        void Update(float dt) { Now += dt * Speed; ++Updates; }

        // Scales the step given to Update: at the template's 1.5, a dt of 2 moves Now by 3.
        float Speed = 0;
        double Now = 0;
        int Updates = 0;
    };

    class BodySubsystem : public Entities::Subsystem
    {
    public:
        void Load(Entities::ValueTree&) override
        {
            // This lookup depends on Time being there first. The test database lists Bodies before
            // Time, but its LoadAfter entry names Time.
            Time = Container()->FindSubsystem<TimeSubsystem>(true);
            Journal().push_back("load Bodies");
        }
        void OnEntityAdded(Entities::Entity& entity) override { Journal().push_back("subsystem added " + entity.Values().Template()->Name()); }
        void OnEntityRemoved(Entities::Entity& entity) override { Journal().push_back("subsystem removed " + entity.Values().Template()->Name()); }
        void Dispose() override { Journal().push_back("dispose Bodies"); }
        // Saves nothing: left out of the saved container.

        TimeSubsystem* Time = nullptr;
    };

    class BodyComponent : public Entities::Component
    {
    public:
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex&) override
        {
            Mass = values.GetValue<float>("Mass");
            Position = values.GetValue<Engine::Vector3>("Position");
            // Size sits in the nested Box group, not beside Mass. Save does not write it, so it
            // stays a template value.
            Size = values.GetTree("Box").GetValue<Engine::Vector3>("Size");
            AddedWhenLoaded = IsAddedToContainer();
        }
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex&) override
        {
            values.SetValue("Mass", Mass);
            values.SetValue("Position", Position);
        }
        // The suffix records whether the component counted as added at the very moment of the
        // call.
        void OnEntityAdded() override { Journal().push_back(std::string("body added ") + (IsAddedToContainer() ? "in" : "out")); }
        void OnEntityRemoved() override { Journal().push_back(std::string("body removed ") + (IsAddedToContainer() ? "in" : "out")); }
        void Dispose() override
        {
            // A count, not a flag, so that a second disposal shows as 2.
            ++Disposals;
            Journal().push_back("dispose body of " + Entity()->Values().Template()->Name());
        }

        float Mass = 0;
        Engine::Vector3 Position;
        Engine::Vector3 Size;
        // Starts as true, so reading false shows both that Load ran and that the component was
        // outside the container at that moment.
        bool AddedWhenLoaded = true;
        int Disposals = 0;
    };

    class HealthComponent : public Entities::Component
    {
    public:
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex&) override
        {
            Body = Entity()->FindComponent<BodyComponent>(true);
            Health = values.GetValue<float>("Health");
            Label = values.GetValue<std::string>("Label");
        }
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex&) override
        {
            // Exactly 100, the value in the Creature template, writes no key; 99.5 would be
            // written.
            if (Health != 100)
                values.SetValue("Health", Health);
        }
        void OnEntityAdded() override { Journal().push_back("health added"); }

        // What a component does when its entity dies: removes it, then goes on using itself.
        std::shared_ptr<Entities::Entity> RemoveOwnEntity(bool dispose)
        {
            // Holding the returned pointer until the function ends keeps the entity alive while
            // Label and Health are still read below. The cast there drops the fraction, so 99.5 is
            // logged as 99.
            std::shared_ptr<Entities::Entity> owner = Container()->RemoveEntity(*Entity(), dispose);
            Journal().push_back(Label + " removed itself at health " + std::to_string(static_cast<int>(Health)));
            return owner;
        }

        BodyComponent* Body = nullptr;
        float Health = 0;
        std::string Label;
    };

    // Needs a body; refers to another entity by id and may own entities.
    class BrainComponent : public Entities::Component
    {
    public:
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override
        {
            Body = Entity()->FindComponent<BodyComponent>(true);
            // The tree holds an id and the component a pointer. The index turns the id into the
            // pointer here, and Save goes the other way with FindId.
            Target = entities.FindEntity(values.GetValue<std::int32_t>("Target"));
        }
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override
        {
            values.SetValue("Target", static_cast<std::int32_t>(ids.FindId(Target)));
        }
        // Neither Load nor Save touches Owned; it is filled from outside the class.
        Engine::ReadOnlyListView<Entities::Entity*> GetOwnedEntities() override { return Owned; }

        BodyComponent* Body = nullptr;
        Entities::Entity* Target = nullptr;
        std::vector<Entities::Entity*> Owned;
    };

    inline void RegisterTestTypes()
    {
        // The initialiser of a local static runs once, so repeated calls register nothing twice.
        // The names must match the TypeName values in the test database exactly.
        static bool done = [] {
            Entities::EntityTypes::RegisterSubsystem<TimeSubsystem>("Test::TimeSubsystem");
            Entities::EntityTypes::RegisterSubsystem<BodySubsystem>("Test::BodySubsystem");
            Entities::EntityTypes::RegisterComponent<BodyComponent>("Test::BodyComponent");
            Entities::EntityTypes::RegisterComponent<HealthComponent>("Test::HealthComponent");
            Entities::EntityTypes::RegisterComponent<BrainComponent>("Test::BrainComponent");
            return true;
        }();
        (void)done;
    }
}

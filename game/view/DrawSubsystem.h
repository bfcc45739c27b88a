#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "entity/Subsystem.h"

namespace Game
{
    class Camera;
    class Drawable;

    // Draws everything of a world that draws itself into the 3-D view: every subsystem and every entity
    // component that is a Drawable, each once per draw order it names, all calls of one view in
    // ascending draw order. Drawables that share an order are called in the order they were registered.
    class DrawSubsystem : public Entities::Subsystem
    {
    public:
        int DrawableCount() const { return static_cast<int>(drawables.size()); }
        // Registering a drawable twice keeps one registration.
        void AddDrawable(Drawable& drawable);
        // Nothing happens for a drawable that is not registered.
        void RemoveDrawable(Drawable& drawable);
        bool ContainsDrawable(const Drawable& drawable) const;

        // Registers every drawable subsystem of the world (the parameters are not read).
        void Load(Entities::ValueTree& values) override;
        void OnEntityAdded(Entities::Entity& entity) override;
        void OnEntityRemoved(Entities::Entity& entity) override;

        // Draws the world for one view through its camera. The calls before the last one that covers
        // the whole view (a screen gone black) are made as covered calls, which draw nothing that
        // shows, unless LeaveOutCovered is off.
        void Draw(Camera& camera);

        // Whether calls hidden under a covering call leave out their pictures; on, as the game plays.
        static inline bool LeaveOutCovered = true;
        // How many calls of the last Draw were made as covered calls.
        int CoveredCalls() const { return coveredCalls; }

        // While Draw runs: whether the drawable's call of the order is still to come in it.
        bool DrawsLater(const Drawable& drawable, int order) const;

        // The (draw order, drawable) calls of the last Draw, in the order they were made.
        const std::vector<std::pair<int, Drawable*>>& DrawQueue() const { return drawQueue; }

    private:
        std::vector<Drawable*> drawables;
        // Kept between frames so that a steady frame allocates nothing.
        std::vector<std::pair<int, Drawable*>> drawQueue;
        // The call Draw makes now, or none (past the queue) outside Draw.
        std::size_t drawing = SIZE_MAX;
        int coveredCalls = 0;
    };
} // namespace Game

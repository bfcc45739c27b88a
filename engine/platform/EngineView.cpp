/*
 * Reports the view's pixel size; defined here because the header only forward-declares Point2.
 */
#include "engine/platform/EngineView.h"

#include "engine/math/Point2.h"

namespace Engine
{
    Point2 EngineView::Size() const
    {
        return Point2(width, height);
    }
}

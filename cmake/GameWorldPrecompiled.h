// The precompiled header of the game's world module: the standard headers, and the engine and entity
// headers that most of its files include (parsing them took about a quarter of a file's compile
// time). The game's own headers stay out, so that changing one rebuilds only the files that include it.
#pragma once

#include "cmake/StdPrecompiled.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <ranges>
#include <typeindex>
#include <unordered_set>

#include <pugixml.hpp>

#include "engine/core/Event.h"
#include "engine/core/Exceptions.h"
#include "engine/graphics/GraphicsResource.h"
#include "engine/math/BoundingBox.h"
#include "engine/math/BoundingSphere.h"
#include "engine/math/Color.h"
#include "engine/math/CornerRange.h"
#include "engine/math/IntArithmetic.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/Plane.h"
#include "engine/math/Point2.h"
#include "engine/math/Point3.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Ray3.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/platform/GrowableList.h"
#include "engine/platform/ReadOnlyListView.h"
#include "engine/serialization/TypeCache.h"
#include "entity/AnyValue.h"
#include "entity/Component.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/Subsystem.h"
#include "entity/TemplateDatabase.h"

// The precompiled header of the test programs over the game's world: what TestPrecompiled.h holds,
// and the engine, entity and game headers that most of those tests include (each of these was read
// by more than half of the programs' files, and parsing them took about a third of a file's compile
// time). Only headers that change rarely belong here: changing one rebuilds every game test.
#pragma once

#include "tests/support/TestPrecompiled.h"

#include <chrono>
#include <cstring>
#include <ranges>
#include <span>
#include <string_view>
#include <typeindex>
#include <unordered_set>

#include <pugixml.hpp>

#include "engine/core/Event.h"
#include "engine/core/Exceptions.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/GraphicsResource.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/graphics/Viewport.h"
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
#include "engine/math/Rectangle.h"
#include "engine/math/ValueHash.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/media/ContentCache.h"
#include "engine/media/ContentPackages.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/GrowableList.h"
#include "engine/platform/Log.h"
#include "engine/platform/ReadOnlyListView.h"
#include "engine/platform/TextFormat.h"
#include "engine/serialization/Guid.h"
#include "engine/serialization/TypeCache.h"
#include "engine/serialization/TypeRegistration.h"
#include "engine/serialization/ValueTextConverter.h"
#include "entity/AnyValue.h"
#include "entity/Component.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/EntityTypes.h"
#include "entity/Subsystem.h"
#include "entity/TemplateDatabase.h"
#include "entity/TemplateDatabaseXml.h"
#include "entity/ValueTree.h"
#include "entity/XmlHelpers.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/shell/LightingTables.h"
#include "game/shell/Updatable.h"
#include "game/terrain/BlockPlacement.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainRaycastHit.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/Drawable.h"

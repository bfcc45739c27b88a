/*
 * Splits the matrix in the Frame and Body trees of each entity into two simpler values. Each
 * matrix is parsed from its text and decomposed, the position and rotation are appended to the
 * same tree, and the matrix value is then deleted.
 */
#include "game/worlds/TransformSplitConverter.h"

#include <vector>

#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/serialization/ValueTextConverter.h"
#include "entity/EntityNames.h"
#include "game/components/body/FrameComponent.h"
#include "game/worlds/WorldFormatNames.h"

namespace Game
{
    void TransformSplitConverter::ConvertValues(pugi::xml_node root)
    {
        for (pugi::xml_node entity : EntitiesSection(root).children())
        {
            if (entity.type() != pugi::node_element)
                continue;
            std::vector<pugi::xml_node> trees;
            for (const char* name : WorldFormatNames::TransformComponentNames)
                for (pugi::xml_node tree : TreesNamed(entity, name))
                    trees.push_back(tree);
            for (pugi::xml_node tree : trees)
            {
                std::vector<pugi::xml_node> transforms = ValuesNamed(tree, WorldFormatNames::TransformValueName);
                // A tree without a matrix is left as it is.
                if (transforms.empty())
                    continue;
                auto matrix = Engine::ValueTextConverter::FromText<Engine::Matrix>(
                    transforms.front().attribute(Entities::Names::ValueAttribute).as_string());
                Engine::Vector3 scale;
                Engine::Quaternion rotation;
                Engine::Vector3 translation;
                // The scale has to be received to get a rotation free of it, but it is not
                // written. A matrix that scales by 2 and moves by (1, 2, 3) leaves the position
                // (1, 2, 3) and no rotation.
                matrix.Decompose(scale, rotation, translation);
                // The older type texts "Vec3" and "Quat" are written on purpose: the step from
                // format 23 to 24 looks for them and renames them.
                AppendValue(tree, FrameComponent::PositionKey, WorldFormatNames::OldVector3TypeText,
                            Engine::ValueTextConverter::ToText(translation).c_str());
                AppendValue(tree, FrameComponent::RotationKey, WorldFormatNames::OldQuaternionTypeText,
                            Engine::ValueTextConverter::ToText(rotation).c_str());
                tree.remove_child(transforms.front());
            }
        }
    }
} // namespace Game

/*
 * Keeps an ordered list of keyed values and nested trees, and fills, merges, saves and loads it
 * recursively. New and replaced entries go through SetValue, which keeps the list and the optional
 * hash index in step; lookups by key go through IndexOf, which uses the index or a linear scan.
 * Load can take a missing type from the value already present, so a tree is filled from its
 * template before such data is laid over it. The bounded getters read through GetValue and clamp
 * the result.
 */
#include "entity/ValueTree.h"

#include "engine/core/Exceptions.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"
#include "engine/platform/Log.h"
#include "entity/EntityNames.h"
#include "entity/EntityTypes.h"
#include "entity/TemplateObject.h"
#include "entity/TemplateReference.h"
#include "entity/XmlHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Entities
{
    namespace
    {
        // Trees with more entries than this keep a hash index of their keys.
        constexpr size_t IndexThreshold = 16;

        // Used by Save where a value has no type: the call to TypeName throws, and the null return
        // just gives the conditional expression there a matching type.
        Engine::Type RequireRegistered(const AnyValue& value)
        {
            value.TypeName();  // throws the error naming the unregistered type
            return nullptr;
        }

        bool AllFinite(std::initializer_list<float> parts)
        {
            return std::all_of(parts.begin(), parts.end(), [](float x) { return std::isfinite(x); });
        }

        // Whether a value of one of the floating-point kinds holds an infinity or a NaN.
        bool IsNonFinite(const AnyValue& value)
        {
            if (const float* f = value.TryGet<float>())
                return !std::isfinite(*f);
            if (const double* d = value.TryGet<double>())
                return !std::isfinite(*d);
            if (const auto* v = value.TryGet<Engine::Vector2>())
                return !AllFinite({v->X, v->Y});
            if (const auto* v = value.TryGet<Engine::Vector3>())
                return !AllFinite({v->X, v->Y, v->Z});
            if (const auto* v = value.TryGet<Engine::Vector4>())
                return !AllFinite({v->X, v->Y, v->Z, v->W});
            if (const auto* q = value.TryGet<Engine::Quaternion>())
                return !AllFinite({q->X, q->Y, q->Z, q->W});
            return false;
        }

        // Depth 0 is the outermost tree, and a depth equal to the limit still passes. The
        // recursive methods call this before any other work, so endless nesting ends in an error
        // instead of recursing on.
        void CheckDepth(int depth)
        {
            if (depth > Names::MaxNestingDepth)
                throw Engine::InvalidOperationException("Value trees nest deeper than " + std::to_string(Names::MaxNestingDepth) + " levels");
        }
    }

    std::vector<std::string> ValueTree::Keys() const
    {
        std::vector<std::string> keys;
        keys.reserve(entries.size());
        for (const auto& entry : entries)
            keys.push_back(entry.Key);
        return keys;
    }

    std::vector<AnyValue> ValueTree::Values() const
    {
        std::vector<AnyValue> values;
        values.reserve(entries.size());
        for (const auto& entry : entries)
            values.push_back(entry.Value);
        return values;
    }

    void ValueTree::Clear()
    {
        entries.clear();
        // The index holds positions in entries, so it has to go with them; a new one is built when
        // the tree outgrows the threshold again. The template pointer stays.
        index.reset();
    }

    int ValueTree::IndexOf(std::string_view key) const
    {
        // Once present, the index covers every entry, so a miss in it is final. Its positions stay
        // valid because entries are not removed singly, and its keys are std::string, hence the
        // copy for the lookup.
        if (index)
        {
            auto it = index->find(std::string(key));
            return it == index->end() ? -1 : it->second;
        }
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].Key == key)
                return static_cast<int>(i);
        return -1;
    }

    // The pointer leads into the entries vector. Adding a key may reallocate that vector and Clear
    // empties it, so the pointer must not be kept across either.
    const AnyValue* ValueTree::Find(std::string_view key) const
    {
        int i = IndexOf(key);
        return i < 0 ? nullptr : &entries[i].Value;
    }

    const AnyValue& ValueTree::GetValue(std::string_view key) const
    {
        const AnyValue* value = Find(key);
        if (!value)
            throw Engine::InvalidOperationException("Required value \"" + std::string(key) + "\" not found");
        return *value;
    }

    // The typed GetValue templates end in this call with no return statement after it, so it has
    // to throw on every path.
    void ValueTree::ThrowMismatch(std::string_view key, const AnyValue& value, const std::type_info& requested)
    {
        throw Engine::InvalidCastException("Value \"" + std::string(key) + "\" is of type " + value.DisplayTypeName() + ", not of type "
            + DisplayName(requested));
    }

    ValueTree& ValueTree::GetTree(std::string_view key) const
    {
        const AnyValue& value = GetValue(key);
        if (!value.IsTree())
            ThrowMismatch(key, value, typeid(ValueTree));
        return *value.Tree();
    }

    ValueTree* ValueTree::FindTree(std::string_view key) const
    {
        const AnyValue* value = Find(key);
        return value ? value->Tree() : nullptr;
    }

    // A plain value under the key is replaced by the new empty tree.
    ValueTree& ValueTree::TreeFor(std::string_view key)
    {
        if (ValueTree* tree = FindTree(key))
            return *tree;
        auto created = std::make_shared<ValueTree>();
        // Taken before the move empties created. The reference stays valid when entries
        // reallocates, because the tree itself lives on the heap.
        ValueTree& tree = *created;
        SetValue(key, std::move(created));
        return tree;
    }

    void ValueTree::SetValue(std::string_view key, AnyValue value)
    {
        int i = IndexOf(key);
        if (i >= 0)
        {
            // A replaced entry keeps its position, so neither the order nor the index changes.
            entries[i].Value = std::move(value);
            return;
        }
        entries.push_back({std::string(key), std::move(value)});
        // The 17th entry builds the index, with positions 0 to 16; after that each new key is
        // added on its own. Without either step IndexOf would report a stored key as missing.
        if (index)
            index->emplace(entries.back().Key, static_cast<int>(entries.size() - 1));
        else if (entries.size() > IndexThreshold)
        {
            index = std::make_unique<std::unordered_map<std::string, int>>();
            for (size_t j = 0; j < entries.size(); ++j)
                index->emplace(entries[j].Key, static_cast<int>(j));
        }
    }

    void ValueTree::AddValue(std::string_view key, AnyValue value)
    {
        if (IndexOf(key) >= 0)
            throw Engine::ArgumentException("An entry with the key \"" + std::string(key) + "\" already exists");
        SetValue(key, std::move(value));
    }

    void ValueTree::FillFrom(const TemplateObject& object)
    {
        FillFrom(object, 0);
    }

    void ValueTree::FillFrom(const TemplateObject& object, int depth)
    {
        CheckDepth(depth);
        // The pointer does not own the object, which has to live as long as Template() is used.
        templateObject = &object;
        int count = 0;
        object.ForEachEffectiveChild(nullptr, [&](const TemplateObject&) { return ++count, true; });
        entries.reserve(entries.size() + count);
        object.ForEachEffectiveChild(nullptr, [&](const TemplateObject& child)
            {
                if (child.Type()->CanHoldValue())
                {
                    const AnyValue& value = child.Value();
                    // The context is the parent object, not the child that holds the reference, so
                    // a plain name is searched among the child's siblings first and then further
                    // out.
                    if (const TemplateReference* reference = value.TryGet<TemplateReference>())
                        SetValue(child.Name(), reference->Expand(object));
                    else
                        SetValue(child.Name(), value);
                }
                else
                {
                    // The new tree takes the place of whatever the name held before; unlike in
                    // MergeFrom, the entries of an older nested tree are not kept.
                    auto tree = std::make_shared<ValueTree>();
                    tree->FillFrom(child, depth + 1);
                    SetValue(child.Name(), std::move(tree));
                }
                return true;
            });
    }

    void ValueTree::MergeFrom(const ValueTree& source)
    {
        MergeFrom(source, 0);
    }

    void ValueTree::MergeFrom(const ValueTree& source, int depth)
    {
        CheckDepth(depth);
        // Merging a tree into itself has nothing to add, and the loop would write to the entries
        // it is walking.
        if (&source == this)
            return;
        for (const auto& entry : source.entries)
        {
            // With a = 1 and sub holding x here, merging a = 3 and sub holding y gives a = 3 and
            // sub with both x and y. Where one side has a tree and the other a plain value, the
            // source's kind wins.
            if (ValueTree* sourceTree = entry.Value.Tree())
                TreeFor(entry.Key).MergeFrom(*sourceTree, depth + 1);
            else
                SetValue(entry.Key, entry.Value);
        }
    }

    void ValueTree::Save(pugi::xml_node element) const
    {
        Save(element, 0);
    }

    void ValueTree::Save(pugi::xml_node element, int depth) const
    {
        CheckDepth(depth);
        for (const auto& entry : entries)
        {
            // An empty nested tree still gets its element, from which Load creates it again.
            if (ValueTree* tree = entry.Value.Tree())
            {
                pugi::xml_node child = XmlHelpers::AddElement(element, Names::ValuesElement);
                child.append_attribute(Names::NameAttribute).set_value(entry.Key.data(), entry.Key.size());
                tree->Save(child, depth + 1);
            }
            else if (entry.Value.HasValue())
            {
                // An absent value (a template value holder without a value) is not written; loading
                // over the same template gives it back.
                // A new element has no attributes yet: they are appended in their fixed order.
                pugi::xml_node child = XmlHelpers::AddElement(element, Names::ValueElement);
                child.append_attribute(Names::NameAttribute).set_value(entry.Key.data(), entry.Key.size());
                const std::string& typeName = EntityTypes::NameOf(entry.Value.GetType() ? entry.Value.GetType() : RequireRegistered(entry.Value));
                child.append_attribute(Names::TypeAttribute).set_value(typeName.data(), typeName.size());
                std::string text = entry.Value.ToText();
                child.append_attribute(Names::ValueAttribute).set_value(text.data(), text.size());
            }
        }
    }

    void ValueTree::Load(pugi::xml_node element)
    {
        Load(element, 0);
    }

    // Elements are applied in document order: the last of several with the same key wins, and
    // entries set before an error stay set.
    void ValueTree::Load(pugi::xml_node element, int depth)
    {
        CheckDepth(depth);
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        {
            if (child.type() != pugi::node_element)
                continue;
            const char* name = child.name();
            if (std::strcmp(name, Names::ValueElement) == 0)
            {
                std::string key = XmlHelpers::GetAttributeValue<std::string>(child, Names::NameAttribute);
                Engine::Type type;
                if (pugi::xml_attribute typeAttribute = child.attribute(Names::TypeAttribute))
                    type = EntityTypes::FindType(typeAttribute.value(), true);
                else
                {
                    // Without a type attribute the text is read as the type of the value already
                    // here, so the order is to fill from the template and then load. An absent
                    // value cannot lend a type.
                    const AnyValue* previous = Find(key);
                    if (!previous || !previous->HasValue() || !previous->GetType())
                        throw Engine::InvalidOperationException("Value \"" + key + "\" has no type and no previous value to take it from");
                    type = previous->GetType();
                }
                pugi::xml_attribute valueAttribute = child.attribute(Names::ValueAttribute);
                if (!valueAttribute)
                    XmlHelpers::GetAttributeValue<std::string>(child, Names::ValueAttribute);
                AnyValue value = AnyValue::FromText(type, valueAttribute.value());
                // No loader can use an infinity or a NaN: the value the tree had stays.
                if (IsNonFinite(value))
                {
                    Engine::Log::Warning("The value \"" + key + "\" is not a finite number and is ignored.");
                    // A key that had no value stays missing, so a later GetValue without a default
                    // throws for it.
                    continue;
                }
                SetValue(key, std::move(value));
            }
            else if (std::strcmp(name, Names::ValuesElement) == 0)
            {
                std::string key = XmlHelpers::GetAttributeValue<std::string>(child, Names::NameAttribute);
                TreeFor(key).Load(child, depth + 1);
            }
            else
                throw Engine::InvalidOperationException("Unexpected element \"" + std::string(name) + "\" in a value tree");
        }
    }

    // Needs min <= max, as std::clamp does. With the range [0, 10] and fallback 5, 7 comes back
    // unchanged, 12 becomes 10 and a NaN becomes 5, the last two with a warning.
    template <typename T> T ValueTree::Bounded(std::string_view key, T value, T fallback, T min, T max) const
    {
        T result = value;
        if constexpr (std::is_floating_point_v<T>)
        {
            // Has to come before the clamp: comparisons with a NaN are false, so std::clamp would
            // hand it back unchanged.
            if (std::isnan(value))
                result = fallback;
        }
        // An infinity goes to the bound on its side. The fallback is clamped too, so one outside
        // the range is not returned as given.
        result = std::clamp(result, min, max);
        if (!(result == value))
            Engine::Log::Warning("The value \"" + std::string(key) + "\" lies outside the range the game can use and is brought inside it.");
        return result;
    }

    namespace
    {
        // The bound nearest 0: what a NaN becomes when there is no fallback.
        template <typename T> T NearestZero(T min, T max) { return std::clamp(T{0}, min, max); }
    }

    float ValueTree::GetBoundedValue(std::string_view key, float min, float max) const
    {
        // NearestZero decides what a NaN becomes: 1 for the range [1, 5], -2 for [-5, -2] and 0
        // for [-1, 1].
        return Bounded(key, GetValue<float>(key), NearestZero(min, max), min, max);
    }

    float ValueTree::GetBoundedValue(std::string_view key, float fallback, float min, float max) const
    {
        return Bounded(key, GetValue<float>(key, fallback), fallback, min, max);
    }

    // The type of the bounds selects the overload and with it the type the entry must have: 0.0
    // and 10.0 ask for a double entry, 0 and 10 for an int.
    double ValueTree::GetBoundedValue(std::string_view key, double min, double max) const
    {
        return Bounded(key, GetValue<double>(key), NearestZero(min, max), min, max);
    }

    double ValueTree::GetBoundedValue(std::string_view key, double fallback, double min, double max) const
    {
        return Bounded(key, GetValue<double>(key, fallback), fallback, min, max);
    }

    int ValueTree::GetBoundedValue(std::string_view key, int min, int max) const
    {
        // No int is a NaN, so that branch of Bounded is compiled out and the third argument has no
        // effect.
        return Bounded(key, GetValue<int>(key), NearestZero(min, max), min, max);
    }

    int ValueTree::GetBoundedValue(std::string_view key, int fallback, int min, int max) const
    {
        return Bounded(key, GetValue<int>(key, fallback), fallback, min, max);
    }

    // The fallback follows the bounds here, while the scalar overloads take it before them. Each
    // component is bounded by its own call, so one key can log two warnings.
    Engine::Vector2 ValueTree::GetBoundedValue(std::string_view key, float min, float max, const Engine::Vector2& fallback) const
    {
        Engine::Vector2 v = GetValue<Engine::Vector2>(key, fallback);
        return Engine::Vector2(Bounded(key, v.X, fallback.X, min, max), Bounded(key, v.Y, fallback.Y, min, max));
    }

    Engine::Vector3 ValueTree::GetBoundedValue(std::string_view key, float min, float max, const Engine::Vector3& fallback) const
    {
        Engine::Vector3 v = GetValue<Engine::Vector3>(key, fallback);
        return Engine::Vector3(Bounded(key, v.X, fallback.X, min, max), Bounded(key, v.Y, fallback.Y, min, max),
                               Bounded(key, v.Z, fallback.Z, min, max));
    }

    // Has a name of its own because a return type alone cannot tell it from the float overload
    // with the same parameters.
    Engine::Vector2 ValueTree::GetBoundedVector2(std::string_view key, float min, float max) const
    {
        const Engine::Vector2& v = GetValue<Engine::Vector2>(key);
        float zero = NearestZero(min, max);
        return Engine::Vector2(Bounded(key, v.X, zero, min, max), Bounded(key, v.Y, zero, min, max));
    }

    Engine::Vector3 ValueTree::GetBoundedVector3(std::string_view key, float min, float max) const
    {
        const Engine::Vector3& v = GetValue<Engine::Vector3>(key);
        // Holds the bound nearest 0 when the range leaves 0 out, such as 2 for [2, 8]; it replaces
        // just the components that are NaN.
        float zero = NearestZero(min, max);
        return Engine::Vector3(Bounded(key, v.X, zero, min, max), Bounded(key, v.Y, zero, min, max),
                               Bounded(key, v.Z, zero, min, max));
    }
}

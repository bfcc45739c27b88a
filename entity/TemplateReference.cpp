/*
 * Turns a text with marked references into a value, looking the references up from a context
 * object. Expand scans the held text with FindReference, hands what stands between the marks to
 * Resolve and builds an AnyValue from the results. Resolve tells identifier, path and plain name
 * apart, in that order, and uses Climb for path segments that go up a whole chain. A failed lookup
 * is no error in Expand: a text built by Unresolved takes its place.
 */
#include "entity/TemplateReference.h"

#include "engine/core/Exceptions.h"
#include "entity/EntityNames.h"
#include "entity/TemplateDatabase.h"


namespace Entities
{
    namespace
    {
        // One reference inside a text: the opening mark, at least one character that is no mark,
        // the closing mark. Scanned by hand: linear time and no recursion on long texts.
        struct Match
        {
            // Start and End form a half-open range that includes both marks. Reference is a view
            // into the scanned text and must not outlive it.
            size_t Start = 0;
            size_t End = 0;
            std::string_view Reference;
        };

        bool FindReference(std::string_view text, size_t from, Match& match)
        {
            for (size_t open = text.find(Names::ReferenceOpen, from); open != std::string_view::npos;
                 open = text.find(Names::ReferenceOpen, open + 1))
            {
                // Stopping at either mark keeps a match from spanning a second opening mark. With
                // ( and ) standing for the marks, "a((b)" fails at 1, where the next mark is
                // another opening one, and matches at 2 with Start 2, End 5 and Reference "b".
                size_t close = text.find_first_of(Names::ReferenceMarks, open + 1);
                if (close == std::string_view::npos)
                    return false;
                if (text[close] == Names::ReferenceClose && close > open + 1)
                {
                    match = {open, close + 1, text.substr(open + 1, close - open - 1)};
                    return true;
                }
            }
            return false;
        }

        std::string Unresolved(const std::string& reference)
        {
            return std::string(Names::UnresolvedReferencePrefix) + reference + Names::UnresolvedReferenceSuffix;
        }

        bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

        // Follows a chain of parents until an object whose type has the name (the first parent
        // counts); an empty name gives the chain's root.
        template <typename Next>
        TemplateObject* Climb(TemplateObject* start, std::string_view typeName, Next next)
        {
            TemplateObject* current = start;
            int steps = 0;
            if (typeName.empty())
            {
                // An object without a parent is its own root, so this branch gives no null; start
                // itself must not be null. The step limit turns a cycle into an error instead of
                // an endless loop.
                while (TemplateObject* parent = next(current))
                {
                    if (++steps > Names::MaxInheritanceChain)
                        throw Engine::InvalidOperationException("A template reference climbs a chain that forms a cycle");
                    current = parent;
                }
                return current;
            }
            for (current = next(current); current; current = next(current))
            {
                if (++steps > Names::MaxInheritanceChain)
                    throw Engine::InvalidOperationException("A template reference climbs a chain that forms a cycle");
                if (current->Type()->Name() == typeName)
                    return current;
            }
            return nullptr;
        }

        std::string TextOf(const TemplateObject& object)
        {
            return object.Type()->CanHoldValue() ? object.Value().ToText() : object.Name();
        }
    }

    AnyValue TemplateReference::Expand(const TemplateObject& context) const
    {
        Match match;
        // A text that is one reference and nothing else keeps the found value's own type; a single
        // character around it makes the result a string.
        if (FindReference(text, 0, match) && match.Start == 0 && match.End == text.size())
        {
            std::string reference(match.Reference);
            TemplateObject* found = Resolve(context, reference);
            if (!found)
                return AnyValue::Of(Unresolved(reference));
            return found->Type()->CanHoldValue() ? found->Value() : AnyValue::Of(found->Name());
        }
        std::string result;
        size_t last = 0;
        std::string_view all(text);
        // The scan continues in the source text, so marks inside an inserted text are not expanded
        // again. "a(x)b" appends "a", then the text found for x, sets last to 4 and leaves "b" for
        // the tail.
        while (FindReference(all, last, match))
        {
            result.append(all.substr(last, match.Start - last));
            std::string reference(match.Reference);
            TemplateObject* found = Resolve(context, reference);
            result += found ? TextOf(*found) : Unresolved(reference);
            last = match.End;
        }
        result.append(all.substr(last));
        return AnyValue::Of(std::move(result));
    }

    TemplateObject* TemplateReference::Resolve(const TemplateObject& context, std::string_view reference)
    {
        TemplateObject* self = const_cast<TemplateObject*>(&context);
        // Tests for the 8-4-4-4-12 layout with its four hyphens. It comes first, so a child whose
        // name has this shape cannot be reached by plain name.
        if (reference.size() == 36 && reference[8] == '-' && reference[13] == '-' && reference[18] == '-' && reference[23] == '-')
        {
            TemplateId id = TemplateId::Parse(reference);
            TemplateDatabase* database = context.Database();
            return database ? database->FindObject(id, nullptr, false) : nullptr;
        }
        if (reference.find_first_of("/.^") != std::string_view::npos)
        {
            TemplateObject* current = self;
            size_t start = 0;
            while (current && start <= reference.size())
            {
                size_t end = reference.find('/', start);
                std::string_view segment = reference.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
                // After the last segment start becomes size + 1 and ends the loop; start == size,
                // left by a trailing slash, still gives a valid empty segment. "../.." moves start
                // from 0 to 3 to 6, two nesting parents up.
                start = end == std::string_view::npos ? reference.size() + 1 : end + 1;
                if (segment.empty())
                    continue;
                if (segment == Names::SelfToken)
                    continue;
                // The climbing forms drop a three-character prefix and compare the rest with type
                // names, not object names: "...Folder" finds the nearest nesting ancestor whose
                // type is named Folder.
                if (segment == Names::ParentToken)
                    current = current->NestingParent();
                else if (StartsWith(segment, Names::AncestorPrefix))
                    current = Climb(current, segment.substr(3), [](TemplateObject* o) { return o->NestingParent(); });
                else if (segment == Names::BaseToken)
                    current = current->EffectiveInheritanceParent();
                else if (StartsWith(segment, Names::BaseAncestorPrefix))
                    current = Climb(current, segment.substr(3), [](TemplateObject* o) { return o->EffectiveInheritanceParent(); });
                else
                    return current->FindNested(segment, nullptr, true, false);
            }
            return current;
        }
        // The context's own children are searched first, then those of each nesting ancestor
        // outwards, so the nearest match hides farther ones.
        for (TemplateObject* current = self; current; current = current->NestingParent())
            if (TemplateObject* found = current->FindChild(reference))
                return found;
        return nullptr;
    }
}

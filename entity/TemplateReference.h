#pragma once

#include "entity/AnyValue.h"

#include <string>
#include <string_view>

namespace Entities
{
    class TemplateObject;

    // A value of a template that refers to other template objects; it is expanded when a value
    // tree is filled. Its text form is the held text itself.
    class TemplateReference
    {
    public:
        TemplateReference() = default;
        explicit TemplateReference(std::string text) : text(std::move(text)) {}

        const std::string& Text() const { return text; }
        bool operator==(const TemplateReference&) const = default;

        // A text that is one reference gives the referred object's value (with its own type) or
        // name; otherwise every reference in the text is replaced by such a text.
        AnyValue Expand(const TemplateObject& context) const;
        // An identifier, a path ("../Body/Mass", "^", "...Folder") or a plain name searched among
        // the children of the context and of its nesting ancestors.
        static TemplateObject* Resolve(const TemplateObject& context, std::string_view reference);

    private:
        std::string text;
    };
}

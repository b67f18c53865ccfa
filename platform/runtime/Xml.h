#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace platform {

// A read-only view of an XML element (or of a whole document) over pugixml. A view keeps its
// document alive, so elements may be held after the document's first view is gone.
class Xml {
public:
    Xml() = default;

    // Parses a whole document; malformed text raises platform::Error with the parser's reason
    // and the byte offset.
    static Xml parse(std::string_view text);

    explicit operator bool() const noexcept { return static_cast<bool>(_node); }
    bool isNull() const noexcept { return !_node; }

    // The element's name (empty for the document itself).
    std::string name() const;
    bool hasAttribute(std::string_view attribute) const;
    // The attribute's text, or `fallback` when the element has no such attribute.
    std::string attribute(std::string_view attribute, std::string_view fallback = "") const;
    std::vector<std::string> attributeNames() const;

    // Child elements in document order, all or by name.
    std::vector<Xml> elements() const;
    std::vector<Xml> elementsNamed(std::string_view name) const;
    // The first child element (of this name); a null view when there is none.
    Xml firstElement() const;
    Xml firstElement(std::string_view name) const;
    // The text of the element's character-data children, joined.
    std::string text() const;

private:
    Xml(std::shared_ptr<const pugi::xml_document> document, pugi::xml_node node)
        : _document(std::move(document)), _node(node) {}

    std::shared_ptr<const pugi::xml_document> _document;
    pugi::xml_node _node;
};

}  // namespace platform

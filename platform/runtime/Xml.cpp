/*
 * Wraps pugixml. parse loads text into a document held by a shared pointer, and every view the
 * navigation methods return carries that pointer beside its node, so the tree lasts as long as any
 * view of it. Navigation walks only a node's direct children, keeping the element nodes among
 * them.
 */
#include "platform/runtime/Xml.h"

#include "platform/runtime/Error.h"

namespace platform {

Xml Xml::parse(std::string_view text) {
    auto document = std::make_shared<pugi::xml_document>();
    // load_buffer parses its own copy of the bytes, so the string_view need not outlive this call.
    pugi::xml_parse_result result = document->load_buffer(text.data(), text.size());
    if (!result)
        throw Error(std::string("Xml parse error: ") + result.description() + " at " +
                    std::to_string(result.offset));
    // The first view is the document node itself, not its root element, so its elements() are the
    // top-level elements.
    pugi::xml_node root = *document;
    return Xml(std::move(document), root);
}

std::string Xml::name() const { return _node.name(); }

bool Xml::hasAttribute(std::string_view attribute) const {
    // pugixml takes a null-terminated name, hence the temporary string; a missing attribute
    // converts to false.
    return static_cast<bool>(_node.attribute(std::string(attribute).c_str()));
}

std::string Xml::attribute(std::string_view attribute, std::string_view fallback) const {
    pugi::xml_attribute a = _node.attribute(std::string(attribute).c_str());
    return a ? std::string(a.value()) : std::string(fallback);
}

std::vector<std::string> Xml::attributeNames() const {
    std::vector<std::string> names;
    for (pugi::xml_attribute a : _node.attributes()) names.emplace_back(a.name());
    return names;
}

std::vector<Xml> Xml::elements() const {
    std::vector<Xml> result;
    // Text, comments and other non-element children are skipped; each element kept becomes a view
    // sharing this document.
    for (pugi::xml_node child : _node.children())
        if (child.type() == pugi::node_element) result.push_back(Xml(_document, child));
    return result;
}

std::vector<Xml> Xml::elementsNamed(std::string_view name) const {
    std::vector<Xml> result;
    // The match compares the view with the child's name exactly, case included.
    for (pugi::xml_node child : _node.children())
        if (child.type() == pugi::node_element && name == child.name())
            result.push_back(Xml(_document, child));
    return result;
}

Xml Xml::firstElement() const {
    for (pugi::xml_node child : _node.children())
        if (child.type() == pugi::node_element) return Xml(_document, child);
    // A default Xml has no document and a null node, which callers test with operator bool or
    // isNull.
    return Xml();
}

Xml Xml::firstElement(std::string_view name) const {
    for (pugi::xml_node child : _node.children())
        if (child.type() == pugi::node_element && name == child.name())
            return Xml(_document, child);
    return Xml();
}

std::string Xml::text() const {
    std::string result;
    // Only direct text and CDATA children count, in order, so "<a>x<b>y</b>z</a>" gives "xz".
    for (pugi::xml_node child : _node.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            result += child.value();
    return result;
}

}  // namespace platform

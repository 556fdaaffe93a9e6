/*
 * FlattenDrawing parses an SVG, edits its tree in place and writes it back as text in which each
 * remaining shape has one flat colour encoding its number. Metadata is read first, because the
 * walk that follows deletes the elements holding it. Flattener goes down the tree depth first,
 * handing the resolved Paint from parent to child, since the attributes it came from are stripped
 * on the way. Shapes are numbered from 1 in document order, which leaves 0 for the background.
 */
#include "clipart/SvgDocument.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

namespace Tools::Clipart {

using Platform::Core::Error;
using Platform::Core::Fail;

namespace {

constexpr std::string_view SvgNamespace = "http://www.w3.org/2000/svg";

// These go together with everything inside them. Containers not listed here, such as g, are kept
// and walked. The style entry is the stylesheet element, not the attribute.
constexpr std::array DroppedElements = { "text", "tspan", "textPath", "flowRoot", "flowPara", "flowRegion", "filter",
    "linearGradient", "radialGradient", "pattern", "image", "script", "foreignObject", "metadata", "mask", "style",
    "title", "desc", "marker", "font", "font-face", "animate", "set", "animateTransform", "animateMotion" };
constexpr std::array ShapeElements = { "path", "rect", "circle", "ellipse", "polygon", "polyline", "line" };
// Painting properties the importer decides itself; removed wherever they are written.
constexpr std::array PaintProperties = { "fill", "stroke", "stroke-width", "opacity", "fill-opacity", "stroke-opacity",
    "filter", "mask", "marker", "marker-start", "marker-mid", "marker-end", "display", "visibility", "style",
    "fill-rule", "stroke-dasharray", "stroke-linejoin", "stroke-linecap", "color", "shape-rendering" };

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct XmlFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
};

// Compares the local name without its prefix, so svg:path matches "path" as well. Text and comment
// nodes match nothing.
bool IsNamed(const xmlNode* node, std::string_view name)
{
    return node->type == XML_ELEMENT_NODE && std::string_view(reinterpret_cast<const char*>(node->name)) == name;
}

template <std::size_t N> bool IsOneOf(const xmlNode* node, const std::array<const char*, N>& names)
{
    for (const char* name : names) {
        if (IsNamed(node, name))
            return true;
    }
    return false;
}

std::optional<std::string> Attribute(xmlNode* node, const char* name)
{
    // xmlGetProp returns a copy that the caller must free. Null means the attribute is absent,
    // which is kept apart from an empty value.
    std::unique_ptr<xmlChar, XmlFree> value(xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)));
    if (!value)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(value.get()));
}

std::string Trim(std::string_view text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

// The painting state that children inherit, resolved from attributes and the style attribute.
struct Paint {
    std::string Fill = "black";
    std::string Stroke = "none";
    double StrokeWidth = 1;
    double FillOpacity = 1;
    double StrokeOpacity = 1;
    double Opacity = 1; // product of the ancestors' opacities
    bool Hidden = false;
};

// The style attribute is read after the plain attributes and overwrites them, as CSS ranks them:
// fill="red" with style="fill: blue" gives blue. Names from style are not filtered here; Resolve
// ignores those it does not know.
std::map<std::string, std::string> OwnProperties(xmlNode* node)
{
    std::map<std::string, std::string> props;
    for (const char* name : PaintProperties) {
        if (const auto value = Attribute(node, name); value && std::string_view(name) != "style")
            props[name] = Trim(*value);
    }
    if (const auto style = Attribute(node, "style")) {
        std::string_view rest = *style;
        while (!rest.empty()) {
            const auto end = rest.find(';');
            const std::string_view item = rest.substr(0, end);
            const auto colon = item.find(':');
            // An item without a colon, such as the blank after a trailing semicolon, is skipped.
            if (colon != std::string_view::npos)
                props[Trim(item.substr(0, colon))] = Trim(item.substr(colon + 1));
            rest = end == std::string_view::npos ? std::string_view {} : rest.substr(end + 1);
        }
    }
    return props;
}

// Reads the leading number and ignores units other than pt, which counts as 1.25: "3px" gives 3,
// "2pt" gives 2.5, and "auto" gives the fallback.
double Number(const std::string& text, double fallback)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return fallback;
    return std::string_view(end).starts_with("pt") ? value * 1.25 : value;
}

// Starts from the parent's state and replaces what the element sets itself; a value of "inherit"
// therefore just leaves the parent's value standing. Opacity is multiplied instead, as nested
// groups fade each other: 0.5 inside 0.5 gives 0.25. An unreadable stroke width keeps the
// inherited one, while an unreadable opacity counts as 1.
Paint Resolve(const Paint& inherited, xmlNode* node)
{
    Paint paint = inherited;
    for (const auto& [name, value] : OwnProperties(node)) {
        if (value == "inherit")
            continue;
        if (name == "fill")
            paint.Fill = value;
        else if (name == "stroke")
            paint.Stroke = value;
        else if (name == "stroke-width")
            paint.StrokeWidth = Number(value, paint.StrokeWidth);
        else if (name == "fill-opacity")
            paint.FillOpacity = Number(value, 1);
        else if (name == "stroke-opacity")
            paint.StrokeOpacity = Number(value, 1);
        else if (name == "opacity")
            paint.Opacity *= Number(value, 1);
        else if ((name == "display" && value == "none") || (name == "visibility" && value == "hidden"))
            paint.Hidden = true;
    }
    return paint;
}

void StripPaint(xmlNode* node)
{
    for (const char* name : PaintProperties)
        xmlUnsetProp(node, reinterpret_cast<const xmlChar*>(name));
}

std::string ShapeColour(int shape)
{
    // Room for '#', six digits and the terminator. Shape 1 becomes #000001 and shape 255 #0000FF.
    // A file within MaxDrawingBytes cannot hold enough shapes to run past six digits, so colours
    // stay distinct.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", shape & 0xFFFFFF);
    return text;
}

// The counter runs on for the life of the object, so one Flattener serves one drawing.
class Flattener {
public:
    int Shapes() const { return _shapes; }

    void Walk(xmlNode* node, const Paint& inherited)
    {
        xmlNode* child = node->children;
        while (child) {
            // Taken before the child is handled, because Remove frees the child and its links.
            xmlNode* next = child->next;
            if (child->type == XML_ENTITY_REF_NODE || child->type == XML_PI_NODE || child->type == XML_COMMENT_NODE
                || IsOneOf(child, DroppedElements)) {
                Remove(child);
            } else if (child->type == XML_ELEMENT_NODE) {
                // Must come before any StripPaint on the child, which deletes the attributes read
                // here.
                const Paint paint = Resolve(inherited, child);
                // The whole subtree goes, so nothing below an invisible group is numbered.
                if (paint.Hidden || paint.Opacity <= 0)
                    Remove(child);
                else if (IsOneOf(child, ShapeElements))
                    PaintShape(child, paint);
                else {
                    // A group's own opacity or filter would blend the flat colours of its shapes
                    // and spoil their numbers. What the children need of its painting travels in
                    // paint instead.
                    StripPaint(child);
                    Walk(child, paint);
                }
            }
            child = next;
        }
    }

private:
    static void Remove(xmlNode* node)
    {
        // xmlFreeNode does not detach the node, so without the unlink its parent and siblings
        // would keep pointers to freed memory.
        xmlUnlinkNode(node);
        xmlFreeNode(node);
    }

    void PaintShape(xmlNode* node, const Paint& paint)
    {
        // Paint is judged just as present or absent: a fill at opacity 0.3 is drawn as solid as
        // one at 1, since a blended colour would no longer be the shape's number.
        const bool filled = paint.Fill != "none" && paint.Fill != "transparent" && paint.FillOpacity > 0;
        const bool stroked = paint.Stroke != "none" && paint.StrokeWidth > 0 && paint.StrokeOpacity > 0;
        // Has to precede the new style below, because "style" is itself among the stripped
        // properties.
        StripPaint(node);
        // Removed before the counter moves, so the numbers run from 1 to ShapeCount without gaps.
        if (!filled && !stroked) {
            Remove(node);
            return;
        }
        // A shape's own outline belongs to the shape: one colour for both.
        const std::string colour = ShapeColour(++_shapes);
        // A third shape with a fill and no stroke gets
        // "fill:#000003;stroke:none;stroke-width:1.000000" when its width is 1.
        std::string style = "fill:" + std::string(filled ? colour : "none") + ";stroke:"
            + std::string(stroked ? colour : "none") + ";stroke-width:" + std::to_string(paint.StrokeWidth);
        xmlSetProp(node, reinterpret_cast<const xmlChar*>("style"), reinterpret_cast<const xmlChar*>(style.c_str()));
    }

    int _shapes = 0;
};

bool HasEntityDeclarations(xmlDoc* doc)
{
    return doc->intSubset && doc->intSubset->entities;
}

// The text of the first dc:title and the creator's dc:title in the drawing's metadata.
void ReadMetadata(xmlNode* node, FlatDrawing& out, bool inCreator)
{
    // Names are compared without prefix, so a plain title element counts as well as dc:title.
    for (xmlNode* child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        // Once below a creator element the flag stays set for the descendants, so a title nested
        // several levels down still goes to Creator.
        const bool creator = inCreator || IsNamed(child, "creator");
        if (IsNamed(child, "title")) {
            std::unique_ptr<xmlChar, XmlFree> text(xmlNodeGetContent(child));
            std::string& field = creator ? out.Creator : out.Title;
            // The first title with any text wins; a blank one leaves the field empty for a later
            // one to fill.
            if (text && field.empty()) {
                field = Trim(reinterpret_cast<const char*>(text.get()));
                // Title and Creator are printed in tab-separated lines, which a tab or line break
                // would split.
                std::ranges::replace_if(
                    field, [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
            }
        }
        ReadMetadata(child, out, creator);
    }
}

} // namespace

Platform::Core::Expected<FlatDrawing> FlattenDrawing(const std::vector<std::uint8_t>& bytes)
{
    // Also guarantees that the size fits the int that xmlReadMemory takes.
    if (bytes.size() > MaxDrawingBytes)
        return Fail(Error::Kind::Invalid, "the drawing is larger than " + std::to_string(MaxDrawingBytes) + " bytes");
    std::unique_ptr<xmlDoc, DocFree> doc(
        xmlReadMemory(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), "drawing.svg",
            nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA));
    if (!doc)
        return Fail(Error::Kind::Invalid, "not well-formed XML");
    if (HasEntityDeclarations(doc.get()))
        return Fail(Error::Kind::Unsupported, "declares XML entities");
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || !IsNamed(root, "svg"))
        return Fail(Error::Kind::Invalid, "no SVG root element");
    // Old drawings leave out the namespace; their elements are SVG all the same.
    if (!root->ns)
        xmlSetNs(root, xmlNewNs(root, reinterpret_cast<const xmlChar*>(SvgNamespace.data()), nullptr));
    else if (std::string_view(reinterpret_cast<const char*>(root->ns->href)) != SvgNamespace)
        return Fail(Error::Kind::Invalid, "the root element is not SVG");
    if (doc->intSubset) {
        xmlNode* dtd = reinterpret_cast<xmlNode*>(doc->intSubset);
        xmlUnlinkNode(dtd);
        xmlFreeDtd(doc->intSubset);
        doc->intSubset = nullptr;
    }
    FlatDrawing out;
    // Has to run before Walk, which removes the title and metadata elements.
    ReadMetadata(root, out, false);
    Flattener flattener;
    StripPaint(root);
    flattener.Walk(root, Resolve(Paint {}, root));
    if (flattener.Shapes() == 0)
        return Fail(Error::Kind::Invalid, "no shape left after removing text, images and hidden parts");
    // Hard edges: each pixel shows exactly one shape's colour.
    xmlSetProp(
        root, reinterpret_cast<const xmlChar*>("shape-rendering"), reinterpret_cast<const xmlChar*>("crispEdges"));
    xmlChar* text = nullptr;
    int size = 0;
    // Allocates the buffer, which owned takes over before the null check. A default namespace
    // declared on the root is enough: when this text is parsed again, it covers the unprefixed
    // children.
    xmlDocDumpMemory(doc.get(), &text, &size);
    std::unique_ptr<xmlChar, XmlFree> owned(text);
    if (!text)
        return Fail(Error::Kind::Io, "cannot write the flattened drawing");
    out.Svg.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
    out.ShapeCount = flattener.Shapes();
    return out;
}

} // namespace Tools::Clipart

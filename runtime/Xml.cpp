/*
 * Parses, edits, copies and prints XML trees through handles that pair a shared pugixml document
 * with a pointer to one node. Public methods mostly check the handle and its kind first, then work
 * on the pugixml node, which is rebuilt from the pointer at each use. Names and texts are checked
 * before they are stored, so a rejected edit leaves the tree as it was. Nodes move freely within
 * one store, while a node from another store is copied and its original detached.
 */
#include "runtime/Xml.h"

#include <pugixml.hpp>

#include "runtime/XmlError.h"

namespace runtime {

namespace {

// White space between tags and text outside a root element are kept, and a text without any root
// is accepted. Declarations, processing instructions and DOCTYPE have no flag here, so they are
// dropped; turning one on would yield nodes that kind() refuses.
constexpr unsigned kParseFlags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol |
                                 pugi::parse_comments | pugi::parse_ws_pcdata |
                                 pugi::parse_fragment;

// Works on bytes, not characters: any byte from 0x80 up passes, so the UTF-8 bytes of a non-ASCII
// letter are accepted undecoded. The parameter must be unsigned, or those bytes could compare as
// negative.
bool isNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool isNameChar(unsigned char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Collects the printed text. A carriage return can only reach the output from a character
// reference in text or an attribute; printed raw it would read back as a line feed, so it is
// written as a reference again.
struct StringWriter : pugi::xml_writer {
    std::string out;
    // pugixml may deliver the output in several pieces, so each call appends. Going byte by byte
    // is enough, because no multi-byte UTF-8 sequence contains the carriage return byte.
    void write(const void* data, size_t size) override {
        const char* bytes = static_cast<const char*>(data);
        for (size_t i = 0; i < size; ++i) {
            if (bytes[i] == '\r') out += "&#13;";
            else out += bytes[i];
        }
    }
};

std::string parseErrorText(std::string_view text, const pugi::xml_parse_result& result) {
    // The offset is held within the text so that the loop below cannot read past its end.
    std::size_t offset = result.offset < 0 ? 0 : static_cast<std::size_t>(result.offset);
    if (offset > text.size()) offset = text.size();
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::string("Xml parse error: ") + result.description() + " at line " +
           std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

// Every node a handle can name lives inside a holder: an element directly under pugixml's own
// document node, which stands for one of our documents. A parsed text fills one holder;
// detaching a node moves it into a new holder of the same pugixml document, which is why
// nodes are never freed while handles may still name them.
Xml::Xml(Store store, pugi::xml_node node) : store_(std::move(store)), root_(node.internal_object()) {}

// A null root_ gives pugixml's null node, whose type matches no kind and whose navigation yields
// null nodes again.
pugi::xml_node Xml::node() const { return pugi::xml_node(root_); }

// Returns the document and hands its first holder back through the parameter. The holder is a
// nameless element that is never printed itself.
Xml::Store Xml::newStore(pugi::xml_node& holder) {
    auto store = std::make_shared<pugi::xml_document>();
    holder = store->append_child(pugi::node_element);
    return store;
}

Xml Xml::parse(std::string_view text) {
    // Parsed at the document level (where a DOCTYPE may stand), then gathered into a holder.
    auto store = std::make_shared<pugi::xml_document>();
    // load_buffer works on its own copy, so text need not outlive the call.
    pugi::xml_parse_result result =
        store->load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_utf8);
    if (!result) throw XmlError(parseErrorText(text, result));
    // The holder goes in front, so every parsed node is a following sibling. Moving the next one
    // to the holder's end until none is left keeps their order; an empty text leaves an empty
    // Document.
    pugi::xml_node holder = store->prepend_child(pugi::node_element);
    while (pugi::xml_node next = holder.next_sibling()) holder.append_move(next);
    return Xml(store, holder);
}

Xml Xml::createDocument() {
    pugi::xml_node holder;
    Store store = newStore(holder);
    return Xml(store, holder);
}

// The string_view may lack a terminating NUL, which pugixml needs, hence the temporary string. The
// element gets a holder as parent, so it counts as an Element and not as a Document.
Xml Xml::createElement(std::string_view name) {
    checkName(name);
    pugi::xml_node holder;
    Store store = newStore(holder);
    pugi::xml_node node = holder.append_child(std::string(name).c_str());
    return Xml(store, node);
}

// The text goes through setNodeValue, so a new node obeys the same rules as a later edit. The
// returned handle shares the store and keeps it alive once doc is gone.
Xml Xml::createPCData(std::string_view text) {
    Xml doc = createDocument();
    Xml node(doc.store_, doc.node().append_child(pugi::node_pcdata));
    node.setNodeValue(text);
    return node;
}

Xml Xml::createCData(std::string_view text) {
    Xml doc = createDocument();
    Xml node(doc.store_, doc.node().append_child(pugi::node_cdata));
    node.setNodeValue(text);
    return node;
}

// setNodeValue throws for a text such as "a--b" or "a-", and the half-made tree is then released
// with its handles.
Xml Xml::createComment(std::string_view text) {
    Xml doc = createDocument();
    Xml node(doc.store_, doc.node().append_child(pugi::node_comment));
    node.setNodeValue(text);
    return node;
}

const char* Xml::kindName(Kind kind) {
    switch (kind) {
        case Kind::Document: return "Document";
        case Kind::Element: return "Element";
        case Kind::PCData: return "PCData";
        case Kind::CData: return "CData";
        case Kind::Comment: return "Comment";
    }
    return "Unknown";
}

// pugixml keeps values as NUL-terminated strings, so whatever followed an embedded NUL would be
// lost.
void Xml::checkText(std::string_view text) {
    if (text.find('\0') != std::string_view::npos)
        throw XmlError("XML text cannot hold a NUL character");
}

// The empty test must come first, since name[0] is read right after it. "a-1" passes and "1a"
// fails. An embedded NUL fails too, so c_str() later passes on the whole name.
void Xml::checkName(std::string_view name) {
    bool valid = !name.empty() && isNameStart(static_cast<unsigned char>(name[0]));
    for (std::size_t i = 1; valid && i < name.size(); ++i)
        valid = isNameChar(static_cast<unsigned char>(name[i]));
    if (!valid) throw XmlError("Invalid XML name \"" + std::string(name) + "\"");
}

void Xml::require() const {
    if (isNull()) throw XmlError("XML node is null");
}

// The position alone tells a holder from a real element. No ordinary element may therefore be put
// directly under pugixml's document node, or it would turn into a Document.
bool Xml::isHolder() const {
    return node().type() == pugi::node_element && node().parent().type() == pugi::node_document;
}

Xml::Kind Xml::kind() const {
    require();
    switch (node().type()) {
        case pugi::node_element: return isHolder() ? Kind::Document : Kind::Element;
        case pugi::node_pcdata: return Kind::PCData;
        case pugi::node_cdata: return Kind::CData;
        case pugi::node_comment: return Kind::Comment;
        default: break;
    }
    // Declarations, processing instructions and DOCTYPE are never parsed or created.
    throw XmlError("Unsupported XML node");
}

// kind() runs first, so a null handle reports that it is null and not a wrong type.
void Xml::requireElement() const {
    Kind k = kind();
    if (k != Kind::Element)
        throw XmlError(std::string("Bad node type, expected Element but found ") + kindName(k));
}

void Xml::requireContainer() const {
    Kind k = kind();
    if (k != Kind::Element && k != Kind::Document)
        throw XmlError(std::string("Bad node type, expected Element or Document but found ") +
                       kindName(k));
}

std::string Xml::nodeName() const {
    requireElement();
    return node().name();
}

void Xml::setNodeName(std::string_view name) {
    requireElement();
    checkName(name);
    node().set_name(std::string(name).c_str());
}

std::string Xml::nodeValue() const {
    Kind k = kind();
    if (k == Kind::Element || k == Kind::Document)
        throw XmlError(std::string("Bad node type, expected a text or comment node but found ") +
                       kindName(k));
    return node().value();
}

// The checks come before set_value, so a throw keeps the old text.
void Xml::setNodeValue(std::string_view text) {
    Kind k = kind();
    if (k == Kind::Element || k == Kind::Document)
        throw XmlError(std::string("Bad node type, expected a text or comment node but found ") +
                       kindName(k));
    checkText(text);
    // XML gives a comment no way to hold "--" or to end in "-", so such a text could not be
    // printed and read back unchanged.
    if (k == Kind::Comment && (text.find("--") != std::string_view::npos ||
                               (!text.empty() && text.back() == '-')))
        throw XmlError("An XML comment cannot hold \"--\" or end with \"-\"");
    // Reading turns every line end into a line feed; stored texts follow the same rule so that
    // they print and read back unchanged.
    std::string value;
    value.reserve(text.size());
    // A carriage return becomes a line feed and swallows a line feed right after it: "a\r\nb\rc"
    // is stored as "a\nb\nc".
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            value += text[i];
        } else {
            value += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        }
    }
    node().set_value(value.c_str(), value.size());
}

Xml Xml::parent() const {
    require();
    // Above a holder stands only pugixml's document node, which no handle may name.
    if (isHolder()) return Xml();
    return Xml(store_, node().parent());
}

// Counts siblings from the first child up to this node, so the cost grows with the position.
int32_t Xml::childIndex() const {
    require();
    if (isHolder()) return -1;
    int32_t index = 0;
    for (pugi::xml_node c = node().parent().first_child(); c && c != node(); c = c.next_sibling())
        ++index;
    return index;
}

// The list is a snapshot of handles, so a caller can move or remove nodes while going through it.
std::vector<Xml> Xml::children() const {
    requireContainer();
    std::vector<Xml> out;
    for (pugi::xml_node c : node().children()) out.push_back(Xml(store_, c));
    return out;
}

std::vector<Xml> Xml::elements() const {
    requireContainer();
    std::vector<Xml> out;
    for (pugi::xml_node c : node().children())
        if (c.type() == pugi::node_element) out.push_back(Xml(store_, c));
    return out;
}

std::vector<Xml> Xml::elementsNamed(std::string_view name) const {
    requireContainer();
    std::vector<Xml> out;
    for (pugi::xml_node c : node().children())
        if (c.type() == pugi::node_element && name == c.name()) out.push_back(Xml(store_, c));
    return out;
}

// A null handle counts as 0 instead of throwing. With stopAfter 2, a subtree of five elements
// returns 3 as soon as the third is reached.
std::size_t Xml::countElements(std::size_t stopAfter) const {
    if (isNull()) return 0;
    const pugi::xml_node top = node();
    std::size_t count = 0;
    // Depth first without recursion: a document may nest deeper than the stack would bear.
    for (pugi::xml_node at = top; at;) {
        if (at.type() == pugi::node_element && ++count > stopAfter) return count;
        // Children come before siblings; without a child, the walk climbs to the nearest node that
        // still has a next sibling.
        if (pugi::xml_node child = at.first_child()) {
            at = child;
            continue;
        }
        while (at != top && !at.next_sibling()) at = at.parent();
        // Being back at the top means the subtree is finished. The top's own siblings lie outside
        // it and must not be visited.
        if (at == top) break;
        at = at.next_sibling();
    }
    return count;
}

Xml Xml::firstChild() const {
    requireContainer();
    pugi::xml_node c = node().first_child();
    return c ? Xml(store_, c) : Xml();
}

// Unlike firstChild(), this skips text and comments. In "<a> <b/></a>" the first child of a is the
// white space, the first element is b.
Xml Xml::firstElement() const {
    requireContainer();
    for (pugi::xml_node c : node().children())
        if (c.type() == pugi::node_element) return Xml(store_, c);
    return Xml();
}

Xml Xml::firstElementNamed(std::string_view name) const {
    requireContainer();
    for (pugi::xml_node c : node().children())
        if (c.type() == pugi::node_element && name == c.name()) return Xml(store_, c);
    return Xml();
}

// Text and comments count as well, even text of white space only.
bool Xml::hasChildren() const {
    requireContainer();
    return static_cast<bool>(node().first_child());
}

std::optional<std::string> Xml::get(std::string_view name) const {
    requireElement();
    // c_str() would cut the name at the NUL and could match a different attribute, so such a name
    // is reported as absent. Other invalid names are simply not found.
    if (name.find('\0') != std::string_view::npos) return std::nullopt;
    pugi::xml_attribute a = node().attribute(std::string(name).c_str());
    if (!a) return std::nullopt;
    return std::string(a.value());
}

bool Xml::exists(std::string_view name) const { return get(name).has_value(); }

// Name and value are both checked before the attribute is appended, so a bad value does not leave
// a new empty attribute behind.
void Xml::set(std::string_view name, std::string_view value) {
    requireElement();
    checkName(name);
    checkText(value);
    std::string key(name);
    pugi::xml_attribute a = node().attribute(key.c_str());
    if (!a) a = node().append_attribute(key.c_str());
    a.set_value(value.data(), value.size());
}

bool Xml::remove(std::string_view name) {
    requireElement();
    if (name.find('\0') != std::string_view::npos) return false;
    return node().remove_attribute(std::string(name).c_str());
}

std::vector<std::string> Xml::attributes() const {
    requireElement();
    std::vector<std::string> out;
    for (pugi::xml_attribute a : node().attributes()) out.emplace_back(a.name());
    return out;
}

// No child list reaches this index, so insertChild runs out of siblings and appends.
Xml Xml::addChild(const Xml& child) { return insertChild(child, INT32_MAX); }

Xml Xml::insertChild(const Xml& child, int32_t index) {
    requireContainer();
    // kind() also throws for a null child, before anything is changed.
    if (child.kind() == Kind::Document)
        throw XmlError("Bad node type, a Document cannot be added as a child");
    bool sameTree = store_ == child.store_;
    if (sameTree) {
        // Climbs from this node to the root; meeting child on the way means child is this node or
        // an ancestor of it. A node from another store cannot be on that path.
        for (pugi::xml_node n = node(); n; n = n.parent())
            if (n == child.node())
                throw XmlError("Cannot add an XML node to itself or to one of its descendants");
    }
    // The index counts the children as they stand once child has left its old place.
    pugi::xml_node before = node().first_child();
    // Skipping child makes the count run as if it had already left. With children a, b, c and a
    // going to index 1, before starts at b and steps to c, which gives b, a, c. A negative index
    // takes no step and inserts first; running out of siblings leaves before null, which means
    // append.
    if (before == child.node()) before = before.next_sibling();
    for (int32_t i = 0; before && i < index; ++i) {
        before = before.next_sibling();
        if (before == child.node()) before = before.next_sibling();
    }
    if (sameTree) {
        // A move keeps the pugixml node itself, so existing handles to it and into it follow it to
        // the new place.
        pugi::xml_node moved = before ? node().insert_move_before(child.node(), before)
                                      : node().append_move(child.node());
        if (!moved) throw XmlError("Cannot add this XML node here");
        return Xml(store_, moved);
    }
    // pugixml cannot move nodes between documents, so a deep copy is made. Older handles go on
    // naming the original, so edits meant for this tree must use the returned handle.
    pugi::xml_node copied = before ? node().insert_copy_before(child.node(), before)
                                   : node().append_copy(child.node());
    if (!copied) throw XmlError("Cannot add this XML node here");
    // The original leaves its parent only after the copy has succeeded, so a failure above keeps
    // it in place. The second handle is needed because child is const, and it names the same node.
    Xml original = child;
    original.detach();
    return Xml(store_, copied);
}

bool Xml::removeChild(const Xml& child) {
    requireContainer();
    if (child.isNull() || child.store_ != store_ || child.node().parent() != node()) return false;
    // The new holder belongs to the same store, so the removed node is not freed and handles to it
    // stay valid. Its memory goes when the last handle on the store does.
    pugi::xml_node holder = store_->append_child(pugi::node_element);
    holder.append_move(child.node());
    return true;
}

void Xml::detach() {
    require();
    if (isHolder()) return;
    pugi::xml_node p = node().parent();
    // True when the parent is a holder with this node as its only child. Moving it again would
    // only leave another empty holder in the store.
    bool aloneInDocument = p.parent().type() == pugi::node_document &&
                           p.first_child() == node() && p.last_child() == node();
    if (aloneInDocument) return;
    pugi::xml_node holder = store_->append_child(pugi::node_element);
    holder.append_move(node());
}

Xml Xml::copy() const {
    require();
    pugi::xml_node holder;
    Store store = newStore(holder);
    // A holder's children are copied one by one into the new holder, which then stands for the
    // copied Document. The new store shares nothing with this one, so later edits on either side
    // do not show in the other.
    if (isHolder()) {
        for (pugi::xml_node c : node().children()) holder.append_copy(c);
        return Xml(store, holder);
    }
    return Xml(store, holder.append_copy(node()));
}

std::string Xml::toString(bool pretty) const {
    require();
    StringWriter writer;
    unsigned flags = pretty ? pugi::format_indent : pugi::format_raw;
    // Only the children of a holder are printed, each at depth 0, because the holder is no part of
    // the XML text.
    if (isHolder()) {
        for (pugi::xml_node c : node().children())
            c.print(writer, "\t", flags, pugi::encoding_utf8, 0);
    } else {
        node().print(writer, "\t", flags, pugi::encoding_utf8, 0);
    }
    return writer.out;
}

}  // namespace runtime

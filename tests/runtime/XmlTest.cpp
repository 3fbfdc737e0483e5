/*
 * Checks the XML tree: parsing, printing, attributes, moving and copying nodes, and the XmlAccess
 * wrapper on top of it. Xml objects are handles to nodes, so several handles may name one node,
 * and changing or moving it through one shows through the others. Many tests parse a short text,
 * change the tree and compare the printed result. Error cases go through a helper that turns an
 * XmlError into its text, so exact messages can be compared.
 */
#include <gtest/gtest.h>

#include <functional>

#include "runtime/Array.h"
#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "runtime/XmlError.h"

using runtime::Xml;
using runtime::XmlError;

namespace {

// Runs f and returns the text of the XmlError it throws. If nothing is thrown the marker string
// comes back, so a comparison fails with a readable value; exceptions of other types pass through
// and fail the test.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const XmlError& e) {
        return e.text();
    }
    return "<no error>";
}

// Elements are listed by name and other nodes by kind, because nodeName throws on anything but an
// element.
std::vector<std::string> names(const std::vector<Xml>& nodes) {
    std::vector<std::string> out;
    for (const Xml& n : nodes)
        out.push_back(n.isElement() ? n.nodeName() : std::string(Xml::kindName(n.kind())));
    return out;
}

TEST(Xml, ParsesWithoutDeclarationAndKeepsEveryNode) {
    // The line breaks with their indents around the comment are text nodes of their own, which is
    // why PCData appears on both sides of it. The CDATA section stays separate from the text
    // before it.
    Xml doc = Xml::parse("<data a=\"1\">\n  <!-- note -->\n  <b/>text<![CDATA[<raw>]]></data>");
    EXPECT_EQ(doc.kind(), Xml::Kind::Document);
    Xml data = doc.firstElement();
    EXPECT_EQ(data.nodeName(), "data");
    EXPECT_EQ(data.parent(), doc);
    EXPECT_TRUE(doc.parent().isNull());
    EXPECT_EQ(names(data.children()),
              (std::vector<std::string>{"PCData", "Comment", "PCData", "b", "PCData", "CData"}));
    auto kids = data.children();
    EXPECT_EQ(kids[1].nodeValue(), " note ");
    EXPECT_EQ(kids[4].nodeValue(), "text");
    EXPECT_EQ(kids[5].nodeValue(), "<raw>");
    // childIndex counts text and comments too: b is the only element but the fourth child.
    EXPECT_EQ(kids[3].childIndex(), 3);

    // A declaration and a DOCTYPE are read and dropped; several top-level nodes are fine.
    Xml d2 = Xml::parse("<?xml version=\"1.0\" encoding=\"utf-8\" ?><!DOCTYPE x><x/><y/>");
    EXPECT_EQ(names(d2.elements()), (std::vector<std::string>{"x", "y"}));
    // The three leading bytes are a UTF-8 byte order mark, which is skipped and not printed back.
    EXPECT_EQ(Xml::parse("\xEF\xBB\xBF<bom/>").toString(), "<bom/>");
    // Input without elements is no error: the document is simply without one, and firstElement
    // returns a null handle.
    EXPECT_TRUE(Xml::parse("").firstElement().isNull());
    EXPECT_TRUE(Xml::parse("  just text ").firstElement().isNull());
}

TEST(Xml, EntitiesDecodeAndPrintBack) {
    // Covers named, decimal and hexadecimal references: &#65; is A and &#x263A; becomes the bytes
    // E2 98 BA. The unknown entity is kept as literal text instead of failing the parse.
    Xml e = Xml::parse("<t v=\"a&amp;b&quot;&lt;\">x &gt; y &#65;&#x263A; &unknown;</t>").firstElement();
    EXPECT_EQ(e.get("v"), "a&b\"<");
    EXPECT_EQ(e.firstChild().nodeValue(), "x > y A\xE2\x98\xBA &unknown;");
    // Values are compared after a round trip rather than the printed text, since the printer may
    // choose other escapes than the source used.
    Xml again = Xml::parse(e.toString()).firstElement();
    EXPECT_EQ(again.get("v"), e.get("v"));
    EXPECT_EQ(again.firstChild().nodeValue(), e.firstChild().nodeValue());
}

TEST(Xml, MalformedTextThrowsXmlErrorWithPosition) {
    // In order: an unclosed element, a wrong closing name, an unterminated attribute value,
    // crossed nesting, a stray closing tag, an unquoted value and an open comment.
    const char* bad[] = {"<a>", "<a></b>", "<a b=\"1></a>", "<a><b></a>", "</a>", "<a b=1/>", "<!-- open"};
    for (const char* text : bad) {
        std::string message = errorOf([&] { Xml::parse(text); });
        EXPECT_EQ(message.rfind("Xml parse error: ", 0), 0u) << text << " -> " << message;
    }
    // The wrong closing tag comes after one newline, so lines are counted from 1.
    EXPECT_NE(errorOf([] { Xml::parse("<a>\n  <b></c>\n</a>"); }).find("line 2"), std::string::npos);
}

TEST(Xml, AttributesTellAbsentFromEmptyAndKeepOrder) {
    Xml e = Xml::parse("<e z=\"1\" empty=\"\" a=\"2\"/>").firstElement();
    // get returns an optional: an empty attribute holds an empty string, while a missing one is
    // nullopt.
    EXPECT_EQ(e.get("empty"), std::optional<std::string>(""));
    EXPECT_TRUE(e.exists("empty"));
    EXPECT_EQ(e.get("missing"), std::nullopt);
    EXPECT_FALSE(e.exists("Z"));  // names are case-sensitive
    EXPECT_EQ(e.attributes(), (std::vector<std::string>{"z", "empty", "a"}));

    e.set("z", "changed");  // keeps its place
    e.set("new", "v");      // goes last
    // The result tells whether the attribute was there, so the second removal gives false.
    EXPECT_TRUE(e.remove("empty"));
    EXPECT_FALSE(e.remove("empty"));
    EXPECT_EQ(e.attributes(), (std::vector<std::string>{"z", "a", "new"}));
    EXPECT_EQ(e.toString(), "<e z=\"changed\" a=\"2\" new=\"v\"/>");
}

TEST(Xml, KindErrorsNameTheKindFound) {
    Xml doc = Xml::parse("<a>hi<!--c--></a>");
    Xml text = doc.firstElement().firstChild();
    Xml comment = doc.firstElement().children()[1];
    EXPECT_EQ(errorOf([&] { text.get("x"); }), "Bad node type, expected Element but found PCData");
    EXPECT_EQ(errorOf([&] { comment.nodeName(); }), "Bad node type, expected Element but found Comment");
    EXPECT_EQ(errorOf([&] { doc.exists("x"); }), "Bad node type, expected Element but found Document");
    EXPECT_EQ(errorOf([&] { text.children(); }),
              "Bad node type, expected Element or Document but found PCData");
    EXPECT_EQ(errorOf([&] { doc.firstElement().nodeValue(); }),
              "Bad node type, expected a text or comment node but found Element");
    // A default-constructed Xml refers to no node; even asking for its kind throws, with a message
    // of its own.
    EXPECT_EQ(errorOf([] { Xml().kind(); }), "XML node is null");
}

TEST(Xml, NamesAndTextsThatCannotBePrintedAreRefused) {
    Xml e = Xml::createElement("ok");
    // These are names that would not read back as a name: empty, starting with a digit or hyphen,
    // or holding a space, a bracket or a quote. Elements and attributes follow the same rule.
    for (const char* name : {"", "1a", "a b", "a>", "a\"", "-x"}) {
        EXPECT_THROW(e.setNodeName(name), XmlError) << name;
        EXPECT_THROW(e.set(name, "v"), XmlError) << name;
    }
    e.setNodeName("ns:new-name.2");
    EXPECT_EQ(e.nodeName(), "ns:new-name.2");
    // XML forbids a double hyphen inside a comment, and a trailing hyphen would form one with the
    // closing mark.
    for (const char* comment : {"a-->b", "a--b", "a-"}) EXPECT_THROW(Xml::createComment(comment), XmlError);
    // The explicit length is needed, because a plain literal would end at the NUL and the value
    // would be just "a".
    EXPECT_THROW(e.set("v", std::string("a\0b", 3)), XmlError);
}

TEST(Xml, PrintingKeepsCommentsAndReadsBack) {
    const std::string text =
        "<data><!-- header --><button id=\"b\" label=\"a &amp; &lt;b&gt;\"/>\n\t<text>hi</text></data>";
    Xml doc = Xml::parse(text);
    std::string compact = doc.toString();
    // The printed text differs from the source: &gt; comes back as a bare >, which is legal in an
    // attribute value. Printing is therefore checked for being stable from the second round on,
    // not for matching the input.
    EXPECT_EQ(compact,
              "<data><!-- header --><button id=\"b\" label=\"a &amp; &lt;b>\"/>\n\t<text>hi</text></data>");
    EXPECT_EQ(Xml::parse(compact).toString(), compact);
    std::string pretty = doc.toString(true);
    EXPECT_NE(pretty.find("<!-- header -->"), std::string::npos);
    // Indented output may hold extra whitespace text, so only the elements are counted.
    EXPECT_EQ(Xml::parse(pretty).firstElement().elements().size(), 2u);

    // Texts set through the API survive printing, including the CDATA end mark and newlines.
    Xml e = Xml::createElement("e");
    e.set("v", "line\nbreak\ttab\r<&>\"'");
    // A CDATA section cannot contain its own end mark, so the printer has to spread this value
    // over two sections.
    e.addChild(Xml::createCData("a]]>b"));
    e.addChild(Xml::createPCData("x\r\ny"));
    e.addChild(Xml::createComment(" c - d "));
    Xml back = Xml::parse(e.toString()).firstElement();
    EXPECT_EQ(back.get("v"), e.get("v"));
    // Equal text here means that CR LF and LF print alike, since the node read back holds only LF.
    EXPECT_EQ(back.toString(), e.toString());
    // Children 0 and 1 are the two CDATA parts, which puts the text at index 2.
    EXPECT_EQ(back.children()[2].nodeValue(), "x\ny");  // the CDATA end mark splits its node
    EXPECT_EQ(back.children().back().nodeValue(), " c - d ");
}

TEST(Xml, DetachMovesIntoADocumentOfItsOwn) {
    Xml doc = Xml::parse("<data><definition id=\"d\"><inner/></definition><x/></data>");
    Xml data = doc.firstElement();
    Xml def = data.firstElement();
    Xml inner = def.firstElement();
    // The node is moved, not copied: it leaves data and becomes the child of a new document, while
    // def and inner go on naming the same nodes.
    def.detach();
    EXPECT_EQ(names(data.children()), (std::vector<std::string>{"x"}));
    EXPECT_EQ(def.parent().kind(), Xml::Kind::Document);
    EXPECT_NE(def.parent(), doc);
    EXPECT_EQ(inner.parent(), def);  // handles into the detached part stay valid
    EXPECT_EQ(def.get("id"), "d");
    EXPECT_EQ(def.parent().toString(), "<definition id=\"d\"><inner/></definition>");

    // The parent is remembered so that the second detach can be seen to keep it rather than make
    // another document.
    Xml own = def.parent();
    def.detach();  // already alone: stays where it is
    EXPECT_EQ(def.parent(), own);

    EXPECT_TRUE(data.removeChild(data.firstElement()));
    // def now lives in another document, so it is not a child of data and nothing is removed.
    EXPECT_FALSE(data.removeChild(def));
    EXPECT_FALSE(data.hasChildren());
}

TEST(Xml, NodesKeepTheirDocumentAlive) {
    Xml inner;
    {
        // The document handle dies with this block, and from then on only inner refers to the
        // tree. Its parent must still be reachable, so a handle to one node keeps the whole tree
        // alive, not just that node.
        Xml doc = Xml::parse("<a><b k=\"v\"/></a>");
        inner = doc.firstElement().firstElement();
    }
    EXPECT_EQ(inner.get("k"), "v");
    EXPECT_EQ(inner.parent().nodeName(), "a");
}

TEST(Xml, InsertCountsAllChildNodes) {
    Xml root = Xml::parse("<r>t0<!--c1--><inject/>t3</r>").firstElement();
    Xml inject = root.firstElementNamed("inject");
    // The index has to be read before the removal, because afterwards inject no longer has a place
    // in root. Text t0 is 0 and the comment is 1, so it is 2.
    int32_t at = inject.childIndex();
    EXPECT_EQ(at, 2);
    root.removeChild(inject);
    Xml file = Xml::parse("<data><p/>ws<q/></data>").firstElement();
    // Each insert moves the child out of file while the loop runs, so the loop relies on a list of
    // elements that does not shrink with the tree. With at rising from 2, p lands at 2 and q at 3,
    // ahead of t3.
    for (const Xml& child : file.elements()) root.insertChild(child, at++);
    EXPECT_EQ(root.toString(), "<r>t0<!--c1--><p/><q/>t3</r>");
    EXPECT_EQ(file.toString(), "<data>ws</data>");  // the originals left their tree

    struct Case {
        int32_t index;
        const char* expect;
    };
    // Indexes outside the range are clamped: -5 acts as 0, and 99 acts as 2, the end.
    const Case cases[] = {{-5, "<r><n/><a/><b/></r>"},
                          {0, "<r><n/><a/><b/></r>"},
                          {1, "<r><a/><n/><b/></r>"},
                          {2, "<r><a/><b/><n/></r>"},
                          {99, "<r><a/><b/><n/></r>"}};
    for (const Case& c : cases) {
        Xml r = Xml::parse("<r><a/><b/></r>").firstElement();
        r.insertChild(Xml::createElement("n"), c.index);
        EXPECT_EQ(r.toString(), c.expect) << c.index;
    }

    // Moving within one parent: the index counts the others.
    Xml r = Xml::parse("<r><a/><b/><c/></r>").firstElement();
    Xml a = r.firstElement();
    // With a taken out, the others are b and c, so index 1 falls between them. Index 5 below is
    // clamped to the end.
    EXPECT_EQ(r.insertChild(a, 1), a);
    EXPECT_EQ(r.toString(), "<r><b/><a/><c/></r>");
    r.insertChild(a, 5);
    EXPECT_EQ(r.toString(), "<r><b/><c/><a/></r>");
}

TEST(Xml, AddingRefusesCyclesAndDocuments) {
    Xml doc = Xml::parse("<a><b><c/></b></a>");
    Xml a = doc.firstElement();
    Xml c = a.firstElement().firstElement();
    // c lies inside a, so this would make a its own descendant and cut the loop off from the
    // document. Adding a to itself is the shortest such cycle.
    EXPECT_THROW(c.addChild(a), XmlError);
    EXPECT_THROW(a.addChild(a), XmlError);
    EXPECT_THROW(a.addChild(Xml::createDocument()), XmlError);
    EXPECT_THROW(Xml::createPCData("t").addChild(c), XmlError);  // text holds no children
    // The refused calls must leave the tree as it was, so the checks have to come before any node
    // is unlinked.
    EXPECT_EQ(doc.toString(), "<a><b><c/></b></a>");

    // Moving a node of the same tree keeps its identity.
    Xml moved = a.addChild(c);
    EXPECT_EQ(moved, c);
    EXPECT_EQ(c.parent(), a);
    EXPECT_EQ(doc.toString(), "<a><b/><c/></a>");
}

TEST(Xml, CopyIsDeepAndIndependent) {
    Xml def = Xml::parse("<definition id=\"d\" size=\"10\"><!--k--><text a=\"1\"/></definition>").firstElement();
    Xml copy = def.copy();
    EXPECT_NE(copy, def);
    EXPECT_EQ(copy.toString(), def.toString());
    // The copy gets a document of its own, so it has a parent even though it was never inserted
    // anywhere.
    EXPECT_EQ(copy.parent().kind(), Xml::Kind::Document);
    // The copy is changed at three depths (name, attribute, child's attribute) because a shallow
    // copy would show at least the last one in the original.
    copy.setNodeName("button");
    copy.set("size", "12");
    copy.firstElement().set("a", "2");
    EXPECT_EQ(def.toString(), "<definition id=\"d\" size=\"10\"><!--k--><text a=\"1\"/></definition>");
    EXPECT_EQ(copy.toString(), "<button id=\"d\" size=\"12\"><!--k--><text a=\"2\"/></button>");

    // Copying a document gives a document, not a node wrapped in a second one.
    Xml docCopy = def.parent().copy();
    EXPECT_EQ(docCopy.kind(), Xml::Kind::Document);
    EXPECT_EQ(docCopy.toString(), def.parent().toString());
}

TEST(XmlAccess, AttributeAndChildAccessWithErrorTexts) {
    // The parsed document is a temporary, so the accessor's own node handle is what keeps the tree
    // alive for the rest of the test.
    auto root = runtime::make<runtime::XmlAccess>(
        Xml::parse("<TextureAtlas><SubTexture name=\"t\" x=\"0\"/><SubTexture name=\"u\"/><other/></TextureAtlas>")
            .firstElement());
    EXPECT_EQ(root->name(), "TextureAtlas");
    EXPECT_EQ(root->nodes("SubTexture").size(), 2u);
    EXPECT_EQ(root->elements().size(), 3u);
    EXPECT_TRUE(root->hasNode("other"));
    EXPECT_FALSE(root->hasNode("Other"));
    // node returns the first match, the one named t, while nodes returns both.
    auto sub = root->node("SubTexture");
    EXPECT_EQ(sub->att("name"), "t");
    EXPECT_TRUE(sub->has("x"));
    EXPECT_FALSE(sub->has("width"));
    // Access to a missing attribute or element throws with both names in the message; has and
    // hasNode are the way to ask first.
    EXPECT_EQ(errorOf([&] { sub->att("width"); }), "SubTexture is missing attribute width");
    EXPECT_EQ(errorOf([&] { root->node("frame"); }), "TextureAtlas is missing element frame");
    EXPECT_EQ(sub->x().parent(), root->x());

    auto doc = runtime::make<runtime::XmlAccess>(root->x().parent());
    // A document can be wrapped too and offers its top-level elements, but it refuses attributes.
    // Other kinds are refused when the accessor is made.
    EXPECT_EQ(doc->node("TextureAtlas")->x(), root->x());
    EXPECT_EQ(errorOf([&] { doc->att("a"); }), "Bad node type, expected Element but found Document");
    EXPECT_EQ(errorOf([&] { runtime::make<runtime::XmlAccess>(Xml::createPCData("t")); }),
              "Bad node type, expected Element or Document but found PCData");

    // Reachable by name, so an accessor can travel as a value.
    runtime::Value v(root);
    // Methods are looked up by name with arguments and results passed as Value, so the list from
    // nodes arrives as a runtime Array.
    EXPECT_EQ(v.asObject()->callMethod("has", {runtime::Value("x")}).asBool(), false);
    EXPECT_EQ(v.asObject()->callMethod("nodes", {runtime::Value("SubTexture")}).asArray()->length(), 2);
}

}  // namespace

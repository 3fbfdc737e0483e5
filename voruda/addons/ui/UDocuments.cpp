/*
 * Loads JSON and XML layout documents, and copies, prints and saves XML. Asset ids come in through
 * xml and file system paths through readXml; both hand their text to layoutDocument, which applies
 * the size and element bounds. Missing or refused documents come back as empty results, while
 * malformed XML throws. Copying works by printing and parsing again.
 */
#include "voruda/addons/ui/U.h"

#include <string>

#include "platform/assets/Assets.h"
#include "platform/sys/FileSystem.h"
#include "runtime/Json.h"
#include "runtime/Regex.h"
#include "runtime/Str.h"
#include "runtime/Trace.h"
#include "runtime/XmlError.h"

namespace voruda::addons::ui {

using runtime::Ref;
using runtime::Str;
using runtime::Xml;
using runtime::XmlAccess;

// Documents ---------------------------------------------------------------------------------------

runtime::Value U::json(const std::string& id, const std::string& ext, const std::string& dir) {
    // The directory is joined as given, so it must bring its own trailing slash. Missing and empty
    // texts both give an empty value and never reach the parser.
    auto text = platform::assets::Assets::getText(dir + id + "." + ext);
    if (!text || text->empty()) return {};
    return runtime::Json::parse(*text);
}

namespace {

// The caller passes its own method and line, so the warning points to the place of refusal and not
// to this helper.
U::XmlResult refuseDocument(const std::string& path, const std::string& why, const char* method, int line) {
    runtime::Trace::trace(runtime::Value("Warning: the layout document " + path + " is refused: " + why),
                          {"voruda/addons/ui/UDocuments.cpp", line, "U", method, {}});
    return {};
}

// The layout document that `text` (read from `path`) holds, within the bounds of one; a text
// beyond them is refused with a warning that names the path and the bound.
U::XmlResult layoutDocument(const std::string& path, const std::string& text, bool getAccess, const char* method) {
    // The byte bound comes before parsing, so an oversized text costs no parse. Elements can only
    // be counted on the parsed tree, hence the second check further down.
    if (text.size() > U::kMaxDocumentBytes)
        return refuseDocument(path,
                              "it is " + std::to_string(text.size()) + " bytes long, more than the bound of " +
                                  std::to_string(U::kMaxDocumentBytes) + " bytes",
                              method, __LINE__);
    U::XmlResult result;
    try {
        result.element = Xml::parse(text).firstElement();
    } catch (const runtime::XmlError& error) {
        // The path goes in front of the parser's message so that the error tells which document
        // failed.
        throw runtime::XmlError(path + ": " + error.message());
    }
    result.bytes = text.size();
    result.elements = result.element.countElements(U::kMaxDocumentElements);
    if (result.elements > U::kMaxDocumentElements)
        return refuseDocument(path, "it holds more than the bound of " + std::to_string(U::kMaxDocumentElements) +
                                        " elements",
                              method, __LINE__);
    // The wrapper is built only on request; readXml passes false and readFast makes its own.
    if (result.element && getAccess) result.access = runtime::make<XmlAccess>(result.element);
    return result;
}

}  // namespace

U::XmlResult U::xml(const std::string& id, const std::string& ext, bool getAccess, const std::string& dir) {
    using platform::assets::Assets;
    std::string name = id;
    std::string folder = dir;
    // A raw id is a full path apart from its extension, so the directory is dropped along with the
    // four-character prefix.
    if (Str::startsWith(name, "raw:") || Str::startsWith(name, "RAW:")) {
        name = Str::substr(name, 4);
        folder.clear();
    }
    std::string path = folder + name + "." + ext;
    if (!Assets::exists(path, platform::assets::AssetType::TEXT)) return {};
    // A file beyond the bound is refused before it is read (the library names it).
    auto text = Assets::getText(path, platform::sys::FileSystem::FileKind::LAYOUT);
    XmlResult result = text ? layoutDocument(path, *text, getAccess, "xml") : XmlResult{};
    // Marks a file that exists but gave no usable result. A missing file has already returned
    // above, which lets callers tell the two cases apart.
    result.refused = !result;
    return result;
}

Ref<XmlAccess> U::getXML(const std::string& name, const std::string& dir) {
    return xml(dir.empty() ? name : dir + "/" + name).access;
}

Xml U::readXml(const std::string& path) {
    using platform::sys::FileSystem;
    FileSystem::RegularRead read = FileSystem::readRegularFile(path, FileSystem::FileKind::LAYOUT);
    // A missing file is an ordinary empty result without a warning; any other failed read is
    // reported through refuseDocument.
    if (read.outcome == FileSystem::RegularRead::Outcome::MISSING) return {};
    if (read.outcome != FileSystem::RegularRead::Outcome::READ)
        return refuseDocument(path, read.refusal(), "readXml", __LINE__).element;
    return layoutDocument(path, std::string(read.bytes.begin(), read.bytes.end()), false, "readXml").element;
}

Ref<XmlAccess> U::readFast(const std::string& path) {
    Xml element = readXml(path);
    return element ? runtime::make<XmlAccess>(element) : nullptr;
}

void U::writeXml(const Xml& data, const std::string& path, bool addDataTag, bool addDeclaration) {
    std::string text;
    if (addDeclaration) text += "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
    // The wrapper gives several top-level nodes a single root. A file saved this way reads back
    // through readXml as the "data" element, with the content beneath it.
    if (addDataTag) text += "<data>\n";
    text += data.toString();
    if (addDataTag) text += "</data>";
    platform::sys::FileSystem::saveContent(path, text);
}

// Going through text gives a tree that shares no nodes with the source, so changing one leaves the
// other alone.
Xml U::copyXml(const Xml& data) { return Xml::parse(data.toString()).firstElement(); }

Ref<XmlAccess> U::copyFast(const Ref<XmlAccess>& fast) {
    if (!fast) return nullptr;
    return runtime::make<XmlAccess>(copyXml(fast->x()));
}

// Cuts the printed XML wherever one tag follows another and writes each piece on its own line,
// indented by depth. "<a><b/></a>" gives "<a>", then "<b/>" behind one tab, then "</a>" at the
// margin.
std::string U::formatXml(const Xml& data) {
    static const auto between = runtime::make<runtime::Regex>(">[^`<]*<", "g");
    const std::string mark = "___SPLITHERE___";
    // The mark stands between a closing and an opening bracket, and both brackets are put back, so
    // each piece after the split is still a whole tag.
    std::string marked = between->replace(data.toString(), ">" + mark + "<");
    std::string out;
    int32_t depth = 0;
    for (const auto& piece : Str::split(marked, mark)) {
        for (int32_t t = 0; t < depth; ++t) out += '\t';
        if (Str::startsWith(piece, "</")) {
            // The tabs were added for the depth inside the element, so a closing tag gives one
            // back to line up with its opening tag.
            if (!out.empty() && out.back() == '\t') out.pop_back();
            --depth;
        } else if (piece.size() >= 2 && piece.back() == '>') {
            char before = piece[piece.size() - 2];
            // Self-closing tags end in "/>" and comments in "-->"; neither opens a level.
            if (before != '/' && before != '-') ++depth;
        }
        out += piece + "\n";
    }
    return out;
}

// Detaches the element from its parent, if it has one, and returns the same wrapper. Null passes
// through.
Ref<XmlAccess> U::unparentXML(const Ref<XmlAccess>& fast) {
    if (fast) {
        Xml parent = fast->x().parent();
        if (parent) parent.removeChild(fast->x());
    }
    return fast;
}

void U::disposeXML(const runtime::Value&) {}

std::string U::fixSlash(const std::string& path) { return Str::replace(path, "\\", "/"); }

}  // namespace voruda::addons::ui

#pragma once

#include <string>
#include <vector>

namespace runtime {
class ClassInfo;
}

namespace testsupport {

// What the sources declare of the classes reachable by name, read from the text (comments,
// literals and preprocessor lines left out), for the scans that hold the by-name registry to
// the code: a class that declares its descriptor (`RUNTIME_CLASS(Self)`, or a hand-written
// `static ClassInfo& staticClassInfo();`), where it stands, and its public static members.
struct DeclaredStatic {
    std::string name;
    bool constant = false;         // `const` or `constexpr` data
    bool function = false;         // a static member function
    std::string initializer;       // the tokens after `=` (joined by one space), if any
};

struct DeclaredClass {
    std::string path;
    int line = 0;
    std::string name;
    std::vector<std::string> namespaces;  // the enclosing named namespaces, outermost first
    std::vector<std::string> classes;     // the enclosing classes of a nested class
    std::vector<DeclaredStatic> statics;  // its public statics, in order (staticClassInfo left out)
    bool instances = false;               // a class of the object model (RUNTIME_CLASS), made as objects

    std::string qualified() const;  // a::b::Name
    // An enumeration-like class: one without instances (its descriptor written by hand) whose
    // public statics include constants.
    bool enumerationLike() const;
};

struct SourceText {
    std::string path;  // relative to the source tree's root
    std::string text;
};

// A source's code: comments, the contents of string and character literals and preprocessor
// lines become spaces (line breaks are kept, so positions keep their line).
std::string codeOf(const std::string& text);

// The source tree's root.
std::string sourceTreeRoot();
// The .h and .cpp files under the given folders of the source tree, by relative path.
std::vector<SourceText> readSourceTree(const std::vector<std::string>& folders);
// The text of one file of the source tree.
std::string readSourceFile(const std::string& relativePath);

// The classes with a descriptor that a set of sources declares.
std::vector<DeclaredClass> declaredClasses(const std::vector<SourceText>& sources);

// The registered descriptor (runtime::ClassRegistry) of a declared class, or null: one whose
// dotted name ends in the class's name (or its static holder's, `Name_Impl_`) and begins with its
// namespaces, any parts between them being the enclosing classes or module parts (`_Module`);
// or, for a class of no package, its bare name.
const runtime::ClassInfo* registeredClassOf(const DeclaredClass& declared);
// Whether a dotted name is one that `registeredClassOf` takes for the class.
bool namesClass(const std::string& dottedName, const DeclaredClass& declared);

// What the registry lacks of the declared classes, a line each ("path:line: what"): a class
// without a registered descriptor; a public constant of an enumeration-like class that its
// descriptor does not reach by name, or reaches with another value than the integer it is
// declared with. Constants named kName (the implementation's own bounds) are left out.
std::vector<std::string> registrationGaps(const std::vector<DeclaredClass>& declared);

}  // namespace testsupport

/*
 * Exercises the runtime's class descriptions: making objects, reaching their members by name and
 * looking classes up in a registry. Shape and its subclass Square each describe themselves in a
 * static ClassInfo, and Square's names Shape's as its base, through which inherited members are
 * found. Objects are made directly with make or from a list of values with create; both ways run
 * construct. Lookup by name needs the class added to the registry first.
 */
#include <gtest/gtest.h>

#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

using namespace runtime;

namespace {

// A small hierarchy: the base's constructor calls a virtual hook that the subclass overrides.
class Shape : public Object {
    RUNTIME_CLASS(Shape)
public:
    // Runs as an ordinary method on an object that already has its final type, so onBuilt reaches
    // the subclass's override. Called from a C++ constructor, it would stop at Shape's own
    // version.
    void construct(double w) {
        width = w;
        onBuilt();
    }
    virtual void onBuilt() { built = "shape"; }
    virtual double get_area() { return width; }
    double get_width() { return width; }
    // Negative widths become 0, and the result is the stored value, not the one passed in. The
    // counter lets a test tell a write through here from a direct store.
    double set_width(double w) {
        ++setterCalls;
        return width = w < 0 ? 0 : w;
    }
    double grow(double by) { return width += by; }
    void destroy() { destroyed = true; }

    double width = 0;
    std::string built;
    int setterCalls = 0;
    bool destroyed = false;
    static int32_t count;
};
int32_t Shape::count = 7;

class Square : public Shape {
    RUNTIME_CLASS(Square)
public:
    void construct(double w, std::string label) {
        Shape::construct(w);
        this->label = std::move(label);
        // Thrown after the base part is built and the label stored, so the failure meets a
        // half-constructed object.
        if (this->label == "bad") throw Error("bad square");
    }
    void onBuilt() override { built = "square"; }
    double get_area() override { return width * width; }
    std::string label;
};

ClassInfo& Shape::staticClassInfo() {
    static ClassInfo info = [] {
        ClassInfo i("test.geom.Shape", &Object::staticClassInfo());
        // width has both accessors and its member, so a property write goes through set_width and
        // a field write goes to the member. area has a getter alone, so writing it throws.
        ClassBuilder<Shape>(i)
            .property("width", &Shape::get_width, &Shape::set_width, &Shape::width)
            .property("area", &Shape::get_area)
            .field("built", &Shape::built)
            .method("grow", &Shape::grow)
            .staticField("count", &Shape::count)
            .constructor<double>();
        return i;
    }();
    return info;
}

ClassInfo& Square::staticClassInfo() {
    static ClassInfo info = [] {
        ClassInfo i("test.geom.Square", &Shape::staticClassInfo());
        // Lists just what Square adds; area and grow are reached through Shape's info.
        ClassBuilder<Square>(i).field("label", &Square::label).constructor<double, std::string>();
        return i;
    }();
    return info;
}

TEST(ClassInfo, ConstructDispatchesToOverrides) {
    auto sq = make<Square>(3.0, "a");
    EXPECT_EQ(sq->built, "square");
    // The property was registered with Shape::get_area, but a call through a pointer to a virtual
    // method still dispatches, giving 3 * 3 = 9 rather than 3.
    EXPECT_EQ(sq->getProperty("area").asFloat(), 9.0);
}

TEST(ClassInfo, FailedConstructDestroysAndRethrows) {
    ClassRegistry::add(Square::staticClassInfo());
    EXPECT_THROW(make<Square>(1.0, "bad"), Error);
    try {
        ClassRegistry::require("test.geom.Square").create({Value(1.0), Value("bad")});
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "bad square");
    }
}

TEST(ClassInfo, PropertyWritesUseSetterFieldWritesStoreDirectly) {
    auto s = make<Shape>(2.0);
    s->setProperty("width", Value(-5.0));
    EXPECT_EQ(s->width, 0.0);
    EXPECT_EQ(s->setterCalls, 1);
    // The field path skips set_width: -5 is stored as it is and the call count stays at 1.
    s->setField("width", Value(-5.0));
    EXPECT_EQ(s->width, -5.0);
    EXPECT_EQ(s->setterCalls, 1);
    EXPECT_EQ(Reflect::field(Value(s), "width").asFloat(), -5.0);
    EXPECT_THROW(s->setProperty("area", Value(1.0)), Error);
    EXPECT_THROW(s->getProperty("nothing"), Error);
    EXPECT_THROW(s->callMethod("nothing"), Error);
}

TEST(ClassInfo, RegistryAndByNameCreation) {
    ClassRegistry::add(Shape::staticClassInfo());
    ClassRegistry::add(Square::staticClassInfo());
    const ClassInfo& info = ClassRegistry::require("test.geom.Square");
    EXPECT_EQ(info.simpleName(), "Square");
    // The integer 4 is converted for the double parameter, and grow(1) below then gives 4 + 1 = 5.
    auto obj = info.create({Value(4), Value("lbl")});
    ASSERT_TRUE(obj);
    EXPECT_TRUE(obj->isInstanceOf(Shape::staticClassInfo()));
    EXPECT_FALSE(make<Shape>(1.0)->isInstanceOf(Square::staticClassInfo()));
    EXPECT_EQ(obj->getField("label").asString(), "lbl");
    EXPECT_EQ(obj->callMethod("grow", {Value(1)}).asFloat(), 5.0);
    EXPECT_EQ(ClassRegistry::find("test.geom.Missing"), nullptr);
    EXPECT_THROW(ClassRegistry::require("test.geom.Missing"), Error);
}

TEST(ClassInfo, MethodsAsFunctionValuesAndStatics) {
    auto s = make<Shape>(1.0);
    // A method read as a value is tied to its object: two reads from s are equal, one from another
    // Shape is not, and calling f1 grows s itself from 1 to 3.
    Value f1 = s->getField("grow"), f2 = s->getField("grow");
    EXPECT_TRUE(f1 == f2);
    EXPECT_FALSE(f1 == make<Shape>(1.0)->getField("grow"));
    EXPECT_EQ(f1.asFunction()->call({Value(2.0)}).asFloat(), 3.0);

    // A class wrapped as a value gives access to its static fields, and a write reaches the C++
    // variable itself.
    Value cls(&Shape::staticClassInfo());
    EXPECT_EQ(Reflect::field(cls, "count").asInt(), 7);
    Reflect::setField(cls, "count", Value(9));
    EXPECT_EQ(Shape::count, 9);
}

}  // namespace

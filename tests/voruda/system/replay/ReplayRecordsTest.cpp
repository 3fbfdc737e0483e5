/*
 * Builds the two replay records from argument lists through their class info, then reads and
 * writes their fields by name, checking the writes on the typed objects too.
 */
#include <gtest/gtest.h>

#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "voruda/system/replay/CodeValuePair.h"
#include "voruda/system/replay/MouseRecord.h"

using runtime::Reflect;
using runtime::Value;
using voruda::system::replay::CodeValuePair;
using voruda::system::replay::MouseRecord;

TEST(ReplayRecordsTest, FieldsByNameAndUnknownNamesRefused) {
    auto mouse = MouseRecord::staticClassInfo().create({Value(3), Value(-4), Value(2), Value(1)});
    Value m(mouse);
    EXPECT_EQ(Reflect::field(m, "x"), Value(3));
    EXPECT_EQ(Reflect::field(m, "y"), Value(-4));
    EXPECT_EQ(Reflect::field(m, "button"), Value(2));
    EXPECT_EQ(Reflect::field(m, "wheel"), Value(1));
    Reflect::setField(m, "wheel", Value(-3));
    // Read through the typed member, so the write by name must have reached the object itself.
    EXPECT_EQ(runtime::cast<MouseRecord>(mouse)->wheel, -3);

    auto pair = CodeValuePair::staticClassInfo().create({Value(65), Value(1)});
    Value p(pair);
    EXPECT_EQ(Reflect::field(p, "code"), Value(65));
    Reflect::setField(p, "value", Value(2));
    EXPECT_EQ(runtime::cast<CodeValuePair>(pair)->value, 2);

    // A name the record lacks throws; it does not add a field.
    EXPECT_THROW(Reflect::setField(m, "z", Value(1)), runtime::Error);
    EXPECT_THROW(Reflect::setField(p, "state", Value(1)), runtime::Error);
}

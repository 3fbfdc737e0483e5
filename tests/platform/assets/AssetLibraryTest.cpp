/*
 * Checks what an asset library does before a subclass adds anything: how kinds are named and
 * matched, and how the default loads answer from the getters. A library that supplies only bytes
 * shows the chain from getBytes through getText to loadText. The handlers run before the load call
 * returns, so the tests look at the results directly afterwards.
 */
#include <gtest/gtest.h>

#include "platform/assets/AssetLibrary.h"
#include "platform/display/BitmapData.h"
#include "platform/utils/ByteArray.h"
#include "runtime/Convert.h"
#include "runtime/Exception.h"

using platform::assets::AssetLibrary;
using platform::assets::AssetType;
using platform::utils::ByteArray;
using runtime::Ref;

namespace {

// Only bytes: the base builds the texts and the load answers from them.
class BytesOnlyLibrary : public AssetLibrary {
public:
    // Null for an unknown id is what the base turns into an absent text.
    Ref<ByteArray> getBytes(const std::string& id) override {
        return id == "note" ? ByteArray::fromString("caf\xc3\xa9") : nullptr;
    }
};

}  // namespace

// Manifests name the kinds by constructor name.
TEST(AssetLibraryTest, KindsInIndexOrderByName) {
    const runtime::EnumInfo& info = enumInfoOf(AssetType{});
    EXPECT_EQ(info.name(), "platform.assets.AssetType");
    const char* names[] = {"BINARY", "FONT", "IMAGE", "MOVIE_CLIP", "MUSIC", "SOUND", "TEMPLATE", "TEXT"};
    ASSERT_EQ(info.constructors().size(), 8u);
    // Both the order and the names are fixed, so inserting or renaming a kind fails here.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(info.indexOf(names[i]), i) << names[i];
    EXPECT_EQ(runtime::fromValue<AssetType>(runtime::Value(info.create("MUSIC"))), AssetType::MUSIC);
    EXPECT_THROW(info.create("PICTURE"), runtime::Exception);
}

TEST(AssetLibraryTest, TypeRuleOnATable) {
    constexpr auto B = AssetType::BINARY, F = AssetType::FONT, I = AssetType::IMAGE,
                   M = AssetType::MUSIC, S = AssetType::SOUND, T = AssetType::TEXT,
                   C = AssetType::MOVIE_CLIP;
    // An absent requested kind stands for a caller that accepts whatever is registered.
    struct Case {
        AssetType registered;
        std::optional<AssetType> requested;
        bool accepted;
    };
    // The rule is not symmetric: an image may be asked for as BINARY, but something registered as
    // BINARY is no image. Sound and music stand in for each other, and so do text and binary.
    const Case cases[] = {
        {I, I, true},  {I, std::nullopt, true}, {I, B, true},   {I, T, false},
        {S, M, true},  {M, S, true},             {M, M, true},   {S, I, false},
        {B, T, true},  {T, B, true},             {T, F, false},  {F, F, true},
        {C, T, false}, {B, I, false},            {T, S, false},  {C, C, true},
    };
    // The message gives both kinds as numbers, with -1 when none was requested.
    for (const Case& c : cases)
        EXPECT_EQ(AssetLibrary::accepts(c.registered, c.requested), c.accepted)
            << static_cast<int>(c.registered) << " asked as "
            << (c.requested ? static_cast<int>(*c.requested) : -1);
}

TEST(AssetLibraryTest, TheBaseKnowsNothingAndAnswersLoadsAtOnce) {
    auto library = runtime::make<AssetLibrary>();
    EXPECT_FALSE(library->exists("x", std::nullopt));
    // Even an unknown id counts as local, so being local says nothing about whether it exists.
    EXPECT_TRUE(library->isLocal("x", AssetType::IMAGE));
    EXPECT_FALSE(library->getBitmapData("x"));
    EXPECT_FALSE(library->getText("x"));
    EXPECT_FALSE(library->getPath("x"));
    EXPECT_TRUE(library->list(std::nullopt).empty());
    EXPECT_FALSE(library->eventCallback);

    int calls = 0;
    library->loadBitmapData("x", [&](Ref<platform::display::BitmapData> b) {
        ++calls;
        EXPECT_FALSE(b);
    });
    // The count is already 1 here: the handler was called once, with null, during the load.
    EXPECT_EQ(calls, 1);
    library->loadSound("x", nullptr);  // no handler: nothing to call
}

TEST(AssetLibraryTest, TextsAreTheBytesAsUtf8) {
    auto library = runtime::make<BytesOnlyLibrary>();
    EXPECT_EQ(library->getText("note"), "caf\xc3\xa9");
    // A missing text is absent and not an empty string, so callers can tell the two apart.
    EXPECT_EQ(library->getText("other"), std::nullopt);

    std::vector<std::optional<std::string>> delivered;
    library->loadText("note", [&](std::optional<std::string> t) { delivered.push_back(t); });
    library->loadText("other", [&](std::optional<std::string> t) { delivered.push_back(t); });
    // Both handlers must have run before the entries are read by index.
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0], "caf\xc3\xa9");
    EXPECT_EQ(delivered[1], std::nullopt);
}

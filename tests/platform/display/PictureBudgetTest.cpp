#include "platform/display/PictureBudget.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/Error.h"

using platform::display::BitmapData;
using platform::display::PictureBudget;
using runtime::make;

namespace {

class PictureBudgetTest : public ::testing::Test {
protected:
    void TearDown() override { PictureBudget::reset(); }
    static std::shared_ptr<PictureBudget::Account> account(std::size_t budget) {
        return std::make_shared<PictureBudget::Account>(budget);
    }
};

// Bitmaps made or given pixels inside a scope are charged to its account, whatever makes them,
// and give their bytes back when disposed, freed or given other pixels; outside every scope
// nothing is counted.
TEST_F(PictureBudgetTest, BitmapsChargeTheOpenAccountWhileTheyLive) {
    const std::size_t programBefore = PictureBudget::programBytes();
    auto document = account(1000);
    auto outside = make<BitmapData>(100, 100);
    {
        const PictureBudget::Scope scope(document);
        auto a = make<BitmapData>(10, 10);
        EXPECT_EQ(document->bytes(), 400u);
        auto b = a->clone();
        EXPECT_EQ(document->bytes(), 800u);
        b->dispose();
        b->dispose();
        EXPECT_EQ(document->bytes(), 400u);
        a->setPixelsFrom(5, 5, std::vector<uint32_t>(25));
        EXPECT_EQ(document->bytes(), 100u);
        EXPECT_EQ(PictureBudget::programBytes(), programBefore + 100);
        {
            const PictureBudget::Scope none(nullptr);
            auto free = make<BitmapData>(20, 20);
            EXPECT_EQ(document->bytes(), 100u) << "the innermost scope counts";
        }
        a.reset();
        EXPECT_EQ(document->bytes(), 0u);
        EXPECT_EQ(document->peak(), 800u);
    }
    auto after = make<BitmapData>(10, 10);
    EXPECT_EQ(document->bytes(), 0u);
    EXPECT_EQ(PictureBudget::programBytes(), programBefore);
    EXPECT_FALSE(PictureBudget::current());
}

// A picture past the document's or the program's budget is not made: the bitmap fails, and the
// account keeps the first refusal, naming its size and the budget it would have passed.
TEST_F(PictureBudgetTest, APicturePastEitherBudgetIsRefusedAndRecordedOnce) {
    struct Case {
        const char* what;
        std::size_t document, program;
        bool programRefuses;
    };
    for (const Case& c : {Case{"the document's", 1000, std::size_t{1} << 30, false},
                          Case{"the program's", std::size_t{1} << 30, 1000, true}}) {
        SCOPED_TRACE(c.what);
        PictureBudget::setProgramBudget(PictureBudget::programBytes() + c.program);
        auto document = account(c.document);
        const PictureBudget::Scope scope(document);
        auto fits = make<BitmapData>(10, 20);  // 800 bytes
        EXPECT_TRUE(document->fits(200));
        EXPECT_FALSE(document->fits(201));
        try {
            make<BitmapData>(10, 6);
            ADD_FAILURE() << "made";
        } catch (const runtime::Error& e) {
            EXPECT_NE(e.text().find("a picture of 10 x 6 pixels (240 bytes)"), std::string::npos) << e.text();
        }
        EXPECT_THROW(make<BitmapData>(0, 0)->setPixelsFrom(16, 16, std::vector<uint32_t>(256)), runtime::Error);
        auto refusal = document->takeRefusal();
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->width, 10);
        EXPECT_EQ(refusal->height, 6);
        EXPECT_EQ(refusal->program, c.programRefuses);
        EXPECT_EQ(refusal->budget, c.programRefuses ? PictureBudget::programBudget() : 1000u);
        EXPECT_FALSE(document->takeRefusal()) << "given once";
        EXPECT_EQ(document->bytes(), 800u) << "nothing of the refused ones counted";
        PictureBudget::reset();
    }
}

// A picture counts for as long as it lives, whatever became of the code that asked for it: the
// account a document let go of keeps counting the pictures that outlive it, in its own count and
// the program's, until each is disposed or freed.
TEST_F(PictureBudgetTest, APictureCountsForAsLongAsItLives) {
    const std::size_t programBefore = PictureBudget::programBytes();
    std::weak_ptr<PictureBudget::Account> gone;
    runtime::Ref<BitmapData> disposed, freed;
    {
        auto document = account(1 << 20);
        gone = document;
        const PictureBudget::Scope scope(document);
        disposed = make<BitmapData>(10, 10);
        freed = make<BitmapData>(10, 10);
    }
    auto document = gone.lock();
    ASSERT_TRUE(document) << "the pictures alive hold their account";
    EXPECT_EQ(document->bytes(), 800u);
    EXPECT_EQ(PictureBudget::programBytes(), programBefore + 800);
    disposed->dispose();
    EXPECT_EQ(document->bytes(), 400u);
    freed.reset();
    EXPECT_EQ(document->bytes(), 0u);
    EXPECT_EQ(PictureBudget::programBytes(), programBefore);
    disposed.reset();
    EXPECT_EQ(PictureBudget::programBytes(), programBefore) << "a disposed picture gives back nothing twice";
}

// Making charged to an account: outside its scope a picture refused there is given back, the
// making stopped at it, and not thrown; inside its scope, or for any other error, what is thrown
// goes on out, and a refusal waiting for the code around it waits on.
TEST_F(PictureBudgetTest, MakingChargedGivesARefusalOnlyWhereItOpensTheScope) {
    auto document = account(1000);
    std::vector<runtime::Ref<BitmapData>> kept;
    bool after = false;
    auto refused = PictureBudget::makeCharged(document, [&] {
        kept.push_back(make<BitmapData>(10, 10));
        kept.push_back(make<BitmapData>(20, 20));
        after = true;
    });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->width, 20);
    EXPECT_EQ(refused->budget, 1000u);
    EXPECT_FALSE(after);
    EXPECT_EQ(document->bytes(), 400u);
    EXPECT_FALSE(PictureBudget::current());
    EXPECT_FALSE(PictureBudget::makeCharged(document, [&] { kept.push_back(make<BitmapData>(5, 5)); }));
    EXPECT_EQ(document->bytes(), 500u);
    {
        const PictureBudget::Scope scope(document);
        EXPECT_THROW(PictureBudget::makeCharged(document, [] { make<BitmapData>(20, 20); }), runtime::Error);
        ASSERT_TRUE(document->takeRefusal());
    }
    document->refuse({1, 2, 8, 1000, false});
    EXPECT_THROW(PictureBudget::makeCharged(document, [] { throw runtime::Error("other"); }), runtime::Error);
    auto waiting = document->takeRefusal();
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->height, 2);
    // A null account makes under whatever is open.
    auto other = account(100000);
    const PictureBudget::Scope scope(other);
    EXPECT_FALSE(PictureBudget::makeCharged(nullptr, [&] { kept.push_back(make<BitmapData>(10, 10)); }));
    EXPECT_EQ(other->bytes(), 400u);
}

}  // namespace

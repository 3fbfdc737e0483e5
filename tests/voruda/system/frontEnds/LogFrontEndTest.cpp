/*
 * Checks that LogFrontEnd swallows traces while redirection is on, puts the earlier trace function
 * back when it is turned off, and prints nothing for its own messages. The trace function is
 * shared by the whole process, so the fixture resets it around each test and reads the effect from
 * captured standard output.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/Trace.h"
#include "voruda/system/frontEnds/LogFrontEnd.h"

using runtime::PosInfos;
using runtime::Trace;
using runtime::Value;
using voruda::system::frontEnds::LogFrontEnd;

namespace {

class LogFrontEndTest : public ::testing::Test {
protected:
    // Reset before and after, because a redirect stays in force even when the front end that set
    // it is gone.
    void SetUp() override { Trace::reset(); }
    void TearDown() override { Trace::reset(); }

    // What a trace of `text` (with custom parameters) prints.
    static std::string traced(const std::string& text, runtime::Values params = {}) {
        // A fixed position makes the printed prefix predictable: "before" comes out as
        // "Here.cpp:7: before" and a line break.
        PosInfos pos;
        pos.fileName = "Here.cpp";
        pos.lineNumber = 7;
        pos.customParams = std::move(params);
        ::testing::internal::CaptureStdout();
        Trace::trace(Value(text), pos);
        return ::testing::internal::GetCapturedStdout();
    }
};

}  // namespace

TEST_F(LogFrontEndTest, RedirectSilencesTracesUntilTurnedOff) {
    auto log = runtime::make<LogFrontEnd>();
    EXPECT_EQ(traced("before"), "Here.cpp:7: before\n");
    EXPECT_TRUE(log->set_redirectTraces(true));
    EXPECT_TRUE(log->redirectTraces);
    EXPECT_EQ(traced("hidden", {Value(1), Value("two")}), "");
    // The setter returns the new value, so false here means off, not failure.
    EXPECT_FALSE(log->set_redirectTraces(false));
    EXPECT_EQ(traced("after"), "Here.cpp:7: after\n");
    // By name, through the setter.
    log->setProperty("redirectTraces", Value(true));
    EXPECT_EQ(traced("hidden"), "");
    log->setProperty("redirectTraces", Value(false));
    EXPECT_EQ(traced("again"), "Here.cpp:7: again\n");
}

TEST_F(LogFrontEndTest, TurningOffPutsBackTheKeptTraceFunction) {
    auto log = runtime::make<LogFrontEnd>();
    std::string seen;
    // Puts a recognisable function in the place of the kept one. Turning redirection off must
    // install this one, so "kept" lands in seen and standard output stays empty.
    log->_standardTraceFunction = [&seen](const Value& v, const PosInfos&) { seen += v.toString(); };
    log->set_redirectTraces(true);
    EXPECT_EQ(traced("hidden"), "");
    log->set_redirectTraces(false);
    EXPECT_EQ(traced("kept"), "");
    EXPECT_EQ(seen, "kept");
}

TEST_F(LogFrontEndTest, RedirectOutlivingItsLogStaysSilent) {
    auto log = runtime::make<LogFrontEnd>();
    log->set_redirectTraces(true);
    // Releases the front end while its redirect is installed; the installed function must not rely
    // on it.
    log.reset();
    EXPECT_EQ(traced("gone"), "");
}

TEST_F(LogFrontEndTest, MessagesGoNowhere) {
    auto log = runtime::make<LogFrontEnd>();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    log->add(Value("a"));
    log->warn(Value(1));
    // A null value must be accepted as a message too.
    log->error(Value());
    log->notice(Value(2.5));
    log->advanced(Value("x"), Value(), true);
    log->clear();
    log->callMethod("warn", {Value("by name")});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

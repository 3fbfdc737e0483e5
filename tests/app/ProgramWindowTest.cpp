#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/PngCodec.h"
#include "tests/support/PixelAssert.h"
#include "tests/support/PrivateXServer.h"
#include "tests/support/TestDir.h"
#include "tests/support/XServer.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The program as a child process: its own working directory, its own environment, and its two
// output streams in files.
class ProgramProcess {
public:
    ProgramProcess(const std::string& path, const std::string& workDir, const std::vector<std::string>& environment,
                   const std::string& outFile, const std::string& errFile) {
        std::vector<char*> argv{const_cast<char*>(path.c_str()), nullptr};
        std::vector<char*> envp;
        for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            // Only calls that are safe between fork and exec.
            const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0 || chdir(workDir.c_str()) != 0) _exit(127);
            dup2(out, 1);
            dup2(err, 2);
            const int in = open("/dev/null", O_RDONLY);
            if (in >= 0) dup2(in, 0);
            execve(path.c_str(), argv.data(), envp.data());
            _exit(127);
        }
    }
    ~ProgramProcess() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Whether it still runs (collecting its status once it has ended).
    bool running() {
        if (pid_ <= 0 || status_) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
        return !status_;
    }
    void terminate() {
        if (running()) kill(pid_, SIGTERM);
    }
    // The exit code once it has ended within the time given; -1000 − n for an end by signal n.
    std::optional<int> waitForExit(std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (running() && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!status_) return std::nullopt;
        if (WIFEXITED(*status_)) return WEXITSTATUS(*status_);
        return -1000 - WTERMSIG(*status_);
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// This process's environment with some variables replaced, added (name=value) or removed (name).
std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
    std::vector<std::string> result;
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool changed = false;
        for (const auto& c : changes) changed = changed || nameOf(c) == nameOf(entry);
        if (!changed) result.push_back(entry);
    }
    for (const auto& c : changes)
        if (c.find('=') != std::string::npos) result.push_back(c);
    return result;
}

// Where the game's 480 × 270 pixels lie on a full screen: the engine's scale mode fits the game
// to the screen at its own ratio and centres it, so on 1280 × 1024 the game is 1280 × 720 at
// y 152, about 2.67 screen pixels to a game pixel.
struct GameOnScreen {
    double scaleX = 1, scaleY = 1;
    int32_t x = 0, y = 0;

    static GameOnScreen fit(int32_t screenWidth, int32_t screenHeight) {
        const double ratio = 480.0 / 270.0;
        double width = screenWidth, height = screenHeight;
        if (double(screenWidth) / screenHeight < ratio) height = std::max(1.0, std::floor(screenWidth / ratio));
        else width = std::max(1.0, std::floor(screenHeight * ratio));
        GameOnScreen g;
        g.scaleX = width / 480;
        g.scaleY = height / 270;
        g.x = static_cast<int32_t>(std::ceil((screenWidth - width) * 0.5));
        g.y = static_cast<int32_t>(std::ceil((screenHeight - height) * 0.5));
        return g;
    }
    // The screen pixel that shows the centre of the game pixel (gx, gy), or the screen point of
    // a game position.
    int32_t sampleX(int32_t gx) const { return x + static_cast<int32_t>(std::floor((gx + 0.5) * scaleX)); }
    int32_t sampleY(int32_t gy) const { return y + static_cast<int32_t>(std::floor((gy + 0.5) * scaleY)); }
    int32_t pointX(double gx) const { return x + static_cast<int32_t>(std::lround(gx * scaleX)); }
    int32_t pointY(double gy) const { return y + static_cast<int32_t>(std::lround(gy * scaleY)); }
};

struct Probe {
    int32_t x, y;  // game pixels
    uint32_t rgb;
};

constexpr int kProbeTolerance = 3;
constexpr uint32_t kDisclaimerColour = 0x727C58;
constexpr uint32_t kStageColour = 0xD2DBB5;
// The disclaimer takes a click anywhere; this spot is off every sheet of the title, so the
// clicks repeated there never start a case.
constexpr double kDisclaimerClickX = 100, kDisclaimerClickY = 250;
// Sheet 1 alone (the sheets overlap).
constexpr double kSheet1X = 160, kSheet1Y = 215;
// Start-up under the sanitizers, and each screen change, in real time.
constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr auto kScreenLimit = std::chrono::seconds(60);
constexpr auto kExitLimit = std::chrono::seconds(60);

// The program, started from another folder on an X server of the test's own.
class ProgramWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef QUILLFEN_PROGRAM
        GTEST_SKIP() << "the program is not built";
#else
        program_ = QUILLFEN_PROGRAM;
#endif
        workDir_ = dir_ + "/elsewhere";
        std::filesystem::create_directories(workDir_);
    }

    std::unique_ptr<ProgramProcess> start(const std::vector<std::string>& changes) {
        std::vector<std::string> all = {"VORUDA_STORAGE_DIR=" + dir_, "ALSOFT_DRIVERS=null"};
        all.insert(all.end(), changes.begin(), changes.end());
        auto process = std::make_unique<ProgramProcess>(program_, workDir_, environmentWith(all), outFile(), errFile());
        return process;
    }
    std::string outFile() const { return dir_ + "/stdout.txt"; }
    std::string errFile() const { return dir_ + "/stderr.txt"; }
    std::string errors() const { return readFile(errFile()); }

    // The screen written beside the test's files, to be looked at.
    void keep(const testsupport::XServer::Image& image, const std::string& name) const {
        auto png = platform::display::PngCodec::encode(image.width, image.height, image.pixels.data());
        std::ofstream(dir_ + "/" + name + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    std::string program_;
    std::string dir_ = testsupport::makeTestDir("program-window");
    std::string workDir_;
};

bool matches(const testsupport::XServer::Image& screen, const GameOnScreen& game, const std::vector<Probe>& probes) {
    for (const auto& p : probes)
        if (!testsupport::pixelNear(screen.pixel(game.sampleX(p.x), game.sampleY(p.y)), 0xFF000000u | p.rgb,
                                    kProbeTolerance))
            return false;
    return true;
}

std::string describe(const testsupport::XServer::Image& screen, const GameOnScreen& game,
                     const std::vector<Probe>& probes) {
    std::string text;
    for (const auto& p : probes)
        text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ") shows " +
                testsupport::hexColor(screen.pixel(game.sampleX(p.x), game.sampleY(p.y))) + " for " +
                testsupport::hexColor(0xFF000000u | p.rgb) + "\n";
    return text;
}

}  // namespace

// The disclaimer, the title and the scene reached with real clicks through the X server, then a
// quit from the system: the way a player starts and leaves the game.
TEST_F(ProgramWindowTest, RealClicksLeadFromTheDisclaimerToTheSceneAndSigtermQuits) {
    testsupport::PrivateXServer server;
    testsupport::XServer x(server.name().empty() ? nullptr : server.name().c_str());
    if (server.name().empty() || !x.isOpen()) {
        if (std::getenv("CI")) FAIL() << "no X server of the test's own (Xvfb with XTEST) under CI";
        GTEST_SKIP() << "no X server of the test's own (Xvfb with XTEST)";
    }
    const auto game = GameOnScreen::fit(x.screenWidth(), x.screenHeight());
    // The title's picture where nothing covers it: the lamp, the papers and the wood beside
    // the logo and above the sheets.
    const auto background = platform::display::PngCodec::decodeFile(
        (std::filesystem::path(program_).parent_path() / "assets/images/BGmainmenu.png").string());
    ASSERT_TRUE(background && background->width == 480 && background->height == 270);
    std::vector<Probe> title;
    for (auto [gx, gy] : std::vector<std::pair<int32_t, int32_t>>{
             {40, 28}, {440, 40}, {430, 140}, {30, 175}, {436, 200}, {240, 20}, {380, 250}})
        title.push_back({gx, gy, background->pixels[gy * 480 + gx] & 0xFFFFFF});
    for (const auto& p : title)
        ASSERT_FALSE(testsupport::pixelNear(0xFF000000u | p.rgb, 0xFF000000u | kDisclaimerColour, 16)) << p.x << "," << p.y;
    const std::vector<Probe> disclaimer = {
        {4, 4, kDisclaimerColour}, {475, 4, kDisclaimerColour}, {240, 40, kDisclaimerColour},
        {4, 265, kDisclaimerColour}, {475, 265, kDisclaimerColour}};

    auto program = start({"DISPLAY=" + server.name()});
    ASSERT_TRUE(program->started());
    auto fail = [&](const std::string& what) {
        keep(x.grab(), "failed");
        return what + "\nerror stream:\n" + errors();
    };
    // Waits for a screen, giving a click (press and release apart) every round when asked. The
    // program's window is brought to the front, with the focus, before each click and each look.
    auto waitForScreen = [&](const std::function<bool(const testsupport::XServer::Image&)>& shows,
                             std::chrono::seconds limit, std::optional<std::pair<double, double>> clickAt) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end && program->running()) {
            x.raiseWindowsOf(program->pid());
            if (clickAt) {
                x.movePointer(game.pointX(clickAt->first), game.pointY(clickAt->second));
                x.pressButton();
                std::this_thread::sleep_for(std::chrono::milliseconds(120));
                x.releaseButton();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(clickAt ? 400 : 100));
            x.raiseWindowsOf(program->pid());
            if (shows(x.grab())) return true;
        }
        return false;
    };

    // 1. The disclaimer, full screen: the game's band between the stage's colour above and below.
    auto letterbox = [&](const testsupport::XServer::Image& s) {
        for (int32_t sy : {game.y / 2, x.screenHeight() - 1 - game.y / 2})
            for (int32_t sx : {2, x.screenWidth() / 2, x.screenWidth() - 3})
                if (!testsupport::pixelNear(s.pixel(sx, sy), 0xFF000000u | kStageColour, kProbeTolerance)) return false;
        return true;
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(waitForScreen([&](const auto& s) { return matches(s, game, disclaimer) && letterbox(s); },
                              kStartLimit, std::nullopt))
        << fail("no disclaimer:\n" + describe(x.grab(), game, disclaimer));
    EXPECT_TRUE(x.raiseWindowsOf(program->pid())) << "the program's window has no _NET_WM_PID";
    keep(x.grab(), "disclaimer");

    // 2. The pointer over the window: without a window manager the focus follows it.
    x.movePointer(game.pointX(kDisclaimerClickX), game.pointY(kDisclaimerClickY));

    // 3. Clicks until the title shows (those before the disclaimer's 5 s are ignored).
    ASSERT_TRUE(waitForScreen([&](const auto& s) { return matches(s, game, title); }, kScreenLimit,
                              std::make_pair(kDisclaimerClickX, kDisclaimerClickY)))
        << fail("no title:\n" + describe(x.grab(), game, title));
    keep(x.grab(), "title");

    // 4. Clicks on sheet 1 until the title's picture has gone: the scene follows its
    // out-transition. (One probe alone may meet its colour in another picture by chance.)
    ASSERT_TRUE(waitForScreen([&](const auto& s) { return !matches(s, game, title); }, kScreenLimit,
                              std::make_pair(kSheet1X, kSheet1Y)))
        << fail("the title stays:\n" + describe(x.grab(), game, title));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    x.raiseWindowsOf(program->pid());
    const auto scene = x.grab();
    keep(scene, "scene");
    EXPECT_FALSE(matches(scene, game, title)) << describe(scene, game, title);
    ASSERT_TRUE(program->running()) << errors();

    // 5. The system asks the program to end: the window takes it as a quit.
    program->terminate();
    const auto code = program->waitForExit(kExitLimit);
    ASSERT_TRUE(code) << "still running after SIGTERM";
    EXPECT_EQ(*code, 0) << errors();
    const std::string stream = errors();
    EXPECT_EQ(stream.find("Error"), std::string::npos) << stream;
    EXPECT_EQ(stream.find("uncaughtError"), std::string::npos) << stream;
}

// Without any display the window cannot open: the outermost handler writes the error to the error
// stream and the process ends with −1, which the shell sees as 255.
TEST_F(ProgramWindowTest, WithoutADisplayTheErrorGoesToTheErrorStreamAnd255) {
    auto program = start({"DISPLAY", "WAYLAND_DISPLAY"});
    ASSERT_TRUE(program->started());
    const auto code = program->waitForExit(kExitLimit);
    ASSERT_TRUE(code) << "still running without a display";
    EXPECT_EQ(*code, 255) << errors();
    EXPECT_NE(errors().find("Cannot open the display"), std::string::npos) << errors();
}

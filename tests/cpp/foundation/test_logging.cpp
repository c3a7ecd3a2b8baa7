/*
 * Checks how log calls become lines: the helpers choose a level, the logger drops what lies below
 * its own threshold, and an accepted message is prefixed with a three-letter level name.
 * LoggerReport is the convenient probe because it hands its lines back. The console logger is
 * observed by swapping the buffer of std::cout or, for the threaded test, by redirecting the
 * process's file descriptor. Two tests write from several threads and then verify that no line is
 * lost, torn or out of its thread's order.
 */
#include "Korvid_LoggerConsole.h"
#include "Korvid_LoggerNull.h"
#include "Korvid_LoggerReport.h"

#include "Korvid_TestTempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

// Captures what is written to standard output while it lives.
class CoutCapture {
public:
    // rdbuf installs the new buffer and returns the old one, which is kept for the destructor.
    // Output that bypasses std::cout is not captured.
    CoutCapture() : _previous(std::cout.rdbuf(_buffer.rdbuf())) {}
    // The destructor body runs before the members are destroyed, so std::cout never points at a
    // dead buffer.
    ~CoutCapture() { std::cout.rdbuf(_previous); }
    std::string text() const { return _buffer.str(); }

private:
    // Must stay declared before _previous: members are initialized in declaration order, and the
    // initializer of _previous already uses this stream.
    std::ostringstream _buffer;
    std::streambuf* _previous;
};

// A Logging that is not a Logger, as the Python side provides one.
class RecordingLogging : public Logging {
public:
    void log(uint8_t level, const std::string& message) override {
        levels.push_back(level);
        messages.push_back(message);
    }
    std::vector<int> levels;
    std::vector<std::string> messages;
};

} // namespace

TEST(Logging, HelpersCallTheVirtualLogWithTheirLevels) {
    RecordingLogging logging;
    // Called through the base, so the helpers under test are those of Logging and reach the
    // override by virtual dispatch.
    Logging& base = logging;
    base.debug("d");
    base.info("i");
    base.warning("w");
    base.error("e");
    base.critical("c");
    EXPECT_EQ(logging.levels, (std::vector<int>{10, 20, 30, 40, 50}));
    EXPECT_EQ(logging.messages, (std::vector<std::string>{"d", "i", "w", "e", "c"}));
}

TEST(Logger, LevelNamesByRange) {
    // Both edges of each band of ten are listed: 19 is still DBG and 20 is INF. Below 10 the name
    // is MSG, and from 50 up to the uint8_t limit it stays CRI.
    const struct {
        int level;
        const char* name;
    } cases[] = {{0, "MSG"},  {9, "MSG"},  {10, "DBG"}, {19, "DBG"}, {20, "INF"},  {29, "INF"}, {30, "WNG"},
                 {39, "WNG"}, {40, "ERR"}, {49, "ERR"}, {50, "CRI"}, {128, "CRI"}, {255, "CRI"}};
    for (const auto& c : cases)
        EXPECT_EQ(Logger::levelName(static_cast<uint8_t>(c.level)), c.name) << c.level;
}

TEST(Logger, PassesMessagesAtOrAboveItsLevel) {
    // The threshold is inclusive: a logger at 20 drops 19 and keeps 20. At 0 everything passes,
    // and at 255 just 255 does.
    const struct {
        int loggerLevel;
        int messageLevel;
        bool passes;
    } cases[] = {{0, 0, true},     {0, 255, true},   {20, 19, false}, {20, 20, true},
                 {20, 21, true},   {255, 254, false}, {255, 255, true}, {30, 200, true}};
    for (const auto& c : cases) {
        auto logger = LoggerReport::make(static_cast<uint8_t>(c.loggerLevel));
        logger->log(static_cast<uint8_t>(c.messageLevel), "m");
        EXPECT_EQ(logger->messages().size(), c.passes ? 1u : 0u)
            << "logger " << c.loggerLevel << ", message " << c.messageLevel;
    }
}

TEST(LoggerReport, KeepsAcceptedLinesOldestFirstWithoutNewline) {
    auto logger = LoggerReport::make(20);
    // Debug is 10, below the threshold of 20, so this line is missing from the expected list.
    logger->debug("a");
    logger->info("b");
    logger->critical("c");
    logger->info("");
    logger->warning("two\nlines");
    EXPECT_EQ(logger->messages(), (std::vector<std::string>{"INF:b", "CRI:c", "INF:", "WNG:two\nlines"}));
}

TEST(LoggerReport, ConcurrentAppendsLoseNoLine) {
    auto logger = LoggerReport::make(0);
    const int threads = 8;
    const int perThread = 2000;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&logger, t] {
            // t is captured by value because the loop variable changes while the thread runs; the
            // logger by reference, which is sound because the threads are joined before it goes
            // away.
            for (int i = 0; i < perThread; ++i)
                logger->info(std::to_string(t) + "/" + std::to_string(i));
        });
    // A reader running beside the writers gets consistent copies.
    std::size_t lastSeen = 0;
    for (int i = 0; i < 200; ++i) {
        std::size_t seen = logger->messages().size();
        // Lines are only appended, so a later copy can't be shorter than an earlier one.
        EXPECT_GE(seen, lastSeen);
        lastSeen = seen;
    }
    for (std::thread& w : workers)
        w.join();
    std::vector<std::string> lines = logger->messages();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(threads * perThread));
    // Each thread's lines keep their own order.
    std::vector<int> next(threads, 0);
    for (const std::string& line : lines) {
        ASSERT_EQ(line.substr(0, 4), "INF:");
        std::size_t slash = line.find('/');
        // For INF:3/17 the slash is at 5, so one character from 4 gives thread 3 and the rest
        // gives index 17, which must equal next[3].
        int t = std::stoi(line.substr(4, slash - 4));
        int i = std::stoi(line.substr(slash + 1));
        ASSERT_EQ(i, next[t]) << line;
        ++next[t];
    }
}

TEST(LoggerConsole, WritesNameColonMessageAndOneNewline) {
    auto logger = LoggerConsole::make(30);
    CoutCapture capture;
    logger->warning("careful");
    logger->info("not shown");
    logger->critical("x");
    logger->error("first\nsecond");
    // An empty message still yields its prefix and newline, and the highest level is named like
    // critical.
    logger->log(255, "");
    EXPECT_EQ(capture.text(), "WNG:careful\nCRI:x\nERR:first\nsecond\nCRI:\n");
}

// Lines logged from several threads at once, as a commit database server's
// client threads log, each come out whole, in each thread's order, through
// the process's standard output itself (a file here).
TEST(LoggerConsole, LinesOfSeveralThreadsComeOutWhole) {
    KorvidTest::TempFolder folder;
    const std::string path = folder.file("out.txt");
    // Text still buffered from earlier would otherwise land in the file after the redirect and be
    // counted as a broken line.
    std::cout.flush();
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(saved, 0);
    ASSERT_GE(file, 0);
    // From here until the descriptor is restored, standard output goes to the file, including
    // anything the test framework prints. The checks on the content therefore wait until
    // afterwards.
    ASSERT_EQ(::dup2(file, STDOUT_FILENO), STDOUT_FILENO);
    ::close(file);
    const int threads = 4;
    const int perThread = 2000;
    {
        auto logger = LoggerConsole::make(0);
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&logger, t] {
                for (int i = 0; i < perThread; ++i)
                    logger->warning(std::to_string(t) + "/" + std::to_string(i) + " of a line long enough to be cut");
            });
        for (std::thread& w : workers)
            w.join();
    }
    // Flushed before the descriptor is put back, or the last buffered lines would go to the real
    // output and be missing from the file.
    std::cout.flush();
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    std::ifstream in(path);
    std::vector<int> next(threads, 0);
    int lines = 0;
    int broken = 0;
    int outOfOrder = 0;
    // A whole line is "WNG:<thread>/<index>" and the tail, nothing else.
    const std::string tail = " of a line long enough to be cut";
    // Succeeds only if the whole range is a number: from_chars stops at the first foreign
    // character, so end must have reached the limit.
    const auto number = [](const std::string& line, std::size_t from, std::size_t to, int& into) {
        const auto [end, fault] = std::from_chars(line.data() + from, line.data() + to, into);
        return fault == std::errc() && end == line.data() + to && to > from;
    };
    for (std::string line; std::getline(in, line); ++lines) {
        const std::size_t slash = line.find('/');
        // Index where the tail should start. For WNG:2/17 plus the tail, slash is 5 and end is 8,
        // so the ranges are 4 to 5 and 6 to 8. A line shorter than the tail gets 0 and is then
        // rejected.
        const std::size_t end = line.size() >= tail.size() ? line.size() - tail.size() : 0;
        int t = -1;
        int i = -1;
        // The order matters: the prefix, slash and tail tests make both ranges valid before
        // number() forms pointers from them, and t is bounded before it indexes next.
        if (line.rfind("WNG:", 0) != 0 || slash == std::string::npos || slash > end ||
            line.compare(end, std::string::npos, tail) != 0 || !number(line, 4, slash, t) ||
            !number(line, slash + 1, end, i) || t < 0 || t >= threads) {
            ++broken;
            continue;
        }
        outOfOrder += i != next[t];
        // Resumes from the line just seen, so one gap counts once instead of marking all later
        // lines of the thread.
        next[t] = i + 1;
    }
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(outOfOrder, 0);
    // Broken lines count too, since continue still runs the loop's increment; the total must be 4
    // * 2000 = 8000.
    EXPECT_EQ(lines, threads * perThread);
}

TEST(LoggerNull, DiscardsEverything) {
    // Level 0 would let everything pass, so the silence comes from the logger and not from its
    // threshold.
    auto logger = LoggerNull::make(0);
    CoutCapture capture;
    std::shared_ptr<Logging> logging = logger;
    logging->critical("gone");
    logging->log(0, "gone too");
    EXPECT_EQ(capture.text(), "");
}

} // namespace KORVID_UNITY_ID

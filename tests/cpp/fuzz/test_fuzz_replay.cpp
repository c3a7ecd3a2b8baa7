// Every fuzz target over its seed corpus and the reproducers of past
// findings: each input must end in a value or a Korvid::Error, quickly.
#include "Korvid_FuzzTargets.h"
#include "Korvid_TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> inputsOf(const std::string& target) {
    std::vector<fs::path> files;
    for (const char* kind : {"corpus", "repro"}) {
        const fs::path folder = fs::path(KorvidTest::fuzzFolder()) / kind / target;
        if (fs::is_directory(folder))
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
    }
    return files;
}

TEST(FuzzReplay, EveryTargetEndsEveryInputQuickly) {
    // Far above what any of them takes, sanitizers included; a decode that
    // comes near it has lost its bound on work.
    constexpr double kSlowSeconds = 2.0;
    for (const auto& target : KorvidFuzz::targets()) {
        const auto inputs = inputsOf(target.name);
        EXPECT_FALSE(inputs.empty()) << target.name << " has no corpus";
        for (const auto& input : inputs) {
            const auto bytes = fileBytes(input);
            const auto start = std::chrono::steady_clock::now();
            EXPECT_NO_THROW(target.run(bytes.data(), bytes.size())) << input;
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            EXPECT_LT(spent.count(), kSlowSeconds) << input;
        }
    }
}

} // namespace

} // namespace KORVID_UNITY_ID

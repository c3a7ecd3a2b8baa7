// Libraries of a program's own that link korvid, loaded with dlopen by a
// host that links no korvid: the runtime's thread-local data must claim none
// of glibc's small static reserve, or a library with some KiB of thread-local
// data of its own, or the sixth small one, is refused ("cannot allocate
// memory in static TLS block").
#include "Korvid_TestPaths.h"
#include "Korvid_TestTempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

// What the host prints for `modules` and its exit status.
std::pair<std::string, int> loadInHost(const std::vector<std::string>& modules) {
    std::string command = std::string("'") + KorvidTest::tlsHostProgram() + "'";
    for (const std::string& module : modules)
        command += " '" + module + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {"no host", -1};
    std::string output;
    char buffer[4096];
    for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, read);
    const int status = ::pclose(pipe);
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(LoadableModules, LibrariesLinkingKorvidLoadWithThreadLocalDataOfTheirOwn) {
    KorvidTest::TempFolder folder;
    // 64 KiB of its own, then sixteen libraries of 64 bytes each (copies of
    // one: glibc loads a file it has loaded once only once).
    std::vector<std::string> modules{KorvidTest::largeTlsModule()};
    for (int copy = 0; copy < 16; ++copy) {
        modules.push_back(folder.file("small" + std::to_string(copy) + ".so"));
        std::filesystem::copy_file(KorvidTest::smallTlsModule(), modules.back());
    }
    std::string expected;
    for (size_t module = 0; module < modules.size(); ++module)
        expected += "ok\n";
    const auto [output, status] = loadInHost(modules);
    EXPECT_EQ(output, expected);
    EXPECT_EQ(status, 0);
}

} // namespace KORVID_UNITY_ID

#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace KorvidBench {

// Runs a Python `script` on a file holding `text` (its path is sys.argv[1]);
// the script finds `best(f)`, the best of `runs` runs of f as (seconds,
// result), and `fresh(f)`, the same with each result let go before the next
// run starts its clock, and prints two numbers, read into `first` and
// `second`. False when the interpreter does not run the script.
inline bool pythonTimesWith(const std::string& interpreter, int runs, const std::string& script,
                            const std::string& text, double& first, double& second) {
    char path[] = "/tmp/korvid_bench_python_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return false;
    close(fd);
    std::ofstream(path, std::ios::binary) << text;
    const std::string best = "import sys, time\n"
                             "def best(f):\n"
                             "    times = []\n"
                             "    for _ in range(" + std::to_string(runs) + "):\n"
                             "        t = time.perf_counter(); r = f(); times.append(time.perf_counter() - t)\n"
                             "    return min(times), r\n"
                             "def fresh(f):\n"
                             "    times = []\n"
                             "    for _ in range(" + std::to_string(runs) + "):\n"
                             "        r = None; t = time.perf_counter(); r = f(); times.append(time.perf_counter() - t)\n"
                             "    return min(times), r\n";
    const std::string command = "'" + interpreter + "' -c \"" + best + script + "\" " + path + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    bool ok = false;
    if (pipe) {
        ok = std::fscanf(pipe, "%lf %lf", &first, &second) == 2;
        ok = pclose(pipe) == 0 && ok;
    }
    std::remove(path);
    return ok;
}

// The same, best of three, with KORVID_PYTHON, else /usr/bin/python3.
inline bool pythonTimes(const std::string& script, const std::string& text, double& first, double& second) {
    const char* configured = std::getenv("KORVID_PYTHON");
    return pythonTimesWith(configured ? configured : "/usr/bin/python3", 3, script, text, first, second);
}

} // namespace KorvidBench

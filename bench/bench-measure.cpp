// Runs a command and reports what it cost, for the .bench scripts:
//   bench-measure OUT COMMAND [ARG...]
// writes one line "ms MINFLT PEAK_RSS_KIB PEAK_ANON_KIB" to OUT: the wall
// time from start to exit, the minor page faults of the command and all it
// waited for (wait4's rusage), the peak resident set (VmHWM) and the peak
// anonymous memory (RssAnon, which the kernel keeps no peak of, so it is
// sampled every 5 ms beside the command, on a thread of its own so that the
// wall time is exact; a peak that lasts less than that is a few MB at most,
// since faulting fresh memory in takes longer). The command's output goes
// where this program's goes; its exit status is this program's.

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

struct Memory {
    long hwmKib = 0;
    long anonKib = 0;
};

// VmHWM and RssAnon of a running process; zeros once it has exited.
Memory readMemory(pid_t pid)
{
    Memory memory;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            memory.hwmKib = std::stol(line.substr(6));
        else if (line.rfind("RssAnon:", 0) == 0)
            memory.anonKib = std::stol(line.substr(8));
    }
    return memory;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench-measure OUT COMMAND [ARG...]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("bench-measure: fork");
        return 2;
    }
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::fprintf(stderr, "bench-measure: %s: %s\n", argv[2], std::strerror(errno));
        _exit(127);
    }
    Memory peak;
    std::atomic<bool> exited{false};
    std::thread sampler([&] {
        while (!exited) {
            const Memory now = readMemory(child);
            peak.hwmKib = std::max(peak.hwmKib, now.hwmKib);
            peak.anonKib = std::max(peak.anonKib, now.anonKib);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    int status = 0;
    rusage usage{};
    pid_t done = 0;
    do {
        done = wait4(child, &status, 0, &usage);
    } while (done < 0 && errno == EINTR);
    const auto end = std::chrono::steady_clock::now();
    exited = true;
    sampler.join();
    if (done != child) {
        std::perror("bench-measure: wait4");
        return 2;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(end - start);
    if (FILE *out = std::fopen(argv[1], "w")) {
        std::fprintf(out, "%lld %ld %ld %ld\n", static_cast<long long>(elapsed.count()), usage.ru_minflt, peak.hwmKib,
                     peak.anonKib);
        std::fclose(out);
    } else {
        std::perror("bench-measure: OUT");
        return 2;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

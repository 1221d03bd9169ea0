// Start-up of the program against a bare Qt window with the same controls
// (bare_window), run alternately so both see the same machine load: the
// median time from starting the process to its first paint, the ratio of
// the two, and the resident memory at that first paint and once the start
// has settled (store open, music going; no browser window yet).
//
//   bench_startup [runs] [settle-ms]
//
// Both programs print "painted" when QUORVEXA_STARTUP_PROBE is set.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct Sample {
    double paintMs = -1;
    long paintRssKb = -1;
    long rssKb = -1;
};

long residentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

void stop(pid_t pid)
{
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

Sample runOnce(const std::string& program, int settleMs)
{
    namespace fs = std::filesystem;
    // The program writes its skin into the working directory: a fresh one each run.
    char dirTemplate[] = "/tmp/qv-startup-XXXXXX";
    const fs::path workDir = ::mkdtemp(dirTemplate);

    int out[2];
    if (::pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());

    std::vector<std::string> env{"QUORVEXA_STARTUP_PROBE=1"};
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};

    Sample sample;
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned == 0) {
        std::string seen;
        pollfd wait{out[0], POLLIN, 0};
        while (seen.find("painted\n") == std::string::npos && ::poll(&wait, 1, 20000) > 0) {
            char buffer[64];
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            seen.append(buffer, static_cast<std::size_t>(n));
        }
        if (seen.find("painted\n") != std::string::npos) {
            sample.paintMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            sample.paintRssKb = residentKb(pid);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        sample.rssKb = residentKb(pid);
        stop(pid);
    }
    ::close(out[0]);
    fs::remove_all(workDir);
    return sample;
}

template <class T>
double median(std::vector<T> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? double(values[n / 2]) : (double(values[n / 2 - 1]) + double(values[n / 2])) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const int settleMs = argc > 2 ? std::max(0, std::atoi(argv[2])) : 1500;
    const std::string programs[2] = {QV_BARE_WINDOW, QV_PROGRAM};
    const char* names[2] = {"bare window", "quorvexa"};

    // One unmeasured start each, so both find the libraries in the page cache.
    for (const auto& program : programs)
        runOnce(program, 0);

    std::vector<double> paint[2];
    std::vector<long> paintRss[2];
    std::vector<long> rss[2];
    for (int i = 0; i < runs; ++i)
        for (int p = 0; p < 2; ++p) {
            const Sample s = runOnce(programs[p], settleMs);
            if (s.paintMs < 0) {
                std::fprintf(stderr, "%s did not report its first paint\n", names[p]);
                return 1;
            }
            paint[p].push_back(s.paintMs);
            paintRss[p].push_back(s.paintRssKb);
            rss[p].push_back(s.rssKb);
        }

    std::printf("%-12s %18s %26s %22s\n", "", "first paint (ms)", "memory at first paint (MiB)",
                "settled memory (MiB)");
    for (int p = 0; p < 2; ++p)
        std::printf("%-12s %18.1f %26.1f %22.1f\n", names[p], median(paint[p]), median(paintRss[p]) / 1024.0,
                    median(rss[p]) / 1024.0);
    const double ratio = median(paint[1]) / median(paint[0]);
    std::printf("ratio of medians: %.2f (target <= 1.10), program memory at first paint %.1f MiB (target <= 41), "
                "%d runs each\n",
                ratio, median(paintRss[1]) / 1024.0, runs);
    return 0;
}

// The real game started as a child process, for the benchmarks and tests that watch a whole
// program from outside: started headless with its output in a file (or nowhere), its memory
// and CPU time read from /proc while it runs, its end and peak resident set from the kernel.
//
//   harness::ChildProcess game;
//   if (!game.Start({COLORBOOK_BINARY_DIR "/colorbook", "--script", "s.txt"}, dir / "log.txt"))
//     ...;
//   while (!game.Poll()) { game.ReadStatus(status); sleep a little; }
//   game.exitedOk(), game.peakRssKb()
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace harness {

class ChildProcess {
public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // A child still running when this goes is killed and reaped, never left behind.
  ~ChildProcess() {
    if (running()) {
      Kill(SIGKILL);
      Wait();
    }
  }

  // Starts argv[0] with offscreen video and dummy audio; its standard output and error go to
  // `log`, or nowhere when `log` is empty. False when it could not be started.
  bool Start(std::vector<std::string> argv, const std::filesystem::path& log = {}) {
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string out = log.empty() ? "/dev/null" : log.string();
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    const int rc = posix_spawn(&pid_, cargv[0], &files, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) pid_ = -1;
    return pid_ > 0;
  }

  pid_t pid() const { return pid_; }
  bool running() const { return pid_ > 0 && !ended_; }

  // "Rss:" and "Anonymous:" of /proc/<pid>/smaps_rollup, in kB; false once the child is gone.
  bool ReadSmapsRollup(long& rssKb, long& anonKb) const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/smaps_rollup");
    std::string key;
    if (!std::getline(in, key)) return false;  // the first line names the range, not a value
    long value = 0;
    std::string unit;
    bool any = false;
    while (in >> key >> value >> unit) {
      if (key == "Rss:") rssKb = value, any = true;
      if (key == "Anonymous:") anonKb = value;
    }
    return any;
  }

  // "VmRSS:" and "VmHWM:" of /proc/<pid>/status, in kB; false once the child is gone.
  bool ReadStatus(long& rssKb, long& hwmKb) const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    long value = 0;
    bool any = false;
    while (in >> key) {
      if (key == "VmRSS:" && in >> value) rssKb = value, any = true;
      if (key == "VmHWM:" && in >> value) hwmKb = value;
    }
    return any;
  }

  // User plus system time so far, in seconds; negative once the child is gone.
  double CpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return -1;
    // Fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
      if (i == 14) utime = std::stod(field);
      if (i == 15) stime = std::stod(field);
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }

  // Whether the child has ended, without waiting; once it has, its status and peak are known.
  // A child that cannot be waited for counts as ended, and not well.
  bool Poll() { return Reap(WNOHANG); }
  void Wait() { Reap(0); }
  void Kill(int signal) const {
    if (running()) ::kill(pid_, signal);
  }

  // Exited by itself with status 0.
  bool exitedOk() const { return ended_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0; }
  int status() const { return status_; }
  // The kernel's high-water mark of the child's resident set, in kB (once it has ended).
  long peakRssKb() const { return usage_.ru_maxrss; }

private:
  bool Reap(int options) {
    if (!running()) return true;
    const pid_t done = wait4(pid_, &status_, options, &usage_);
    if (done == 0) return false;
    if (done != pid_) status_ = -1;
    ended_ = true;
    return true;
  }

  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = -1;
  struct rusage usage_ {};
};

}  // namespace harness

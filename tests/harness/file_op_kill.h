// A step run in a child process that is killed with SIGKILL on the way into its n-th
// file-changing system call, before the kernel carries it out: what a crash at exactly that
// moment leaves on disk. The child runs under ptrace, which sees every call, whether it comes
// from SQLite, the C++ library or the code under test.
//
//   const int ops = harness::RunKilledAtFileOp(step, 0).fileOps;  // a whole run, counted
//   for (int n = 1; n <= ops; ++n) { fresh fixture; harness::RunKilledAtFileOp(step, n); check; }
//
// File-changing calls: opening for writing or creating, writing (not to standard output or
// error), truncating, syncing, allocating, renaming, linking, removing and making folders.
// Linux only.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace harness {

struct FileOpRun {
  bool traced = false;  // the child could be started under ptrace
  bool killed = false;  // it reached the chosen call and was killed there
  bool exitedOk = false;
  int fileOps = 0;  // file-changing calls it made, or began (the one it was killed at)
};

namespace detail {
inline bool ChangesFiles(const __ptrace_syscall_info& info) {
  const auto& args = info.entry.args;
  const auto writes = [](unsigned long long flags) {
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
  };
  switch (info.entry.nr) {
#ifdef SYS_open
    case SYS_open:
      return writes(args[1]);
#endif
    case SYS_openat:
      return writes(args[2]);
#ifdef SYS_openat2
    case SYS_openat2:  // its flags are behind a pointer: counted, whatever they are
      return true;
#endif
    case SYS_write:
    case SYS_writev:
    case SYS_pwrite64:
    case SYS_pwritev:
#ifdef SYS_pwritev2
    case SYS_pwritev2:
#endif
      return args[0] > 2;
#ifdef SYS_creat
    case SYS_creat:
#endif
#ifdef SYS_rename
    case SYS_rename:
#endif
#ifdef SYS_renameat
    case SYS_renameat:
#endif
    case SYS_renameat2:
#ifdef SYS_unlink
    case SYS_unlink:
#endif
    case SYS_unlinkat:
#ifdef SYS_rmdir
    case SYS_rmdir:
#endif
#ifdef SYS_mkdir
    case SYS_mkdir:
#endif
    case SYS_mkdirat:
#ifdef SYS_link
    case SYS_link:
#endif
    case SYS_linkat:
#ifdef SYS_symlink
    case SYS_symlink:
#endif
    case SYS_symlinkat:
    case SYS_truncate:
    case SYS_ftruncate:
    case SYS_fsync:
    case SYS_fdatasync:
    case SYS_sync_file_range:
    case SYS_fallocate:
    case SYS_copy_file_range:
    case SYS_sendfile:
      return true;
    default:
      return false;
  }
}
}  // namespace detail

// Runs `step` in a forked child and kills it at its killAt-th file-changing call (never when
// killAt is 0). The child ends with _exit, so nothing of the parent's runs twice.
inline FileOpRun RunKilledAtFileOp(const std::function<void()>& step, int killAt) {
  FileOpRun run;
  const pid_t child = fork();
  if (child < 0) return run;
  if (child == 0) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(120);
    raise(SIGSTOP);  // the parent takes over here
    step();
    _exit(0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status) ||
      ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return run;
  }
  run.traced = true;
  int deliver = 0;  // a signal the child received, passed on when it resumes
  while (ptrace(PTRACE_SYSCALL, child, nullptr, deliver) == 0 &&
         waitpid(child, &status, 0) == child) {
    deliver = 0;
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      run.exitedOk = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      return run;
    }
    if (!WIFSTOPPED(status)) continue;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      deliver = WSTOPSIG(status);
      continue;
    }
    __ptrace_syscall_info info{};
    if (ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0 ||
        info.op != PTRACE_SYSCALL_INFO_ENTRY || !detail::ChangesFiles(info))
      continue;
    if (++run.fileOps == killAt) {
      kill(child, SIGKILL);
      run.killed = true;
      break;
    }
  }
  while (waitpid(child, &status, 0) == child && !WIFEXITED(status) && !WIFSIGNALED(status)) {
  }
  return run;
}

}  // namespace harness

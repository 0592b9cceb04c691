#include "support/GameProcess.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace test {

namespace {
// Only a guard against a hung game: a healthy one answers in well under a second.
constexpr int kGuardMs = 60000;
}  // namespace

GameProcess::GameProcess(const std::vector<std::string>& args) {
  int inPipe[2], outPipe[2];
  if (pipe(inPipe) != 0) return;
  if (pipe(outPipe) != 0) {
    close(inPipe[0]);
    close(inPipe[1]);
    return;
  }
  std::vector<std::string> argv = {RT_GAME_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    // The game starts as from a shell: default signal handling, nothing blocked.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    dup2(inPipe[0], STDIN_FILENO);
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(outPipe[1], STDERR_FILENO);
    close(inPipe[0]);
    close(inPipe[1]);
    close(outPipe[0]);
    close(outPipe[1]);
    execv(cargv[0], cargv.data());
    _exit(127);
  }
  close(inPipe[0]);
  close(outPipe[1]);
  in_ = inPipe[1];
  outFd_ = outPipe[0];
}

GameProcess::~GameProcess() {
  if (in_ >= 0) close(in_);
  if (outFd_ >= 0) close(outFd_);
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

void GameProcess::send(const std::string& line) {
  const std::string l = line + "\n";
  if (in_ >= 0) (void)!write(in_, l.data(), l.size());
}

bool GameProcess::readMore() {
  pollfd p{outFd_, POLLIN, 0};
  if (outFd_ < 0 || poll(&p, 1, kGuardMs) <= 0) return false;
  char buf[4096];
  const ssize_t n = read(outFd_, buf, sizeof buf);
  if (n <= 0) return false;
  out_.append(buf, static_cast<size_t>(n));
  return true;
}

bool GameProcess::readUntil(const std::string& text) {
  for (;;) {
    const size_t at = out_.find(text, scanned_);
    if (at != std::string::npos) {
      scanned_ = at + text.size();
      return true;
    }
    if (!readMore()) return false;
  }
}

void GameProcess::signal(int sig) {
  if (pid_ > 0) kill(pid_, sig);
}

int GameProcess::wait() {
  if (pid_ <= 0) return -1;
  while (readMore()) {
  }
  int st = 0;
  pid_t done = 0;
  for (int ms = 0; ms < kGuardMs && (done = waitpid(pid_, &st, WNOHANG)) == 0; ms += 10) usleep(10000);
  if (done == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &st, 0);
  }
  pid_ = -1;
  return done > 0 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

}  // namespace test

#include "support/GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace test {

GameProcess::GameProcess(const std::vector<std::string>& args, std::chrono::milliseconds limit,
                         const std::vector<std::string>& launcher)
    : limit_(limit), deadline_(std::chrono::steady_clock::now() + limit) {
  // Close-on-exec: a game started meanwhile must not hold this one's pipes open.
  int inPipe[2], outPipe[2];
  if (pipe2(inPipe, O_CLOEXEC) != 0) return;
  if (pipe2(outPipe, O_CLOEXEC) != 0) {
    close(inPipe[0]);
    close(inPipe[1]);
    return;
  }
  std::vector<std::string> argv = launcher;
  argv.push_back(RT_GAME_BINARY);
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
  if (pid_ < 0) {
    close(inPipe[1]);
    close(outPipe[0]);
    return;
  }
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
  lastSent_ = line;
  if (in_ >= 0) (void)!write(in_, l.data(), l.size());
}

void GameProcess::endInput() {
  if (in_ >= 0) close(in_);
  in_ = -1;
}

int GameProcess::msLeft() const {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

void GameProcess::killForTime() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }
  if (outFd_ >= 0) close(outFd_);
  outFd_ = -1;
  timedOut_ = true;
  out_ += "\n[killed: still running " + std::to_string(limit_.count()) + " ms after it started" +
          (lastSent_.empty() ? "" : "; last line sent: " + lastSent_) + "]\n";
}

bool GameProcess::readMore() {
  while (outFd_ >= 0) {
    const int left = msLeft();
    if (left == 0) {
      killForTime();
      return false;
    }
    pollfd p{outFd_, POLLIN, 0};
    const int ready = poll(&p, 1, left);
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    char buf[4096];
    const ssize_t n = read(outFd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    out_.append(buf, static_cast<size_t>(n));
    return true;
  }
  return false;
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
  while (readMore()) {
  }
  if (pid_ <= 0) return -1;
  // The output can end before the game does (it closed it, or a child of its own holds it).
  int st = 0;
  pid_t done = 0;
  while ((done = waitpid(pid_, &st, WNOHANG)) == 0 || (done < 0 && errno == EINTR)) {
    if (msLeft() == 0) {
      killForTime();
      return -1;
    }
    usleep(10000);
  }
  pid_ = -1;
  return done > 0 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

}  // namespace test

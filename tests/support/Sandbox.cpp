#include "support/Sandbox.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace test {

namespace fs = std::filesystem;

namespace {

// What `argv` printed, and whether it ended with status 0.
bool runs(const std::vector<std::string>& argv, std::string& printed) {
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> args = argv;
  std::vector<char*> cargv;
  for (auto& a : args) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  char buf[512];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) != 0;)
    if (n > 0) printed.append(buf, static_cast<size_t>(n));
    else if (errno != EINTR) break;
  close(out[0]);
  if (failed) {
    printed += argv[0] + " could not start";
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Folders are opened top-down: each must be listable before what it holds can be found.
void makeListable(const fs::path& dir) {
  std::error_code ec;
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                           fs::perms::others_exec,
                  ec);
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_directory(ec) && !entry.is_symlink(ec)) makeListable(entry.path());
}

}  // namespace

Sandbox::~Sandbox() {
  if (unlistable_) makeListable(assets_);
}

const fs::path& Sandbox::copyAssets(const fs::path& dir) {
  assets_ = dir;
  fs::copy(RT_TEST_ASSETS, assets_, fs::copy_options::recursive);
  return assets_;
}

void Sandbox::unlistableAssets() {
  unlistable_ = true;
  std::vector<fs::path> folders = {assets_};
  for (const auto& entry : fs::recursive_directory_iterator(assets_))
    if (entry.is_directory()) folders.push_back(entry.path());
    else if (probeFile_.empty()) probeFile_ = entry.path();
  // Entering a folder and opening a file in it by name needs only the search permission.
  for (const fs::path& f : folders) fs::permissions(f, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
}

void Sandbox::hiddenFonts() { hideFonts_ = true; }

std::vector<std::string> Sandbox::launcher() const {
  std::vector<std::string> l;
  if (!assets_.empty()) l = {"/usr/bin/env", "RT_ASSETS=" + assets_.string()};
  if (hideFonts_) {
    l.push_back("/usr/bin/unshare");
    // Without root a user namespace of its own lets it mount.
    if (geteuid() != 0) l.insert(l.end(), {"--user", "--map-root-user"});
    l.insert(l.end(), {"--mount", "--", "/bin/sh", "-c",
                       "if [ -d /usr/share/fonts ]; then mount -t tmpfs -o ro no-fonts /usr/share/fonts || exit 1; fi; "
                       "exec \"$@\"",
                       "hide-fonts"});
  }
  // Root lists any folder through these capabilities, whatever its permissions say.
  if (unlistable_ && geteuid() == 0)
    l.insert(l.end(), {"/usr/bin/setpriv", "--inh-caps=-all", "--bounding-set=-dac_override,-dac_read_search", "--"});
  return l;
}

std::string Sandbox::unavailable() const {
  std::string probe;
  if (unlistable_) {
    probe += "if ls '" + assets_.string() + "' >/dev/null 2>&1; then echo 'its asset folders can still be listed'; exit 1; fi; " +
             "cat '" + probeFile_.string() + "' >/dev/null || exit 1; ";
  }
  if (hideFonts_)
    probe += "if [ -n \"$(ls -A /usr/share/fonts 2>/dev/null)\" ]; then echo '/usr/share/fonts still shows'; exit 1; fi; ";
  std::vector<std::string> argv = launcher();
  argv.insert(argv.end(), {"/bin/sh", "-c", probe + "exit 0"});
  std::string printed;
  if (runs(argv, printed)) return {};
  return "this machine cannot make the sandbox (" + printed + ")";
}

}  // namespace test

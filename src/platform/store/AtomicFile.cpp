#include "platform/store/AtomicFile.h"

#include <fcntl.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <unistd.h>

#include <cerrno>
#include <string>

namespace eng {
namespace {

namespace fs = std::filesystem;

std::error_code lastError() { return {errno, std::generic_category()}; }

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The temporary file takes the name without ever replacing what is there: a hard link fails on
// an existing name; where the file system has no hard links, a look first, then the rename.
int publishNew(const fs::path& tmp, const fs::path& file) {
  if (::link(tmp.c_str(), file.c_str()) == 0) {
    (void)::unlink(tmp.c_str());
    return 0;
  }
  if (errno == EEXIST) return -1;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(file, ec))) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(tmp.c_str(), file.c_str());
}

}  // namespace

fs::path atomicTempPath(const fs::path& file, int n) {
  fs::path p = file;
  p += n == 0 ? ".tmp" : ".tmp-" + std::to_string(n);
  return p;
}

bool isAtomicTempName(const std::string& name) {
  const size_t at = name.rfind(".tmp");
  if (at == std::string::npos) return false;
  const std::string rest = name.substr(at + 4);
  if (rest.empty()) return true;
  if (rest[0] != '-' || rest.size() == 1) return false;
  return rest.find_first_not_of("0123456789", 1) == std::string::npos;
}

WriteFailure writeAtomically(const fs::path& file, std::string_view bytes, const AtomicWriteOptions& options) {
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return {ec, dir};
  // Something else may sit under the first temporary name (even a folder): the next free name
  // serves the write instead, without ever opening what is there.
  fs::path tmp;
  int fd = -1;
  for (int n = 0; n < kAtomicTempNames && fd < 0; ++n) {
    tmp = atomicTempPath(file, n);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return {lastError(), tmp};
  WriteFailure failure;
  if (!writeAll(fd, bytes) || ::fsync(fd) != 0) failure = {lastError(), tmp};
  if (::close(fd) != 0 && !failure) failure = {lastError(), tmp};
  if (!failure && options.afterTempWritten) options.afterTempWritten();
  if (!failure) {
    const int published = options.replace ? ::rename(tmp.c_str(), file.c_str()) : publishNew(tmp, file);
    if (published != 0) failure = {lastError(), file};
  }
  if (failure) {
    ::unlink(tmp.c_str());
    return failure;
  }
  // Makes the rename itself durable; some file systems refuse fsync on a folder, which is harmless.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    (void)::fsync(dirFd);
    ::close(dirFd);
  }
  persistDataFolder();
  return {};
}

void persistDataFolder() {
#ifdef __EMSCRIPTEN__
  // The page's script owns the copy (one at a time, another after it when asked meanwhile).
  MAIN_THREAD_ASYNC_EM_ASM({ if (Module.rtPersist) Module.rtPersist(); });
#endif
}

}  // namespace eng

// The benchmark's reference for putting bulletins in place: for each pair
// of a source file and a bulletin path, reads the source's bytes and writes
// them the way ksrk writes a bulletin, into a new file beside the bulletin
// in pieces of ksrk's buffer size, flushed to the disk (fdatasync), renamed
// over it and the directory flushed (fsync) so that the new name outlives a
// power loss. With --no-sync both flushes are left out, so that their cost
// can be told apart; with --read-only only the sources are read, so that
// what the program's start and the reading cost can be taken off.
//
//   ksrk_benchwrite --sync|--no-sync|--read-only SOURCE BULLETIN ...

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr size_t kBufferSize = 16 * 1024;  // ksrk's bulletin buffer

bool ReadAll(const char* path, std::string* bytes) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char chunk[128 * 1024];
  ssize_t got;
  while ((got = read(fd, chunk, sizeof chunk)) > 0) {
    bytes->append(chunk, static_cast<size_t>(got));
  }
  close(fd);
  return got == 0;
}

bool WriteAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t put = write(fd, data, n);
    if (put < 0) return false;
    data += put;
    n -= static_cast<size_t>(put);
  }
  return true;
}

bool PutInPlace(const std::string& bytes, const std::string& bulletin,
                bool sync) {
  size_t slash = bulletin.rfind('/');
  std::string directory =
      slash == std::string::npos ? "" : bulletin.substr(0, slash + 1);
  std::string name =
      slash == std::string::npos ? bulletin : bulletin.substr(slash + 1);
  std::string fresh = directory + "." + name + ".ksrk-bench";
  int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  for (size_t at = 0; ok && at < bytes.size(); at += kBufferSize) {
    size_t n =
        bytes.size() - at < kBufferSize ? bytes.size() - at : kBufferSize;
    ok = WriteAll(fd, bytes.data() + at, n);
  }
  if (ok && sync) ok = fdatasync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok || rename(fresh.c_str(), bulletin.c_str()) != 0) return false;
  if (sync) {
    int dir = open(directory.empty() ? "." : directory.c_str(),
                   O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc % 2 != 0) {
    std::fprintf(stderr,
                 "usage: %s --sync|--no-sync|--read-only SOURCE BULLETIN ...\n",
                 argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  if (mode != "--sync" && mode != "--no-sync" && mode != "--read-only") {
    std::fprintf(stderr, "%s: unknown mode %s\n", argv[0], argv[1]);
    return 2;
  }
  for (int i = 2; i < argc; i += 2) {
    std::string bytes;
    if (!ReadAll(argv[i], &bytes)) {
      std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[i]);
      return 1;
    }
    if (mode == "--read-only") continue;
    if (!PutInPlace(bytes, argv[i + 1], mode == "--sync")) {
      std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[i + 1],
                   std::strerror(errno));
      return 1;
    }
  }
  return 0;
}

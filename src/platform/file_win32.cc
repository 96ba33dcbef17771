#include "platform/file.h"

#include <cerrno>
#include <cstring>

#include "platform/file_os.h"
#include "platform/process_end.h"
#include "platform/win32_support.h"

namespace platform {
namespace {

// The record files that the passes read whole get large buffers: fewer
// system calls. Text files, the bulletin and single records do with less.
constexpr size_t kPassBufferSize = 128 * 1024;
constexpr size_t kTextBufferSize = 16 * 1024;

size_t BufferSizeFor(OpenMode mode) {
  return mode == OpenMode::kReadDenyNone || mode == OpenMode::kReadWrite
             ? kPassBufferSize
             : kTextBufferSize;
}

// A file's handle is kept in File's descriptor: Windows gives handles
// that fit in 32 bits (so that 32- and 64-bit processes can share them),
// and INVALID_HANDLE_VALUE is -1, the descriptor of no file.
HANDLE AsHandle(int fd) {
  return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd));
}
int AsFd(HANDLE handle) {
  return static_cast<int>(reinterpret_cast<intptr_t>(handle));
}

constexpr DWORD kShareAll =
    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The DOS sharing modes are the system's own share flags: deny none lets
// others read and write, deny write lets them read, deny all lets nobody
// in. The modes without sharing keep nobody out. An open that another
// process's share mode refuses fails with a sharing violation.
struct ModeRules {
  DWORD access;
  DWORD share;
  bool bulletin;  // written into a new file that replaces the old one
};

ModeRules RulesFor(OpenMode mode) {
  switch (mode) {
    case OpenMode::kReadDenyWrite:
      return {GENERIC_READ, FILE_SHARE_READ, false};
    case OpenMode::kReadDenyNone:
      return {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, false};
    case OpenMode::kWriteDenyAll:
      // The old bulletin is held so that nobody may read or write it, but
      // its replacement may remove it; asking for the right to delete it
      // meets a node that holds it open without letting it go.
      return {GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, true};
    case OpenMode::kReadWrite:
      return {GENERIC_READ | GENERIC_WRITE, kShareAll, false};
    case OpenMode::kRead:
      return {GENERIC_READ, kShareAll, false};
    case OpenMode::kCreate:
      return {GENERIC_WRITE, kShareAll, true};
  }
  return {GENERIC_READ, kShareAll, false};
}

// Opens the regular file at path; returns the descriptor, or -1 with
// *error_number set (kLockConflict for another process's share mode).
int OpenRegular(const std::string& path, DWORD access, DWORD share,
                int* error_number) {
  const std::wstring wide = Widen(path);
  DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *error_number = EISDIR;
    return -1;
  }
  HANDLE handle = CreateFileW(wide.c_str(), access, share, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *error_number = LastErrno();
    return -1;
  }
  // A device (NUL, CON, a serial port) is no file to read or write.
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    *error_number = EINVAL;
    return -1;
  }
  return AsFd(handle);
}

void SplitPath(const std::string& path, std::string* directory,
               std::string* name) {
  size_t separator = path.find_last_of("\\/");
  size_t name_start = separator == std::string::npos ? 0 : separator + 1;
  // "C:NAME": the drive's current folder.
  if (separator == std::string::npos && path.size() >= 2 && path[1] == ':') {
    name_start = 2;
  }
  *directory = path.substr(0, name_start);
  *name = path.substr(name_start);
}

// Six letters or digits, hard to guess, for a new file's name; CREATE_NEW
// refuses a taken one.
std::string RandomSuffix() {
  static const char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr unsigned kLetterCount = sizeof kLetters - 1;
  static unsigned long long count = 0;
  LARGE_INTEGER ticks{};
  QueryPerformanceCounter(&ticks);
  unsigned long long value =
      static_cast<unsigned long long>(ticks.QuadPart) * 0x9E3779B97F4A7C15ull ^
      (static_cast<unsigned long long>(GetCurrentProcessId()) << 32) ^ ++count;
  std::string suffix;
  for (int i = 0; i < 6; ++i) {
    suffix += kLetters[value % kLetterCount];
    value /= kLetterCount;
  }
  return suffix;
}

constexpr size_t kMaxName = 255;

// Creates the new file for the bulletin at target in target's folder,
// named ".<name>.ksrk-XXXXXX", and has it removed should an interrupt end
// the run: its handle lets the removal through. Returns the descriptor, or
// -1 with *error_number set.
int CreateNewFile(const std::string& target, std::string* new_path,
                  int* error_number) {
  static constexpr char kMark[] = ".ksrk-";
  std::string directory, name;
  SplitPath(target, &directory, &name);
  const size_t room = kMaxName - 1 - (sizeof kMark - 1) - 6;
  if (name.size() > room) name.resize(room);
  for (int tries = 0; tries < 100; ++tries) {
    std::string path = directory + "." + name + kMark + RandomSuffix();
    InterruptsHeld held;
    HANDLE handle =
        CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
        continue;
      }
      *error_number = ErrnoFor(error);
      return -1;
    }
    if (!RemoveOnInterrupt(path)) {
      CloseHandle(handle);
      DeleteFileW(Widen(path).c_str());
      *error_number = ENAMETOOLONG;
      return -1;
    }
    *new_path = path;
    return AsFd(handle);
  }
  *error_number = EEXIST;
  return -1;
}

// The old bulletin, whose handle holds it, is emptied and written itself.
bool WriteInPlace(File* file, int* error_number) {
  Replacement& r = file->replacement;
  HANDLE handle = AsHandle(r.lockedFd);
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) ||
      !SetEndOfFile(handle)) {
    *error_number = LastErrno();
    return false;
  }
  file->fd = r.lockedFd;
  r.lockedFd = -1;
  return true;
}

// Opens the bulletin at host_path for writing, as TryOpen says.
bool OpenBulletin(const std::string& host_path, const ModeRules& rules,
                  File* file, int* error_number) {
  Replacement& r = file->replacement;
  r.targetPath = host_path;
  DWORD attributes = GetFileAttributesW(Widen(host_path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    r.lockedFd =
        OpenRegular(host_path, rules.access, rules.share, error_number);
    if (r.lockedFd < 0) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(AsHandle(r.lockedFd), &info)) {
      *error_number = LastErrno();
      return false;
    }
    // Another name for the same file would go on showing the old one.
    if (info.nNumberOfLinks > 1) return WriteInPlace(file, error_number);
    r.keepsOwner = true;  // ReplaceFileW keeps its attributes and ACL
  } else {
    DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
      *error_number = ErrnoFor(error);
      return false;
    }
  }
  file->fd = CreateNewFile(r.targetPath, &r.temporaryPath, error_number);
  if (file->fd >= 0) return true;
  // A folder the program may not create a file in, but a bulletin it may
  // write.
  if (r.lockedFd >= 0 && *error_number == EACCES) {
    return WriteInPlace(file, error_number);
  }
  return false;
}

bool MapBuffer(size_t capacity, File* file, int* error_number) {
  void* bytes =
      VirtualAlloc(nullptr, capacity, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (bytes == nullptr) {
    *error_number = ENOMEM;
    return false;
  }
  file->buffer = std::unique_ptr<char[], BufferRelease>(
      static_cast<char*>(bytes), BufferRelease{capacity});
  file->capacity = capacity;
  return true;
}

bool Fill(File* file, int* error_number) {
  file->begin = 0;
  file->end = 0;
  DWORD got = 0;
  if (!ReadFile(AsHandle(file->fd), file->buffer.get(),
                static_cast<DWORD>(file->capacity), &got, nullptr)) {
    *error_number = LastErrno();
    return false;
  }
  file->end = got;
  return true;
}

// Writes the buffer out. On a failure what was buffered is dropped.
bool Flush(File* file, int* error_number) {
  size_t done = 0;
  while (done < file->end) {
    DWORD put = 0;
    if (!WriteFile(AsHandle(file->fd), file->buffer.get() + done,
                   static_cast<DWORD>(file->end - done), &put, nullptr) ||
        put == 0) {
      *error_number =
          put == 0 && GetLastError() == ERROR_SUCCESS ? ENOSPC : LastErrno();
      file->end = 0;
      return false;
    }
    done += put;
  }
  file->end = 0;
  return true;
}

void Discard(File* file) {
  if (file->fd >= 0) CloseHandle(AsHandle(file->fd));
  file->fd = -1;
  Replacement& r = file->replacement;
  if (!r.temporaryPath.empty()) {
    DeleteFileW(Widen(r.temporaryPath).c_str());
    KeepOnInterrupt(r.temporaryPath);
  }
  if (r.lockedFd >= 0) CloseHandle(AsHandle(r.lockedFd));
  r = Replacement();
  file->buffer.reset();
  file->capacity = 0;
  file->begin = file->end = 0;
  file->writing = false;
}

// How long a replacement waits for a process that opened the old bulletin
// in the moment between the release of its handle and the replacement.
constexpr int kReplaceAttempts = 200;
constexpr DWORD kReplaceWait = 10;

// Puts the new file in the old one's place: ReplaceFileW keeps the old
// file's attributes and ACL; where there is no old file (or the volume
// cannot replace), a rename that is on the disk when it returns.
bool PutInPlace(const Replacement& r, int* error_number) {
  const std::wstring target = Widen(r.targetPath);
  const std::wstring temporary = Widen(r.temporaryPath);
  for (int attempt = 0;; ++attempt) {
    bool done;
    if (r.keepsOwner) {
      done = ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                          REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    } else {
      done = MoveFileExW(temporary.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }
    if (done) return true;
    DWORD error = GetLastError();
    const bool locked =
        error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
    if (locked && attempt + 1 < kReplaceAttempts) {
      Sleep(kReplaceWait);
      continue;
    }
    if (!locked && r.keepsOwner &&
        MoveFileExW(temporary.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    *error_number = ErrnoFor(error);
    return false;
  }
}

}  // namespace

bool FillBuffer(File* file, int* error_number) {
  return Fill(file, error_number);
}

bool FlushBuffer(File* file, int* error_number) {
  return Flush(file, error_number);
}

void BufferRelease::operator()(char* bytes) const {
  if (bytes != nullptr) VirtualFree(bytes, 0, MEM_RELEASE);
}

File::File(File&& other) noexcept
    : fd(other.fd),
      buffer(std::move(other.buffer)),
      capacity(other.capacity),
      begin(other.begin),
      end(other.end),
      writing(other.writing),
      replacement(std::move(other.replacement)) {
  other.fd = -1;
  other.capacity = other.begin = other.end = 0;
  other.replacement = Replacement();
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Discard(this);
    fd = other.fd;
    buffer = std::move(other.buffer);
    capacity = other.capacity;
    begin = other.begin;
    end = other.end;
    writing = other.writing;
    replacement = std::move(other.replacement);
    other.fd = -1;
    other.capacity = other.begin = other.end = 0;
    other.replacement = Replacement();
  }
  return *this;
}

File::~File() { Discard(this); }

bool TryOpen(std::string_view dos_path, OpenMode mode, File* file,
             int* error_number) {
  Discard(file);
  if (HoldsNul(dos_path)) {
    *error_number = ENOENT;
    return false;
  }
  return TryOpenHostPath(HostPathFor(dos_path), mode, file, error_number);
}

bool TryOpenHostPath(const std::string& host_path, OpenMode mode, File* file,
                     int* error_number) {
  Discard(file);
  ModeRules rules = RulesFor(mode);
  if (!MapBuffer(BufferSizeFor(mode), file, error_number)) return false;
  bool opened;
  if (rules.bulletin) {
    opened = OpenBulletin(host_path, rules, file, error_number);
  } else {
    file->fd = OpenRegular(host_path, rules.access, rules.share, error_number);
    opened = file->fd >= 0;
  }
  if (!opened) {
    Discard(file);
    return false;
  }
  file->begin = file->end = 0;
  file->writing = rules.bulletin;
  return true;
}

bool IsOpenAt(const File& file, std::string_view dos_path) {
  if (file.fd < 0 || HoldsNul(dos_path)) return false;
  const std::string host_path = HostPathFor(dos_path.substr(0, kMaxDosPath));
  // Only its identity is asked for: no access, and nobody kept out.
  HANDLE named =
      CreateFileW(Widen(host_path).c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION open_file{}, at_path{};
  const bool same =
      GetFileInformationByHandle(AsHandle(file.fd), &open_file) &&
      GetFileInformationByHandle(named, &at_path) &&
      open_file.dwVolumeSerialNumber == at_path.dwVolumeSerialNumber &&
      open_file.nFileIndexHigh == at_path.nFileIndexHigh &&
      open_file.nFileIndexLow == at_path.nFileIndexLow;
  CloseHandle(named);
  return same;
}

bool LockHeldElsewhere(int error_number) {
  return error_number == kLockConflict;
}

bool CommitFile(File* file, int* error_number) {
  if (!IsOpenFor(file, true, error_number)) {
    Discard(file);
    return false;
  }
  Replacement& r = file->replacement;
  const bool replacing = !r.temporaryPath.empty();
  bool ok = Flush(file, error_number);
  // On the disk before it takes the old one's place: after a crash the name
  // shows the old bulletin or the whole new one.
  if (ok && !FlushFileBuffers(AsHandle(file->fd))) {
    *error_number = LastErrno();
    ok = false;
  }
  const HANDLE handle = AsHandle(file->fd);
  file->fd = -1;  // closed here, whatever the close answers
  if (!CloseHandle(handle) && ok) {
    *error_number = LastErrno();
    ok = false;
  }
  if (ok && replacing) {
    // The replacement opens the old bulletin itself: its handle goes
    // first.
    if (r.lockedFd >= 0) CloseHandle(AsHandle(r.lockedFd));
    r.lockedFd = -1;
    if (PutInPlace(r, error_number)) {
      KeepOnInterrupt(r.temporaryPath);
      r.temporaryPath.clear();
    } else {
      ok = false;
    }
  }
  Discard(file);
  return ok;
}

bool CloseFile(File* file, int* error_number) {
  bool ok = true;
  if (file->fd >= 0 && !file->writing) {
    ok = CloseHandle(AsHandle(file->fd)) != 0;
    if (!ok) *error_number = LastErrno();
    file->fd = -1;
  }
  Discard(file);
  return ok;
}

bool ReadWholeFile(const std::string& host_path, std::string* bytes,
                   int* error_number) {
  bytes->clear();
  int fd = OpenRegular(host_path, GENERIC_READ, kShareAll, error_number);
  if (fd < 0) return false;
  char chunk[64 * 1024];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(AsHandle(fd), chunk, sizeof chunk, &got, nullptr)) {
      *error_number = LastErrno();
      CloseHandle(AsHandle(fd));
      return false;
    }
    if (got == 0) break;
    bytes->append(chunk, got);
  }
  CloseHandle(AsHandle(fd));
  return true;
}

}  // namespace platform

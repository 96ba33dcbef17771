#include "platform/dos_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/test_support.h"

namespace platform {
namespace {

// Sets or removes one environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) {
      had_ = true;
      old_ = old;
    }
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_.c_str(), old_.c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  bool had_ = false;
  std::string old_;
};

void Touch(const std::string& path) { std::ofstream(path) << "x"; }

class HostPathForTest : public testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    fs::create_directory(dir_.File("BBS"));
    Touch(dir_.File("BBS/CONFIG.KS"));
    fs::create_directory(dir_.File("bbs"));
    Touch(dir_.File("bbs/config.ks"));
    Touch(dir_.File("bbs/Config.KS"));
    Touch(dir_.File("bbs/CONFIG.Ks"));
    fs::create_directory(dir_.File("Data"));
    Touch(dir_.File("Data/Users.dat"));
    Touch(dir_.File("topten.bul"));
    fs::create_directory(dir_.File("caf\x82"));  // code page 437 e-acute
  }

  fixture::TempDir dir_;
};

TEST_F(HostPathForTest, MapsDrivesAndFindsNamesIgnoringCase) {
  const std::string root = dir_.path();
  ScopedEnv c("KSRK_DRIVE_C", root.c_str());
  ScopedEnv d("KSRK_DRIVE_D", (root + "/").c_str());
  ScopedEnv e("KSRK_DRIVE_E", nullptr);
  struct Case {
    std::string dos;
    std::string host;
  };
  const Case kCases[] = {
      // An exact name is used even where others match it too.
      {"C:\\BBS\\CONFIG.KS", root + "/BBS/CONFIG.KS"},
      {"C:\\bbs\\config.ks", root + "/bbs/config.ks"},
      // Else the first match in byte order: upper case sorts first.
      {"C:\\bbs\\Config.ks", root + "/bbs/CONFIG.Ks"},
      // "Bbs" matches both BBS and bbs and takes BBS; the name is then
      // looked for in BBS only.
      {"C:\\Bbs\\config.KS", root + "/BBS/CONFIG.KS"},
      {"C:\\BBS\\TOP.TPL", root + "/BBS/TOP.TPL"},
      {"C:\\DATA\\USERS.DAT", root + "/Data/Users.dat"},
      {"c:\\data\\users.dat", root + "/Data/Users.dat"},
      {"C:\\TOPTEN.BUL", root + "/topten.bul"},
      // A name that matches nothing stays as the run holds it, and so does
      // everything after it.
      {"C:\\NEW.BUL", root + "/NEW.BUL"},
      {"C:\\DATA\\NEW\\USERS.DAT", root + "/Data/NEW/USERS.DAT"},
      // A path that goes on through a file: nothing to look up in it.
      {"C:\\TOPTEN.BUL\\top.tpl", root + "/topten.bul/top.tpl"},
      // Only ASCII letters are folded: code 0x90 (E-acute) is not 0x82.
      {"C:\\CAF\x82", root + "/caf\x82"},
      {"C:\\CAF\x90", root + "/CAF\x90"},
      // "D:" is replaced by the drive's directory and nothing more.
      {"D:DATA\\USERS.DAT", root + "/Data/Users.dat"},
      {"C:DATA", root + "DATA"},
      // An unset drive leaves the path alone.
      {"E:\\BBS\\CONFIG.KS", "E:/BBS/CONFIG.KS"},
      // Not a drive: a digit and a colon.
      {"1:\\BBS", "1:/BBS"},
      // The path is cut to 79 characters before the drive is replaced.
      {"C:\\" + std::string(80, 'X'), root + "/" + std::string(76, 'X')},
      {"C:\\DATA\\" + std::string(71, 'A') + "\\USERS.DAT",
       root + "/Data/" + std::string(71, 'A')},
  };
  for (const Case& test : kCases) {
    EXPECT_EQ(test.host, HostPathFor(test.dos)) << test.dos;
  }
}

TEST_F(HostPathForTest, LooksUpRelativePathsInTheWorkingDirectory) {
  std::filesystem::path before = std::filesystem::current_path();
  ASSERT_EQ(0, chdir(dir_.path().c_str()));
  std::string data = HostPathFor("DATA\\USERS.DAT");
  std::string missing = HostPathFor("NOTHERE\\X");
  std::string dotted = HostPathFor(".\\DATA\\..\\TOPTEN.BUL");
  std::filesystem::current_path(before);
  EXPECT_EQ("Data/Users.dat", data);
  EXPECT_EQ("NOTHERE/X", missing);
  EXPECT_EQ("./Data/../topten.bul", dotted);
}

// The same lookup in a folder of the working directory (the build tree),
// whatever file system $TMPDIR is on: a 32-bit program built without
// 64-bit offsets lists no name of a large ext4 file system (readdir fails
// with EOVERFLOW), and would find none of these.
TEST(HostPathForOnTheDisk, FindsNamesIgnoringCaseInTheWorkingDirectory) {
  namespace fs = std::filesystem;
  const fs::path folder =
      fs::current_path() / ("ksrk-dos-path-" + std::to_string(getpid()));
  fs::create_directories(folder / "Data");
  Touch((folder / "Data" / "Users.dat").string());
  ScopedEnv c("KSRK_DRIVE_C", folder.c_str());
  const std::string found = HostPathFor("C:\\DATA\\USERS.DAT");
  fs::remove_all(folder);
  EXPECT_EQ(folder.string() + "/Data/Users.dat", found);
}

TEST(HoldsNul, LooksAtTheFirst79CharactersOnly) {
  using namespace std::string_literals;
  EXPECT_TRUE(HoldsNul("\0"s));
  EXPECT_TRUE(HoldsNul("TOP\0.BUL"s));
  EXPECT_TRUE(HoldsNul(std::string(78, 'A') + "\0"s));
  EXPECT_FALSE(HoldsNul(std::string(79, 'A') + "\0"s));
  EXPECT_FALSE(HoldsNul("TOP.BUL"));
}

}  // namespace
}  // namespace platform

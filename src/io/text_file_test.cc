#include "io/text_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "io/file_error.h"
#include "platform/file.h"
#include "testing/file_situations.h"
#include "testing/record_writer.h"
#include "testing/test_support.h"

namespace io {
namespace {

using Lines = std::vector<std::string>;

class TextFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& bytes) {
    std::string path = dir_.File("TEXT.TXT");
    fixture::WriteFile(path, bytes);
    return path;
  }

  // Every line a caller gets: AtTextEnd tested before each ReadTextLine.
  Lines ReadLines(const std::string& bytes) {
    std::string path = Write(bytes);
    platform::File file;
    int error_number = 0;
    EXPECT_TRUE(platform::TryOpen(path, platform::OpenMode::kRead, &file,
                                  &error_number))
        << error_number;
    Lines lines;
    text::Text line;
    while (!AtTextEnd(&file)) {
      EXPECT_TRUE(ReadTextLine(&file, &line, &error_number)) << error_number;
      lines.push_back(line.str());
    }
    EXPECT_TRUE(platform::CloseFile(&file, &error_number));
    return lines;
  }

  fixture::TempDir dir_;
};

TEST_F(TextFileTest, LineEnds) {
  struct Case {
    std::string bytes;
    Lines want;
  };
  const Case kCases[] = {
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\rB\r\n", {"A", "B"}},  // a CR alone ends a line
      {"A\nB\r\n", {"A", "B"}},  // a LF alone ends a line too
      {"A\nB\n", {"A", "B"}},
      {"A\r\nB", {"A", "B"}},  // the last line needs no line end
      {"A\r\n", {"A"}},        // no empty line after the last line end
      {"", {}},
      {"\r", {""}},
      {"\r\n\r\n", {"", ""}},
      {"\r\r\n", {"", ""}},
      {"A\r\n\n", {"A", ""}},  // only one LF belongs to the CR
      {"A\r\n\nB\r\n", {"A", "", "B"}},
      {"A\n\r\n", {"A", ""}},  // LF then CR LF: two line ends
      {"A\n\rB", {"A", "", "B"}},
      {"\n\n", {"", ""}},
      {std::string("\0\xff\x1b\x7f\r\n", 6),
       {std::string("\0\xff\x1b\x7f", 4)}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.want, ReadLines(c.bytes)) << testing::PrintToString(c.bytes);
  }
}

TEST_F(TextFileTest, CtrlZEndsTheTextWhereverItStands) {
  struct Case {
    std::string bytes;
    Lines want;
  };
  const std::string z = "\x1a";
  const Case kCases[] = {
      {"A\r\n" + z + "B\r\n", {"A"}}, {"AB" + z + "CD\r\nE\r\n", {"AB"}},
      {"A\r\x1a\nB", {"A"}},  // the Ctrl-Z is not taken for the LF
      {"A\n\x1a\nB", {"A"}},          {"\x1a", {}},
      {"A\r\n\x1a", {"A"}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.want, ReadLines(c.bytes)) << testing::PrintToString(c.bytes);
  }
}

TEST_F(TextFileTest, LongLinesKeepTheir255FirstCharacters) {
  const std::string first(255, 'x');
  EXPECT_EQ(Lines({first, "B"}),
            ReadLines(first + std::string(45, 'y') + "\r\nB\r\n"));
  // Exactly 255 characters: the line end is still skipped as one.
  EXPECT_EQ(Lines({first, "B"}), ReadLines(first + "\r\nB"));
  EXPECT_EQ(Lines({first, "B"}), ReadLines(first + "y\rB"));
  EXPECT_EQ(Lines({first, "B"}), ReadLines(first + "y\nB"));
  EXPECT_EQ(Lines({first, "B"}), ReadLines(first + "\nB"));
  // A Ctrl-Z in the rest of a long line still ends the text.
  EXPECT_EQ(Lines({first}),
            ReadLines(first + std::string(30, 'y') + "\x1a\r\nB\r\n"));
}

TEST_F(TextFileTest, LinesOfMegabytesAndLineEndsAcrossBuffers) {
  const std::string first(255, 'x');
  // A CR as the last byte of one 64 KiB block and its LF as the first of
  // the next.
  EXPECT_EQ(Lines({first, "B"}), ReadLines(std::string(65535, 'x') + "\r\nB"));
  EXPECT_EQ(Lines({first, "next", first, "more", "last"}),
            ReadLines(std::string(8 << 20, 'x') + "\r\nnext\r\n" +
                      std::string(3 << 20, 'x') + "\nmore\rlast"));
}

// What the checker learns of each line: the characters beyond the 255th
// and whether a Ctrl-Z ended it, also when the line runs across the 64 KiB
// that the buffer holds.
TEST_F(TextFileTest, ALineTellsWhatItLosesAndHowItEnded) {
  struct Seen {
    std::string line;
    std::string beyond;
    bool atCtrlZ;
    bool operator==(const Seen&) const = default;
  };
  const std::string first(255, 'x');
  struct Case {
    std::string bytes;
    std::vector<Seen> want;
  };
  const Case kCases[] = {
      {"A\r\nB", {{"A", "", false}, {"B", "", false}}},
      {first + "yz\r\nB\x1a", {{first, "yz", false}, {"B", "", true}}},
      {first + "\r\n\x1a", {{first, "", false}}},
      {"A\x1a\r\nB", {{"A", "", true}}},
      {first + "yy\x1azz", {{first, "yy", true}}},
      {std::string(70000, 'x') + "\r\nB",
       {{first, std::string(70000 - 255, 'x'), false}, {"B", "", false}}},
  };
  for (const Case& c : kCases) {
    std::string path = Write(c.bytes);
    platform::File file;
    int error_number = 0;
    ASSERT_TRUE(platform::TryOpen(path, platform::OpenMode::kRead, &file,
                                  &error_number));
    std::vector<Seen> seen;
    text::Text line;
    LineEnding ending;
    ending.beyond = "stale";
    while (!AtTextEnd(&file)) {
      ASSERT_TRUE(ReadTextLine(&file, &line, &error_number, &ending));
      seen.push_back(Seen{line.str(), ending.beyond, ending.atCtrlZ});
    }
    EXPECT_TRUE(c.want == seen)
        << testing::PrintToString(c.bytes.substr(0, 300));
    EXPECT_TRUE(platform::CloseFile(&file, &error_number));
  }
}

TEST_F(TextFileTest, AFailedReadIsReported) {
  // A file opened for writing cannot be read.
  std::string path = dir_.File("OUT.TXT");
  platform::File file;
  int error_number = 0;
  ASSERT_TRUE(platform::TryOpen(path, platform::OpenMode::kCreate, &file,
                                &error_number));
  text::Text line;
  error_number = 0;
  EXPECT_FALSE(ReadTextLine(&file, &line, &error_number));
  EXPECT_EQ(EBADF, error_number);
  try {
    AtTextEnd(&file);
    ADD_FAILURE() << "AtTextEnd returned after a failed read";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(EBADF, failure.errorNumber);
  }
  platform::CloseFile(&file, &error_number);
}

// A CR that ends what the buffer holds: looking for its LF refills the
// buffer, and when that read fails the line is a failed read, not a line
// that the end of the file ended.
TEST_F(TextFileTest, AFailedReadAfterACrThatEndsTheBufferIsReported) {
  // 16 KiB, the text buffer's size: the CR is the last byte of the first
  // fill.
  const std::string bytes = "A\r\n" + std::string(16384 - 4, 'x') + "\r";
  fixture::ReadFailsAfter disk(bytes);
  if (!disk.ready()) {
    GTEST_SKIP() << "/proc/self/mem does not show the bytes at their "
                    "address (as under qemu-arm)";
  }
  platform::File file;
  int error_number = 0;
  ASSERT_TRUE(platform::TryOpen("/proc/self/mem", platform::OpenMode::kRead,
                                &file, &error_number))
      << error_number;
  ASSERT_GE(disk.PlaceOpenDescriptors(), 1);
  text::Text line;
  ASSERT_FALSE(AtTextEnd(&file));
  EXPECT_TRUE(ReadTextLine(&file, &line, &error_number));
  EXPECT_EQ("A", line.str());
  ASSERT_FALSE(AtTextEnd(&file));
  error_number = 0;
  EXPECT_FALSE(ReadTextLine(&file, &line, &error_number));
  EXPECT_EQ(EIO, error_number);
  EXPECT_EQ(std::string(255, 'x'), line.str());
  platform::CloseFile(&file, &error_number);
}

TEST_F(TextFileTest, WrittenLinesEndWithCrLf) {
  std::string path = dir_.File("OUT.TXT");
  platform::File file;
  int error_number = 0;
  ASSERT_TRUE(platform::TryOpen(path, platform::OpenMode::kCreate, &file,
                                &error_number));
  EXPECT_TRUE(WriteTextLine(&file, "first", &error_number));
  EXPECT_TRUE(WriteText(&file, "half ", &error_number));
  EXPECT_TRUE(
      WriteTextLine(&file, std::string("\0\x1a\xff\n", 4), &error_number));
  EXPECT_TRUE(WriteTextLine(&file, "", &error_number));
  ASSERT_TRUE(platform::CommitFile(&file, &error_number));
  EXPECT_EQ(std::string("first\r\nhalf \0\x1a\xff\n\r\n\r\n", 20),
            fixture::ReadFile(path));
}

}  // namespace
}  // namespace io

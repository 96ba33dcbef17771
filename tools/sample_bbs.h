#pragma once

// The sample BBS: a small invented Kestrane board kept as readable text in
// sample/ (users.csv, history.csv, system.cfg, the templates and the list
// file), and the code that turns it into the real binary files the program
// reads. The sample board lives on a drive (K: as shipped), so the folder it
// is written to stands for that drive (KSRK_DRIVE_K) when ksrk runs on it.
//
// Layout written into the output folder:
//   CONFIG.KS                     names K:\DATA\ as the data directory
//   DATA/SYSTEM.DAT, DATA/USERS.DAT, DATA/HISTORY.DAT
//   *.TPL, SAMPLE.LST             copied from sample/
//   BULLETIN/                     empty; the list file writes bulletins here
//   KSRKSNAP/                     a snapshot of the users for each of the
//                                 seven days before today (week.csv)

#include <cstdint>
#include <string>
#include <vector>

#include "testing/record_writer.h"

namespace tools {

// The few configuration values of the sample board (sample/system.cfg).
struct SampleSettings {
  std::string dataDirectory;  // as CONFIG.KS stores it, e.g. K:\DATA\ .
  uint8_t multinodeFlag = 0;
  int32_t systemCounter = 0;
};

// Readers of the text files. Blank lines and lines starting with "#" are
// skipped. Each returns false and sets *error to "FILE:LINE: reason" on the
// first bad line (a missing column, a value out of its field's range).

// users.csv: a header naming the columns (name, birth_date, sex, flags,
// level and the counter letters A B C E F G H J K M N P Q R), then one user
// a line in file order.
bool ReadSampleUsers(const std::string& path,
                     std::vector<fixture::UserFields>* users,
                     std::string* error);

// history.csv: a header (date and the counter letters A C D E F G H I J K
// L), then one day a line in file order.
bool ReadSampleHistory(const std::string& path,
                       std::vector<fixture::DayFields>* days,
                       std::string* error);

// week.csv: a header (name and the counter letters A B C N Q), then a line
// for each caller who did something in the last seven days: what the caller
// gained in those days. A name must be one of users.
bool ReadSampleWeek(const std::string& path,
                    const std::vector<fixture::UserFields>& users,
                    std::vector<fixture::UserFields>* week, std::string* error);

// The snapshot file of users as they stood days (1 to 7) before today:
// each caller of week less days sevenths of that caller's week.
std::string SampleSnapshot(const std::vector<fixture::UserFields>& users,
                           const std::vector<fixture::UserFields>& week,
                           int year, int month, int day, int days);

// system.cfg: "key = value" lines for data_directory, multinode and
// system_counter.
bool ReadSampleSettings(const std::string& path, SampleSettings* settings,
                        std::string* error);

// Writes the whole sample board from sample_dir into output_dir (created
// when missing, files in it replaced). The data directory must lie on a
// drive ("K:\...", any letter) and end with a backslash; output_dir stands
// for that drive, so its folders are made below output_dir. Returns false
// with *error set when a sample file is bad or a file cannot be written.
bool MakeSampleBbs(const std::string& sample_dir, const std::string& output_dir,
                   std::string* error);

}  // namespace tools

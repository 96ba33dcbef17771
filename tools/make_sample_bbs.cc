// make_sample_bbs SAMPLE_DIR OUTPUT_DIR
//
// Builds the sample Kestrane board from the readable files of SAMPLE_DIR
// (users.csv, history.csv, system.cfg, *.TPL, *.LST) into OUTPUT_DIR: the
// real CONFIG.KS, SYSTEM.DAT, USERS.DAT and HISTORY.DAT, the templates and
// the list file. ksrk then runs on it with KS=K: and KSRK_DRIVE_K=OUTPUT_DIR.

#include <cstdio>
#include <string>

#include "tools/sample_bbs.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_sample_bbs SAMPLE_DIR OUTPUT_DIR\n");
    return 2;
  }
  std::string error;
  if (!tools::MakeSampleBbs(argv[1], argv[2], &error)) {
    std::fprintf(stderr, "make_sample_bbs: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

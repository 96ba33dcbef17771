/*
 * Reads one record into a stack buffer from a path made of the directory and file name joined as
 * they stand, then decodes it.
 */
#include "bbsdata/config_files.h"

#include "io/record_file.h"
#include "text/short_string.h"

namespace bbsdata {

BbsConfig ReadBbsConfig(const io::Opener& opener,
                        std::string_view main_directory) {
  unsigned char bytes[kConfigRecordSize];
  io::ReadSingleRecord(opener, text::Join(main_directory, "CONFIG.KS"),
                       io::FileKind::kConfiguration, bytes, kConfigRecordSize);
  // A short or failed read throws before this point, so the decoder sees only a whole record.
  return DecodeBbsConfig(bytes);
}

SystemRecord ReadSystemRecord(const io::Opener& opener,
                              std::string_view data_directory) {
  unsigned char bytes[kSystemRecordSize];
  io::ReadSingleRecord(opener, text::Join(data_directory, "SYSTEM.DAT"),
                       io::FileKind::kSystem, bytes, kSystemRecordSize);
  return DecodeSystemRecord(bytes);
}

}  // namespace bbsdata

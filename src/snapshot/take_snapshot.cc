/*
 * Passes the records of the user file to one SnapshotEncoder, block by block, and returns the
 * bytes it finishes with.
 */
#include "snapshot/take_snapshot.h"

#include "bbsdata/records.h"
#include "io/record_file.h"
#include "text/short_string.h"

namespace snapshot {

std::string TakeSnapshot(const io::Opener& opener,
                         std::string_view data_directory, const Day& day) {
  io::OpenFile file = opener.Open(text::Join(data_directory, "USERS.DAT"),
                                  io::FileKind::kUsers);
  SnapshotEncoder encoder(day);
  unsigned char across[bbsdata::kUserRecordSize];
  for (;;) {
    const std::string_view records =
        io::NextRecords(&file, across, bbsdata::kUserRecordSize);
    if (records.empty()) break;
    const auto* first = reinterpret_cast<const unsigned char*>(records.data());
    // Each block must hold whole records only, or the last view would reach past its end.
    for (size_t at = 0; at < records.size(); at += bbsdata::kUserRecordSize) {
      encoder.Add(bbsdata::UserView{first + at});
    }
  }
  // Closed before finishing, so a close that throws yields no snapshot.
  io::CloseOrThrow(&file);
  return encoder.Finish();
}

}  // namespace snapshot

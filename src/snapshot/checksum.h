#pragma once

// The snapshot layer: the program's own record of a board's users, one
// file a day, from which a job counts its callers' gains over a period.
// The checksum (here), the file format (snapshot_file.h) and the store's
// folder (store.h). It uses the bbsdata, io, platform and text layers.

#include <cstdint>
#include <string_view>

namespace snapshot {

// The CRC-32 of bytes (the polynomial of zip, gzip and PNG, reflected,
// starting from and ending with all bits inverted): "123456789" gives
// 0xCBF43926.
uint32_t Crc32(std::string_view bytes);

}  // namespace snapshot

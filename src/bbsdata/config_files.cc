#include "bbsdata/config_files.h"

#include "bbsdata/record_file.h"
#include "bbsdata/records.h"
#include "console/errors.h"
#include "console/panel.h"
#include "platform/sharing.h"
#include "run/settings.h"

namespace bbsdata {
namespace {

constexpr uint8_t kProgressColour = 11;  // light cyan
constexpr uint8_t kErrorColour = 12;     // light red

}  // namespace

void ReadBbsConfig() {
  console::ShowStatus("Reading Kestrane configuration file (CONFIG.KS)",
                      kProgressColour);
  unsigned char config_bytes[kConfigRecordSize];
  ReadSingleRecord(text::Join(run::g_settings.mainDirectory, "CONFIG.KS"),
                  console::FileKind::kConfiguration, config_bytes,
                  kConfigRecordSize);
  g_config = DecodeBbsConfig(config_bytes);

  if (!platform::SharingInstalled() && g_config.multinodeFlag != 0) {
    console::ShowStatus(
        "! Kestrane is setup for multinode usage, yet SHARE is NOT installed.",
        kErrorColour);
    console::StopProgram();
  }

  console::ShowStatus("Reading Kestrane system file (SYSTEM.DAT)",
                      kProgressColour);
  unsigned char system_bytes[kSystemRecordSize];
  // The data directory is used as stored: it carries its own separator.
  ReadSingleRecord(text::Join(g_config.dataDirectory, "SYSTEM.DAT"),
                  console::FileKind::kSystem, system_bytes, kSystemRecordSize);
  g_system = DecodeSystemRecord(system_bytes);
}

}  // namespace bbsdata

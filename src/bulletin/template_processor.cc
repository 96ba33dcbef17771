#include "bulletin/template_processor.h"

#include <string_view>

#include "bulletin/code_table.h"
#include "bulletin/codes.h"
#include "bulletin/field_format.h"
#include "bulletin/scan_state.h"
#include "bulletin/template_line.h"
#include "io/text_file.h"
#include "platform/file.h"
#include "platform/process_end.h"
#include "text/characters.h"
#include "text/short_string.h"
#include "text/title.h"

namespace bulletin {
namespace {

using io::FileKind;
using io::FileOperation;

constexpr char kRule = static_cast<char>(196);  // horizontal rule, CP437

// The two files of one pass. A failure that ends the run unwinds through
// here; whatever is still open is then closed, a bulletin not yet committed
// dropped (the old one stays as it was), so no descriptor and no new file
// outlives the pass.
struct PassFiles {
  io::OpenFile templateFile;
  io::OpenFile bulletinFile;
  ~PassFiles() {
    int ignored = 0;
    if (bulletinFile.file.fd >= 0) {
      platform::CloseFile(&bulletinFile.file, &ignored);
    }
    if (templateFile.file.fd >= 0) {
      platform::CloseFile(&templateFile.file, &ignored);
    }
  }
};

// The bulletin as it is written: a failed write does not stop the writes
// of the lines that belong together, and is reported once they are done.
struct BulletinOutput {
  io::OpenFile* bulletin;
  bool ok = true;
  int errorNumber = 0;  // of the first failed write

  void Text(std::string_view characters) {
    int error_number = 0;
    if (!io::WriteText(&bulletin->file, characters, &error_number)) {
      Failed(error_number);
    }
  }
  void Line(std::string_view characters) {
    int error_number = 0;
    if (!io::WriteTextLine(&bulletin->file, characters, &error_number)) {
      Failed(error_number);
    }
  }
  // Throws the writing error when a write since the last check failed.
  void Check() const {
    if (!ok) bulletin->Fail(FileOperation::kWriting, errorNumber);
  }

 private:
  void Failed(int error_number) {
    if (ok) errorNumber = error_number;
    ok = false;
  }
};

void WriteRun(BulletinOutput* out, int count) {
  char rules[80];
  while (count > 0) {
    int n = count < 80 ? count : 80;
    for (int i = 0; i < n; ++i) rules[i] = kRule;
    out->Text(std::string_view(rules, n));
    count -= n;
  }
}

// The header and the trailer: the text in light red between two dark grey
// rules, 79 columns in all.
void WriteFrameLine(BulletinOutput* out, std::string_view shown) {
  int t = static_cast<int>(shown.size());
  int left = 40 - t / 2;
  int right = 79 - left - t;
  out->Text("`08");
  WriteRun(out, left);
  out->Text("`0C");
  out->Text(shown);
  out->Text("`08");
  WriteRun(out, right);
  out->Line("");
}

// Appends the shaped field of code, whose last letter stands at
// state->position, and moves state->position to the last character of
// its suffixes. The fields that need no making are shaped where they stand.
void SubstituteCode(ScanState* state, const Code& code,
                    const CodeSources& sources, const Clock& clock) {
  const SettledField settled = SettledFieldOf(state, code, sources);
  if (settled.settled) {
    ApplyWidthCode(state, settled.text, settled.readable);
    return;
  }
  // The clock is read afresh for each code that shows it.
  platform::LocalTime now;
  if (ReadsClock(code)) now = clock();
  FieldForCode(state, code, sources, now);
  if (TakesDateStyle(code)) ApplyDateStyle(state, sources.names);
  ApplyWidthCode(state);
}

// Copies state->line into state->output with every code replaced by its
// shaped field. Each character is visited once, as text or within a code;
// the text between codes is copied a run at a time.
void ScanLine(ScanState* state, const CodeSources& sources,
              const Clock& clock) {
  const text::Text& line = state->line;
  const int n = line.size();
  int p = 1;
  while (p <= n) {
    const int run_end = NextCodeStart(line, p);
    state->output.AppendWithin(line.chars + p - 1, run_end - p,
                               text::Text::kCapacity - (p - 1));
    if (run_end > n) break;
    p = run_end;
    const Code code = CodeAt(line, p);
    if (code.family == CodeFamily::kNone) {
      state->output.Append(line.At(p));
    } else {
      state->position = static_cast<uint16_t>(p + code.length - 1);
      SubstituteCode(state, code, sources, clock);
      p = state->position;
    }
    ++p;
  }
}

// Centres the output line on 80 columns by its visible length; what the
// spaces push beyond 255 characters is dropped.
void CentreLine(ScanState* state) {
  const int spaces = CentringSpaces(VisibleLength(state->output.view()));
  if (spaces == 0) return;
  text::InsertRepeated(' ', spaces, state->output);
}

// Classifies one template line and writes it when it is copied.
void ProcessLine(ScanState* state, const CodeSources& sources,
                 const Clock& clock, NameTables* names, BulletinOutput* out) {
  text::Text& line = state->line;
  state->output.Clear();
  state->placeCodes = 0;
  state->placesTaken = 0;
  const LineClass kind = ClassifyLine(line);
  switch (kind.kind) {
    case LineKind::kMonthName:
      // Two-digit numbers beyond 12 (%20 to %92) name no month; the line
      // is dropped all the same.
      if (kind.number <= 12) {
        names->months[kind.number] = NameFrom(line, kind.nameStart);
      }
      return;
    case LineKind::kWeekdayName:
      names->weekdays[kind.number] = NameFrom(line, kind.nameStart);
      return;
    case LineKind::kComment:
      return;
    case LineKind::kCopied:
      break;
  }
  state->centred = kind.centred;
  if (kind.centred) text::DeleteRange(line, 1, 1);
  ScanLine(state, sources, clock);
  // A line of a top list whose places all have no entry is left out, so
  // that a list shows as many rows as the ranking has places.
  if (state->placeCodes > 0 && state->placesTaken == 0) return;
  if (state->centred) CentreLine(state);
  out->Line(state->output.view());
  out->Check();
}

}  // namespace

void ProcessTemplate(const io::Opener& opener, const BulletinJob& job,
                     const bbsdata::StatsTable& stats,
                     const bbsdata::SystemRecord& system, NameTables* names,
                     const Clock& clock) {
  PassFiles files;
  // The template first: when it cannot be opened, an existing bulletin is
  // left as it was.
  files.templateFile =
      opener.Open(job.templatePath.view(), FileKind::kTemplate);
  // A bulletin that is the template itself would wait for the template's
  // own lock and then blame another process: it is refused at once, and
  // neither file is touched.
  if (platform::IsOpenAt(files.templateFile.file, job.bulletinPath.view())) {
    io::ThrowFileError(FileKind::kBulletin, FileOperation::kOpening,
                       job.bulletinPath.view(), io::kBulletinIsTheTemplate);
  }
  files.bulletinFile =
      opener.Open(job.bulletinPath.view(), FileKind::kBulletin);
  BulletinOutput out{&files.bulletinFile};

  if (job.nonAbortable) out.Line("~DA");
  if (job.pauseBeginning) out.Line("~SP");
  if (job.clearScreen) out.Line("~SC");
  WriteFrameLine(&out, text::kTitleLine);
  out.Check();

  const CodeSources sources{stats, system, job, *names};
  ScanState state;
  platform::File* const template_file = &files.templateFile.file;
  while (!io::AtTextEnd(template_file)) {
    int error_number = 0;
    if (!io::ReadTextLine(template_file, &state.line, &error_number)) {
      files.templateFile.Fail(FileOperation::kReading, error_number);
    }
    ProcessLine(&state, sources, clock, names, &out);
    // An interrupt ends the run before the new bulletin is complete, so it
    // never takes the old one's place.
    platform::ThrowIfInterrupted();
  }

  WriteFrameLine(&out, text::kCreditLine);
  if (job.pauseEnding) out.Line("~SP");
  out.Check();

  // Complete: only now does the new bulletin take the old one's place.
  platform::ThrowIfInterrupted();
  io::CommitOrThrow(&files.bulletinFile);
  io::CloseOrThrow(&files.templateFile);
}

}  // namespace bulletin

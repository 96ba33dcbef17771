#include "bulletin/template_processor.h"

#include <string_view>

#include "bulletin/codes.h"
#include "bulletin/field_format.h"
#include "bulletin/scan_state.h"
#include "console/errors.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "run/file_access.h"
#include "run/settings.h"
#include "text/short_string.h"
#include "text/text_file.h"

namespace bulletin {
namespace {

using console::FileKind;
using console::FileOperation;

constexpr char kRule = static_cast<char>(196);  // horizontal rule, CP437

// The two files of one pass. A failure that ends the run unwinds through
// here; whatever is still open is then closed (the bulletin keeps what was
// written), so no descriptor outlives the pass.
struct PassFiles {
  platform::File templateFile;
  platform::File bulletinFile;
  ~PassFiles() {
    int ignored = 0;
    if (bulletinFile.fd >= 0) platform::CloseFile(&bulletinFile, &ignored);
    if (templateFile.fd >= 0) platform::CloseFile(&templateFile, &ignored);
  }
};

bool WriteRun(platform::File* file, int count) {
  char rules[80];
  bool ok = true;
  while (count > 0) {
    int n = count < 80 ? count : 80;
    for (int i = 0; i < n; ++i) rules[i] = kRule;
    ok = text::WriteText(file, std::string_view(rules, n)) && ok;
    count -= n;
  }
  return ok;
}

// The header and the trailer: the text in light red between two dark grey
// rules, 79 columns in all. Returns false when a write failed.
bool WriteFrameLine(platform::File* file, std::string_view shown) {
  int t = static_cast<int>(shown.size());
  int left = 40 - t / 2;
  int right = 79 - left - t;
  bool ok = text::WriteText(file, "`08");
  ok = WriteRun(file, left) && ok;
  ok = text::WriteText(file, "`0C") && ok;
  ok = text::WriteText(file, shown) && ok;
  ok = text::WriteText(file, "`08") && ok;
  ok = WriteRun(file, right) && ok;
  return text::WriteTextLine(file, "") && ok;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// A name after its number: spaces, at most one "=", spaces, then the rest
// of the line, trailing spaces included, cut to 20 characters.
void StoreName(const text::Text& line, int start, text::LabelText* entry) {
  int n = line.size();
  int p = start;
  while (p <= n && line.At(p) == ' ') ++p;
  if (p <= n && line.At(p) == '=') ++p;
  while (p <= n && line.At(p) == ' ') ++p;
  *entry = text::Substring(line.view(), p, 255);
}

// "%1" to "%12" name a month. A third character 0 to 2 makes the number two
// digits, so "%13=x" names month 1 "3=x". Two-digit numbers beyond 12 (%20
// to %92) name no month; the line is dropped all the same.
void DefineMonthName(const text::Text& line) {
  int month = line.At(2) - '0';
  int start = 3;
  if (line.size() >= 3 && line.At(3) >= '0' && line.At(3) <= '2') {
    month = month * 10 + (line.At(3) - '0');
    start = 4;
  }
  if (month <= 12) StoreName(line, start, &g_names.months[month]);
}

// The length of the code starting at p (2 for "#" codes, 3 for the others),
// or 0 when none starts there. Letters count in either case.
int CodeLengthAt(const text::Text& line, int p) {
  int n = line.size();
  char start = line.At(p);
  if (start == '#') {
    if (p > n - 1) return 0;
    char letter = text::UpperCaseChar(line.At(p + 1));
    return letter >= 'A' && letter <= 'M' ? 2 : 0;
  }
  if (p > n - 2) return 0;
  char kind = text::UpperCaseChar(line.At(p + 1));
  char letter = text::UpperCaseChar(line.At(p + 2));
  bool known = false;
  if (start == '!' && kind == 'V') {
    known = letter >= 'A' && letter <= 'U';
  } else if (start == '!' && kind == 'N') {
    known = letter >= 'A' && letter <= 'T' && letter != 'O';
  } else if (start == '@' && kind == 'V') {
    known = letter >= 'A' && letter <= 'L';
  } else if (start == '@' && kind == 'D') {
    known = letter == 'A' || (letter >= 'C' && letter <= 'L');
  }
  return known ? 3 : 0;
}

bool CanStartCode(char c) { return c == '!' || c == '@' || c == '#'; }

// Copies state->line into state->output with every code replaced by its
// shaped field. Each character is visited once, as text or within a code;
// the text between codes is copied a run at a time.
void ScanLine(ScanState* state) {
  const text::Text& line = state->line;
  const int n = line.size();
  int p = 1;
  while (p <= n) {
    int run_end = p;
    while (run_end <= n && !CanStartCode(line.At(run_end))) ++run_end;
    state->output.Append(std::string_view(line.chars + p - 1, run_end - p));
    if (run_end > n) break;
    p = run_end;
    char c = line.At(p);
    // A full output line takes nothing more, and then has nothing to give
    // back when the character turns out to start a code.
    bool appended = !state->output.full();
    state->output.Append(c);
    int length = CodeLengthAt(line, p);
    if (length > 0) {
      if (appended) state->output.RemoveLast();
      state->position = static_cast<uint16_t>(p + length - 1);
      char second = text::UpperCaseChar(line.At(p + 1));
      char third = length == 3 ? text::UpperCaseChar(line.At(p + 2)) : '\0';
      // The clock is read afresh for each code that shows it.
      platform::LocalTime now;
      if (c == '#' && second >= 'F' && second <= 'I') now = platform::Now();
      FieldForCode(state, now);
      if (IsDateCode(c, second, third)) ApplyDateStyle(state);
      ApplyWidthCode(state);
      p = state->position;
    }
    ++p;
  }
}

// The length the BBS shows: colour codes "|dd" and "`hh" take no column.
int VisibleLength(const text::Text& output) {
  int n = output.size();
  int visible = 0;
  int p = 1;
  while (p <= n) {
    if (p <= n - 2) {
      char c = output.At(p);
      char d1 = output.At(p + 1);
      char d2 = output.At(p + 2);
      if ((c == '|' && IsDigit(d1) && IsDigit(d2)) ||
          (c == '`' && IsHexDigit(d1) && IsHexDigit(d2))) {
        p += 3;
        continue;
      }
    }
    ++visible;
    ++p;
  }
  return visible;
}

// Centres the output line on 80 columns by its visible length.
void CentreLine(ScanState* state) {
  int spaces = 40 - VisibleLength(state->output) / 2;
  if (spaces < 1) return;
  text::Text centred;
  for (int i = 0; i < spaces; ++i) centred.Append(' ');
  centred.Append(state->output.view());
  state->output = centred;
}

// Classifies one template line and writes it when it is copied.
void ProcessLine(ScanState* state, platform::File* bulletin) {
  text::Text& line = state->line;
  state->output.Clear();
  state->centred = false;
  int n = line.size();
  if (n >= 2 && line.At(1) == '%' && line.At(2) >= '1' && line.At(2) <= '9') {
    DefineMonthName(line);
    return;
  }
  if (n >= 2 && line.At(1) == '^' && line.At(2) >= '0' && line.At(2) <= '6') {
    StoreName(line, 3, &g_names.weekdays[line.At(2) - '0']);
    return;
  }
  if (n >= 1 && line.At(1) == ';') return;
  if (n >= 1 && line.At(1) == '$') {
    text::DeleteRange(line, 1, 1);
    state->centred = true;
  }
  ScanLine(state);
  if (state->centred) CentreLine(state);
  if (!text::WriteTextLine(bulletin, state->output.view())) {
    console::ReportFileError(FileOperation::kWriting, FileKind::kBulletin);
  }
}

}  // namespace

void ProcessTemplate() {
  PassFiles files;
  // The template first: when it cannot be opened, an existing bulletin is
  // left as it was.
  run::OpenWithRetries(&files.templateFile, run::g_job.templatePath.view(),
                       FileKind::kTemplate);
  run::OpenWithRetries(&files.bulletinFile, run::g_job.bulletinPath.view(),
                       FileKind::kBulletin);
  platform::File* bulletin = &files.bulletinFile;

  bool ok = true;
  if (run::g_job.nonAbortable) ok = text::WriteTextLine(bulletin, "~DA") && ok;
  if (run::g_job.pauseBeginning) ok = text::WriteTextLine(bulletin, "~SP") && ok;
  if (run::g_job.clearScreen) ok = text::WriteTextLine(bulletin, "~SC") && ok;
  ok = WriteFrameLine(bulletin, run::kTitleLine) && ok;
  if (!ok) console::ReportFileError(FileOperation::kWriting, FileKind::kBulletin);

  ScanState state;
  while (!text::AtTextEnd(&files.templateFile)) {
    if (!text::ReadTextLine(&files.templateFile, &state.line)) {
      console::ReportFileError(FileOperation::kReading, FileKind::kTemplate);
    }
    ProcessLine(&state, bulletin);
  }

  ok = WriteFrameLine(bulletin, run::kCreditLine);
  if (run::g_job.pauseEnding) ok = text::WriteTextLine(bulletin, "~SP") && ok;
  if (!ok) console::ReportFileError(FileOperation::kWriting, FileKind::kBulletin);

  run::CloseOrEnd(&files.bulletinFile);
  run::CloseOrEnd(&files.templateFile);
}

}  // namespace bulletin

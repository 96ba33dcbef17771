/*
 * Reads a list of template and bulletin pairs as a run does and reports options without effect,
 * directories without their configuration, bulletins that overwrite something, and the findings of
 * the templates named. The lines must come in file order, because the settings, the recorded names
 * and the bulletins written so far carry over to later lines. A pair line is first applied with
 * the session layer's own functions and then examined, so the checks see the paths and filters of
 * the run. The line's own findings are sorted and placed before those of its template.
 */
#include "check/list_check.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "bbsdata/security_level.h"
#include "bulletin/code_table.h"
#include "bulletin/job.h"
#include "bulletin/template_line.h"
#include "check/text_lines.h"
#include "io/file_error.h"
#include "io/text_file.h"
#include "platform/dos_path.h"
#include "session/list_file.h"
#include "session/option_values.h"
#include "text/glyphs.h"
#include "text/short_string.h"

namespace check {
namespace {

using session::ApplyListLine;
using session::DateValue;
using session::ListLineFields;
using session::ListOption;
using session::NextListOption;
using session::ReadDateValue;
using session::ResolveJobPaths;
using session::RunSettings;
using session::SplitListLine;
using session::WindowDays;

constexpr char kBlank = ' ';

// A character of an options field that a run skips on purpose: blanks
// between options and the "-" or "/" written before a letter.
bool IsSeparator(char c) { return c == kBlank || c == '-' || c == '/'; }

// What a security level option sets when its digits do not make the level
// they seem to.
std::string LevelText(const ListOption& option, std::string_view written) {
  // An empty text means that there is nothing to report. The missing number is tested before the
  // parse so that it gets its own message.
  if (option.value.empty()) {
    return Quoted(written) + " has no number: it sets the level 0";
  }
  const bbsdata::SecurityLevel level =
      bbsdata::ParseSecurityLevel(option.value);
  if (!level.isNumber) {
    return Quoted(written) + " is too large a number: it sets the level 0";
  }
  // A level of 300 is a number but does not fit: its low 8 bits are 300 - 256 = 44.
  if (level.written > 255) {
    return Quoted(written) + " sets the level " + std::to_string(level.level) +
           ": levels are 0 to 255, and only the low 8 bits count";
  }
  return "";
}

// Whether a line of the template at dos_path that the run copies shows the
// "#" code of letter; false too when it cannot be read (which the check
// of the template reports).
bool ShowsCode(const io::Opener& opener, std::string_view dos_path,
               char letter) {
  // Reads the template anew, apart from the reading by CheckTemplate, and stops at the first hit.
  // Lines that are not copied are passed over, since a code there is not shown.
  try {
    io::OpenFile file = opener.Open(dos_path, io::FileKind::kTemplate);
    text::Text line;
    int error_number = 0;
    while (!io::AtTextEnd(&file.file) &&
           io::ReadTextLine(&file.file, &line, &error_number)) {
      if (bulletin::ClassifyLine(line).kind != bulletin::LineKind::kCopied) {
        continue;
      }
      // Every position is tried, without skipping over the codes found on the way.
      for (int p = 1; p <= line.size(); ++p) {
        const bulletin::Code code = bulletin::CodeAt(line, p);
        if (code.family == bulletin::CodeFamily::kCount &&
            code.letter == letter) {
          return true;
        }
      }
    }
  } catch (const io::Failure&) {
  }
  return false;
}

// What a W, P or F does whose digits make no number it takes: nothing.
// Empty when they do.
std::string NumberOptionText(const ListOption& option,
                             std::string_view written) {
  // F has a range of its own, up to the largest signed 32-bit number; the other kinds that come
  // here, W and P, count days.
  if (option.kind == ListOption::Kind::kRatioFloor) {
    if (session::RatioFloor(option.value).has_value()) return "";
    return Quoted(written) +
           " changes nothing: F takes a number from 0 to 2147483647";
  }
  if (WindowDays(option.value).has_value()) return "";
  return Quoted(written) + " changes nothing: " + option.letter +
         " takes a number of days from 0 to 9999";
}

// Where CONFIG.KS of an option M's directory could not be opened.
struct MissingConfig {
  // In code page 437, so it is converted before a finding shows it.
  std::string path;
  int errorNumber = 0;
};

// Lives for one whole list. It keeps references and pointers to what the caller passes, which must
// outlive it, and owns the job, the name record and the board.
class ListChecker {
 public:
  ListChecker(const std::string& shown, RunSettings* settings,
              const io::Opener& opener, session::Env& env,
              std::vector<Finding>* findings)
      : shown_(shown),
        settings_(settings),
        opener_(opener),
        env_(env),
        findings_(findings) {}

  void Line(const text::Text& line, const io::LineEnding& ending);

 private:
  void Add(std::vector<Finding>* found, int column, std::string text) const {
    found->push_back(Finding{shown_, line_, column, std::move(text)});
  }
  void Option(const ListOption& option, std::string_view written, int column,
              const std::vector<std::optional<MissingConfig>>& configs,
              size_t* directories, bool* after_ignored_date,
              std::vector<Finding>* found) const;
  void Options(const text::Text& line, std::string_view options,
               const std::vector<std::optional<MissingConfig>>& configs,
               std::vector<Finding>* found) const;
  std::optional<MissingConfig> MissingConfigOfMainDirectory() const;
  void Pair(const text::Text& line, const ListLineFields& fields,
            std::vector<Finding>* found);
  // A job with a period whose template does not show #O, the days the
  // period's snapshot covers.
  void PeriodWithoutItsDays(int column, std::vector<Finding>* found) const;
  // The board of the line's main directory and filters, read again only
  // when one of them changed; nullptr when it cannot be read.
  const Board* BoardOfLine();

  // The list's path as findings show it; findings inside a template carry that template's path
  // instead.
  const std::string& shown_;
  // The caller's settings, changed in place: a main directory set on one line is where the next
  // line starts.
  RunSettings* settings_;
  const io::Opener& opener_;
  session::Env& env_;
  std::vector<Finding>* findings_;
  bulletin::BulletinJob job_;
  // Handed to the check of every template in the list, so it gathers across templates.
  NameRecord names_;
  std::map<std::string, int> bulletins_;  // host path: the line naming it
  std::unique_ptr<Board> board_;
  std::string boardKey_;  // the directory and filters board_ was read with
  // Kept apart from board_, because a null board_ can also mean that reading was tried and failed.
  bool boardRead_ = false;
  int line_ = 0;
};

const Board* ListChecker::BoardOfLine() {
  // The line breaks keep the parts apart: without them the levels 1 and 10 would give the same
  // "110" as 11 and 0.
  std::string key = settings_->mainDirectory.str();
  key += '\n' + std::to_string(job_.lowSecurityLevel) + '\n' +
         std::to_string(job_.highSecurityLevel) + '\n' +
         job_.dateToIgnore.str();
  // A board that could not be read is remembered as well, so lines with the same key do not try
  // again. Lines that share a board also share the time it was read with.
  if (!boardRead_ || key != boardKey_) {
    board_ =
        ReadBoard(opener_, settings_->mainDirectory.view(), job_, env_.Now());
    boardKey_ = std::move(key);
    boardRead_ = true;
  }
  // The checker keeps ownership, and the pointer holds until a line with another key replaces the
  // board.
  return board_.get();
}

int ColumnOf(const text::Text& line, std::string_view part) {
  // The part must be a view into this very line, not a copy, because the column is the distance
  // between the two pointers plus 1.
  return static_cast<int>(part.data() - line.chars) + 1;
}

void ListChecker::Line(const text::Text& line, const io::LineEnding& ending) {
  // Counted before anything else and for skipped lines too, so that it stays the line number of
  // the file.
  ++line_;
  std::vector<Finding> found;
  if (!ending.beyond.empty()) {
    // The column is that of the first character that did not fit; the length reported is the part
    // kept plus the part beyond.
    Add(&found, text::Text::kCapacity + 1,
        LongLineText(line.size() + ending.beyond.size()));
  }
  const ListLineFields fields = SplitListLine(line.view());
  switch (fields.kind) {
    case ListLineFields::Kind::kSkipped:
      break;
    case ListLineFields::Kind::kOneField: {
      // A tab is looked for because a pair separated by one arrives here as a single field.
      const bool tab = fields.templateField.find('\t') != std::string::npos;
      Add(&found, ColumnOf(line, fields.templateField),
          Quoted(fields.templateField) +
              " stands alone on the line, which is skipped: a line names a "
              "template and a bulletin" +
              (tab ? ", and a tab does not separate them" : ""));
      break;
    }
    case ListLineFields::Kind::kPair:
      Pair(line, fields, &found);
      return;  // Pair adds the findings, its template's after the line's
  }
  // Reached by skipped lines and single fields. An overlong line can have a finding even when it
  // is skipped.
  SortFindings(&found);
  findings_->insert(findings_->end(), found.begin(), found.end());
}

// One option of an options field, as Options meets it (not an ignored
// character).
void ListChecker::Option(
    const ListOption& option, std::string_view written, int column,
    const std::vector<std::optional<MissingConfig>>& configs,
    size_t* directories, bool* after_ignored_date,
    std::vector<Finding>* found) const {
  switch (option.kind) {
    case ListOption::Kind::kMainDirectory: {
      // Both findings of an M can apply at once: an empty directory is named here, and the
      // directory it leads to may still lack CONFIG.KS.
      if (option.value.empty()) {
        Add(found, column,
            Quoted(written) +
                " has no directory: it makes the current "
                "directory the main directory");
      }
      // Entry n belongs to the n-th M of the line, in the order the run applied them. The bound
      // covers an M for which no entry was made.
      if (*directories < configs.size() && configs[*directories]) {
        const MissingConfig& missing = *configs[*directories];
        Add(found, column,
            Quoted(written) + " names a directory without CONFIG.KS: " +
                text::Utf8FromCodePage437(missing.path) +
                " cannot be opened (" + std::strerror(missing.errorNumber) +
                ")");
      }
      // Counted for every M, with or without a finding, or the later ones would be matched with
      // the wrong entry.
      ++*directories;
      break;
    }
    case ListOption::Kind::kLowLevel:
    case ListOption::Kind::kHighLevel: {
      std::string text = LevelText(option, written);
      if (!text.empty()) Add(found, column, text);
      break;
    }
    case ListOption::Kind::kDate: {
      const DateValue date = ReadDateValue(option.value);
      // Digits in the form of a date are not enough; the values must be in range too.
      if (date.length == 0 || !date.inRange) {
        Add(found, column,
            Quoted(written) +
                " is not a date (MM/DD/YY or MM/DD/YYYY): it empties the " +
                "date to ignore");
      }
      break;
    }
    case ListOption::Kind::kWindow:
    case ListOption::Kind::kPeriod:
    case ListOption::Kind::kRatioFloor: {
      std::string text = NumberOptionText(option, written);
      if (!text.empty()) Add(found, column, text);
      break;
    }
    // The characters after this "D" are then read one by one as options. The flag tells Options
    // not to report them a second time as doing nothing.
    case ListOption::Kind::kIgnoredDate:
      Add(found, column,
          "\"D\" is ignored: fewer than 8 characters follow it, and they "
          "are read as options");
      *after_ignored_date = true;
      break;
    // Flags take no value that could be wrong. Ignored characters that reach this point are
    // separators; Options collects the others itself.
    case ListOption::Kind::kFlag:
    case ListOption::Kind::kIgnored:
      break;
  }
}

// The options field as the run scans it: the options that do nothing, or
// not what they seem to.
void ListChecker::Options(
    const text::Text& line, std::string_view options,
    const std::vector<std::optional<MissingConfig>>& configs,
    std::vector<Finding>* found) const {
  const int field_column = ColumnOf(line, options);
  size_t i = 0;
  size_t directories = 0;                        // the options M met so far
  size_t ignored_from = std::string_view::npos;  // a run of ignored ones
  bool after_ignored_date = false;
  // Closes the run of ignored characters that ends before end, as one finding at its first
  // character. After an ignored "D" the run is dropped in silence, but it is closed all the same.
  auto end_ignored = [&](size_t end) {
    if (ignored_from == std::string_view::npos) return;
    if (!after_ignored_date) {
      Add(found, field_column + static_cast<int>(ignored_from),
          Quoted(options.substr(ignored_from, end - ignored_from)) +
              " does nothing: the list options are M, L, H, D, W, P, F, A, B, "
              "E and C");
    }
    ignored_from = std::string_view::npos;
  };
  while (i < options.size()) {
    // Moves i past the option, so written runs from the option's start to the new i, its value
    // included.
    const ListOption option = NextListOption(options, &i);
    const std::string_view written = options.substr(option.at, i - option.at);
    const int column = field_column + static_cast<int>(option.at);
    const char c = options[option.at];
    if (option.kind == ListOption::Kind::kIgnored && !IsSeparator(c)) {
      // Only the first ignored character sets the start; those after it lengthen the run.
      if (ignored_from == std::string_view::npos) ignored_from = option.at;
      continue;
    }
    // Must come before the flag is cleared, since the run before a blank is still judged by the
    // "D" ahead of it. In "D12 XY" the "12" is closed in silence at the blank, and "XY" is then
    // reported as one run when the field ends.
    end_ignored(option.at);
    if (c == kBlank) after_ignored_date = false;
    Option(option, written, column, configs, &directories, &after_ignored_date,
           found);
  }
  // A run that reaches the end of the field has no later option to close it.
  end_ignored(options.size());
}

// CONFIG.KS of the main directory as it stands, when it cannot be opened.
std::optional<MissingConfig> ListChecker::MissingConfigOfMainDirectory() const {
  // Looks at the directory as it is at the moment of the call, so Pair calls this while the
  // options are being applied.
  const text::Text config =
      text::Join(settings_->mainDirectory.view(), "CONFIG.KS");
  // Opened as the run opens it, once: whether it is there is all the check
  // asks.
  io::Opener once = opener_;
  // Set on a copy, so the checker's own opener keeps its number of tries for templates and boards.
  once.retryCount = 1;
  try {
    io::OpenFile file = once.Open(config.view(), io::FileKind::kConfiguration);
    io::CloseOrThrow(&file);
  } catch (const io::FileError& error) {
    return MissingConfig{config.str(), error.errorNumber};
  } catch (const io::IoFailure&) {
    // It opened: the directory has its CONFIG.KS.
  }
  return std::nullopt;
}

void ListChecker::PeriodWithoutItsDays(int column,
                                       std::vector<Finding>* found) const {
  // Without a period the test ends here and the template is not read again. #O is looked for
  // because it tells readers how many days the gains really cover.
  if (job_.periodDays <= 0 ||
      ShowsCode(opener_, job_.templatePath.view(), 'O')) {
    return;
  }
  Add(found, column,
      "the template " + text::Utf8FromCodePage437(job_.templatePath.view()) +
          " of a period (P" + std::to_string(job_.periodDays) +
          ") does not show #O, the days its gains cover: while the "
          "snapshots are younger than the period they are fewer days");
}

void ListChecker::Pair(const text::Text& line, const ListLineFields& fields,
                       std::vector<Finding>* found) {
  // The run's own reading of the line, which also tells where each option
  // M leaves the main directory.
  std::vector<std::optional<MissingConfig>> configs;
  // Called during ApplyListLine, while the settings hold the directory just set. Afterwards only
  // the last directory of the line would be left to test.
  const std::function<void()> directory_changed = [&] {
    configs.push_back(MissingConfigOfMainDirectory());
  };
  ApplyListLine(line, settings_, &job_, env_, directory_changed);
  // Needs the main directory that the whole line leaves behind, so it follows ApplyListLine; the
  // paths used below are the resolved ones.
  ResolveJobPaths(settings_->mainDirectory.view(), &job_);
  if (!fields.options.empty()) {
    Options(line, fields.options, configs, found);
  }

  const int template_column = ColumnOf(line, fields.templateField);
  const int bulletin_column = ColumnOf(line, fields.bulletinField);
  const std::string template_host = ShownPath(job_.templatePath.view());
  const std::string bulletin_host = ShownPath(job_.bulletinPath.view());
  // Host paths are compared, so two DOS spellings that lead to the same host path count as one
  // file.
  if (template_host == bulletin_host) {
    Add(found, bulletin_column,
        "the bulletin is the template itself (" +
            text::Utf8FromCodePage437(job_.templatePath.view()) +
            "): the run would overwrite the template");
  }
  auto [earlier, first] = bulletins_.emplace(bulletin_host, line_);
  if (!first) {
    Add(found, bulletin_column,
        "the bulletin " + text::Utf8FromCodePage437(job_.bulletinPath.view()) +
            " is also written by line " + std::to_string(earlier->second) +
            "; this line overwrites it");
  }

  // Kept apart from the line's findings, because their line numbers belong to another file and
  // sorting them together would mix the two.
  std::vector<Finding> in_template;
  io::FileError error;
  // The error is filled in only when the result is false. Findings made before a reading failure
  // are still handed on below.
  if (!CheckTemplateAt(opener_, job_.templatePath.view(), &names_, &in_template,
                       &error, BoardOfLine())) {
    Add(found, template_column,
        "the template " + text::Utf8FromCodePage437(job_.templatePath.view()) +
            " cannot be " +
            (error.operation == io::FileOperation::kOpening ? "opened"
                                                            : "read") +
            " (" + std::strerror(error.errorNumber) + ")");
  } else {
    // Asked only of a template that could be read, since ShowsCode answers false for one it cannot
    // open.
    PeriodWithoutItsDays(template_column, found);
  }
  SortFindings(found);
  findings_->insert(findings_->end(), found->begin(), found->end());
  findings_->insert(findings_->end(), in_template.begin(), in_template.end());
}

}  // namespace

std::string ShownPath(std::string_view dos_path) {
  // Gives the host's form of the path, which serves both for showing and for telling whether two
  // names mean one file.
  return platform::HostPathFor(dos_path);
}

bool CheckTemplateAt(const io::Opener& opener, std::string_view dos_path,
                     NameRecord* names, std::vector<Finding>* findings,
                     io::FileError* error, const Board* board) {
  try {
    io::OpenFile file = opener.Open(dos_path, io::FileKind::kTemplate);
    CheckTemplate(&file, ShownPath(dos_path), names, board, findings);
    // Closed explicitly so that a failure at closing is reported through *error as well.
    io::CloseOrThrow(&file);
  } catch (const io::FileError& failed) {
    *error = failed;
    return false;
  } catch (const io::IoFailure& failed) {
    *error = io::FileError(io::FileKind::kTemplate, io::FileOperation::kReading,
                           std::string(dos_path), failed.errorNumber);
    // This failure brings just its number along, so it was wrapped as a reading error of this
    // template; Pair then says "read" and not "opened".
    return false;
  }
  return true;
}

void CheckListFile(io::OpenFile* list, const std::string& shown,
                   RunSettings* settings, const io::Opener& opener,
                   session::Env& env, std::vector<Finding>* findings) {
  // One checker serves the whole list, which is what lets a later line be compared with earlier
  // ones.
  ListChecker checker(shown, settings, opener, env, findings);
  CheckTextLines(
      list, shown,
      [&](const text::Text& line, const io::LineEnding& ending) {
        // The checker counts lines by these calls, so each line of the list must be passed once
        // and in order.
        checker.Line(line, ending);
      },
      findings);
}

}  // namespace check

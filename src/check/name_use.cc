/*
 * Follows the month and weekday names while a template is read and gives at most one finding for
 * each table. The NameRecord is shared with the templates checked before, and the check number
 * stored in each entry tells this template's names from theirs. Define and Use must be called in
 * the order of the lines, because Use judges the names as they stand at that moment. Report comes
 * last, since its text may point to a definition below the use.
 */
#include "check/name_use.h"

#include "check/word_lists.h"

namespace check {
namespace {

// Month numbers index this table directly, so entry 0 is only a filler; weekdays start at 0 with
// Sunday.
const char* const kMonthNames[] = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};
const char* const kWeekdayNames[] = {"Sunday",    "Monday",   "Tuesday",
                                     "Wednesday", "Thursday", "Friday",
                                     "Saturday"};

}  // namespace

// The raised count becomes this template's own number, so entries left by earlier checks never
// match it. shown is kept by reference and must outlive this object.
NameUses::NameUses(const std::string& shown, NameRecord* names)
    : shown_(shown), names_(names), check_(++names->checks) {}

// number is used as an index unchecked: the caller passes 1 to 12 for months and 0 to 6 for
// weekdays. A second definition replaces the length and the source, but the first line number
// stays.
void NameUses::Define(NameTable table, int number, int length, int line) {
  NameSource& entry = table == NameTable::kMonths ? names_->months[number]
                                                  : names_->weekdays[number];
  entry.defined = true;
  entry.length = length;
  entry.file = shown_;
  entry.check = check_;
  int& first = table == NameTable::kMonths ? monthDefinedAt_[number]
                                           : weekdayDefinedAt_[number];
  if (first == 0) first = line;
}

// Counts names taken over from earlier templates too. Defining an entry again with a shorter name
// can lower the result.
int NameUses::Longest(NameTable table) const {
  int longest = 0;
  if (table == NameTable::kMonths) {
    for (int m = 1; m <= 12; ++m) {
      if (names_->months[m].length > longest)
        longest = names_->months[m].length;
    }
  } else {
    for (const NameSource& day : names_->weekdays) {
      if (day.length > longest) longest = day.length;
    }
  }
  return longest;
}

// The first use whose names are not all this template's own is kept for
// the end.
void NameUses::Use(NameTable table, int line, int column,
                   std::string_view code) {
  FirstUse& use = table == NameTable::kMonths ? monthUse_ : weekdayUse_;
  // Definitions only fill gaps as the lines go by, so no later use could lack more names than the
  // one kept.
  if (use.recorded) return;
  const bool months = table == NameTable::kMonths;
  const int first = months ? 1 : 0;
  const int last = months ? 12 : 6;
  FirstUse found;
  for (int i = first; i <= last; ++i) {
    const NameSource& entry = months ? names_->months[i] : names_->weekdays[i];
    if (!entry.defined) {
      found.missing.push_back(i);
    } else if (entry.check != check_) {
      // Each file is listed once, in the order of the first entry it supplied.
      bool known = false;
      for (const std::string& file : found.borrowed)
        known |= file == entry.file;
      if (!known) found.borrowed.push_back(entry.file);
    }
  }
  if (found.missing.empty() && found.borrowed.empty()) return;
  found.recorded = true;
  found.line = line;
  found.column = column;
  found.code = std::string(code);
  use = found;
}

void NameUses::Report(std::vector<Finding>* findings) const {
  for (NameTable table : {NameTable::kMonths, NameTable::kWeekdays}) {
    const FirstUse& use = table == NameTable::kMonths ? monthUse_ : weekdayUse_;
    if (!use.recorded) continue;
    findings->push_back(Finding{shown_, use.line, use.column,
                                ReportText(table, use), Severity::kWarning});
  }
}

std::string NameUses::ReportText(NameTable table, const FirstUse& use) const {
  const bool months = table == NameTable::kMonths;
  // Missing names take precedence: when some are missing and others borrowed, the text speaks of
  // the missing ones only.
  if (use.missing.empty()) {
    return Quoted(use.code) + " shows " + (months ? "month" : "weekday") +
           " names that " + WordList(use.borrowed) +
           " defines, not this template";
  }
  return Quoted(use.code) + " shows " +
         (months ? "a month's" : "the weekday's") + " name, but " +
         (months ? "months " : "weekdays ") + NumberList(use.missing) +
         " have no name" + MissingText(table, use);
}

// Does this template name them further down?
std::string NameUses::MissingText(NameTable table, const FirstUse& use) const {
  const bool months = table == NameTable::kMonths;
  int later = 0;
  for (int i : use.missing) {
    const int at = months ? monthDefinedAt_[i] : weekdayDefinedAt_[i];
    if (at > use.line && (later == 0 || at < later)) later = at;
  }
  if (later > 0) {
    return " yet: this template names " +
           std::string(months ? "months" : "weekdays") + " from line " +
           std::to_string(later) + " on, below this use";
  }
  // ReportText calls this only when missing is not empty. Use fills the list in ascending order,
  // so the example shows the lowest entry, such as "%3=March" when 3 to 12 are missing.
  const int first = use.missing.front();
  return ": define them with lines such as " +
         (months
              ? Quoted("%" + std::to_string(first) + "=" + kMonthNames[first])
              : Quoted("^" + std::to_string(first) + "=" +
                       kWeekdayNames[first]));
}

}  // namespace check

#pragma once

// The month and weekday names of a template: those it defines, and the
// first use of each table whose names are not all its own, reported once
// the whole template has been read (it may define them further down).

#include <string>
#include <string_view>
#include <vector>

#include "check/finding.h"
#include "check/template_check.h"

namespace check {

enum class NameTable { kMonths, kWeekdays };

class NameUses {
 public:
  // Counts one more CheckTemplate call on *names for the template shown.
  NameUses(const std::string& shown, NameRecord* names);

  // Line line defines entry number of the table, a name of length
  // characters.
  void Define(NameTable table, int number, int length, int line);
  // A code (as written) at line and column shows a name of the table:
  // every entry may be asked for, as the date or the day varies.
  void Use(NameTable table, int line, int column, std::string_view code);
  // The longest name of the table in force.
  int Longest(NameTable table) const;
  // After the last line: the uses kept, as findings.
  void Report(std::vector<Finding>* findings) const;

 private:
  // The first use in a template of a name table whose names are not all
  // the template's own.
  struct FirstUse {
    bool recorded = false;
    int line = 0;
    int column = 0;
    std::string code;                   // as written
    std::vector<int> missing;           // entries with no name at the use
    std::vector<std::string> borrowed;  // the earlier templates that named
                                        // the others
  };

  std::string ReportText(NameTable table, const FirstUse& use) const;
  std::string MissingText(NameTable table, const FirstUse& use) const;

  const std::string& shown_;
  NameRecord* names_;
  int check_ = 0;
  FirstUse monthUse_, weekdayUse_;
  // The first line of this template that names each month and weekday.
  int monthDefinedAt_[13] = {};
  int weekdayDefinedAt_[7] = {};
};

}  // namespace check

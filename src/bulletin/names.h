#pragma once

// The month and weekday names that templates define. Empty at the start of
// a run; a template's name lines set them, and they stay for the later
// templates of the same run.

#include "text/short_string.h"

namespace bulletin {

struct NameTables {
  text::LabelText months[13];   // 1 January .. 12 December; [0] unused
  text::LabelText weekdays[7];  // 0 Sunday .. 6 Saturday
};

}  // namespace bulletin

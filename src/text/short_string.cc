/*
 * Builds new texts from views, cutting at 255 characters instead of failing.
 */
#include "text/short_string.h"

namespace text {

Text Join(std::string_view a, std::string_view b) {
  Text result(a);
  result.Append(b);
  return result;
}

Text Substring(std::string_view s, int start, int count) {
  if (start < 1) start = 1;
  int length = static_cast<int>(s.size());
  if (start > length || count < 1) return Text();
  int available = length - start + 1;
  // Comparing with what is left avoids start + count, which could overflow.
  int n = count < available ? count : available;
  return Text(s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(n)));
}

}  // namespace text

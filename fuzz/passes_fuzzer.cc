// Runs the user pass or the history pass over a USERS.DAT or HISTORY.DAT
// made of arbitrary bytes, with filters and the day taken from the input.
// Checks that a file that ends inside a record throws its reading error and
// a whole file does not, and that the fast pass gives, field by field, the
// section of its plain way: for the users, OfferUser with AgeOn for each
// user that UserCounts admits, then FinishUserSection; for the days, a
// plain loop that filters by the DatePiece pieces and offers every day.
// Along the way it checks the fast ways of the dates against the plain
// ones (DigitDatePieces against DatePiece, AgeTable against AgeOn,
// DayFilter against the plain order), and the counts, maxima and holders
// against a model that reads the records' bytes independently.
//
// Input: byte 0 picks the pass (bit 0) and whether the rest is repeated
// until the file is longer than the 64 KiB that the file buffer holds, so
// that records run across a refill (bit 1); bytes 1-2 are the low and high
// security levels; byte 3 picks the date to ignore and the day the users
// are aged on; the rest is the file.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "bbsdata/dates.h"
#include "bbsdata/history_stats.h"
#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bbsdata/user_stats.h"
#include "fuzz_support.h"
#include "io/file_error.h"
#include "io/opener.h"
#include "platform/clock.h"
#include "testing/fixed_clock.h"
#include "testing/section_difference.h"
#include "text/characters.h"

namespace {

// Longer than the file buffer (64 KiB), by more than one record of either
// file.
constexpr size_t kPastOneBuffer = 64 * 1024 + 2 * bbsdata::kUserRecordSize;

uint16_t Word(const unsigned char* r, int offset) {
  return static_cast<uint16_t>(r[offset] | (r[offset + 1] << 8));
}

int32_t Long(const unsigned char* r, int offset) {
  uint32_t v = uint32_t{r[offset]} | (uint32_t{r[offset + 1]} << 8) |
               (uint32_t{r[offset + 2]} << 16) |
               (uint32_t{r[offset + 3]} << 24);
  return static_cast<int32_t>(v);
}

// Runs pass; returns false when it threw the reading error of the file of
// kind (a file that ends inside a record). Anything else it throws is a
// finding.
template <typename Pass>
bool RunPass(Pass pass, io::FileKind kind, const std::string& path) {
  try {
    pass();
  } catch (const io::FileError& error) {
    if (error.kind != kind || error.operation != io::FileOperation::kReading ||
        error.path != path || error.errorNumber != 0) {
      fuzz::Fail("the pass threw another file error than the reading error");
    }
    return false;
  } catch (const io::IoFailure& failure) {
    fuzz::Fail("the pass threw an input/output failure " +
               std::to_string(failure.errorNumber));
  }
  return true;
}

// The fast pieces of a date's eight stored positions against DatePiece:
// taken when, and only when, all six digit positions hold digits.
void CheckDatePieces(const char* stored) {
  const std::string_view date(stored, 8);
  bool digits = true;
  for (size_t at : {0, 1, 3, 4, 6, 7}) digits &= text::IsDigit(date[at]);
  int first = -100, second = -100, third = -100;
  if (bbsdata::DigitDatePieces(stored, &first, &second, &third) != digits) {
    fuzz::Fail("DigitDatePieces took or refused a date wrongly");
  }
  if (digits && (first != bbsdata::DatePiece(date, 0) ||
                 second != bbsdata::DatePiece(date, 3) ||
                 third != bbsdata::DatePiece(date, 6))) {
    fuzz::Fail("DigitDatePieces against DatePiece");
  }
}

// The age table against AgeOn on today, and on the birthday itself and the
// day before it in a year of today's, where a wrong comparison shows.
void CheckAge(const char* birth_date, const platform::LocalTime& today,
              const bbsdata::AgeTable& table) {
  if (table.Of(birth_date) != bbsdata::AgeOn(birth_date, today)) {
    fuzz::Fail("AgeTable against AgeOn");
  }
  const std::string_view date(birth_date, 8);
  const int month = bbsdata::DatePiece(date, 0);
  const int day = bbsdata::DatePiece(date, 3);
  for (int before : {0, 1}) {
    const platform::LocalTime on =
        fixture::TimeAt(today.year, month, day - before);
    if (bbsdata::AgeTable(on).Of(birth_date) !=
        bbsdata::AgeOn(birth_date, on)) {
      fuzz::Fail("AgeTable against AgeOn around the birthday");
    }
  }
}

// One maximum of the model: the highest value offered (starting at 0) and
// the name of the first user who reached it.
template <typename T>
struct Maximum {
  T value = 0;
  std::string holder;
  void Offer(T v, const std::string& name) {
    if (v > value) {
      value = v;
      holder = name;
    }
  }
};

double Ratio(double dividend, double divisor) {
  return divisor == 0 ? 0.0 : dividend / divisor;
}

// The counts, maxima and holders against a model that reads the bytes at
// the on-disk offsets by itself.
void CheckUsersAgainstModel(std::string_view file, uint8_t low, uint8_t high,
                            const bbsdata::UserSection& got) {
  const size_t size = bbsdata::kUserRecordSize;
  uint32_t counted = 0, male = 0, female = 0;
  // Word counters A B C G H P Q, long counters E F J K M N, R, ratios D I L.
  const int kWordOffsets[] = {506, 508, 510, 628, 630, 654, 656};
  const char kWordLetters[] = {'A', 'B', 'C', 'G', 'H', 'P', 'Q'};
  const int kLongOffsets[] = {549, 553, 634, 638, 646, 650};
  const char kLongLetters[] = {'E', 'F', 'J', 'K', 'M', 'N'};
  Maximum<uint16_t> words[7];
  Maximum<int32_t> longs[6];
  Maximum<uint8_t> r;
  Maximum<double> d, i, l;
  for (size_t at = 0; at + size <= file.size(); at += size) {
    const unsigned char* u =
        reinterpret_cast<const unsigned char*>(file.data() + at);
    uint8_t level = u[459];
    if ((u[457] & 3) != 0 || level <= low || (high != 0 && level >= high)) {
      continue;
    }
    ++counted;
    char sex = static_cast<char>(u[241]);
    if (sex == 'M' || sex == 'm') ++male;
    if (sex == 'F' || sex == 'f') ++female;
    size_t length = u[0] < 231 ? u[0] : 231;
    std::string name =
        std::string(reinterpret_cast<const char*>(u + 1), length).substr(0, 36);
    for (int k = 0; k < 7; ++k) words[k].Offer(Word(u, kWordOffsets[k]), name);
    for (int k = 0; k < 6; ++k) longs[k].Offer(Long(u, kLongOffsets[k]), name);
    r.Offer(u[663], name);
    d.Offer(Ratio(Word(u, 656), Word(u, 506)), name);
    i.Offer(Ratio(Word(u, 630), Word(u, 628)), name);
    l.Offer(Ratio(Long(u, 638), Long(u, 634)), name);
  }
  if (got.countedUsers != counted || got.maleCount != male ||
      got.femaleCount != female) {
    fuzz::Fail("user counts against the model");
  }
  auto holder = [&](char letter) {
    return got.holders[bbsdata::HolderIndex(letter)].str();
  };
  const uint16_t got_words[] = {got.a, got.b, got.c, got.g,
                                got.h, got.p, got.q};
  for (int k = 0; k < 7; ++k) {
    if (got_words[k] != words[k].value ||
        holder(kWordLetters[k]) != words[k].holder) {
      fuzz::Fail(std::string("user statistic ") + kWordLetters[k]);
    }
  }
  const int32_t got_longs[] = {got.e, got.f, got.j, got.k, got.m, got.n};
  for (int k = 0; k < 6; ++k) {
    if (got_longs[k] != longs[k].value ||
        holder(kLongLetters[k]) != longs[k].holder) {
      fuzz::Fail(std::string("user statistic ") + kLongLetters[k]);
    }
  }
  if (got.r != r.value || holder('R') != r.holder) fuzz::Fail("statistic R");
  if (got.d != d.value || holder('D') != d.holder) fuzz::Fail("ratio D");
  if (got.i != i.value || holder('I') != i.holder) fuzz::Fail("ratio I");
  if (got.l != l.value || holder('L') != l.holder) fuzz::Fail("ratio L");
  if (counted == 0 && (got.s != 0 || got.t != 0 || got.ageSum != 0)) {
    fuzz::Fail("ages with nobody counted");
  }
  if (got.ageSum < 0 || got.ageSum > 99 * static_cast<int64_t>(counted)) {
    fuzz::Fail("age sum");
  }
  if (holder('S').empty() && got.s != 0) fuzz::Fail("youngest without holder");
  if (!holder('S').empty() && got.s > got.t) {
    fuzz::Fail("youngest above oldest");
  }
}

void CheckUsers(std::string_view file, const bbsdata::UserFilter& filter,
                const platform::LocalTime& today, bool whole) {
  const std::string path = "USERS.DAT";
  const io::Opener opener{1, true, {}};
  bbsdata::UserSection fast;
  const bool completed = RunPass(
      [&] { fast = bbsdata::GatherUserStats(opener, "", filter, today); },
      io::FileKind::kUsers, path);
  if (completed != whole) {
    fuzz::Fail(whole ? "a whole file threw"
                     : "a file ending inside a record "
                       "was accepted");
  }
  const size_t size = bbsdata::kUserRecordSize;
  const bbsdata::AgeTable table(today);
  bbsdata::UserSection plain;
  for (size_t at = 0; at + size <= file.size(); at += size) {
    const bbsdata::UserView user{
        reinterpret_cast<const unsigned char*>(file.data() + at)};
    CheckDatePieces(user.BirthDate());
    CheckAge(user.BirthDate(), today, table);
    if (bbsdata::UserCounts(user, filter)) {
      bbsdata::OfferUser(user, bbsdata::AgeOn(user.BirthDate(), today), &plain);
    }
  }
  bbsdata::FinishUserSection(&plain);
  if (!completed) return;  // a pass cut short gives no section
  const std::string difference = fixture::UserSectionDifference(fast, plain);
  if (!difference.empty()) {
    fuzz::Fail("the user pass against its plain way: " + difference);
  }
  CheckUsersAgainstModel(file, filter.lowSecurityLevel,
                         filter.highSecurityLevel, fast);
}

// The plain order of a date: its DatePiece pieces as unsigned 16-bit
// numbers, year first, a year below 80 ranked after 80 to 99.
struct PlainOrder {
  uint32_t year;
  uint16_t month, day;
};

PlainOrder PlainOrderOf(std::string_view date) {
  uint16_t year = static_cast<uint16_t>(bbsdata::DatePiece(date, 6));
  return PlainOrder{year < 80 ? uint32_t{year} + 100 : uint32_t{year},
                    static_cast<uint16_t>(bbsdata::DatePiece(date, 0)),
                    static_cast<uint16_t>(bbsdata::DatePiece(date, 3))};
}

bool PlainCounts(std::string_view stored, std::string_view ignore) {
  if (ignore.empty()) return true;
  const PlainOrder d = PlainOrderOf(stored), i = PlainOrderOf(ignore);
  if (d.year != i.year) return d.year > i.year;
  if (d.month != i.month) return d.month > i.month;
  return d.day >= i.day;
}

template <typename T>
void PlainOffer(T value, T* entry, text::DateText* date,
                const bbsdata::DayView& day) {
  if (value > *entry) {
    *entry = value;
    *date = day.Date();
  }
}

void CheckHistory(std::string_view file, std::string_view ignore, bool whole) {
  const std::string path = "HISTORY.DAT";
  const io::Opener opener{1, true, {}};
  const bbsdata::DayFilter filter(ignore);
  bbsdata::HistorySection fast;
  const bool completed =
      RunPass([&] { fast = bbsdata::GatherHistoryStats(opener, "", filter); },
              io::FileKind::kHistory, path);
  if (completed != whole) {
    fuzz::Fail(whole ? "a whole file threw"
                     : "a file ending inside a record "
                       "was accepted");
  }
  const size_t size = bbsdata::kHistoryRecordSize;
  bbsdata::HistorySection plain;
  for (size_t at = 0; at + size <= file.size(); at += size) {
    const bbsdata::DayView day{
        reinterpret_cast<const unsigned char*>(file.data() + at)};
    CheckDatePieces(day.StoredDate());
    const bool counts =
        PlainCounts(std::string_view(day.StoredDate(), 8), ignore);
    if (filter.Counts(day.StoredDate()) != counts) {
      fuzz::Fail("DayFilter against the plain order");
    }
    if (!counts) continue;
    ++plain.dayCount;
    PlainOffer(day.CounterA(), &plain.a, &plain.dates[bbsdata::DateIndex('A')],
               day);
    for (int i = 0; i < 8; ++i) {
      PlainOffer(day.CounterCToJ(i), &plain.c_to_j[i],
                 &plain.dates[bbsdata::DateIndex('C') + i], day);
    }
    PlainOffer(day.CounterK(), &plain.k, &plain.dates[bbsdata::DateIndex('K')],
               day);
    PlainOffer(day.CounterL(), &plain.l, &plain.dates[bbsdata::DateIndex('L')],
               day);
  }
  if (!completed) return;
  const std::string difference = fixture::HistorySectionDifference(fast, plain);
  if (!difference.empty()) {
    fuzz::Fail("the history pass against its plain way: " + difference);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static const char* const kDates[] = {"06/15/96", "12/31/99", "01/01/00",
                                       "07-03-97", "99.99.99", "1/5",
                                       "-1/01/96", " 6/ 1/80"};
  constexpr int kChoices = 1 + sizeof kDates / sizeof kDates[0];
  fuzz::BeginInput();
  const bool users = (data[0] & 1) == 0;
  const bbsdata::UserFilter filter{data[1], data[2]};
  const int date = data[3] % kChoices;
  const std::string_view ignore = date == 0 ? "" : kDates[date - 1];
  const int v = data[3] / kChoices;
  const platform::LocalTime today =
      fixture::TimeAt(1980 + 2 * v, 1 + v % 12, 1 + v * 11 % 31);
  std::string body(reinterpret_cast<const char*>(data + 4), size - 4);
  std::string repeated;
  if ((data[0] & 2) != 0 && !body.empty()) {
    while (repeated.size() < kPastOneBuffer) repeated += body;
  }
  std::string_view file = repeated.empty() ? std::string_view(body) : repeated;
  fuzz::PutFile(users ? "USERS.DAT" : "HISTORY.DAT", file);

  const size_t record_size = static_cast<size_t>(
      users ? bbsdata::kUserRecordSize : bbsdata::kHistoryRecordSize);
  const bool whole = file.size() % record_size == 0;
  if (users) {
    CheckUsers(file, filter, today, whole);
  } else {
    CheckHistory(file, ignore, whole);
  }
  fuzz::EndInput();
  return 0;
}

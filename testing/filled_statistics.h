#pragma once

// Tests only: everything the codes show, each at a value of its own, so
// that a code that shows another code's value is caught.

#include <cstdint>
#include <string>

#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bulletin/job.h"
#include "bulletin/names.h"

namespace fixture {

// Each ranking has three places: the maximum and its holder, then two
// below it ("Ann 2", "Ann 3"; the days after the maximum's). Each sum has a
// value of its own.
inline void FillUserSection(bbsdata::UserSection* section) {
  bbsdata::UserSection& u = *section;
  u.countedUsers = 3;
  u.maleCount = 2;
  u.femaleCount = 1;
  u.ageSum = 100;
  u.a = 1234;
  u.b = 2;
  u.c = 3;
  u.d = bbsdata::Fraction::Of(17, 4);  // 4.25
  u.e = -5;
  u.f = 70000;
  u.g = 7;
  u.h = 8;
  u.i = bbsdata::Fraction::Of(249, 25);  // 9.96
  u.j = 10;
  u.k = 11;
  u.l = bbsdata::Fraction::Of(1, 25);  // 0.04
  u.m = 13;
  u.n = 150;
  u.p = 16;
  u.q = 300;
  u.r = 18;
  u.s = 19;
  u.t = 65;
  // A to N and P to T.
  const char* const kHolders[] = {
      "Ann", "Bob", "Cy",  "Dee", "Eve", "Fay",  "Gus", "Hal", "Ida", "Jo",
      "Kim", "Lu",  "Max", "Ned", "Pat", "Quin", "Roy", "Sue", "Tom"};
  for (int i = 0; i < 19; ++i) u.holders[i] = kHolders[i];
  const bbsdata::Fraction kMaxima[] = {1234, 2,   3,  u.d, -5,  70000, 7,
                                       8,    u.i, 10, 11,  u.l, 13,    150,
                                       16,   300, 18, 19,  65};
  for (int i = 0; i < 19; ++i) {
    bbsdata::UserRanking& r = u.rankings[i];
    r.size = 3;
    for (int place = 0; place < 3; ++place) {
      r.places[place].value = bbsdata::Fraction::Of(
          kMaxima[i].dividend - place * kMaxima[i].divisor, kMaxima[i].divisor);
      std::string name = kHolders[i];
      if (place > 0) name += " " + std::to_string(place + 1);
      r.places[place].name = name;
    }
  }
  // S ranks the lower age first.
  for (int place = 0; place < 3; ++place) {
    u.rankings[bbsdata::HolderIndex('S')].places[place].value = 19 + place;
  }
  for (int i = 0; i < 26; ++i) u.totals[i] = 100000 * (i + 1) + i;
  u.period = bbsdata::UserPeriod{true, 1996, 10, 28, 7};
}

inline void FillHistorySection(bbsdata::HistorySection* section) {
  bbsdata::HistorySection& h = *section;
  h.a = 720;
  for (int i = 0; i < 8; ++i) h.c_to_j[i] = static_cast<uint16_t>(30 + i);
  h.k = -40;
  h.l = 70000;
  // A and C to L.
  const char* const kDates[] = {"11/05/96", "01/02/96", "01/03/96", "02/14/97",
                                "03/01/97", "04/30/97", "05/05/97", "06/06/97",
                                "07/07/97", "08/18/97", "12/31/96"};
  for (int i = 0; i < 11; ++i) h.dates[i] = kDates[i];
  h.dayCount = 12;
  const int32_t kDayMaxima[] = {720, 30, 31, 32,  33,   34,
                                35,  36, 37, -40, 70000};
  for (int i = 0; i < 11; ++i) {
    bbsdata::DayRanking& r = h.rankings[i];
    r.size = 3;
    for (int place = 0; place < 3; ++place) {
      r.places[place].value = kDayMaxima[i] - place;
      std::string date = kDates[i];
      if (place > 0) {  // the 21st and the 22nd of the month
        date[3] = '2';
        date[4] = static_cast<char>('0' + place);
      }
      r.places[place].date = date;
    }
    h.totals[i] = 1000 * (i + 1) + i;
  }
}

// Fills every statistic of stats (FillUserSection, FillHistorySection),
// the system counter, the job's filters and the name of Thursday (weekday
// 4). The job's display flags and the month names are left as they are: a
// template defines the names it shows.
inline void FillStatistics(bbsdata::StatsTable* stats,
                           bbsdata::SystemRecord* system,
                           bulletin::BulletinJob* job,
                           bulletin::NameTables* names) {
  FillUserSection(&stats->user);
  FillHistorySection(&stats->history);
  system->systemCounter = 100000;

  job->lowSecurityLevel = 10;
  job->highSecurityLevel = 200;
  job->dateToIgnore = "03/04/95";

  names->weekdays[4] = "Thursday";
}

}  // namespace fixture

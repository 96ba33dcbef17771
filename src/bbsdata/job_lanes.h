#pragma once

// The lanes of several jobs fed from one read of a file. Each record falls
// into a bucket (the user's security level, the band of dates a day lies
// in) that every job either counts whole or not at all. So the work that
// does not depend on the job is done once a record: its lanes are added to
// the totals of its bucket, which each job adds up at the end over the
// buckets it counts; and it is compared with the lowest bars of the jobs
// that count its bucket, which most records of a large file do not beat.
// Only a record that does is compared with each of those jobs' own bars,
// and offered to those it beats: each job's rankings see the same records
// as a pass of that job alone would offer them, so they come out the same.
//
// A record offered to several jobs is kept once, in a table of rows that
// the jobs share; each job keeps the indices of its rows. When the table
// is full every job merges its rows and the table starts again: so the
// table can be long, and the jobs merge seldom, within the memory of one
// journal.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "bbsdata/ranking.h"

namespace bbsdata {

// At most this many jobs share a read.
constexpr int kJobsPerRead = 16;

template <typename HolderText, int kHolderBytes, int kBuckets>
class JobLanes {
 public:
  using Rankings = LaneRankings<HolderText, kHolderBytes>;
  using Row = typename Rankings::Row;
  // The rows the jobs share.
  static constexpr int kTableRows = 2048;
  static constexpr int kFirstTableRows = 128;

  // counts[job][bucket]: whether the job counts the bucket's records; at
  // most kJobsPerRead jobs. used: the lanes that rank, as for Rankings.
  JobLanes(const std::vector<std::vector<bool>>& counts, uint32_t used)
      : buckets_(new Bucket[kBuckets]()),
        table_(new Row[kTableRows]()),
        space_(kTableRows) {
    for (const std::vector<bool>& job_counts : counts) {
      jobs_.push_back(std::make_unique<Rankings>(
          used, typename Rankings::SharedRows{kTableRows}));
      const int job = static_cast<int>(jobs_.size()) - 1;
      for (int b = 0; b < kBuckets; ++b) {
        if (!job_counts[static_cast<size_t>(b)]) continue;
        Bucket& bucket = buckets_[b];
        bucket.jobs[bucket.jobCount++] = static_cast<uint8_t>(job);
      }
    }
    for (int b = 0; b < kBuckets; ++b) LowerBars(&buckets_[b]);
  }

  // The record of bucket, with its holder's kHolderBytes bytes at holder.
  void Add(int bucket_index, const LaneValues& values,
           const unsigned char* holder) {
    Bucket& bucket = buckets_[bucket_index];
    bucket.totals.Add(values);
    if (++bucket.records % LaneTotals::kFlushEvery == 0) bucket.totals.Flush();
    if (bucket.bars.BeatenBy(values)) Offer(&bucket, values, holder);
  }

  // Records added to bucket.
  uint32_t Records(int bucket) const { return buckets_[bucket].records; }
  // The jobs that count bucket: JobCount of them, JobAt 0 to JobCount - 1.
  int JobCount(int bucket) const { return buckets_[bucket].jobCount; }
  int JobAt(int bucket, int i) const { return buckets_[bucket].jobs[i]; }

  // Ends the read: merges every job's journal and adds up its sums over
  // the buckets it counts. A job's rankings and sums are then those of a
  // pass of that job alone.
  void Finish() {
    sums_.assign(jobs_.size() * kLanes, 0);
    for (int b = 0; b < kBuckets; ++b) {
      Bucket& bucket = buckets_[b];
      int64_t sums[kLanes];
      bucket.totals.Settle(sums);
      for (int i = 0; i < bucket.jobCount; ++i) {
        int64_t* job_sums = &sums_[bucket.jobs[i] * size_t{kLanes}];
        for (int lane = 0; lane < kLanes; ++lane) job_sums[lane] += sums[lane];
      }
    }
    MergeJobs();
  }

  const Rankings& RankingsOf(int job) const { return *jobs_[job]; }
  // After Finish: the sum of every lane over the records the job counts.
  const int64_t* SumsOf(int job) const { return &sums_[job * size_t{kLanes}]; }

 private:
  struct Bucket {
    LaneTotals totals;
    LaneBars bars;  // the lowest of the bars of the jobs that count it
    uint32_t records = 0;
    uint32_t barsMerges = 0;  // merges_ when the bars were last lowered
    int jobCount = 0;
    uint8_t jobs[kJobsPerRead] = {};
  };

  // The bars of the jobs of bucket rise only when they merge; the bucket's
  // stay lower until one of its records beats them and they are lowered
  // anew from the jobs' bars, which is all that is needed of them, and only
  // when some job merged since they last were.
  void LowerBars(Bucket* bucket) const {
    bucket->barsMerges = merges_;
    LaneBars bars;
    // A bucket that no job counts offers nothing.
    bars.words = Lanes16{} + int16_t{INT16_MAX};
    bars.longs[0] = bars.longs[1] = Lanes32{} + int32_t{INT32_MAX};
    for (int i = 0; i < bucket->jobCount; ++i) {
      bars.Lower(jobs_[bucket->jobs[i]]->Bars());
    }
    bucket->bars = bars;
  }

  __attribute__((noinline)) void Offer(Bucket* bucket, const LaneValues& values,
                                       const unsigned char* holder) {
    bool kept = false;
    for (int i = 0; i < bucket->jobCount; ++i) {
      Rankings& job = *jobs_[bucket->jobs[i]];
      if (!job.BeatsABar(values)) continue;
      job.OfferRow(rows_, values);
      kept = true;
    }
    if (kept) {
      Row& row = table_[rows_];
      row.values = values;
      std::memcpy(row.holder, holder, kHolderBytes);
      if (++rows_ == tableRows_) MergeJobs();
    }
    if (bucket->barsMerges != merges_) LowerBars(bucket);
  }

  // Every job's rows merged, which raises their bars; the table is then
  // empty.
  void MergeJobs() {
    for (const std::unique_ptr<Rankings>& job : jobs_) {
      job->MergeRows(table_.get(), &space_);
    }
    rows_ = 0;
    ++merges_;
    tableRows_ = std::min(2 * tableRows_, kTableRows);
  }

  std::unique_ptr<Bucket[]> buckets_;
  std::vector<std::unique_ptr<Rankings>> jobs_;
  std::vector<int64_t> sums_;
  std::unique_ptr<Row[]> table_;
  typename Rankings::MergeSpace space_;
  int rows_ = 0;  // of the table, since the last merge
  // The table starts short and doubles at each merge, as a journal does:
  // at the start of a file every record beats the bars of empty rankings,
  // and an early merge raises the bars sooner.
  int tableRows_ = kFirstTableRows;
  uint32_t merges_ = 0;  // the merges of the jobs during the read
};

}  // namespace bbsdata

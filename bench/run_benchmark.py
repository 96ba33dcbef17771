#!/usr/bin/env python3
"""Measures ksrk against the floor of reading the same files and writing
the same bulletins.

Builds ksrk, the data generator and the bulletin-writing reference in
build/bench (Release), generates a large synthetic BBS (200,000 users,
36,500 history days, a 2,000-line template dense with codes, a 20-line list
file whose every line re-runs a pass, a list of 20 ranking bulletins with
20 jobs of their own) and the same sizes 10, 100 and 1,000 times smaller,
all in a temporary directory. For each size it prints the
median wall time of ksrk and that of its floor, measured in the same run,
taking turns with ksrk: `cat` of what that run reads (page-cached), plus
what the reference takes to write the same bulletins the way ksrk does
(into a new file, flushed with fdatasync, renamed into place, the
directory flushed with fsync), less the
reference's start and its reading of those bytes. Then their ratio, the
cost of the flushes (the reference with and without fdatasync and the
directory fsync) and the
peak resident memory of ksrk. Then, on the full size, the same for a
template of the rankings (places 1 to 10 of every counter, the sums and
the averages), with the users file of the full size and with one in which
every counter rises through the file (each user enters every top list: the
worst case for the rankings); then the list of 20 jobs against the single
run of its template (as they stand, and net of the flushes of their
bulletins) and against its floor; then the template processing
speed and which of the targets of the figures are met. It prints figures only and never
fails on a slow machine.

    bench/run_benchmark.py [--runs N] [--keep DIR]
"""

import argparse
import datetime
import os
import shutil
import statistics
import subprocess
import struct
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "bench")
FULL = {"users": 200_000, "days": 36_500, "template_lines": 2_000}
LIST_LINES = 20
TIME = shutil.which("time", path="/usr/bin:/bin") or "/usr/bin/time"


def build():
    subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=Release", "-DKSRK_BUILD_TESTS=OFF"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD, "--target", "ksrk",
                    "ksrk_benchgen", "ksrk_benchwrite"], check=True,
                   stdout=subprocess.DEVNULL)
    return (os.path.join(BUILD, "ksrk"),
            os.path.join(BUILD, "bench", "ksrk_benchgen"),
            os.path.join(BUILD, "bench", "ksrk_benchwrite"))


def timed(argv, cwd, env=None):
    """Wall seconds and peak resident KiB of one run of argv.

    The peak comes from GNU time, whose own small process is what the
    program is forked from: a child forked straight from this interpreter
    would inherit the interpreter's high-water mark across exec."""
    start = time.perf_counter()
    proc = subprocess.run([TIME, "-f", "%M"] + argv, cwd=cwd, env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if proc.returncode != 0:
        sys.exit(f"{' '.join(argv)} in {cwd} exited with {proc.returncode}")
    return elapsed, int(proc.stderr.split()[-1])


def median_runs(commands, cwd, runs):
    """Median wall seconds and largest peak KiB of each (argv, env) command.

    The commands take turns, run after run, so that a program and its floor
    meet the same load on a shared machine rather than different minutes
    of it."""
    for argv, env in commands:
        timed(argv, cwd, env)  # warm the page cache and the binary
    results = [[] for _ in commands]
    for _ in range(runs):
        for result, (argv, env) in zip(results, commands):
            result.append(timed(argv, cwd, env))
    return [(statistics.median(r[0] for r in result),
             max(r[1] for r in result)) for result in results]


def median_cpu(commands, cwd, runs):
    """Median processor seconds (user and system) of each (argv, env)
    command, taking turns as median_runs does: what a run computes and
    copies, without the time it waits for the disk to flush. Read from the
    kernel's accounting of the child, to the microsecond."""
    results = [[] for _ in commands]
    for _ in range(runs):
        for result, (argv, env) in zip(results, commands):
            proc = subprocess.Popen(argv, cwd=cwd, env=env,
                                    stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            _, _, usage = os.wait4(proc.pid, 0)
            proc.returncode = 0  # reaped here
            result.append(usage.ru_utime + usage.ru_stime)
    return [statistics.median(result) for result in results]


def list_lines(directory, name):
    """The template and the bulletin of every line of a list file."""
    with open(os.path.join(directory, name), "rb") as listing:
        return [line.split(" ")[:2] for line in
                listing.read().decode("latin-1").splitlines() if line]


def files_read_by_list(directory, name="BENCH.LST"):
    """What a list run must read: every file of the board once (its jobs
    share the reads), then the template of each line."""
    return (["CONFIG.KS", "SYSTEM.DAT", "USERS.DAT", "HISTORY.DAT"] +
            [template for template, _ in list_lines(directory, name)])


def bulletins_of_list(directory, name="BENCH.LST"):
    """The bulletin of every line of the list file, in order."""
    return [bulletin for _, bulletin in list_lines(directory, name)]


def writer_commands(writer, directory, bulletins):
    """The reference's three runs for these bulletins: writing and flushing
    them, writing them without the flush, and only reading their bytes.
    Each writes a copy of what ksrk wrote, kept in ref/, beside it."""
    refs = os.path.join(directory, "ref")
    os.makedirs(refs, exist_ok=True)
    pairs = []
    for name in bulletins:
        shutil.copy(os.path.join(directory, name), os.path.join(refs, name))
        pairs += [os.path.join("ref", name), "REF-" + name]
    return [([writer, mode] + pairs, None)
            for mode in ("--sync", "--no-sync", "--read-only")]


def measure_size(ksrk, generator, writer, base, divisor, runs):
    directory = os.path.join(base, f"bbs-{divisor}")
    os.makedirs(directory)
    users = FULL["users"] // divisor
    days = FULL["days"] // divisor
    lines = max(1, FULL["template_lines"] // divisor)
    subprocess.run([generator, directory, str(users), str(days), str(lines),
                    str(LIST_LINES)], check=True)
    env = dict(os.environ)
    env.pop("KS", None)
    single_run = [ksrk, "BENCH.TPL", "BENCH.BUL"]
    list_run = [ksrk, "-@BENCH.LST"]
    # The bulletins the reference writes are those of a first run.
    for argv in (single_run, list_run):
        timed(argv, directory, env)
    single_writes = writer_commands(writer, directory, ["BENCH.BUL"])
    list_writes = writer_commands(writer, directory,
                                  bulletins_of_list(directory))
    times = median_runs(
        [(single_run, env),
         (["cat", "CONFIG.KS", "SYSTEM.DAT", "USERS.DAT", "HISTORY.DAT",
           "BENCH.TPL"], None)] + single_writes +
        [(list_run, env),
         (["cat"] + files_read_by_list(directory), None)] + list_writes,
        directory, runs)
    (single, single_rss), (single_cat, _) = times[0], times[1]
    single_sync, single_nosync, single_read = (t for t, _ in times[2:5])
    (listed, list_rss), (list_cat, _) = times[5], times[6]
    list_sync, list_nosync, list_read = (t for t, _ in times[7:10])
    size = os.path.getsize(os.path.join(directory, "USERS.DAT"))
    return {"divisor": divisor, "users": users, "days": days,
            "lines": lines, "users_mb": size / 1e6,
            "single": single,
            "single_floor": single_cat + max(single_sync - single_read, 0),
            "single_flush": single_sync - single_nosync,
            "list": listed,
            "list_floor": list_cat + max(list_sync - list_read, 0),
            "list_flush": list_sync - list_nosync,
            "rss": max(single_rss, list_rss)}


def measure_rankings(ksrk, generator, writer, base, runs):
    """The ranking template's single run on the full-size users file and on
    one whose counters rise through it, each against its floor: as for the
    other rows, the files read plus writing and flushing the bulletin."""
    rows = []
    for users_kind in ("random", "rising"):
        directory = os.path.join(base, f"bbs-rank-{users_kind}")
        os.makedirs(directory)
        extra = ["rising"] if users_kind == "rising" else []
        subprocess.run([generator, directory, str(FULL["users"]),
                        str(FULL["days"]), "1", "1"] + extra, check=True)
        env = dict(os.environ)
        env.pop("KS", None)
        single_run = [ksrk, "RANK.TPL", "RANK.BUL"]
        timed(single_run, directory, env)  # the bulletin the reference writes
        times = median_runs(
            [(single_run, env),
             (["cat", "CONFIG.KS", "SYSTEM.DAT", "USERS.DAT", "HISTORY.DAT",
               "RANK.TPL"], None)] +
            writer_commands(writer, directory, ["RANK.BUL"]), directory, runs)
        (single, rss), (cat, _) = times[0], times[1]
        sync, _, read = (t for t, _ in times[2:5])
        rows.append({"users": users_kind, "single": single,
                     "floor": cat + max(sync - read, 0), "rss": rss})
    return rows


def snapshot_checksum(data):
    """The snapshot file's checksum of data: the sum of its little-endian
    32-bit words (the last padded with zero bytes) and the sum of the
    running sums, both modulo 2^32."""
    padded = bytes(data) + b"\0" * (-len(data) % 4)
    a = b = 0
    for (word,) in struct.iter_unpack("<I", padded):
        a = (a + word) & 0xFFFFFFFF
        b = (b + a) & 0xFFFFFFFF
    return struct.pack("<II", a, b)


def snapshot_days_ago(state, days):
    """Today's snapshot in state, copied as the one of days days ago: its
    header's date and its checksum changed to match."""
    today = datetime.date.today()
    with open(os.path.join(state, f"{today.isoformat()}.snp"), "rb") as f:
        data = bytearray(f.read())
    then = today - datetime.timedelta(days=days)
    data[10:14] = struct.pack("<HBB", then.year, then.month, then.day)
    data[-8:] = snapshot_checksum(data[:-8])
    with open(os.path.join(state, f"{then.isoformat()}.snp"), "wb") as f:
        f.write(data)


def measure_period(ksrk, base, runs):
    """The ranking template over a period of 7 days (P7, its base a week
    old, today's snapshot already kept) against the same job without a
    period, on the full-size users file; the time and size of a snapshot."""
    directory = os.path.join(base, "bbs-rank-random")
    state = os.path.join(directory, "state")
    env = dict(os.environ)
    env.pop("KS", None)
    (snap, snap_rss), = median_runs(
        [([ksrk, "--snapshot", "--state=" + state, "--keep-days=400"], env)],
        directory, 1)
    snapshot_days_ago(state, 7)
    size = os.path.getsize(os.path.join(
        state, f"{datetime.date.today().isoformat()}.snp"))
    (plain, plain_rss), (period, period_rss) = median_runs(
        [([ksrk, "RANK.TPL", "RANK.BUL"], env),
         ([ksrk, "-P7", "--state=" + state, "RANK.TPL", "RANK.BUL"], env)],
        directory, runs)
    return {"plain": plain, "period": period, "plain_rss": plain_rss,
            "period_rss": period_rss, "snapshot": snap, "snapshot_rss": snap_rss,
            "size": size}


def measure_jobs_list(ksrk, writer, base, runs):
    """The list of 20 ranking bulletins with 20 jobs of their own on the
    full size, against the single run of the same template and against
    its floor: the data files read once, the 20 templates, and writing
    and flushing the 20 bulletins. Also both runs net of their flushes, as
    the reference measures them: the list makes 20 bulletins durable, each
    flushed and its directory flushed after the rename, and what that
    costs is the disk's, the same however the board is read."""
    directory = os.path.join(base, "bbs-1")
    env = dict(os.environ)
    env.pop("KS", None)
    list_run = [ksrk, "-@JOBS.LST"]
    single_run = [ksrk, "RANK.TPL", "RANK.BUL"]
    timed(list_run, directory, env)
    timed(single_run, directory, env)
    list_writes = writer_commands(writer, directory,
                                  bulletins_of_list(directory, "JOBS.LST"))
    single_writes = writer_commands(writer, directory, ["RANK.BUL"])
    times = median_runs(
        [(list_run, env), (single_run, env),
         (["cat"] + files_read_by_list(directory, "JOBS.LST"), None)] +
        list_writes + single_writes, directory, runs)
    (listed, rss), (single, single_rss), (cat, _) = times[:3]
    sync, nosync, read = (t for t, _ in times[3:6])
    single_sync, single_nosync, _ = (t for t, _ in times[6:9])
    flush = max(sync - nosync, 0)
    single_flush = max(single_sync - single_nosync, 0)
    list_cpu, single_cpu = median_cpu([(list_run, env), (single_run, env)],
                                      directory, runs)
    return {"list": listed, "single": single,
            "cpu_ratio": list_cpu / max(single_cpu, 1e-9),
            "floor": cat + max(sync - read, 0), "flush": flush,
            "single_flush": single_flush,
            "net_ratio": (listed - flush) / max(single - single_flush, 1e-9),
            "rss": max(rss, single_rss)}


def template_speed(ksrk, generator, base, runs):
    """MB/s of template text: a large template against a tiny BBS, less the
    same run with a one-line template."""
    directory = os.path.join(base, "template")
    os.makedirs(directory)
    lines = 400_000
    subprocess.run([generator, directory, "10", "10", str(lines), "1"],
                   check=True)
    big = os.path.getsize(os.path.join(directory, "BENCH.TPL"))
    shutil.copy(os.path.join(directory, "BENCH.TPL"),
                os.path.join(directory, "BIG.TPL"))
    with open(os.path.join(directory, "ONE.TPL"), "wb") as one:
        one.write(b"!VA\r\n")
    env = dict(os.environ)
    env.pop("KS", None)
    (with_big, _), (with_one, _) = median_runs(
        [([ksrk, "BIG.TPL", "BIG.BUL"], env),
         ([ksrk, "ONE.TPL", "ONE.BUL"], env)], directory, runs)
    return big / 1e6, big / 1e6 / max(with_big - with_one, 1e-9)


def print_targets(rows, ranked, jobs, speed, period):
    """One line saying which of the program's speed and memory targets these
    figures meet: on the full size, a single run and a list run within 1.2
    times the floor, and the single run of the ranking template on both
    users files; a peak below 6 MB that stays within 5% from the smallest
    size to the largest; the list of 20 jobs within 1.5 times the single
    run of its template, both net of their flushes, with a peak below
    8 MiB; templates processed at
    100 MB/s or more; a period of 7 days within 1.5 times the same job
    without one, and a snapshot of the full size of 25 MB or less."""
    large = rows[-1]
    peaks = [r["rss"] for r in rows]
    checks = [
        ("single<=1.2", large["single"] / large["single_floor"] <= 1.2),
        ("list<=1.2", large["list"] / large["list_floor"] <= 1.2),
    ] + [
        (f"rank-{r['users']}<=1.2", r["single"] / r["floor"] <= 1.2)
        for r in ranked
    ] + [
        ("peak<6MB", max(peaks + [r["rss"] for r in ranked]) < 6 * 1024),
        ("flat<=5%", peaks[-1] <= peaks[0] * 1.05),
        ("jobs20<=1.5x", jobs["net_ratio"] <= 1.5),
        ("jobs20-peak<8MiB", jobs["rss"] < 8 * 1024),
        ("template>=100MB/s", speed >= 100),
        ("P7<=1.5", period["period"] / period["plain"] <= 1.5),
        ("snapshot<=25MB", period["size"] <= 25e6),
    ]
    met = sum(ok for _, ok in checks)
    print(f"targets met: {met}/{len(checks)}: " +
          " ".join(f"{name} {'yes' if ok else 'NO'}" for name, ok in checks))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--keep", help="generate the data here and keep it")
    args = parser.parse_args()
    ksrk, generator, writer = build()
    base = args.keep or tempfile.mkdtemp(prefix="ksrk-bench-")
    os.makedirs(base, exist_ok=True)
    try:
        print("ksrk benchmark v2: median of", args.runs, "runs; times in ms;"
              " floor = cat of the same files to /dev/null, page-cached,"
              " + writing, flushing and renaming the same bulletins;"
              " flush = the fdatasync and directory fsync calls of the floor")
        print(f"{'size':>6} {'users':>7} {'days':>6} {'tpl':>5} {'USERS MB':>9}"
              f" {'single':>8} {'floor':>8} {'ratio':>6} {'flush':>6}"
              f" {'list':>8} {'floor':>8} {'ratio':>6} {'flush':>6}"
              f" {'peak KiB':>9}")
        rows = []
        for divisor in (1000, 100, 10, 1):
            r = measure_size(ksrk, generator, writer, base, divisor,
                             args.runs)
            rows.append(r)
            print(f"{'1/' + str(divisor):>6} {r['users']:>7} {r['days']:>6}"
                  f" {r['lines']:>5} {r['users_mb']:>9.1f}"
                  f" {r['single'] * 1e3:>8.1f} {r['single_floor'] * 1e3:>8.1f}"
                  f" {r['single'] / r['single_floor']:>6.2f}"
                  f" {r['single_flush'] * 1e3:>6.1f}"
                  f" {r['list'] * 1e3:>8.1f} {r['list_floor'] * 1e3:>8.1f}"
                  f" {r['list'] / r['list_floor']:>6.2f}"
                  f" {r['list_flush'] * 1e3:>6.1f} {r['rss']:>9}",
                  flush=True)
        smallest, largest = rows[0]["rss"], rows[-1]["rss"]
        print(f"peak memory: largest/smallest = {largest / smallest:.3f}")
        ranked = measure_rankings(ksrk, generator, writer, base, args.runs)
        print(f"rankings template, {FULL['users']} users:"
              f" {'users':>8} {'single':>8} {'floor':>8} {'ratio':>6}"
              f" {'peak KiB':>9}")
        for r in ranked:
            print(f"{'':>34} {r['users']:>8} {r['single'] * 1e3:>8.1f}"
                  f" {r['floor'] * 1e3:>8.1f}"
                  f" {r['single'] / r['floor']:>6.2f} {r['rss']:>9}",
                  flush=True)
        jobs = measure_jobs_list(ksrk, writer, base, args.runs)
        print(f"list of 20 jobs, rankings template, {FULL['users']} users:"
              f" list {jobs['list'] * 1e3:.1f} single"
              f" {jobs['single'] * 1e3:.1f} list/single"
              f" {jobs['list'] / jobs['single']:.2f} floor"
              f" {jobs['floor'] * 1e3:.1f} list/floor"
              f" {jobs['list'] / jobs['floor']:.2f} flush"
              f" {jobs['flush'] * 1e3:.1f} single's flush"
              f" {jobs['single_flush'] * 1e3:.1f} list/single net of"
              f" flushes {jobs['net_ratio']:.2f} (target <= 1.5)"
              f" list/single in processor time {jobs['cpu_ratio']:.2f}"
              f" peak KiB {jobs['rss']}",
              flush=True)
        p = measure_period(ksrk, base, args.runs)
        print(f"period P7, {FULL['users']} users: without P"
              f" {p['plain'] * 1e3:.1f}, P7 {p['period'] * 1e3:.1f},"
              f" ratio {p['period'] / p['plain']:.2f} (target <= 1.5);"
              f" peak KiB {p['plain_rss']} / {p['period_rss']};"
              f" snapshot {p['size'] / 1e6:.1f} MB (target <= 25)",
              flush=True)
        mb, speed = template_speed(ksrk, generator, base, args.runs)
        print(f"template: {mb:.1f} MB processed at {speed:.0f} MB/s")
        print_targets(rows, ranked, jobs, speed, p)
    finally:
        if not args.keep:
            shutil.rmtree(base, ignore_errors=True)


if __name__ == "__main__":
    main()

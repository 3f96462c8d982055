"""A sweep: every race of every level, player and data set, cut into batches that the
runner plays one process each, on the local cores or on a Dask distributed cluster.

The batches and their seeds depend on the sweep alone, never on where they run, so one
core, every core and a cluster give the same races; the results are put back in the
batches' order before anything is added up.
"""

import concurrent.futures
import os
import signal
import sys
import time
import zlib

import races as races_module


def batch_seed(model, level, index):
    # The same races for every data set, so that a comparison sees the data's effect alone.
    return zlib.crc32(("%s|%s|%d" % (model, level, index)).encode())


def plan(datasets, models, levels, races_per_level, batch_size, starhop, continues):
    """The batches of a sweep, in the order its results are read."""
    batches = []
    for dataset in datasets:
        for model in models:
            for level in levels:
                for index, first in enumerate(range(0, races_per_level, batch_size)):
                    batches.append({
                        "dataset": dataset["name"],
                        "assets": dataset["path"],
                        "starhop": starhop,
                        "model": model,
                        "level": level,
                        "index": index,
                        "races": min(batch_size, races_per_level - first),
                        "seed": batch_seed(model, level, index),
                        "continues": continues,
                    })
    return batches


class Progress:
    """Races done, races per second and the time left, on one line of stderr."""

    def __init__(self, total, stream=sys.stderr):
        self.total = total
        self.done = 0
        self.stream = stream
        self.started = time.monotonic()
        self.shown_at = 0.0
        self.live = stream.isatty()

    def add(self, races):
        self.done += races
        now = time.monotonic()
        # A terminal's line is redrawn often; a log gets a line every few seconds.
        if self.done < self.total and now - self.shown_at < (0.2 if self.live else 5):
            return
        self.shown_at = now
        elapsed = max(now - self.started, 1e-9)
        rate = self.done / elapsed
        left = (self.total - self.done) / rate if rate > 0 else 0
        width = 30
        filled = int(width * self.done / self.total) if self.total else width
        line = "[%s%s] %d/%d races  %.0f races/s  %s left" % (
            "#" * filled, "." * (width - filled), self.done, self.total, rate, _clock(left))
        if self.live:
            self.stream.write("\r" + line + ("\n" if self.done >= self.total else ""))
        else:
            self.stream.write(line + "\n")
        self.stream.flush()

    def close(self):
        if self.live and 0 < self.done < self.total:
            self.stream.write("\n")

    def seconds(self):
        return time.monotonic() - self.started


def _clock(seconds):
    seconds = int(round(seconds))
    return "%d:%02d:%02d" % (seconds // 3600, seconds // 60 % 60, seconds % 60)


class Stopped(RuntimeError):
    """The sweep ended before its last batch: the text says why."""


def cores():
    """The cores this process may run on (its affinity, which taskset and cgroups narrow),
    not every core of the machine."""
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:
        return os.cpu_count() or 1


def _stall_message(seconds, where):
    return ("no batch of races ended for %d s %s; the sweep stops (--give-up-after sets how "
            "long it waits)" % (seconds, where))


def run_local(batches, jobs, progress, give_up_after):
    results = [None] * len(batches)
    pool = concurrent.futures.ProcessPoolExecutor(max_workers=jobs,
                                                  initializer=races_module.in_worker)
    try:
        running = {pool.submit(races_module.play, b): i for i, b in enumerate(batches)}
        pending = set(running)
        while pending:
            done, pending = concurrent.futures.wait(
                pending, timeout=give_up_after, return_when=concurrent.futures.FIRST_COMPLETED)
            if not done:
                raise Stopped(_stall_message(give_up_after, "in %d local processes" % jobs))
            for future in done:
                i = running[future]
                results[i] = future.result()
                progress.add(batches[i]["races"])
    except BaseException:
        # Each worker leads a process group with its runner (races.in_worker).
        for process in list(getattr(pool, "_processes", {}).values()):
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                process.kill()  # not yet in a group of its own: no runner yet either
        pool.shutdown(wait=True, cancel_futures=True)
        raise
    pool.shutdown(wait=True)
    return results


def run_on_cluster(batches, address, progress, give_up_after):
    """Sends the batches to the Dask distributed cluster whose scheduler is at `address`.
    Its workers must see the runner and the data sets at the same paths as this machine."""
    try:
        import cloudpickle
        import distributed
    except ImportError:
        raise SystemExit("balance: --cluster needs Debian's python3-distributed "
                         "(scripts/install-packages python3-distributed)")
    # The workers need nothing of this folder: the batch's code travels with it.
    cloudpickle.register_pickle_by_value(races_module)
    try:
        client = distributed.Client(address, timeout=min(30, give_up_after))
    except (OSError, TimeoutError) as error:
        raise Stopped("no Dask scheduler answers at %s (%s)" % (address, error))
    with client:
        try:
            client.wait_for_workers(1, timeout=give_up_after)
        except (TimeoutError, OSError):
            raise Stopped("the cluster at %s has no workers: none joined in %d s "
                          "(--give-up-after sets how long it waits)" % (address, give_up_after))
        futures = client.map(races_module.play, batches, pure=False)
        index = {f.key: i for i, f in enumerate(futures)}
        results = [None] * len(batches)
        pending = list(futures)
        try:
            while pending:
                try:
                    done, rest = distributed.wait(pending, timeout=give_up_after,
                                                  return_when="FIRST_COMPLETED")
                except TimeoutError:
                    raise Stopped(_stall_message(give_up_after, "on the cluster at %s" % address))
                for future in done:
                    i = index[future.key]
                    results[i] = future.result()
                    progress.add(batches[i]["races"])
                pending = list(rest)
        except BaseException:
            client.cancel(futures)
            raise
    return results


def run(batches, jobs=None, cluster=None, give_up_after=120):
    """The summaries of every batch's races, in the batches' order, and the seconds the
    sweep took."""
    progress = Progress(sum(b["races"] for b in batches))
    try:
        if cluster:
            results = run_on_cluster(batches, cluster, progress, give_up_after)
        else:
            results = run_local(batches, jobs or cores(), progress, give_up_after)
    except races_module.BatchFailed as failure:
        raise Stopped(str(failure))
    finally:
        progress.close()
    return results, progress.seconds()

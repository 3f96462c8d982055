"""The lab's statistics, from Debian's numpy and scipy: intervals of rates and means, and
tests of a difference between two data sets.

Every interval is a 95% one. A bootstrap draws from a generator seeded by its caller, so the
same races give the same interval on every machine.
"""

import warnings

import numpy as np
import scipy.stats

CONFIDENCE = 0.95
RESAMPLES = 2000
SIGNIFICANCE = 0.05


def wilson(successes, trials):
    """The Wilson score interval of a rate, (low, high)."""
    if trials <= 0:
        return None
    found = scipy.stats.binomtest(int(successes), int(trials)).proportion_ci(
        confidence_level=CONFIDENCE, method="wilson")
    return found.low, found.high


def _bootstrap(samples, statistic, seed):
    """A percentile bootstrap over whole races: each sample is a list of race numbers, so
    that the values of one race (coins and seconds) are drawn together."""
    with warnings.catch_warnings():
        # A sample whose values are all the same has an interval of no width: not a fault.
        warnings.simplefilter("ignore", RuntimeWarning)
        return scipy.stats.bootstrap(
            [np.arange(len(s)) for s in samples], statistic, vectorized=True,
            n_resamples=RESAMPLES, confidence_level=CONFIDENCE, method="percentile",
            random_state=np.random.default_rng(seed))


def mean_interval(values, seed):
    """The bootstrap interval of the mean of values, (low, high)."""
    values = np.asarray(values, dtype=float)
    if len(values) < 2 or np.all(values == values[0]):
        return (float(values[0]),) * 2 if len(values) else None
    found = _bootstrap([values], lambda i, axis: values[i].mean(axis=-1), seed)
    return found.confidence_interval.low, found.confidence_interval.high


def ratio_interval(numerators, denominators, seed, scale=1.0):
    """The bootstrap interval of sum(numerators) / sum(denominators) × scale, over races."""
    top = np.asarray(numerators, dtype=float)
    bottom = np.asarray(denominators, dtype=float)
    if len(top) < 2 or bottom.sum() <= 0:
        return None

    def ratio(i, axis):
        below = bottom[i].sum(axis=-1)
        return np.where(below > 0, top[i].sum(axis=-1) / np.where(below > 0, below, 1), 0.0) \
            * scale

    found = _bootstrap([top], ratio, seed)
    return found.confidence_interval.low, found.confidence_interval.high


def rate_difference(k1, n1, k2, n2):
    """The difference of two rates k1/n1 − k2/n2: its Newcombe interval (from the two Wilson
    intervals) and the two-sided p value of the two-proportion test (a chi-squared test of
    the 2×2 table without continuity correction, which is the same test)."""
    p1, p2 = k1 / n1, k2 / n2
    (l1, u1), (l2, u2) = wilson(k1, n1), wilson(k2, n2)
    d = p1 - p2
    low = d - np.sqrt((p1 - l1) ** 2 + (u2 - p2) ** 2)
    high = d + np.sqrt((u1 - p1) ** 2 + (p2 - l2) ** 2)
    table = np.array([[k1, n1 - k1], [k2, n2 - k2]])
    if (table.sum(axis=0) == 0).any():
        p = 1.0  # both never or both always: no difference to see
    else:
        p = scipy.stats.chi2_contingency(table, correction=False)[1]
    return d, (low, high), float(p)


def _difference(first, second, sizes, seed):
    """first(i) − second(j) for race numbers i and j drawn anew: the observed difference, its
    bootstrap interval and a two-sided p value, twice the share of resampled differences on
    the far side of zero."""
    observed = float(first(np.arange(sizes[0])) - second(np.arange(sizes[1])))
    if min(sizes) < 2:
        return observed, (observed, observed), 1.0
    found = _bootstrap([np.zeros(n) for n in sizes],
                       lambda i, j, axis: first(i) - second(j), seed)
    spread = found.bootstrap_distribution
    interval = found.confidence_interval.low, found.confidence_interval.high
    if np.all(spread == spread[0]):
        return observed, (observed, observed), 1.0 if observed == 0 else 0.0
    p = min(1.0, 2 * min(np.mean(spread <= 0), np.mean(spread >= 0)))
    return observed, interval, float(p)


def mean_difference(first, second, seed):
    """The difference of the means of two sets of values, first − second."""
    a, b = np.asarray(first, dtype=float), np.asarray(second, dtype=float)
    return _difference(lambda i: a[i].mean(axis=-1), lambda j: b[j].mean(axis=-1),
                       (len(a), len(b)), seed)


def ratio_difference(first, second, seed, scale=1.0):
    """The difference of two ratios of sums, each given as (numerators, denominators) by
    race, e.g. coins and seconds: first − second, × scale."""
    def ratio(pair):
        top, bottom = (np.asarray(x, dtype=float) for x in pair)

        def of(i):
            below = bottom[i].sum(axis=-1)
            return np.where(below > 0, top[i].sum(axis=-1) / np.where(below > 0, below, 1),
                            0.0) * scale
        return of
    return _difference(ratio(first), ratio(second), (len(first[0]), len(second[0])), seed)


def holm(p_values):
    """Holm's step-down correction of p values for the number of comparisons: the adjusted
    p values, each to be held against SIGNIFICANCE."""
    p = np.asarray(p_values, dtype=float)
    m = len(p)
    if m == 0:
        return []
    order = np.argsort(p, kind="stable")
    stepped = np.maximum.accumulate((m - np.arange(m)) * p[order])
    adjusted = np.empty(m)
    adjusted[order] = np.minimum(stepped, 1.0)
    return adjusted.tolist()

"""examples/sweep.py on Dask clusters: a local one it starts itself, and one
it is given the address of. Its table is what the networks give when run
here, one after the other."""

import logging
import re
import subprocess
import sys

import pytest

from conftest import SOURCE_DIR

SWEEP = SOURCE_DIR / "examples" / "sweep.py"
FAMILY, NODES, ITERATIONS, SEEDS = "mixed", 300, 30, (4, 5, 6)


def expected_table():
    sys.path.insert(0, str(SWEEP.parent))
    try:
        import sweep
    finally:
        sys.path.pop(0)
    return [sweep.simulate(FAMILY, NODES, seed, ITERATIONS) for seed in SEEDS]


def run_sweep(*where):
    done = subprocess.run([sys.executable, str(SWEEP), *where, "--family", FAMILY, "--nodes", str(NODES),
                           "--seeds", f"{SEEDS[0]}-{SEEDS[-1]}", "--iterations", str(ITERATIONS)],
                          capture_output=True, text=True, timeout=300)
    assert done.returncode == 0, done.stderr
    assert "Traceback" not in done.stderr and "ERROR" not in done.stderr, done.stderr
    rows = re.findall(r"^\s*(\d+)\s+(\d+)\s+(\d+)$", done.stdout, re.M)
    return done.stdout, [tuple(map(int, row)) for row in rows]


def test_a_local_cluster_of_two_workers():
    said, table = run_sweep("--workers", "2")
    assert "on a local cluster of 2 workers" in said
    assert table == expected_table()
    assert all(nodes > 0 for _, nodes, _ in table)


@pytest.mark.filterwarnings("ignore::DeprecationWarning")  # Tornado's, under the in-process cluster
def test_the_cluster_of_a_scheduler_address():
    distributed = pytest.importorskip("distributed")
    # Workers in this process (they find the module where the tests do),
    # reached over TCP as those of other machines would be.
    with distributed.LocalCluster(n_workers=2, processes=False, protocol="tcp", host="127.0.0.1",
                                  dashboard_address=None, silence_logs=logging.ERROR) as cluster:
        said, table = run_sweep(cluster.scheduler_address)
    assert f"on the cluster at {cluster.scheduler_address}" in said
    assert table == expected_table()


def test_a_wrong_range_of_seeds_is_refused():
    done = subprocess.run([sys.executable, str(SWEEP), "--seeds", "9-3"], capture_output=True, text=True)
    assert done.returncode == 2
    assert "'9-3' holds no seeds" in done.stderr

#!/usr/bin/python3
"""A sweep: one generated family over a range of seeds, on a Dask cluster.

Every seed gives a network (`vendrel gen`); each runs for a number of
iterations on a worker of its own, and the table says how many nodes and
non-zero signals each ends with.

    examples/sweep.py                        # a cluster of this machine's processors
    examples/sweep.py tcp://10.0.0.5:8786    # the cluster of that scheduler, unchanged
    examples/sweep.py --family mixed --nodes 5000 --seeds 1-20 --iterations 300

Every worker needs the vendrel module, as the README's "From Python" says.
"""

import argparse
import logging
import sys

import vendrel


def simulate(family, nodes, seed, iterations):
    """Runs one network; returns (seed, nodes, non-zero signals) at its end."""
    net = vendrel.Network.from_script(vendrel.generate(family, nodes, seed))
    net.run(iterations, threads=1)  # a worker per network: one thread each
    table = net.nodes()
    return seed, len(table), int((table["signal"] != 0).sum())


def seed_range(text):
    """'5' is seed 5; '1-8' seeds 1 to 8."""
    first, _, last = text.partition("-")
    try:
        seeds = range(int(first), int(last or first) + 1)
    except ValueError:
        raise argparse.ArgumentTypeError(f"'{text}' is not a seed or a range of seeds such as 1-8") from None
    if not seeds or seeds.start < 0:
        raise argparse.ArgumentTypeError(f"'{text}' holds no seeds (whole numbers from 0 up, first to last)")
    return seeds


def arguments(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("scheduler", nargs="?", help="address of a Dask scheduler (default: a local cluster)")
    parser.add_argument("--family", default="lattice", choices=["lattice", "crowd", "mixed"])
    parser.add_argument("--nodes", type=int, default=2000, help="nodes of each network (default 2000)")
    parser.add_argument("--seeds", type=seed_range, default=seed_range("1-8"), help="seeds, such as 1-8 (default)")
    parser.add_argument("--iterations", type=int, default=100, help="iterations of each run (default 100)")
    parser.add_argument("--workers", type=int, help="workers of a local cluster (default: one per processor)")
    return parser.parse_args(argv)


def start_cluster(args):
    """A cluster of this machine's processors, or None for the scheduler named."""
    from dask.distributed import LocalCluster

    if args.scheduler:
        return None
    # No dashboard: it needs a free port and more packages, and a sweep needs
    # neither.
    return LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True, dashboard_address=None,
                        silence_logs=logging.ERROR)


def sweep(client, args):
    """(seed, nodes, non-zero signals) for every seed, in order."""
    seeds = list(args.seeds)
    futures = client.map(simulate, [args.family] * len(seeds), [args.nodes] * len(seeds), seeds,
                         [args.iterations] * len(seeds), pure=False)
    return sorted(client.gather(futures))


def main(argv=None):
    from dask.distributed import Client

    args = arguments(argv)
    cluster = start_cluster(args)
    if cluster is None:
        where = f"the cluster at {args.scheduler}"
        with Client(args.scheduler) as client:
            results = sweep(client, args)
    else:
        where = f"a local cluster of {len(cluster.workers)} workers"
        # The client goes before its cluster.
        with cluster, Client(cluster) as client:
            results = sweep(client, args)
    print(f"{args.family}, {args.nodes} nodes asked, {args.iterations} iterations, on {where}")
    print(f"{'seed':>8} {'nodes':>10} {'non-zero signals':>18}")
    for seed, nodes, lit in results:
        print(f"{seed:>8} {nodes:>10} {lit:>18}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

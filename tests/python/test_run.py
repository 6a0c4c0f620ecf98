"""Runs give the command line's bits: dumps, scripts and generated networks
byte for byte, with changes, callbacks, threads and readers on other
threads."""

import re
import threading

import pytest

import vendrel
from conftest import read_bytes


def cli_dump(tool, tmp_path, source, iterations, *options):
    out = tmp_path / f"cli-{iterations}.dmp"
    tool("run", source, "-n", iterations, "--save", out, *options)
    return read_bytes(out)


def dump_of(net, tmp_path):
    out = tmp_path / "python.dmp"
    net.save(out)
    return read_bytes(out)


@pytest.mark.parametrize("name", ["assembly.inp", "replicator.inp", "assembly-coupled.dmp"])
def test_500_iterations_give_the_tools_dump_byte_for_byte(tool, examples, tmp_path, name):
    net = vendrel.load(examples / name)
    assert net.run(500) == 500
    assert net.iteration == 500
    assert dump_of(net, tmp_path) == cli_dump(tool, tmp_path, examples / name, 500)


def test_changes_and_runs_in_steps_give_the_tools_dump(tool, examples, tmp_path):
    swap = examples / "replicator-swap.rpl"
    net = vendrel.load(examples / "replicator.inp")
    net.run(150)
    net.apply_changes(swap)
    net.run(100)
    net.apply_changes(swap.read_text())  # the same changes again, as text
    net.run(50)
    expected = cli_dump(tool, tmp_path, examples / "replicator.inp", 300, "--changes", f"{swap}@150",
                        "--changes", f"{swap}@250")
    assert dump_of(net, tmp_path) == expected


def test_change_text_or_file_name(examples, tmp_path):
    net = vendrel.load(examples / "clock.inp")
    net.apply_changes("exc -100 -100 100 100")  # a one-line text
    assert len(net) == 0
    with pytest.raises(FileNotFoundError):
        net.apply_changes("changes.rpl")
    broken = "Remove a part.\nexc 0 0 x 1\n"
    with pytest.raises(vendrel.ReadError, match=r"^<changes>:2: expected") as caught:
        net.apply_changes(broken)
    assert caught.value.network is net
    with pytest.warns(vendrel.ReadWarning):
        net.apply_changes(broken, partial=True)


def test_a_large_network_on_two_threads_gives_one_threads_bits(tool, tmp_path):
    script = vendrel.generate("crowd", 6000, 3)
    path = tmp_path / "crowd.inp"
    path.write_text(script)
    net = vendrel.Network.from_script(script)
    net.run(10, threads=2)
    net.run(10, 1)
    assert dump_of(net, tmp_path) == cli_dump(tool, tmp_path, path, 20, "--threads", "1")


@pytest.mark.parametrize("family, nodes, seed", [("lattice", 300, 1), ("crowd", 257, 9), ("mixed", 1000, 7)])
def test_generate_writes_what_gen_writes(tool, family, nodes, seed):
    done = tool("gen", "--family", family, "--nodes", nodes, "--seed", seed)
    assert vendrel.generate(family, nodes, seed) == done.stdout.decode()


def test_generate_warns_where_gen_does(tool):
    said = tool("gen", "--family", "mixed", "--nodes", 20000).stderr.decode().strip()
    with pytest.warns(UserWarning) as caught:
        vendrel.generate("mixed", 20000)
    assert said == "vendrel gen: " + str(caught[0].message)


def test_script_and_save_write_what_convert_writes(tool, examples, tmp_path):
    net = vendrel.load(examples / "assembly.inp")
    net.run(40)
    net.save(tmp_path / "later.dmp")
    done = tool("convert", tmp_path / "later.dmp", tmp_path / "cli.inp")
    said = [line.split(": ", 1)[1] for line in tool.warnings(done)]
    assert said, "the network moves: a script cannot hold that"
    reloaded = vendrel.load(tmp_path / "later.dmp")
    with pytest.warns(vendrel.ScriptWarning) as caught:
        text = reloaded.script()
    assert text.encode() == read_bytes(tmp_path / "cli.inp")
    assert [str(w.message) for w in caught] == said
    with pytest.warns(vendrel.ScriptWarning, match=re.escape(str(tmp_path / "mine.inp") + ": ")):
        reloaded.save(tmp_path / "mine.inp")
    assert read_bytes(tmp_path / "mine.inp") == read_bytes(tmp_path / "cli.inp")


def test_callbacks_see_the_network_between_iterations(tool, examples, tmp_path):
    net = vendrel.load(examples / "toggle.inp")
    seen = []
    assert net.run(10, callback=lambda n: seen.append((n.iteration, len(n.nodes()))), every=4) == 10
    assert seen == [(4, len(net)), (8, len(net)), (10, len(net))]
    assert net.run(100, callback=lambda n: n.iteration < 25, every=5) == 15
    assert net.iteration == 25

    def fails(n):
        if n.iteration == 37:
            raise LookupError("stop here")

    with pytest.raises(LookupError):
        net.run(100, callback=fails)
    assert net.iteration == 37
    net.run(3)
    assert dump_of(net, tmp_path) == cli_dump(tool, tmp_path, examples / "toggle.inp", 40)


def test_a_running_network_refuses_a_second_run(examples):
    net = vendrel.load(examples / "clock.inp")
    with pytest.raises(RuntimeError, match="running already"):
        net.run(5, callback=lambda n: n.run(1))
    assert net.iteration == 1
    net.run(1)  # free again
    assert net.iteration == 2


def test_readers_on_other_threads_take_their_turns_between_iterations(tool, examples, tmp_path):
    net = vendrel.load(examples / "assembly.inp")
    runner = threading.Thread(target=net.run, args=(3000,))
    runner.start()
    tables = []
    while runner.is_alive() or not tables:
        tables.append((net.iteration, net.nodes()))
        net.picture(size=(40, 30))
    runner.join()
    assert net.iteration == 3000
    counts = [count for count, _ in tables]
    assert counts == sorted(counts)
    for _, a in tables:
        rows, ports = (a["link"] >= 0).nonzero()
        partners = a["link"][rows, ports]
        assert (a["link"][partners, a["link_port"][rows, ports]] == rows).all()
    assert dump_of(net, tmp_path) == cli_dump(tool, tmp_path, examples / "assembly.inp", 3000)


@pytest.mark.parametrize("arguments, error, message", [
    ({"iterations": -1}, ValueError, "iterations must be a whole number from 0 to 18446744073709551615, not -1"),
    ({"iterations": 2**64}, ValueError, "not 18446744073709551616"),
    ({"iterations": 1.5}, TypeError, "iterations must be a whole number from 0 to 18446744073709551615, not float"),
    ({"iterations": "3"}, TypeError, "not str"),
    ({"iterations": True}, TypeError, "not bool"),
    ({"iterations": 1, "threads": 0}, ValueError, "threads must be a whole number from 1 to 256, not 0"),
    ({"iterations": 1, "threads": 257}, ValueError, "not 257"),
    ({"iterations": 1, "every": 0}, ValueError, "every must be a whole number from 1"),
    ({"iterations": 1, "callback": 3}, TypeError, "callback must be a function"),
])
def test_run_refuses_wrong_arguments(examples, arguments, error, message):
    net = vendrel.load(examples / "clock.inp")
    with pytest.raises(error, match=re.escape(message)):
        net.run(**arguments)
    assert net.iteration == 0


def test_run_takes_numpy_integers(examples):
    numpy = pytest.importorskip("numpy")
    net = vendrel.load(examples / "clock.inp")
    assert net.run(numpy.int64(3), numpy.uint8(1)) == 3


@pytest.mark.parametrize("family, nodes, seed, error, message", [
    ("grid", 10, 1, ValueError, "unknown family 'grid' (lattice, crowd or mixed)"),
    ("lattice", -1, 1, ValueError, "nodes must be a whole number from 0 to 100000000, not -1"),
    ("lattice", 100000001, 1, ValueError, "not 100000001"),
    ("lattice", 10, -5, ValueError, "seed must be a whole number from 0 to 18446744073709551615"),
    ("lattice", 10.0, 1, TypeError, "not float"),
])
def test_generate_refuses_wrong_arguments(family, nodes, seed, error, message):
    with pytest.raises(error, match=re.escape(message)):
        vendrel.generate(family, nodes, seed)

"""The table of nodes: its fields for a known network, and every field of
larger networks against the tool's dump of them."""

import math

import numpy as np
import pytest

import vendrel

LAMP_LINE = """A lamp, a wire and a pulse in a row, linked.
node lamp ins 0 0 1.5707963267948966 8
node a wire 16 0 1.5707963267948966 8
node b pulse 32 0 1.5707963267948966 8
connect lamp a
connect a b
setnum lamp 5
"""

NONE = [-1, -1, -1, -1]

# (iterations run, node, field, value), a node named by its keyword and a
# link by its partner's: the lamp lights at the end of the first
# iteration, the wire in the second, the pulse flashes in the third and is
# dark in the fourth, remembering what it saw.
CASES = [
    (0, "ins", "kind", 1), (0, "ins", "x", 0.0), (0, "ins", "y", 0.0), (0, "ins", "angle", math.pi / 2),
    (0, "ins", "size", 8.0), (0, "ins", "vx", 0.0), (0, "ins", "vy", 0.0), (0, "ins", "spin", 0.0),
    (0, "ins", "signal", [0, 0, 0, 0]),
    (0, "ins", "link", ["wire", None, None, None]), (0, "ins", "link_port", [2, -1, -1, -1]),
    (0, "wire", "kind", 2), (0, "wire", "x", 16.0),
    (0, "wire", "link", ["pulse", None, "ins", None]), (0, "wire", "link_port", [2, -1, 0, -1]),
    (0, "pulse", "kind", 17), (0, "pulse", "x", 32.0), (0, "pulse", "last_input", 0),
    (0, "pulse", "link", [None, None, "wire", None]), (0, "pulse", "link_port", [-1, -1, 0, -1]),
    (1, "ins", "signal", [5, 0, 0, 0]), (1, "wire", "signal", [0, 0, 0, 0]),
    (2, "wire", "signal", [5, 0, 0, 0]), (2, "pulse", "signal", [0, 0, 0, 0]),
    (3, "pulse", "signal", [5, 0, 0, 0]), (3, "pulse", "last_input", 5),
    (4, "pulse", "signal", [0, 0, 0, 0]), (4, "pulse", "last_input", 5), (4, "wire", "x", 16.0),
    (4, "ins", "link", ["wire", None, None, None]), (4, "ins", "link_port", [2, -1, -1, -1]),
]


@pytest.fixture(scope="module")
def lamp_line_tables():
    net = vendrel.Network.from_script(LAMP_LINE)
    tables = [net.nodes()]
    for _ in range(4):
        net.run(1)
        tables.append(net.nodes())
    return tables


@pytest.mark.parametrize("iterations, keyword, field, value", CASES)
def test_fields_of_a_known_network(lamp_line_tables, iterations, keyword, field, value):
    table = lamp_line_tables[iterations]
    (row,) = (table["keyword"] == keyword).nonzero()[0]
    got = table[row][field]
    if field == "link":
        assert [table["keyword"][r] if r >= 0 else None for r in got] == value
    elif isinstance(value, list):
        assert got.tolist() == value
    else:
        assert got == value


def test_rows_follow_the_walking_order_which_moves_may_change(lamp_line_tables):
    # The order changes in the second iteration, the first in which nodes
    # move, and a dump's records change alike.
    orders = [table["keyword"].tolist() for table in lamp_line_tables]
    assert orders[:2] == [["ins", "wire", "pulse"]] * 2
    assert orders[2:] == [["wire", "pulse", "ins"]] * 3
    for table in lamp_line_tables:
        assert table["id"].tolist() == [1, 2, 3]


def test_a_table_is_a_copy(lamp_line_tables):
    net = vendrel.Network.from_script(LAMP_LINE)
    a = net.nodes()
    a["x"] = 1000
    a["kind"] = 3
    assert net.nodes()["x"].tolist() == [0.0, 16.0, 32.0]
    net.run(1)
    assert a["signal"].tolist() == [[0] * 4] * 3


def test_a_code_outside_the_kinds_has_no_keyword(tmp_path):
    path = tmp_path / "odd.dmp"
    path.write_text("99 1 2 3 \n0 0 0 8 \n0 0 0 0 \n0 \n1 \n0 0\n0 0\n0 0\n0 0\n\n")
    a = vendrel.load(path).nodes()
    assert (a["kind"][0], a["keyword"][0], a["link"][0].tolist()) == (99, "", NONE)


def spelled(value):
    """A real as a dump spells it: six significant digits of its single-precision value."""
    return "%g" % float(np.float32(value))


def dump_records(path):
    lines = path.read_text().split("\n")
    return [lines[at:at + 10] for at in range(0, len(lines) - 1, 10)]


@pytest.mark.parametrize("name, iterations", [("assembly.inp", 60), ("replicator.inp", 150), ("kinds.inp", 5)])
def test_every_field_against_the_tools_dump(tool, examples, tmp_path, name, iterations):
    out = tmp_path / "cli.dmp"
    tool("run", examples / name, "-n", iterations, "--save", out)
    net = vendrel.load(examples / name)
    net.run(iterations)
    a = net.nodes()
    records = dump_records(out)
    assert len(a) == len(records) == len(net)
    for row, record in zip(a, records):
        kind, *place = record[0].split()
        motion = record[1].split()
        assert int(kind) == row["kind"]
        assert place == [spelled(row[f]) for f in ("x", "y", "angle")]
        assert motion == [spelled(row[f]) for f in ("vx", "vy", "spin", "size")]
        assert [int(s) for s in record[2].split()] == row["signal"].tolist()
        assert int(record[3]) == row["last_input"]
        assert int(record[4]) == row["id"]
        for port in range(4):
            partner_port, partner_id = map(int, record[5 + port].split())
            assert row["link"][port] == partner_id - 1
            if partner_id:
                assert row["link_port"][port] == partner_port
    assert set(a["keyword"]) <= {"store", "ins", "wire", "not", "thrust", "fuse", "rfuse", "lfuse", "toggle", "delta",
                                 "ndelta", "detect", "or", "runfuse", "lunfuse", "cross", "keypress", "pulse", "rslide",
                                 "lslide", "creator", "maj", "notnot", "push", "equal"}


def test_a_table_large_enough_to_be_filled_on_two_threads(tool, tmp_path):
    script = tmp_path / "lattice.inp"
    script.write_text(vendrel.generate("lattice", 70000, 2))
    out = tmp_path / "cli.dmp"
    tool("run", script, "-n", 3, "--save", out)
    net = vendrel.load(script)
    net.run(3)
    a = net.nodes()
    records = dump_records(out)
    assert len(a) == len(records) == 70000
    assert a["id"].tolist() == list(range(1, 70001))
    assert [int(r[0].split()[0]) for r in records] == a["kind"].tolist()
    assert [r[0].split()[1] for r in records] == [spelled(x) for x in a["x"]]
    assert [list(map(int, r[2].split())) for r in records] == a["signal"].tolist()
    partners = [[int(r[5 + port].split()[1]) - 1 for port in range(4)] for r in records]
    assert partners == a["link"].tolist()

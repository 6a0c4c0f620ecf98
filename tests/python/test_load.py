"""Loading networks from files and texts, and what a reader that stops early,
a file that cannot be opened and a wrong argument give."""

import errno
import os
import pathlib
import re
import warnings

import pytest

import vendrel
from conftest import read_bytes

BROKEN_SCRIPT = "Two wires, the second one broken.\n\nnode a wire 0 0 0 8\nnode b wire x 0 0 8\nconnect a b\n"


def info_nodes(tool, path, expect=0):
    done = tool("info", path, expect=expect)
    return int(re.search(r"^nodes:\s+(\d+)$", done.stdout.decode(), re.M).group(1)), done


@pytest.mark.parametrize("name", ["clock.inp", "assembly.inp", "replicator.inp", "assembly-coupled.dmp"])
def test_load_reads_what_the_tool_reads(tool, examples, name):
    path = examples / name
    for given in (str(path), path, os.fsencode(path)):
        net = vendrel.load(given)
        assert len(net) == info_nodes(tool, path)[0]
        assert net.iteration == 0
    assert repr(net) == f"<vendrel.Network: {len(net)} nodes, iteration 0>"


def test_a_partial_read_raises_with_the_tools_message_and_what_was_read(tool, tmp_path):
    path = tmp_path / "broken.inp"
    path.write_text(BROKEN_SCRIPT)
    nodes, done = info_nodes(tool, path, expect=3)
    said = tool.warnings(done)[0]
    with pytest.raises(vendrel.ReadError) as caught:
        vendrel.load(path)
    error = caught.value
    assert str(error) == f"{path}:4: expected a real number for x, found 'x'"
    assert said == f"{error} (reading stopped there; using what was read)"
    assert isinstance(error, ValueError)
    assert (error.path, error.line, error.problem) == (str(path), 4, "expected a real number for x, found 'x'")
    assert len(error.network) == nodes == 1
    error.network.run(3)  # what was read is a network like any other
    assert error.network.iteration == 3

    with pytest.warns(vendrel.ReadWarning, match=re.escape(f"{path}:4: expected a real number")):
        net = vendrel.load(path, partial=True)
    assert len(net) == 1


def test_a_script_text_reads_as_its_file_does(tmp_path):
    path = tmp_path / "broken.inp"
    path.write_text(BROKEN_SCRIPT)
    with pytest.raises(vendrel.ReadError, match=r"^<script>:4: expected a real number for x, found 'x'$"):
        vendrel.Network.from_script(BROKEN_SCRIPT)
    with pytest.warns(vendrel.ReadWarning):
        from_text = vendrel.Network.from_script(BROKEN_SCRIPT.encode(), partial=True)
    with pytest.warns(vendrel.ReadWarning):
        from_file = vendrel.load(path, partial=True)
    from_text.save(tmp_path / "text.dmp")
    from_file.save(tmp_path / "file.dmp")
    assert read_bytes(tmp_path / "text.dmp") == read_bytes(tmp_path / "file.dmp")


def test_links_a_dump_drops_come_as_warnings(tool, tmp_path):
    path = tmp_path / "dangling.dmp"
    # One wire whose front is linked to id 7, which no record has.
    path.write_text("2 0 0 0 \n0 0 0 8 \n0 0 0 0 \n0 \n1 \n2 7\n0 0\n0 0\n0 0\n\n")
    said = tool.warnings(tool("info", path))
    assert said
    with pytest.warns(vendrel.ReadWarning) as caught:
        net = vendrel.load(path)
    assert [str(w.message) for w in caught] == said
    assert len(net) == 1


def test_an_empty_network_and_an_empty_script():
    assert len(vendrel.Network()) == 0
    assert len(vendrel.Network.from_script("")) == 0
    assert vendrel.Network().nodes().shape == (0,)


@pytest.mark.parametrize("make, error, message", [
    (lambda d: d / "missing.inp", FileNotFoundError, "No such file or directory"),
    (lambda d: (d / "folder.dmp").mkdir() or d / "folder.dmp", IsADirectoryError, "Is a directory"),
    (lambda d: os.mkfifo(d / "pipe.inp") or d / "pipe.inp", OSError, "not a regular file"),
    (lambda d: d / "notes.txt", ValueError, "not a network file (expected a name ending in .inp or .dmp)"),
])
def test_files_that_cannot_be_read(tmp_path, make, error, message):
    path = make(tmp_path)
    with pytest.raises(error, match=re.escape(message)) as caught:
        vendrel.load(path)
    if getattr(caught.value, "errno", None) is not None:
        assert caught.value.filename == str(path)


@pytest.mark.skipif(os.geteuid() == 0, reason="root reads any file")
def test_a_file_without_read_permission(tmp_path):
    path = tmp_path / "secret.inp"
    path.write_text("node a wire 0 0 0 8\n")
    path.chmod(0)
    with pytest.raises(PermissionError) as caught:
        vendrel.load(path)
    assert caught.value.errno == errno.EACCES


@pytest.mark.parametrize("call, error, message", [
    (lambda: vendrel.load(3), TypeError, "expected str, bytes or os.PathLike object, not int"),
    (lambda: vendrel.load(None), TypeError, "must be a file name"),
    (lambda: vendrel.load(""), ValueError, "is empty"),
    (lambda: vendrel.load("a\0b.inp"), ValueError, "null character"),
    (lambda: vendrel.Network.from_script(42), TypeError, "the script must be a str or bytes, not int"),
    (lambda: vendrel.load("x.inp", partial="yes"), TypeError, "incompatible function arguments"),
])
def test_wrong_arguments(call, error, message):
    with pytest.raises(error, match=re.escape(message)):
        call()


def test_warnings_as_errors_leave_the_interpreter_well():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with pytest.raises(vendrel.ReadWarning):
            vendrel.Network.from_script(BROKEN_SCRIPT, partial=True)
    assert len(vendrel.Network.from_script(BROKEN_SCRIPT.split("node b")[0])) == 1


def test_every_function_and_class_says_what_it_does():
    public = [vendrel, vendrel.load, vendrel.generate, vendrel.ReadError, vendrel.ReadWarning, vendrel.ScriptWarning,
              vendrel.Network]
    public += [getattr(vendrel.Network, name) for name in dir(vendrel.Network) if not name.startswith("_")]
    for thing in public:
        assert thing.__doc__ and len(thing.__doc__) > 20, thing
    assert "Ctrl+C" in vendrel.Network.run.__doc__
    assert "link_port" in vendrel.Network.nodes.__doc__


def test_a_network_is_not_pickled_by_accident(examples):
    import pickle
    with pytest.raises(TypeError):
        pickle.dumps(vendrel.load(examples / "clock.inp"))

"""Pictures: the pixels and the PNG file of `vendrel render`, whatever the
view asked for, and what a wrong view or file gives."""

import os
import re
import subprocess
import sys

import numpy as np
import pytest

import vendrel
from conftest import read_bytes
from png_pixels import read_png

# (picture() arguments, the same view as `vendrel render` options)
VIEWS = [
    ({"size": (320, 240)}, ["--size", "320x240"]),
    ({"size": (200, 160), "center": (40, -8), "scale": 0.25}, ["--size", "200x160", "--center", "40,-8", "--scale", "0.25"]),
    ({"size": (160, 120), "signals": False}, ["--size", "160x120", "--signals", "off"]),
    ({"size": (160, 120), "values": False}, ["--size", "160x120", "--values", "off"]),
    ({"size": (1, 1)}, ["--size", "1x1"]),
]


@pytest.mark.parametrize("view, options", VIEWS)
def test_the_picture_is_the_tools_pixel_for_pixel(tool, examples, tmp_path, view, options):
    cli_png = tmp_path / "cli.png"
    tool("render", examples / "gates.inp", "-n", 9, "--png", cli_png, *options)
    net = vendrel.load(examples / "gates.inp")
    net.run(9)
    pixels = net.picture(**view)
    width, height = view["size"]
    assert pixels.shape == (height, width, 3) and pixels.dtype == np.uint8
    assert np.array_equal(pixels, read_png(cli_png))
    net.save_picture(tmp_path / "python.png", **view)
    assert read_bytes(tmp_path / "python.png") == read_bytes(cli_png)


def test_the_default_view_frames_the_whole_network(tool, examples, tmp_path):
    tool("render", examples / "crossing.inp", "--png", tmp_path / "cli.png")
    net = vendrel.load(examples / "crossing.inp")
    assert net.picture().shape == (600, 800, 3)
    net.save_picture(tmp_path / "python.png")
    assert read_bytes(tmp_path / "python.png") == read_bytes(tmp_path / "cli.png")
    assert (net.picture() != 255).any(), "something is drawn"


def test_pictures_of_an_empty_network_and_of_a_network_far_away():
    empty = vendrel.Network().picture(size=(30, 20))
    assert (empty == 255).all()
    far = vendrel.Network.from_script("node a wire 1e300 -1e300 0 8\n").picture(size=(30, 20))
    assert far.shape == (20, 30, 3)


@pytest.mark.parametrize("view, error, message", [
    ({"size": (0, 10)}, ValueError, "the width must be a whole number from 1 to 16384, not 0"),
    ({"size": (10, 16385)}, ValueError, "the height must be a whole number from 1 to 16384, not 16385"),
    ({"size": (10,)}, ValueError, "size must be (width, height) in pixels, not 1 items"),
    ({"size": "800x600"}, TypeError, "size must be (width, height) in pixels, not str"),
    ({"size": (10.5, 10)}, TypeError, "not float"),
    ({"center": (0, float("nan"))}, ValueError, "center y must be a finite number, not nan"),
    ({"center": 5}, TypeError, "center must be (x, y) in plane units, or None, not int"),
    ({"scale": 0}, ValueError, "scale must be above 0 (plane units per pixel), not 0"),
    ({"scale": float("inf")}, ValueError, "scale must be a finite number, not inf"),
    ({"scale": "1"}, TypeError, "scale must be a real number, not str"),
    ({"signals": "off"}, TypeError, "signals must be True or False, not str"),
    ({"values": 1}, TypeError, "values must be True or False, not int"),
])
def test_wrong_views(examples, view, error, message):
    net = vendrel.load(examples / "clock.inp")
    with pytest.raises(error, match=re.escape(message)):
        net.picture(**view)


def test_numpy_numbers_and_bools_make_a_view(examples):
    net = vendrel.load(examples / "clock.inp")
    view = {"size": np.array([40, 30]), "center": np.array([0.0, 1.0]), "scale": np.float32(0.5),
            "signals": np.bool_(True)}
    assert net.picture(**view).shape == (30, 40, 3)


@pytest.mark.parametrize("make, error, message", [
    (lambda d: (d / "folder.png").mkdir() or d / "folder.png", IsADirectoryError, "Is a directory"),
    (lambda d: d / "missing" / "x.png", FileNotFoundError, "No such file or directory"),
    (lambda d: os.mkfifo(d / "pipe.png") or d / "pipe.png", OSError, "not a regular file"),
])
def test_files_a_picture_cannot_be_written_to(examples, tmp_path, make, error, message):
    path = make(tmp_path)
    with pytest.raises(error, match=re.escape(message)):
        vendrel.load(examples / "clock.inp").save_picture(path, size=(10, 10))


def test_a_failed_save_leaves_the_old_file(examples, tmp_path):
    path = tmp_path / "kept.png"
    path.write_bytes(b"old")
    path.chmod(0o444)
    with pytest.raises(PermissionError, match="read-only"):
        vendrel.load(examples / "clock.inp").save_picture(path, size=(10, 10))
    path.chmod(0o644)
    assert path.read_bytes() == b"old"
    assert os.listdir(tmp_path) == ["kept.png"]


def test_pictures_drawn_from_threads_that_end_and_the_interpreter_ending(examples):
    program = f"""
import threading, vendrel
net = vendrel.load({str(examples / "clock.inp")!r})
first = []
drawer = threading.Thread(target=lambda: first.append(net.picture(size=(50, 40))))
drawer.start()
drawer.join()
assert (first[0] == net.picture(size=(50, 40))).all()
print("drawn")
"""
    done = subprocess.run([sys.executable, "-c", program], capture_output=True, text=True)
    assert (done.returncode, done.stdout, done.stderr) == (0, "drawn\n", "")

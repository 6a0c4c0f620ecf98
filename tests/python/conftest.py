"""What the tests of the Python module share: the command-line tool built
from the same tree, to compare with, and the examples.

CTest sets VENDREL_TOOL and VENDREL_SOURCE_DIR; run by hand from the top of
the tree, build/bin/vendrel and the tree itself are taken:

    PYTHONPATH=build/python /usr/bin/python3 -m pytest tests/python
"""

import os
import subprocess
from pathlib import Path

import pytest

SOURCE_DIR = Path(os.environ.get("VENDREL_SOURCE_DIR", Path(__file__).resolve().parents[2]))
TOOL = Path(os.environ.get("VENDREL_TOOL", SOURCE_DIR / "build" / "bin" / "vendrel"))
EXAMPLES = SOURCE_DIR / "examples"


class Tool:
    """The command-line tool: runs a verb and gives back what it said."""

    def __init__(self, path):
        self.path = path

    def __call__(self, *args, expect=0):
        done = subprocess.run([str(self.path), *map(str, args)], capture_output=True)
        if expect is not None and done.returncode != expect:
            raise AssertionError(
                f"vendrel {' '.join(map(str, args))}: status {done.returncode}, not {expect}\n"
                + done.stderr.decode(errors="replace"))
        return done

    def warnings(self, done):
        """The lines of `vendrel: warning: ...` it printed, without that start."""
        prefix = "vendrel: warning: "
        return [line[len(prefix):] for line in done.stderr.decode().splitlines() if line.startswith(prefix)]


@pytest.fixture(scope="session")
def tool():
    if not TOOL.exists():
        pytest.fail(f"{TOOL} is missing: build the tree first (scripts/build)")
    return Tool(TOOL)


@pytest.fixture(scope="session")
def examples():
    return EXAMPLES


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()

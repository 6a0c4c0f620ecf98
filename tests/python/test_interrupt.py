"""Ctrl+C during a run: the run stops after the iteration under way, and the
network is the one the command line gives after as many iterations."""

import os
import signal
import threading

import pytest

import vendrel
from conftest import read_bytes

FOREVER = 10**15


def interrupt_once_running(net, signals=1):
    """Sends SIGINT to this process once `net` has begun to iterate."""
    def interrupter():
        while net.iteration == 0:  # each look waits for an iteration to end
            pass
        for _ in range(signals):
            os.kill(os.getpid(), signal.SIGINT)
    thread = threading.Thread(target=interrupter)
    thread.start()
    return thread


def test_ctrl_c_stops_a_long_run_after_the_iteration_under_way(tool, examples, tmp_path):
    net = vendrel.load(examples / "drifter.inp")
    thread = interrupt_once_running(net)
    with pytest.raises(KeyboardInterrupt):
        net.run(FOREVER)
    thread.join()
    done = net.iteration
    assert 0 < done < FOREVER
    net.save(tmp_path / "python.dmp")
    tool("run", examples / "drifter.inp", "-n", done, "--save", tmp_path / "cli.dmp")
    assert read_bytes(tmp_path / "python.dmp") == read_bytes(tmp_path / "cli.dmp")
    assert net.run(5) == 5, "the network runs on"
    assert signal.getsignal(signal.SIGINT) is signal.default_int_handler


def test_a_handler_that_returns_lets_the_run_go_on(examples):
    net = vendrel.load(examples / "clock.inp")
    caught = []
    previous = signal.signal(signal.SIGINT, lambda number, frame: caught.append(number))
    try:
        thread = interrupt_once_running(net)
        # Runs until the handler has been called, and on to the next call.
        ran = net.run(FOREVER, callback=lambda n: not caught, every=1000)
        thread.join()
    finally:
        signal.signal(signal.SIGINT, previous)
    assert caught == [signal.SIGINT]
    assert ran == net.iteration and ran % 1000 == 0


def test_a_run_on_another_thread_is_not_stopped(examples):
    net = vendrel.load(examples / "clock.inp")
    outcome = []
    runner = threading.Thread(target=lambda: outcome.append(net.run(20000)))
    runner.start()
    with pytest.raises(KeyboardInterrupt):
        signal.raise_signal(signal.SIGINT)
    runner.join()
    assert outcome == [20000]

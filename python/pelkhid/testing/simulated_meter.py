"""A SCPI meter on 127.0.0.1 that measures a simulated board: its output voltage through the
divider model, and the flicker of a panel driven at that VCOM."""

import random
import socket
import socketserver
import threading

import pelkhid

# The SCPI marker a meter sends in place of a value it cannot measure (not a number).
_NOT_A_NUMBER = "+9.91000000E+37"

_SETTINGS = {
    "gain": 1.0,  # the output's gain error: VCOM = gain * VOUT + offset
    "offset": 0.0,  # volts
    "noise": 0.0002,  # standard deviation of a voltage reading, volts
    "flicker_optimum": 128,  # the code of the smallest flicker
    "flicker_floor": 0.5,  # the flicker at the optimum, percent
    "flicker_slope": 20.0,  # percent per volt of |VCOM - VCOM at the optimum|
    "flicker_noise": 0.002,  # standard deviation of a flicker reading, as a fraction of it
    "integration": 0.0,  # seconds each reading takes
    "board": 0,  # the simulated board measured (its index)
    "bits": 8,  # the code width the board's calibrator is driven with
    "avdd": 8.0,  # the divider of the board's output
    "rset": 10000.0,
    "r1": 83000.0,
    "r2": 133000.0,
}


class _Connection(socketserver.StreamRequestHandler):
    """One client: a query per line, an answer per query that asks for one."""

    def handle(self):
        meter = self.server.meter
        meter._track(self.request, True)
        try:
            for line in self.rfile:
                query = line.decode("ascii", "replace").strip()
                if not query:
                    continue
                answer = meter.answer(query)
                if answer is not None:
                    self.wfile.write(answer.encode("ascii") + b"\n")
        except OSError:
            pass  # the client went, or close() shut its connection
        finally:
            meter._track(self.request, False)


class _Server(socketserver.ThreadingTCPServer):
    daemon_threads = False
    block_on_close = True  # close() joins every connection's thread


class SimulatedMeter:
    """A SCPI-over-TCP meter at `url` (scpi-tcp://127.0.0.1:PORT) that reads the DAC code of a
    simulated board (`boards`, a SimulatedBoards) and answers:

    - `*IDN?` with `identity`;
    - `MEAS:VOLT:DC?` with gain * VOUT(code) + offset, VOUT from pelkhid.divider() with the
      meter's avdd, rset, r1 and r2, plus Gaussian noise of `noise` volts;
    - `MEAS:FLIC?` with flicker_floor + flicker_slope * |VCOM(code) - VCOM(flicker_optimum)|
      percent, times 1 + Gaussian noise of `flicker_noise`;
    - `SYST:ERR?` with the oldest error queued (an unknown query queues -113 and gets no answer).

    Each reading takes `integration` seconds. A code that cannot be read (the board gone from the
    simulation) is answered with SCPI's not-a-number marker. The settings are attributes that a
    test may change at any time (or configure(**settings)); the noise comes from a random
    generator seeded with `seed`, so a test sees the same readings each run. `queries` lists what
    the meter was asked, in order. Clients may connect one after another or side by side."""

    def __init__(self, boards, seed=5120, identity="PELKHID,SIMULATED-DMM,0,1.0", **settings):
        self._boards = boards
        self.identity = identity
        for name, value in _SETTINGS.items():
            setattr(self, name, value)
        self.configure(**settings)
        self._lock = threading.Lock()
        self._random = random.Random(seed)
        self._queries = []
        self._errors = []
        self._clients = set()
        self._closing = threading.Event()
        self._server = _Server(("127.0.0.1", 0), _Connection)
        self._server.meter = self
        self.port = self._server.server_address[1]
        self.url = "scpi-tcp://127.0.0.1:%d" % self.port
        self._thread = threading.Thread(target=self._server.serve_forever, kwargs={"poll_interval": 0.05},
                                        name="pelkhid simulated meter", daemon=True)
        self._thread.start()

    def __repr__(self):
        return "SimulatedMeter(%r)" % self.url

    def configure(self, **settings):
        """Changes settings by name (gain, offset, noise, flicker_optimum, flicker_floor,
        flicker_slope, flicker_noise, integration, board, bits, avdd, rset, r1, r2)."""
        for name, value in settings.items():
            if name not in _SETTINGS:
                raise TypeError("the simulated meter has no setting %r" % name)
            setattr(self, name, value)

    def reseed(self, seed):
        """Starts the noise again from `seed`."""
        with self._lock:
            self._random.seed(seed)

    @property
    def queries(self):
        """The queries received so far, as sent (stripped), oldest first."""
        with self._lock:
            return list(self._queries)

    def clear_queries(self):
        with self._lock:
            self._queries.clear()

    def vcom(self, code):
        """The board's output at `code` without noise: gain * VOUT + offset."""
        vout = pelkhid.divider(avdd=self.avdd, rset=self.rset, r1=self.r1, r2=self.r2, code=code, bits=self.bits).vout
        return self.gain * vout + self.offset

    def flicker(self, code):
        """The flicker at `code` without noise, percent."""
        return self.flicker_floor + self.flicker_slope * abs(self.vcom(code) - self.vcom(self.flicker_optimum))

    def answer(self, query):
        """The answer to one query (None for a query that gets none), as the server sends it."""
        with self._lock:
            self._queries.append(query)
        header = query.upper()
        if header == "*IDN?":
            return self.identity
        if header in ("MEAS:VOLT:DC?", "MEAS:VOLT?"):
            return self._reading(self.vcom, "noise", absolute=True)
        if header == "MEAS:FLIC?":
            return self._reading(self.flicker, "flicker_noise", absolute=False)
        if header == "SYST:ERR?":
            with self._lock:
                return self._errors.pop(0) if self._errors else '+0,"No error"'
        if header in ("*RST", "*CLS"):
            return None
        with self._lock:
            self._errors.append('-113,"Undefined header"')
        return None

    def _reading(self, model, noise_setting, absolute):
        if self.integration > 0:
            self._closing.wait(self.integration)
        code = self._code()
        if code is None:
            return _NOT_A_NUMBER
        value = model(code)
        with self._lock:
            deviation = self._random.gauss(0.0, 1.0) * getattr(self, noise_setting)
        value = value + deviation if absolute else value * (1.0 + deviation)
        return "%+.9E" % value

    def _code(self):
        try:
            return self._boards.dac(self.board, self.bits)
        except (IndexError, RuntimeError):
            return None

    def _track(self, connection, opened):
        with self._lock:
            if not opened:
                self._clients.discard(connection)
            elif self._closing.is_set():
                # Accepted while close() ran: close() may have looked at the clients already.
                _shut(connection)
            else:
                self._clients.add(connection)

    def close(self):
        """Stops listening, ends the connections still open and waits for their threads."""
        self._closing.set()
        self._server.shutdown()
        self._thread.join()
        with self._lock:
            clients = list(self._clients)
        for connection in clients:
            _shut(connection)
        self._server.server_close()


def _shut(connection):
    """Ends a client's connection both ways, so that its thread reads the end and returns."""
    try:
        connection.shutdown(socket.SHUT_RDWR)
    except OSError:
        pass

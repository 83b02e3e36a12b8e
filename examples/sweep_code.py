#!/usr/bin/env python3
"""Steps the calibrator's code over a range and prints, for each code, the code read back from
the DAC register beside VOUT that the divider model gives for it: the skeleton of a measurement
loop. Put the reading of a DMM or a flicker probe where the comment says.

    PYTHONPATH=build/python examples/sweep_code.py --first 0 --last 255 --step 32
    PYTHONPATH=build/python examples/sweep_code.py --simulate --bits 7 --r1 91000 --r2 120000

Exits with 1 when no board answers or a code reads back other than it was set.
"""

import argparse
import sys

import pelkhid


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--first", type=int, default=0, help="first code (default 0)")
    parser.add_argument("--last", type=int, default=None, help="last code (default the top code)")
    parser.add_argument("--step", type=int, default=16, help="code step (default 16)")
    parser.add_argument("--bits", type=int, choices=(8, 7), default=8)
    parser.add_argument("--avdd", type=float, default=8.0)
    parser.add_argument("--rset", type=float, default=10000.0)
    parser.add_argument("--r1", type=float, default=83000.0)
    parser.add_argument("--r2", type=float, default=133000.0)
    parser.add_argument("--simulate", action="store_true", help="use one simulated bridge board")
    args = parser.parse_args()
    last = args.last if args.last is not None else (255 if args.bits == 8 else 127)

    if args.simulate:
        pelkhid.use_simulation(1)
    boards = pelkhid.connect()
    if not boards:
        print("no bridge board found", file=sys.stderr)
        return 1
    board = boards[0]
    cal = pelkhid.Calibrator(board, bits=args.bits)
    print(f"board {board.number} {board.path}, firmware {board.firmware_version}")
    print(f"{'code':>4}  {'read':>4}  {'VOUT model (V)':>14}  {'IOUT (mA)':>9}")
    mismatches = 0
    try:
        for code in range(args.first, last + 1, args.step):
            cal.set(code)
            read = cal.get()
            model = pelkhid.divider(avdd=args.avdd, rset=args.rset, r1=args.r1, r2=args.r2,
                                    code=code, bits=args.bits)
            # A measurement loop reads its instrument here and compares with model.vout.
            print(f"{code:>4}  {read:>4}  {model.vout:>14.4f}  {model.iout_ma:>9.5f}")
            mismatches += read != code
    except (pelkhid.BusError, ValueError) as error:
        print(f"stopped: {error}", file=sys.stderr)
        return 1
    finally:
        pelkhid.close()
    return 1 if mismatches else 0


if __name__ == "__main__":
    sys.exit(main())

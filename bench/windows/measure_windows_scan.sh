#!/usr/bin/env bash
# Runs the Windows scan benchmark under Wine, in a throwaway prefix on a desktop of its own.
#   bench/windows/measure_windows_scan.sh [SCANS]   (after scripts/build-windows)
here="$(cd "$(dirname "$0")" && pwd)"
exec "$here/../../tests/windows/run_under_wine" "$here/../../build/windows/bench/zentlow-windows-scan-bench.exe" "$@"

# shellcheck shell=bash disable=SC2034 # sets variables for the scripts that source it
# Shared by the bench/ scripts, sourced, never run. The convention every bench/NAME follows:
#
#   #!/usr/bin/env bash
#   # What it times, and what its figure means.
#   source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
#   bench_start NAME TARGET... -- "$@"
#   ... measure, sizes and rounds chosen by $BENCH_QUICK ...
#   echo "NAME: FIGURE"              # always the last line
#
# - It is an executable file and runs with one command, `bench/NAME`; it accepts `--quick`: small
#   sizes and one round, a minute or so, still ending with `NAME: FIGURE`. .ci/run runs every
#   executable file in bench/ so after the tests.
# - Its programs live in bench/NAME.d/ and are built by bench/CMakeLists.txt, which only a build
#   with TAMBLOR_BUILD_BENCH=ON includes; they land in $BENCH_BIN, never in the program folder.
# - bench_start installs the packages of tools/debian-packages.txt (add what a bench needs there),
#   builds the whole program and the TARGETs in the one shared build folder (the README's build/,
#   or $TAMBLOR_BUILD_DIR) and then runs the rest of the script under an overall time limit, so a
#   dialog no one answers or a hang fails the bench with a message instead of waiting forever
#   (BENCH_LIMIT seconds overrides the limit).
# - The measuring part runs offscreen with a private configuration, runtime and temporary folder
#   ($BENCH_WORK, removed at the end), so it never touches the user's settings or instances.
#
# It sets BENCH_NAME, BENCH_QUICK (0 or 1), BENCH_ROOT (the checkout), BENCH_BUILD (the build
# folder), BENCH_PROGRAM (the program folder in it), BENCH_BIN (the bench programs), BENCH_WORK.

bench_start() {
    BENCH_NAME="$1"
    shift
    local targets=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
        targets+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift
    BENCH_QUICK=0
    local arg
    for arg in "$@"; do
        case "$arg" in
        --quick) BENCH_QUICK=1 ;;
        *)
            echo "usage: bench/$BENCH_NAME [--quick]" >&2
            exit 2
            ;;
        esac
    done
    BENCH_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    BENCH_BUILD="${TAMBLOR_BUILD_DIR:-$BENCH_ROOT/build}"
    BENCH_PROGRAM="$BENCH_BUILD/program"
    BENCH_BIN="$BENCH_BUILD/bench"
    if [ -z "${TAMBLOR_BENCH_LIMITED:-}" ]; then
        bench_build "${targets[@]}" || exit 1
        bench_run_limited "${BASH_SOURCE[1]}" "$@"
    fi
    BENCH_WORK="$(mktemp -d "${TMPDIR:-/tmp}/tamblor-bench-$BENCH_NAME.XXXXXX")"
    # shellcheck disable=SC2064 # the folder is known now
    trap "rm -rf '$BENCH_WORK'" EXIT
    mkdir -m 700 "$BENCH_WORK/runtime"
    export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$BENCH_WORK/config" \
        XDG_RUNTIME_DIR="$BENCH_WORK/runtime"
}

# The whole program (the window checks at start that tamblor-sheets is beside it) and the
# bench's own programs, in the shared build folder with the bench programs turned on.
bench_build() {
    "$BENCH_ROOT/tools/install-packages"
    local configure=(-DTAMBLOR_BUILD_BENCH=ON)
    [ -f "$BENCH_BUILD/CMakeCache.txt" ] || configure+=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
    local log
    log="$(mktemp)"
    if ! cmake -S "$BENCH_ROOT" -B "$BENCH_BUILD" "${configure[@]}" >"$log" 2>&1 ||
        ! cmake --build "$BENCH_BUILD" -j "$(nproc)" \
            --target tamblor tamblor-sheets tamblor_program_files "$@" >>"$log" 2>&1; then
        tail -n 40 "$log" >&2
        rm -f "$log"
        echo "$BENCH_NAME: the build failed" >&2
        exit 1
    fi
    rm -f "$log"
}

# Runs the script again, past bench_start's build, under the time limit; exits with its status.
bench_run_limited() {
    local script="$1" limit status=0
    shift
    if [ "$BENCH_QUICK" = 1 ]; then limit="${BENCH_LIMIT:-300}"; else limit="${BENCH_LIMIT:-3600}"; fi
    TAMBLOR_BENCH_LIMITED=1 timeout -k 10 "$limit" "$script" "$@" &
    local pid=$!
    # timeout runs the bench in a process group of its own; pass an interrupt on to it.
    trap 'kill -TERM "$pid" 2>/dev/null' INT TERM
    wait "$pid" || status=$?
    if [ "$status" -gt 128 ] && kill -0 "$pid" 2>/dev/null; then
        wait "$pid" || status=$?
    fi
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        echo "$BENCH_NAME: stopped at its time limit of $limit s (waiting on a dialog, or hung)" >&2
    elif [ "$status" -ne 0 ]; then
        echo "$BENCH_NAME: failed (status $status)" >&2
    fi
    exit "$status"
}

# The median of the numbers on standard input, one a line.
bench_median() {
    sort -g | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]}'
}

# What a run of .ci/run ends with, sourced by it: the most memory the machine had in use while
# tests ran, and the count of every test step. Each step leaves in CI_STATE its output
# (<step>.log) and, once it has ended, its exit status (<step>.status); the count is read from
# those, so a run that stops half way still says what it ran.

# Samples MemTotal - MemAvailable (kB) every half second into CI_STATE/memory until stopped.
memory_watch_start() {
    (
        while :; do
            awk '/^MemTotal:/ {t = $2} /^MemAvailable:/ {a = $2} END {print t - a}' /proc/meminfo
            sleep 0.5
        done >>"$CI_STATE/memory"
    ) &
    MEMORY_WATCH=$!
}

memory_watch_stop() {
    if [[ -n ${MEMORY_WATCH:-} ]]; then
        kill "$MEMORY_WATCH" 2>/dev/null || true
        wait "$MEMORY_WATCH" 2>/dev/null || true
        MEMORY_WATCH=
    fi
}

# test_step NAME COMMAND...: runs a test command with its output on the terminal and in
# CI_STATE/NAME.log, the memory sampled meanwhile; returns the command's status.
test_step() {
    local name=$1 status=0
    shift
    memory_watch_start
    "$@" 2>&1 | tee "$CI_STATE/$name.log" || status=$?
    memory_watch_stop
    echo "$status" >"$CI_STATE/$name.status"
    return "$status"
}

# "TOTAL FAILED" from ctest's summary line ("97% tests passed, 3 tests failed out of 120"), the
# last such line of the log; nothing when there is none.
ctest_counts() {
    [[ -f $1 ]] || return 0
    sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+)[[:space:]]*$/\2 \1/p' "$1" | tail -n 1
}

# "TOTAL FAILED" from compare-listings' last line: "compare-listings: 163 listings alike (75
# classes), 69 s" or "compare-listings: 3 of 163 listings differ ...".
compare_counts() {
    [[ -f $1 ]] || return 0
    sed -nE -e 's/^compare-listings: ([0-9]+) listings alike.*/\1 0/p' \
            -e 's/^compare-listings: ([0-9]+) of ([0-9]+) listings differ.*/\2 \1/p' "$1" | tail -n 1
}

# count_step NAME [TOTAL FAILED [STATUS]]: adds a step's count to the run's. A step that failed,
# or did not end, without a failed test to show for it (a comparison that found no classes, an
# interrupted ctest) counts one failure more: the line must not say "0 failed" of a failed step.
count_step() {
    local name=$1 total=${2:-0} failed=${3:-0} status=${4:-}
    [[ -f $CI_STATE/$name.log ]] || return 0
    [[ -n $status ]] || status=$(cat "$CI_STATE/$name.status" 2>/dev/null || echo interrupted)
    CI_PASSED=$((CI_PASSED + total - failed))
    CI_FAILED=$((CI_FAILED + failed))
    if [[ $status != 0 ]] && ((failed == 0)); then
        CI_FAILED=$((CI_FAILED + 1))
    fi
}

# The run's last two lines.
summary() {
    local step first rerun t1 f1 t2 f2
    CI_PASSED=0 CI_FAILED=0
    for step in gcc sanitize; do
        count_step "$step" $(ctest_counts "$CI_STATE/$step.log")
    done
    # The tests wine crashed in ran once more: those that passed then count once, as passed.
    first=$(ctest_counts "$CI_STATE/windows.log")
    if [[ -f $CI_STATE/windows-rerun.log ]]; then
        rerun=$(ctest_counts "$CI_STATE/windows-rerun.log")
        read -r t1 f1 <<<"${first:-0 0}"
        read -r t2 f2 <<<"${rerun:-0 0}"
        count_step windows $((t1 - f1)) 0 0
        count_step windows-rerun $t2 $f2
    else
        count_step windows $first
    fi
    count_step compare $(compare_counts "$CI_STATE/compare.log")

    awk '/^MemTotal:/ {printf "%.1f\n", $2 * 1024 / 1e9}' /proc/meminfo >"$CI_STATE/memtotal"
    if [[ -s $CI_STATE/memory ]]; then
        sort -n "$CI_STATE/memory" | tail -n 1 |
            awk -v total="$(cat "$CI_STATE/memtotal")" '{printf "memory: at most %.1f of %s GB in use\n", $1 * 1024 / 1e9, total}'
    else
        echo "memory: not sampled, no test ran ($(cat "$CI_STATE/memtotal") GB)"
    fi
    echo "ci: $CI_PASSED passed, $CI_FAILED failed"
}
